/*
 * An LFO shape menu bound to one of three LFO mode parameters. The constructor picks the
 * parameter, takes the entry count from the plug-in's choice names and shows the parameter. The
 * closed menu prints the shape name of the live value, and the popup lists the plug-in's names.
 */
#include "controls/IQfLfoSignalTypePresetMenu.h"

#include <algorithm>
#include <cstdio>

#include "engine/record/ProgramKeys.h"
#include "engine/voice/Modulator.h"

namespace {

constexpr int kParams[] = {kParamOsc1LfoMode, kParamOsc2LfoMode, kParamOsc3LfoMode};

}  // namespace

IQfLfoSignalTypePresetMenu::IQfLfoSignalTypePresetMenu(iplug::IPlugBase* plug, PluginOperations* plugin,
                                                       int lfo, const igraphics::PixelRect& rect,
                                                       const igraphics::TextStyle& style,
                                                       const igraphics::ArgbColor& background)
    : IQfChoiceMenu(plug, plugin, rect, style, background) {
  // An lfo outside 0..2 is clamped to the nearest LFO instead of reading past the table.
  param = kParams[std::clamp(lfo, 0, 2)];
  // Without a plug-in the count is 0, so EntryText returns an empty string for every entry.
  count = plugin != nullptr ? static_cast<int>(plugin->ChoiceNames(param).size()) : 0;
  ShowParameter(param);
}

void IQfLfoSignalTypePresetMenu::ComposeText(char* out, int size) const {
  std::snprintf(out, static_cast<size_t>(size), "%s", Quillfen::LfoShapeName(plugin->LiveValue(param)));
}

std::string IQfLfoSignalTypePresetMenu::EntryText(int entry) const {
  if (plugin == nullptr || entry < 0 || entry >= count) return "";
  return plugin->ChoiceNames(param)[static_cast<size_t>(entry)];
}
