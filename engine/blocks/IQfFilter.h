#pragma once

#include <cstdint>

namespace Quillfen {

// A filter that runs one sample at a time. Cutoffs are normalised 0..1, not Hz.
class IQfFilter {
 public:
  virtual double Process(double input, double cutoff, double resonance) = 0;
  virtual void SetSampleRate(double rate) = 0;
  virtual void SetMode(int32_t mode) = 0;
  virtual void Reset() = 0;
  virtual ~IQfFilter() = default;
};

}  // namespace Quillfen
