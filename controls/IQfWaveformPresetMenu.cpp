/*
 * Sets up the choice menu for one oscillator's waveform parameter and names its entries through
 * the waveform provider, both in the painted text and in each popup entry.
 */
#include "controls/IQfWaveformPresetMenu.h"

#include <algorithm>
#include <cstdio>

#include "engine/record/ProgramKeys.h"
#include "engine/waveforms/WaveformProvider.h"

namespace {

constexpr int kWaveformParams[] = {kParamOscWaveform1, kParamOscWaveform2, kParamOscWaveform3};

}  // namespace

IQfWaveformPresetMenu::IQfWaveformPresetMenu(iplug::IPlugBase* plug, PluginOperations* plugin, int oscillator,
                                             const igraphics::PixelRect& rect,
                                             const igraphics::TextStyle& style,
                                             const igraphics::ArgbColor& background)
    : IQfChoiceMenu(plug, plugin, rect, style, background) {
  // Oscillator numbers outside 0..2 go to the nearest end: -1 picks the first oscillator's
  // parameter and 5 the third.
  param = kWaveformParams[std::clamp(oscillator, 0, 2)];
  count = Quillfen::kWaveformCount;
  ShowParameter(param);
}

// snprintf cuts the name to size - 1 characters and terminates it whenever size is positive.
void IQfWaveformPresetMenu::ComposeText(char* out, int size) const {
  std::snprintf(out, static_cast<size_t>(size), "%s",
                Quillfen::WaveformProvider::WaveformName(CurrentEntry()));
}

std::string IQfWaveformPresetMenu::EntryText(int entry) const {
  return Quillfen::WaveformProvider::WaveformName(entry);
}
