#pragma once

#include <string>

#include "controls/PluginOperations.h"
#include "platform/igraphics/IFileSelectorControl.h"

// The program load or save button: the file dialog ("Load program" or "Save program"), then the
// program file read or written. A save first keeps the file it overwrites as a backup; an FXP path
// is refused untouched where the deliverable has no FXP files. Failures and refusals show in the
// dialog, which stays open, and reach the editor's log.
class IQfFileSelector : public igraphics::IFileSelectorControl {
 public:
  // The program file types the dialog offers; the first is the save dialog's default extension. The
  // VST2 deliverable also reads and writes FXP program files.
  static constexpr const char* kProgramFileTypes = "qf bgp";
  static constexpr const char* kVst2ProgramFileTypes = "qf bgp fxp";

  IQfFileSelector(iplug::IPlugBase* plug, PluginOperations* plugin, const igraphics::PixelRect& rect,
                  const igraphics::BitmapHandle& bitmap, int action);

 protected:
  std::string FileChosen(const std::string& path) override;

 private:
  PluginOperations* plugin;
};
