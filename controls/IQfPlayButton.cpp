/*
 * A press posts a preview request: the right button asks for note-off only, and any other button
 * asks for note-off then note-on.
 */
#include "controls/IQfPlayButton.h"

void IQfPlayButton::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y;
  SetValue(1.0);
  MarkChanged(true);
  const bool right = mod != nullptr && mod->right;
  previewMode.store(right ? kNoteOffOnly : kNoteOffThenOn, std::memory_order_relaxed);
  previewNote.store(kPreviewNote, std::memory_order_release);
}
