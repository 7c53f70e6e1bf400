/*
 * The distortion type menu is bound to the distortion type parameter, but its text and checked
 * entry follow the type that the display distortion unit reports rather than the parameter's
 * value. Choosing an entry uses the base menu's parameter setting.
 */
#include "controls/IQfDistoPresetMenu.h"

#include <cstdio>

#include "engine/effects/DistortionType.h"
#include "engine/record/ProgramKeys.h"

IQfDistoPresetMenu::IQfDistoPresetMenu(iplug::IPlugBase* plug, PluginOperations* plugin,
                                       const igraphics::PixelRect& rect, const igraphics::TextStyle& style,
                                       const igraphics::ArgbColor& background)
    : IQfChoiceMenu(plug, plugin, rect, style, background) {
  param = kParamDistortionType;
  count = Quillfen::kDistortionTypeCount;
  ShowParameter(param);
}

void IQfDistoPresetMenu::ComposeText(char* out, int size) const {
  const int32_t type = plugin->DisplayDistortionType();
  // Types are shown one-based with two digits, so type 0 paints "01: " followed by its name; Paint
  // calls this only when a plug-in is present.
  std::snprintf(out, static_cast<size_t>(size), "%02d: %s", type + 1, Quillfen::DistortionTypeName(type));
}

std::string IQfDistoPresetMenu::EntryText(int entry) const { return Quillfen::DistortionTypeName(entry); }

int IQfDistoPresetMenu::CurrentEntry() const {
  return plugin != nullptr ? plugin->DisplayDistortionType() : -1;
}
