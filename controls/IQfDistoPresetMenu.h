#pragma once

#include "controls/IQfChoiceMenu.h"

// The distortion type menu: "01: name" of the type the display distortion unit holds; the popup
// numbers the 42 types alike.
class IQfDistoPresetMenu : public IQfChoiceMenu {
 public:
  IQfDistoPresetMenu(iplug::IPlugBase* plug, PluginOperations* plugin, const igraphics::PixelRect& rect,
                     const igraphics::TextStyle& style, const igraphics::ArgbColor& background);

  std::string EntryText(int entry) const override;
  int CurrentEntry() const override;

 protected:
  void ComposeText(char* out, int size) const override;
};
