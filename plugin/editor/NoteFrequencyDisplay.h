#pragma once

#include <cstdint>

#include "engine/voice/NoteFrequencyText.h"
#include "platform/igraphics/ITextControl.h"

// The note base frequency text: the voice pool publishes each new note's text into the hand-over on
// the audio thread, and the editor's tick moves a newly published text into the control.
class NoteFrequencyDisplay : public igraphics::ITextControl {
 public:
  using igraphics::ITextControl::ITextControl;

  void IdleTick() override;
  Quillfen::NoteFrequencyText& HandOver() { return handOver; }

 private:
  Quillfen::NoteFrequencyText handOver;
  int64_t shown = 0;  // the sequence number of the text on display; 0 before the first note
};
