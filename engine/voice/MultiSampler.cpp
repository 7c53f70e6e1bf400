/*
 * Owns the crossfade list's Sampler entries and mixes the two entries around a position. Both add
 * methods set an entry's rate before giving it the data, and append it only when it accepts that
 * data. SetSampleRate passes the rate on to every entry, and FillClickLayer loads the shared click
 * table into a list.
 */
#include "engine/voice/MultiSampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/voice/ClickSamples.h"

namespace Quillfen {

bool MultiSampler::AddSampler(const double* samples, int32_t n, double rate) {
  auto sampler = std::make_unique<Sampler>();
  sampler->SetSampleRate(sampleRate);
  if (!sampler->SetData(samples, n, rate)) return false;
  samplers.push_back(std::move(sampler));
  return true;
}

bool MultiSampler::AddConstantSampler(const double* samples, int32_t n, double rate) {
  auto sampler = std::make_unique<Sampler>();
  sampler->SetSampleRate(sampleRate);
  if (!sampler->UseConstantData(samples, n, rate)) return false;
  samplers.push_back(std::move(sampler));
  return true;
}

void MultiSampler::SetSampleRate(double rate) {
  // A rate that is not a positive finite number is refused before anything changes.
  if (!(rate > 0.0) || !std::isfinite(rate)) return;
  AudioProcessingUnit::SetSampleRate(rate);
  for (const std::unique_ptr<Sampler>& sampler : samplers) sampler->SetSampleRate(rate);
}

double MultiSampler::GetSample(double position, double t) const {
  const int32_t m = Count() - 1;
  if (m < 0 || !(position >= 0.0)) return 0.0;
  // Positions past the end play the last entry instead of reading beyond the list.
  const double p = m * std::min(position, 1.0);
  // With four entries (m = 3), position 0.5 gives p = 1.5, i = 1, f = 0.5 and j = 2: an even mix
  // of entries 1 and 2. Position 1 gives i = j = 3 and f = 0: the last entry alone.
  const int32_t i = static_cast<int32_t>(p);
  const double f = p - i;
  const int32_t j = std::min(i + 1, m);
  return (1.0 - f) * samplers[i]->GetSample(t) + f * samplers[j]->GetSample(t);
}

double MultiSampler::SilentFrom(double position) const {
  const int32_t m = Count() - 1;
  if (m < 0 || !(position >= 0.0)) return -std::numeric_limits<double>::infinity();
  // The same pair GetSample mixes at this position.
  const int32_t i = static_cast<int32_t>(m * std::min(position, 1.0));
  const int32_t j = std::min(i + 1, m);
  // Past both ends each entry gives 0, and (1 - f) * 0 + f * 0 is +0 for the fraction f in 0..1.
  return std::max(samplers[i]->Length(), samplers[j]->Length());
}

void FillClickLayer(MultiSampler& layer) {
  static constexpr double kSilence = 0.0;
  layer.AddConstantSampler(&kSilence, 1, kClickSampleRate);
  for (const ClickSample& click : kClickSamples)
    layer.AddConstantSampler(click.data, click.length, kClickSampleRate);
}

}  // namespace Quillfen
