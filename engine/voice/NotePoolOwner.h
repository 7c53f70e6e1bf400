#pragma once

namespace Quillfen {

class NoteFrequencyText;

// What the voice pool and its voices need of the instrument that owns them. The plug-in object
// implements it; the pool holds a pointer from Attach on.
class NotePoolOwner {
 public:
  virtual ~NotePoolOwner() = default;

  // The host's tempo in beats per minute; may be 0 or nonsense when the host reports none.
  virtual double GetHostTempo() const = 0;
  // The frequency of the newest note, for tempo sync.
  virtual void SetLastNoteFrequency(double hz) = 0;
  // The hand-over to the editor's note-frequency display, or null while there is no such display.
  virtual NoteFrequencyText* GetNoteFrequencyText() = 0;
};

}  // namespace Quillfen
