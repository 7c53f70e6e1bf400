#pragma once

#include "controls/IQfChoiceMenu.h"

// An oscillator's waveform menu: the name of the waveform its value selects, 41 entries.
class IQfWaveformPresetMenu : public IQfChoiceMenu {
 public:
  // oscillator 0..2.
  IQfWaveformPresetMenu(iplug::IPlugBase* plug, PluginOperations* plugin, int oscillator,
                        const igraphics::PixelRect& rect, const igraphics::TextStyle& style,
                        const igraphics::ArgbColor& background);

  std::string EntryText(int entry) const override;

 protected:
  void ComposeText(char* out, int size) const override;
};
