/*
 * The note mode menu over kParamNoteTransposeMode with kNoteModeCount entries. The constructor
 * caches each mode's name once, so ComposeText and EntryText only index the array.
 */
#include "controls/IQfNoteModePresetMenu.h"

#include <cstdio>

#include "engine/record/ProgramKeys.h"

IQfNoteModePresetMenu::IQfNoteModePresetMenu(iplug::IPlugBase* plug, PluginOperations* plugin,
                                             const igraphics::PixelRect& rect,
                                             const igraphics::TextStyle& style,
                                             const igraphics::ArgbColor& background)
    : IQfChoiceMenu(plug, plugin, rect, style, background) {
  param = kParamNoteTransposeMode;
  // The count is the compile-time mode count and is not asked of the plug-in.
  count = Quillfen::kNoteModeCount;
  ShowParameter(param);
  for (int32_t mode = 0; mode < Quillfen::kNoteModeCount; ++mode) names[mode] = Quillfen::NoteModeName(mode);
}

void IQfNoteModePresetMenu::ComposeText(char* out, int size) const {
  // Any value that selects no mode shows the standard mode, as the voices play it.
  const int mode = CurrentEntry();
  // A negative entry falls back to index 0.
  std::snprintf(out, static_cast<size_t>(size), "%s", names[mode >= 0 ? mode : 0].c_str());
}

std::string IQfNoteModePresetMenu::EntryText(int entry) const {
  // Entries outside 0..kNoteModeCount-1 give an empty string.
  return entry >= 0 && entry < Quillfen::kNoteModeCount ? names[entry] : "";
}
