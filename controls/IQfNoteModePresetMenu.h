#pragma once

#include <string>

#include "controls/IQfChoiceMenu.h"
#include "engine/voice/Note.h"

// The note mode menu: the name of the note or kick mode, ten entries.
class IQfNoteModePresetMenu : public IQfChoiceMenu {
 public:
  IQfNoteModePresetMenu(iplug::IPlugBase* plug, PluginOperations* plugin, const igraphics::PixelRect& rect,
                        const igraphics::TextStyle& style, const igraphics::ArgbColor& background);

  std::string EntryText(int entry) const override;

 protected:
  void ComposeText(char* out, int size) const override;

 private:
  // The names of the modes, composed once, so a paint allocates nothing.
  std::string names[Quillfen::kNoteModeCount];
};
