/*
 * A program menu that works on the plug's presets instead of on a parameter. Entries, names and
 * the current index come from the plug, and choosing an entry switches preset and notifies the
 * host. A right click opens a text editor, and the text entered there overwrites the current
 * program under the typed name.
 */
#include "controls/IQfPresetMenu.h"

#include <cstdio>
#include <cstring>

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IPlugBase.h"

IQfPresetMenu::IQfPresetMenu(iplug::IPlugBase* plug, PluginOperations* plugin,
                             const igraphics::PixelRect& rect, const igraphics::TextStyle& style,
                             const igraphics::ArgbColor& background)
    : IQfChoiceMenu(plug, plugin, rect, style, background) {
  ShowPreset();
}

const char* IQfPresetMenu::CurrentName() const {
  const char* name = plug_ != nullptr ? plug_->GetPresetName(plug_->GetCurrentPresetIdx()) : nullptr;
  // A null name becomes the empty string, so snprintf never receives a null pointer.
  return name != nullptr ? name : "";
}

void IQfPresetMenu::ComposeText(char* out, int size) const {
  const int index = plug_ != nullptr ? plug_->GetCurrentPresetIdx() : 0;
  // The display is one-based: index 5 prints as "06: name".
  std::snprintf(out, static_cast<size_t>(size), "%02d: %s", index + 1, CurrentName());
}

int IQfPresetMenu::EntryCount() const { return plug_ != nullptr ? plug_->NPresets() : 0; }

std::string IQfPresetMenu::EntryText(int entry) const {
  const char* name = plug_ != nullptr ? plug_->GetPresetName(entry) : nullptr;
  return name != nullptr ? name : "";
}

// Without a plug this returns -1, so no entry is marked.
int IQfPresetMenu::CurrentEntry() const { return plug_ != nullptr ? plug_->GetCurrentPresetIdx() : -1; }

void IQfPresetMenu::Choose(int entry) {
  // A failed switch returns here, so the host is told nothing.
  if (plug_ == nullptr || !plug_->SwitchToPreset(entry)) return;
  plug_->NotifyHostProgramChange();
  plug_->NotifyHostAllParameters();
}

void IQfPresetMenu::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  if (mod != nullptr && mod->right) {
    if (graphics_ != nullptr) graphics_->ShowTextEditor(this, style, rect_, CurrentName(), -1);
    MarkChanged(true);
    return;
  }
  IQfChoiceMenu::MouseDown(x, y, mod);
}

void IQfPresetMenu::TextEntered(const char* entered) {
  if (plug_ == nullptr) return;
  const char* start = entered != nullptr ? entered : "";
  // For example, "Bass\nx" keeps "Bass"; the name is also cut to kTextEntryLimit characters.
  const std::string name(start, std::min<size_t>(std::strcspn(start, "\r\n"), kTextEntryLimit));
  plug_->ModifyCurrentPreset(name.c_str());
  plug_->NotifyHostProgramChange();
  plug_->NotifyHostAllParameters();
  MarkChanged(false);
}
