#pragma once

#include <atomic>
#include <cstdint>

#include "platform/igraphics/IBitmapControl.h"

// The play button's request to the audio block: a note to preview and how to play it. The button
// writes the mode first and then the note with release order; the block takes the note with
// acquire order, so it sees the mode written with it.
struct PreviewRequest {
  static constexpr int32_t kNoteOffOnly = 1;
  static constexpr int32_t kNoteOffThenOn = 2;

  std::atomic<int32_t> previewNote{0};  // 0 = no request
  std::atomic<int32_t> previewMode{0};
};

// Plays note 48 at full velocity in the next audio block (the right button only ends it).
class IQfPlayButton : public igraphics::IContactControl, public PreviewRequest {
 public:
  static constexpr int32_t kPreviewNote = 48;

  using igraphics::IContactControl::IContactControl;

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;
};
