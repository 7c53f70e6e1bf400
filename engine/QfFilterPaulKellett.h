#pragma once

#include <cstdint>

#include "engine/IQfFilter.h"

namespace Quillfen {

// Four one-pole stages in a row with resonance fed back from the first two; low-pass or high-pass.
class QfFilterPaulKellett : public IQfFilter {
 public:
  static constexpr int32_t kLowPass = 0;
  static constexpr int32_t kHighPass = 1;

  double Process(double input, double cutoff, double resonance) override;
  void SetSampleRate(double rate) override { sampleRate = rate; }
  void SetMode(int32_t m) override { mode = m; }
  void Reset() override;

  void SetParameters(double cutoff, double resonance);
  double Filter(double x);

  int32_t mode = kLowPass;
  double cutoff = 0.99;
  double resonance = 0.0;
  double feedback = 0.0;
  double sampleRate = 44100.0;  // the filter does not depend on it
  double stage[4] = {0.0, 0.0, 0.0, 0.0};
};

}  // namespace Quillfen
