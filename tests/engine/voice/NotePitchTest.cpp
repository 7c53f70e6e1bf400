#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/Measures.h"
#include "tests/support/VoiceRig.h"

using namespace Quillfen;
using namespace Quillfen::testing;

// What a voice sounds, measured from its output: the note mode's frequency for the note played.
TEST(NotePitch, AVoiceSoundsTheFrequencyOfItsNoteMode) {
  struct Case {
    double mode;  // the record's note mode value
    int32_t note;
    double hz;
  };
  for (const Case& c : {Case{0.0, 57, 440.0}, Case{0.0, 45, 220.0}, Case{1.0 / 9.0, 57, 220.0},
                        Case{2.0 / 9.0, 57, 880.0}, Case{3.0 / 9.0, 57, 39.2}, Case{5.0 / 9.0, 80, 50.0}}) {
    VoicePoolRig rig(512);
    rig.params.NoteTransposeMode = c.mode;
    rig.pool->OnNoteOn(c.note, 127, 0);
    std::vector<double> played;
    for (int block = 0; block < 20; ++block) {
      rig.out.ClearSums();
      for (int s = 0; s < 512; ++s) rig.pool->Tick();
      rig.Render();
      played.insert(played.end(), rig.out.mix.left, rig.out.mix.left + 512);
    }
    EXPECT_NEAR(measure::Frequency(played.data(), played.size(), 44100.0), c.hz, c.hz * 1e-4)
        << c.mode << " " << c.note;
  }
}
