#include "controls/IQfLfoSignalTypePresetMenu.h"

#include <algorithm>
#include <cstdio>

#include "engine/record/ProgramKeys.h"
#include "engine/voice/Modulator.h"

namespace {

constexpr int kParams[] = {kParamOsc1LfoMode, kParamOsc2LfoMode, kParamOsc3LfoMode};
const char* const kShapeEntries[] = {"Sine", "Sine (Positive Part)", "Sine (Negative Part)",
                                     "Sine (Absolute Value)", "Sine (Inverted)"};
constexpr int kShapeCount = 5;

}  // namespace

IQfLfoSignalTypePresetMenu::IQfLfoSignalTypePresetMenu(iplug::IPlugBase* plug, PluginOperations* plugin,
                                                       int lfo, const igraphics::PixelRect& rect,
                                                       const igraphics::TextStyle& style,
                                                       const igraphics::ArgbColor& background)
    : IQfChoiceMenu(plug, plugin, rect, style, background) {
  param = kParams[std::clamp(lfo, 0, 2)];
  count = kShapeCount;
  ShowParameter(param);
}

void IQfLfoSignalTypePresetMenu::ComposeText(char* out, int size) const {
  std::snprintf(out, static_cast<size_t>(size), "%s", Quillfen::LfoShapeName(plugin->LiveValue(param)));
}

std::string IQfLfoSignalTypePresetMenu::EntryText(int entry) const {
  return entry >= 0 && entry < kShapeCount ? kShapeEntries[entry] : "";
}
