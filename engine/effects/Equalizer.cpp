#include "engine/effects/Equalizer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/VoicingRate.h"
#include "engine/effects/StaggeredSections.h"

namespace Quillfen {

Equalizer::Equalizer() { CreateBands(); }

void Equalizer::CreateBands() {
  lowParams = DefaultFilterParams(lowShelf);
  midParams = DefaultFilterParams(midShelf);
  highParams = DefaultFilterParams(highShelf);
  SetFilterParam(lowShelf, lowParams, Dsp::idFrequency, lowFrequency);
  SetFilterParam(lowShelf, lowParams, Dsp::idOrder, 2.0);
  SetFilterParam(highShelf, highParams, Dsp::idFrequency, highFrequency);
  SetFilterParam(highShelf, highParams, Dsp::idOrder, 2.0);
  SetFilterParam(midShelf, midParams, Dsp::idFrequency, midFrequency);
  SetFilterParam(midShelf, midParams, Dsp::idBandwidthHz, midBandwidth);
  SetFilterParam(midShelf, midParams, Dsp::idOrder, 2.0);
  for (int32_t band = 0; band < kBandCount; ++band) bandFilters[band]->ApplyParameters(*bandParams[band]);
  for (int32_t band = 0; band < kBandCount; ++band) bandFilters[band]->ClearHistory();
}

void Equalizer::SetSampleRate(double rate) {
  if (!(rate > 0.0 && std::isfinite(rate))) return;
  AudioProcessingUnit::SetSampleRate(rate);
  // The rate applies at once, and a glide lasts as long in seconds at every rate.
  const int length = SamplesAtRate(Dsp::Filter::kDefaultTransitionLength, rate);
  for (int32_t band = 0; band < kBandCount; ++band) {
    (*bandParams[band])[0] = rate;
    bandFilters[band]->SetParameterAtOnce(Dsp::idSampleRate, rate);
    if (bandFilters[band]->GetTransitionLength() != length) bandFilters[band]->SetTransitionLength(length);
  }
}

void Equalizer::SetGain(int32_t band, double x) {
  if (band < 0 || band >= kBandCount || !std::isfinite(x)) return;
  gains[band] = x;
  if (SetFilterParamFromControl(*bandFilters[band], *bandParams[band], Dsp::idGain, x))
    bandFilters[band]->ApplyParameters(*bandParams[band]);
}

void Equalizer::SetBlockSize(int32_t n) { scratch.Resize(n); }

void Equalizer::Reset() {
  for (int32_t band = 0; band < kBandCount; ++band) bandFilters[band]->ClearHistory();
}

void Equalizer::Process(StereoBuffer& io, int32_t n) {
  if (n <= 0 || n > scratch.size || n > io.size) return;
  double* channels[2] = {io.left, io.right};
  Dsp::RunInSeriesWith(RunSectionsStaggered, n, channels, lowShelf, midShelf, highShelf);
  if (io.SilenceIfNotFinite(n)) Reset();
}

}  // namespace Quillfen
