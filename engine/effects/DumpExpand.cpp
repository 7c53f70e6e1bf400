#include "engine/effects/DumpExpand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/VoicingRate.h"
#include "engine/effects/StaggeredSections.h"

namespace Quillfen {

namespace {

// The filters keep inside 20..21000 Hz at the voicing rate; above it the corners are those that sound
// there as these do at the voicing rate, so the sweep's ends neither reach into the sub-bass nor
// move the top end with the host's rate.
constexpr double kLowestFrequency = 20.0;
constexpr double kHighestFrequency = 21000.0;

}  // namespace

DumpExpand::DumpExpand() {
  CreateFilters();
  SetSweep(0.5);
}

void DumpExpand::CreateFilters() {
  highPassParams = DefaultFilterParams(highPass);
  lowPassParams = DefaultFilterParams(lowPass);
  SetFilterParam(highPass, highPassParams, Dsp::idOrder, 2.0);
  SetFilterParam(highPass, highPassParams, Dsp::idFrequency, kLowestFrequency);
  highPass.ApplyParameters(highPassParams);
  SetFilterParam(lowPass, lowPassParams, Dsp::idOrder, 2.0);
  SetFilterParam(lowPass, lowPassParams, Dsp::idFrequency, kHighestFrequency);
  lowPass.ApplyParameters(lowPassParams);
  highPass.ClearHistory();
  lowPass.ClearHistory();
}

void DumpExpand::SetSampleRate(double rate) {
  if (!(rate > 0.0 && std::isfinite(rate))) return;
  const double previous = sampleRate;
  AudioProcessingUnit::SetSampleRate(rate);
  // The rate applies at once, and a glide lasts as long in seconds at every rate.
  const int length = SamplesAtRate(Dsp::Filter::kDefaultTransitionLength, rate);
  for (Dsp::Filter* filter : {static_cast<Dsp::Filter*>(&highPass), static_cast<Dsp::Filter*>(&lowPass)}) {
    filter->SetParameterAtOnce(Dsp::idSampleRate, rate);
    if (filter->GetTransitionLength() != length) filter->SetTransitionLength(length);
  }
  highPassParams = highPass.GetParams();
  lowPassParams = lowPass.GetParams();
  // The corners that keep the tone depend on the rate.
  if (rate > kVoicingRate || previous > kVoicingRate) SetSweep(sweep);
}

void DumpExpand::SetFrequencyFromControl(Dsp::Filter& filter, FilterParams& params, double control) {
  params = filter.GetParams();
  const int index = filter.FindParameterIndex(Dsp::idFrequency);
  if (index < 0) return;
  double frequency = filter.ParameterInfoAt(index).ControlToNative(control);
  frequency = std::clamp(frequency, kLowestFrequency, kHighestFrequency);
  if (sampleRate > kVoicingRate) frequency = CornerAtRate(frequency, sampleRate);
  params[index] = frequency;
  filter.ApplyParameters(params);
}

void DumpExpand::SetSweep(double x) {
  if (std::isnan(x)) return;
  sweep = std::clamp(x, 0.0, 1.0);
  SetFrequencyFromControl(highPass, highPassParams, std::clamp((sweep - 0.5) * 2.0, 0.0, 1.0));
  SetFrequencyFromControl(lowPass, lowPassParams, std::clamp(sweep * 2.0, 0.0, 1.0));
}

void DumpExpand::SetBlockSize(int32_t n) { wet.Resize(n); }

void DumpExpand::SettleFilters() {
  if (heardSinceReset) return;
  const bool silent = SettleIfHoldingNoSound(lowPass);
  heardSinceReset = !SettleIfHoldingNoSound(highPass) || !silent;
}

void DumpExpand::Reset() {
  highPass.ClearHistory();
  lowPass.ClearHistory();
  heardSinceReset = false;
}

void DumpExpand::Process(StereoBuffer& io, int32_t n) {
  if (n <= 0 || n > wet.size || n > io.size) return;
  SettleFilters();
  double* channels[2] = {io.left, io.right};
  Dsp::RunInSeriesWith(RunSectionsStaggered, n, channels, lowPass, highPass);
  if (io.SilenceIfNotFinite(n)) Reset();
}

bool DumpExpand::RunsSettled(int32_t n) const {
  return n > 0 && n <= wet.size && !lowPass.IsGliding() && !highPass.IsGliding();
}

void DumpExpand::AppendSections(Dsp::TwoChannelSections& in) const {
  lowPass.AppendSections(in);
  highPass.AppendSections(in);
}

void DumpExpand::ReturnSections(const Dsp::TwoChannelSections& in, int offset) {
  highPass.ReturnSections(in, lowPass.ReturnSections(in, offset));
}

}  // namespace Quillfen
