/*
 * Connects the file selector button to the plug-in's program load and save. The constructor picks
 * the offered file types and dialog words from the action and the plug-in API. FileChosen runs the
 * operation and turns its result into a message, where an empty string means success and lets the
 * dialog close.
 */
#include "controls/IQfFileSelector.h"

#include <string>

#include "controls/FileMessages.h"
#include "platform/iplug/IPlugBase.h"

IQfFileSelector::IQfFileSelector(iplug::IPlugBase* plug, PluginOperations* plugin,
                                 const igraphics::PixelRect& rect, const igraphics::BitmapHandle& bitmap,
                                 int action)
    : igraphics::IFileSelectorControl(plug, rect, -1, bitmap, action, "",
                                      plug != nullptr && plug->Config().api == iplug::PluginApi::kVst2
                                          ? kVst2ProgramFileTypes
                                          : kProgramFileTypes),
      plugin(plugin) {
  if (action == kFileSave)
    SetDialogWords("Save program", "The old file is kept as a backup copy named with the date and time.");
  else
    SetDialogWords("Load program", "");
}

std::string IQfFileSelector::FileChosen(const std::string& path) {
  // With no plug-in, the chosen path is dropped and reported as success.
  if (plugin == nullptr) return "";
  const bool save = GetAction() == kFileSave;
  const ProgramFileResult result =
      save ? plugin->SaveProgramFileFromEditor(path) : plugin->LoadProgramFileFromEditor(path);
  switch (result) {
    case ProgramFileResult::kFailed:
      return ProgramFileFailure(save, path);
    case ProgramFileResult::kFxpRefused:
      return FxpRefusal(path);
    case ProgramFileResult::kDone:
      break;
  }
  return "";
}
