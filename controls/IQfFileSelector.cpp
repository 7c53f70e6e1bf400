#include "controls/IQfFileSelector.h"

#include <string>

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IPlugBase.h"

IQfFileSelector::IQfFileSelector(iplug::IPlugBase* plug, PluginOperations* plugin,
                                 const igraphics::PixelRect& rect, const igraphics::BitmapHandle& bitmap,
                                 int action)
    : igraphics::IFileSelectorControl(plug, rect, -1, bitmap, action, "",
                                      plug != nullptr && plug->Config().api == iplug::PluginApi::kVst2
                                          ? kVst2ProgramFileTypes
                                          : kProgramFileTypes),
      plugin(plugin) {}

void IQfFileSelector::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  igraphics::IFileSelectorControl::MouseDown(x, y, mod);
  const std::string path = GetLastSelectedFile();
  // A cancelled dialog does nothing.
  if (path.empty() || plugin == nullptr) return;
  const bool save = GetAction() == kFileSave;
  const ProgramFileResult result =
      save ? plugin->SaveProgramFileFromEditor(path) : plugin->LoadProgramFileFromEditor(path);
  igraphics::IGraphics* graphics = GetGUI();
  if (graphics == nullptr) return;
  const char* verb = save ? "save" : "load";
  switch (result) {
    case ProgramFileResult::kFailed:
      graphics->Log(std::string("program ") + verb + " failed: '" + path + "'");
      break;
    case ProgramFileResult::kFxpRefused:
      graphics->Log(std::string("program ") + verb + " refused: '" + path +
                    "' is an FXP file; this deliverable reads and writes program text files only");
      break;
    case ProgramFileResult::kDone:
      break;
  }
}
