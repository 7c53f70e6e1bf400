#pragma once

#include "controls/IQfChoiceMenu.h"

// The program menu: "06: name" of the current program; the popup lists every program and loads the
// one chosen; a right click renames the current program and stores the sound into it.
class IQfPresetMenu : public IQfChoiceMenu {
 public:
  IQfPresetMenu(iplug::IPlugBase* plug, PluginOperations* plugin, const igraphics::PixelRect& rect,
                const igraphics::TextStyle& style, const igraphics::ArgbColor& background);

  // A right click opens the one-line editor on the program's name; any other click the popup.
  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;
  // Stores the sound into the current program, renamed to text unless it is empty; the name ends at
  // a line break, so a program file's name stays one line.
  void TextEntered(const char* text) override;

  int EntryCount() const override;
  std::string EntryText(int entry) const override;
  int CurrentEntry() const override;
  void Choose(int entry) override;

 protected:
  void ComposeText(char* out, int size) const override;

 private:
  // The current program's name, empty when the current index lies outside the list.
  const char* CurrentName() const;
};
