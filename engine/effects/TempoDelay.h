#pragma once

#include <cstdint>
#include <vector>

#include "engine/blocks/QfFilterPaulKellett.h"
#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/SampleBuffers.h"

namespace Quillfen {

// Stereo feedback delay of one beat of the host tempo, the two sides spread apart, with a low-pass
// filter in each feedback path. Its bypass fade is never used.
class TempoDelay : public AudioProcessingUnit {
 public:
  TempoDelay();

  // Reallocates both lines for four seconds at the new rate.
  void SetSampleRate(double rate) override;
  void PrepareLines(int32_t blockSize);
  void SetTempo(double bpm);
  void SetAmount(double x);
  void SetFeedback(double x);
  void SetDump(double x);
  void SetSpread(double x);
  void Process(StereoBuffer& io, int32_t n);
  // True when both lines hold only +0: a block of silence then gives +0 and moves only the positions.
  bool RestsOnSilence() const { return linesClear; }
  // What a block of n samples of silence does while the lines are clear.
  void SkipSilence(int32_t n);
  // Silences the lines and their filters.
  void Reset();

  // Samples of delay for one side: beat x factor x rate, limited to the line.
  int32_t DelayLength(double factor) const;

  double beat = 0.5;
  double tempo = 120.0;
  double feedback = 0.5;
  double wet = 0.0;
  double spread = 0.5;
  double factorLeft = 1.0;
  double factorRight = 1.0;
  int32_t lineLength = 1024;
  std::vector<double> lineLeft;
  std::vector<double> lineRight;
  double lengthFactor = 1.0;
  int64_t posLeft = 0;
  int64_t posRight = 0;
  QfFilterPaulKellett filterLeft;
  QfFilterPaulKellett filterRight;

 private:
  // True when every value of both lines is +0, so that a block of silence needs no look at them.
  bool linesClear = true;
  // Samples taken by the resting path since the lines last took anything else.
  int64_t restSamples = 0;

  // Silence in and silence in both lines to be read: writes the block's +0 and moves the positions
  // on as the steps would, and says so.
  bool AtRest(StereoBuffer& io, int32_t n, int32_t lenLeft, int32_t lenRight);
};

}  // namespace Quillfen
