#pragma once

#include "controls/IQfChoiceMenu.h"

// A filter type menu: menus 0..5 are the oscillators' left and right filters (five types each),
// 6 and 7 the filter unit's first (four types) and second (six types) filters.
class IQfFilterUnitMenu : public IQfChoiceMenu {
 public:
  static constexpr int kMenuCount = 8;

  // menu 0..7.
  IQfFilterUnitMenu(iplug::IPlugBase* plug, PluginOperations* plugin, int menu,
                    const igraphics::PixelRect& rect, const igraphics::TextStyle& style,
                    const igraphics::ArgbColor& background);

  std::string EntryText(int entry) const override;
  int CurrentEntry() const override;

 protected:
  // A choice outside the list reads "Unknown" on menus 0..5 and leaves menus 6 and 7 empty.
  void ComposeText(char* out, int size) const override;

 private:
  int index;
};
