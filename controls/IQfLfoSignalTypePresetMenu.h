#pragma once

#include "controls/IQfChoiceMenu.h"

// An LFO's shape menu: the shape's short name, five entries with the long names.
class IQfLfoSignalTypePresetMenu : public IQfChoiceMenu {
 public:
  // lfo 0..2.
  IQfLfoSignalTypePresetMenu(iplug::IPlugBase* plug, PluginOperations* plugin, int lfo,
                             const igraphics::PixelRect& rect, const igraphics::TextStyle& style,
                             const igraphics::ArgbColor& background);

  std::string EntryText(int entry) const override;

 protected:
  void ComposeText(char* out, int size) const override;
};
