#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/AudioProcessingUnit.h"
#include "engine/voice/Sampler.h"

namespace Quillfen {

// An ordered list of recordings with a crossfade position along it: position 0 is the first entry,
// 1 the last, and positions in between mix the two neighbouring entries linearly.
class MultiSampler : public AudioProcessingUnit {
 public:
  MultiSampler() = default;

  // Appends a copy of a recording; false (and nothing added) when the Sampler refuses it.
  bool AddSampler(const double* samples, int32_t n, double rate);
  // Appends a recording that outlives the list, played where it is (Sampler::UseConstantData).
  bool AddConstantSampler(const double* samples, int32_t n, double rate);

  // Every entry is read at this rate (Sampler::SetSampleRate), those added later too.
  void SetSampleRate(double rate) override;

  double GetSample(double position, double t) const;
  // The time from which GetSample(position, t) is +0 for every later t: both entries it mixes have
  // ended there (an empty list or a position that is not a number is silent throughout).
  double SilentFrom(double position) const;

  int32_t Count() const { return static_cast<int32_t>(samplers.size()); }
  const Sampler& At(int32_t i) const { return *samplers[i]; }

 private:
  std::vector<std::unique_ptr<Sampler>> samplers;
};

// Fills a voice's click layer: a silent entry followed by the nine click recordings, which every
// voice of the process plays from the one constant table.
void FillClickLayer(MultiSampler& layer);

}  // namespace Quillfen
