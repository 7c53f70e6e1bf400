/*
 * Base of the choice menus. Paint asks the subclass to compose the current choice's text, fills
 * the background and draws that text. A click builds a numbered popup from EntryCount, EntryText
 * and CurrentEntry, and the popup's answer returns through PopupMenuClosed to Choose. By default,
 * entries map to the 0..1 parameter value as entry / (count - 1).
 */
#include "controls/IQfChoiceMenu.h"

#include <cmath>
#include <cstring>

#include "engine/core/ChoiceRounding.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/Text.h"
#include "platform/iplug/IPlugBase.h"

IQfChoiceMenu::IQfChoiceMenu(iplug::IPlugBase* plug, PluginOperations* plugin,
                             const igraphics::PixelRect& rect, const igraphics::TextStyle& style,
                             const igraphics::ArgbColor& background)
    : igraphics::IControl(plug, rect, -1, igraphics::DrawBlend(igraphics::DrawBlend::kBlendNone, 1.0f)),
      plugin(plugin),
      style(style),
      background(background) {
  SetTextEntryLength(kTextEntryLimit);
}

int IQfChoiceMenu::ChoiceOf(double value, int n) {
  // The value scales to the entry range, the inverse of SetChoice; with n = 4, a value of 1/3
  // selects entry 1, and anything outside gives -1.
  return Quillfen::RoundChoice(value, {n - 1, Quillfen::ChoiceRounding::kInRange, -1});
}

int IQfChoiceMenu::CurrentEntry() const {
  // A menu with no parameter (param -1) reports no checked entry.
  return plugin != nullptr && param >= 0 ? ChoiceOf(plugin->LiveValue(param), count) : -1;
}

bool IQfChoiceMenu::Paint(igraphics::IGraphics* graphics) {
  if (plugin == nullptr || graphics == nullptr) return false;
  ComposeText(text, sizeof text);
  // The terminator is forced into the last slot, so the text never exceeds 32 characters even if
  // ComposeText wrote no terminator.
  text[kTextLength] = '\0';
  graphics->FillArea(background, rect_);
  // An empty text still fills the box and counts as painted.
  if (text[0] == '\0') return true;
  return graphics->DrawTextInRect(ShownStyle(), text, rect_, false);
}

igraphics::TextStyle IQfChoiceMenu::ShownStyle() const {
  // The text stays in the menu's box. A name too long for it starts at the box's left edge, so that
  // the cut falls at its end and its number stays in view.
  igraphics::TextStyle shown = style;
  if (igraphics::MeasureText(style, text, std::strlen(text)) > rect_.W())
    shown.align = igraphics::TextStyle::kAlignLeft;
  return shown;
}

void IQfChoiceMenu::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  RunPopup();
  MarkChanged(true);
}

void IQfChoiceMenu::RunPopup() {
  if (graphics_ == nullptr) return;
  igraphics::PopupMenuModel menu(igraphics::PopupMenuModel::kNumbered);
  const int count = EntryCount();
  const int current = CurrentEntry();
  for (int i = 0; i < count; ++i) {
    menu.AddItem(EntryText(i).c_str(),
                 i == current ? igraphics::PopupMenuModel::kChecked : igraphics::PopupMenuModel::kNoFlags);
  }
  graphics_->ShowPopupMenu(menu, rect_, this);
}

void IQfChoiceMenu::PopupMenuClosed(igraphics::PopupMenuModel* chosen) {
  if (chosen != nullptr && chosen->GetChosenItemIdx() >= 0) Choose(chosen->GetChosenItemIdx());
  MarkChanged(true);
}

void IQfChoiceMenu::SetChoice(int parameter, int entry, int n) {
  // n < 2 is refused because n - 1 would be zero; for example, entry 2 of n = 5 sets 2 / 4 = 0.5.
  if (plug_ == nullptr || entry < 0 || entry >= n || n < 2) return;
  plug_->SetParameterFromEditor(parameter, static_cast<double>(entry) / (n - 1));
}
