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
  heardSinceReset = false;
}

void Equalizer::Process(StereoBuffer& io, int32_t n) {
  if (n <= 0 || n > scratch.size || n > io.size) return;
  SettleBands();
  double* channels[2] = {io.left, io.right};
  Dsp::RunInSeriesWith(RunSectionsStaggered, n, channels, lowShelf, midShelf, highShelf);
  if (io.SilenceIfNotFinite(n)) Reset();
}

void Equalizer::SettleBands() {
  if (heardSinceReset) return;
  bool silent = true;
  for (int32_t band = 0; band < kBandCount; ++band)
    silent = SettleIfHoldingNoSound(*bandFilters[band]) && silent;
  heardSinceReset = !silent;
}

void Equalizer::ProcessThen(DumpExpand& after, StereoBuffer& io, int32_t n) {
  SettleBands();
  after.SettleFilters();
  const bool settled = !lowShelf.IsGliding() && !midShelf.IsGliding() && !highShelf.IsGliding();
  if (n <= 0 || n > scratch.size || n > io.size || !settled || !after.RunsSettled(n)) {
    Process(io, n);
    after.Process(io, n);
    return;
  }
  Dsp::TwoChannelSections sections;
  lowShelf.AppendSections(sections);
  midShelf.AppendSections(sections);
  highShelf.AppendSections(sections);
  const int own = sections.count;
  after.AppendSections(sections);
  double* channels[2] = {io.left, io.right};
  RunSectionsStaggered(sections, 0, n, channels);
  highShelf.ReturnSections(sections, midShelf.ReturnSections(sections, lowShelf.ReturnSections(sections, 0)));
  if (!io.SilenceIfNotFinite(n)) {
    after.ReturnSections(sections, own);
    return;
  }
  // Something not finite came out. A value that is not finite going into a section gives one coming
  // out at the same sample (a product with it, or a sum with one, is never finite), and a section that
  // gave one gives them from then on through its recursion; so the latest output of the equalizer's
  // last section tells whether the equalizer gave one anywhere in the block. Then the equalizer
  // silences the block and `after` runs on that silence from its memories of before the block, which
  // it still holds; otherwise `after` gave it, and silences.
  const int last = own - 1;
  if (std::isfinite(sections.state[0][last].y1) && std::isfinite(sections.state[1][last].y1)) {
    after.Reset();
  } else {
    Reset();
    after.Process(io, n);
  }
}

}  // namespace Quillfen
