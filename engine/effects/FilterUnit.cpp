#include "engine/effects/FilterUnit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ChoiceRounding.h"
#include "engine/core/WideKernels.h"
#include "engine/curves/DistortionDataProvider.h"
#include "engine/effects/FilterParams.h"
#include "engine/effects/StaggeredSections.h"
#include "platform/dspfilters/Dsp.h"

namespace Quillfen {

namespace {

// The memories are the signal's own past inputs and outputs, which stay valid under any coefficients.
// The recursive form's memories carry a scale of their own (for a low corner thousands of times the
// signal), so a jump of the cutoff while a note sounds made them burst out at the new coefficients.
template <class Design>
std::unique_ptr<Dsp::Filter> Create() {
  return std::make_unique<Dsp::SmoothedFilterDesign<Design, 2, Dsp::DirectFormI>>();
}

struct FilterSlot {
  std::unique_ptr<Dsp::Filter> (*create)();
  int32_t order;  // 0: the design has no order
};

// The ten filters: FilterUnitType1 0..3, then FilterUnitType2 0..5.
const FilterSlot kFilterSlots[FilterUnit::kFilterCount] = {
    {Create<Dsp::RBJ::Design::LowPass>, 0},
    {Create<Dsp::RBJ::Design::HighPass>, 0},
    {Create<Dsp::RBJ::Design::BandPass1>, 0},
    {Create<Dsp::RBJ::Design::BandStop>, 0},
    {Create<Dsp::ChebyshevI::Design::HighPass<4>>, 2},
    {Create<Dsp::ChebyshevI::Design::HighPass<4>>, 4},
    {Create<Dsp::ChebyshevI::Design::LowPass<4>>, 2},
    {Create<Dsp::ChebyshevI::Design::LowPass<4>>, 4},
    {Create<Dsp::Butterworth::Design::BandPass<2>>, 2},
    {Create<Dsp::Butterworth::Design::BandStop<2>>, 2},
};

// Other names a program file may carry for each type, beside the written one.
using TypeAliases = const char* const[2];
const TypeAliases kType1Aliases[FilterUnit::kType1Count] = {
    {"RBJ-LP"}, {"RBJ-HP"}, {"RBJ-BP", "RBJ-BP1"}, {"RBJ-BS"}};
const TypeAliases kType2Aliases[FilterUnit::kType2Count] = {{"HP 12dB"}, {"HP 24dB"}, {"LP 12dB"},
                                                            {"LP 24dB"}, {"BP 12dB"}, {"BS 12dB"}};

template <int32_t N>
int32_t TypeFromName(const char* const (&names)[N], const TypeAliases (&aliases)[N], std::string_view name) {
  for (int32_t t = 0; t < N; ++t) {
    if (name == names[t]) return t;
    for (const char* alias : aliases[t])
      if (alias != nullptr && name == alias) return t;
  }
  return 0;
}

template <int32_t N>
const char* NameOfType(const char* const (&names)[N], int32_t type) {
  return type >= 0 && type < N ? names[type] : "";
}

// A type is stored as computed, not limited to its list: one outside the list selects the list's
// first entry.
int32_t UnlimitedChoice(double x, int32_t steps) {
  return RoundChoice(x, {steps, ChoiceRounding::kUnlimited});
}

constexpr int32_t kSlowTransitionLength = 2048;
constexpr int32_t kTransitionLength = 512;

// Resonance drives the first of these that a design has.
constexpr int kResonanceIds[] = {Dsp::idQ, Dsp::idBandwidth, Dsp::idBandwidthHz, Dsp::idRippleDb};

void SetFromControl(Dsp::Filter& filter, int id, double control) {
  FilterParams params = filter.GetParams();
  if (SetFilterParamFromControl(filter, params, id, control)) filter.ApplyParameters(params);
}

// Both filters beside each other over the block, blended by the balance `b` into it as they come out;
// `finite` tells whether every output was a finite number. False (and nothing run) for filters of
// more than two sections.
template <bool Staggered>
[[gnu::always_inline]] inline bool SettledPass(Dsp::TwoChannelSections& sections1,
                                               Dsp::TwoChannelSections& sections2, double* left,
                                               double* right, int32_t n, double b, bool& finite) {
  const TwoLanes weight2 = {b, b};
  const TwoLanes weight1 = {1.0 - b, 1.0 - b};
  const TwoLanes zero = {0.0, 0.0};
  // x * 0 is 0 for every finite x and NaN otherwise.
  TwoLanes probe = zero;
  const bool ran =
      RunBeside<Staggered>(sections1, sections2, left, right, n, [&](int j, TwoLanes y1, TwoLanes y2) {
        const TwoLanes y = weight1 * y1 + weight2 * y2;
        left[j] = y[0];
        right[j] = y[1];
        probe += y * zero;
      });
  finite = probe[0] == 0.0 && probe[1] == 0.0;
  return ran;
}

bool SettledPassBaseline(Dsp::TwoChannelSections& sections1, Dsp::TwoChannelSections& sections2, double* left,
                         double* right, int32_t n, double b, bool& finite) {
  return SettledPass<false>(sections1, sections2, left, right, n, b, finite);
}

#if QUILLFEN_WIDE_KERNELS
[[gnu::target(QUILLFEN_WIDE_TARGET), gnu::flatten]] bool SettledPassWide(Dsp::TwoChannelSections& sections1,
                                                                         Dsp::TwoChannelSections& sections2,
                                                                         double* left, double* right,
                                                                         int32_t n, double b, bool& finite) {
  return SettledPass<true>(sections1, sections2, left, right, n, b, finite);
}
#else
bool SettledPassWide(Dsp::TwoChannelSections& sections1, Dsp::TwoChannelSections& sections2, double* left,
                     double* right, int32_t n, double b, bool& finite) {
  return SettledPassBaseline(sections1, sections2, left, right, n, b, finite);
}
#endif

}  // namespace

void SetFilterCutoff(Dsp::Filter* filter, double control, double rate) {
  if (filter == nullptr) return;
  FilterParams params = filter->GetParams();
  if (!SetFilterParamFromControl(*filter, params, Dsp::idFrequency, control)) return;
  if (rate != kVoicingRate) {
    const int index = filter->FindParameterIndex(Dsp::idFrequency);
    params[index] = CornerAtRate(params[index], rate);
  }
  filter->ApplyParameters(params);
}

void SetFilterResonance(Dsp::Filter* filter, double control) {
  if (filter == nullptr) return;
  for (int id : kResonanceIds) {
    if (filter->FindParameterIndex(id) >= 0) {
      SetFromControl(*filter, id, control);
      return;
    }
  }
}

FilterUnit::FilterUnit() = default;
FilterUnit::~FilterUnit() = default;

void FilterUnit::Init(const DistortionDataProvider& provider) {
  inputSaturator.LoadCurve(provider);
  inputSaturator.SetBlend(0.25, 4.0);
  balanceSmoother.SetPole(kSmoothingPole);
  for (int32_t i = 0; i < kFilterCount; ++i) {
    filters[i] = kFilterSlots[i].create();
    filters[i]->ApplyParameters(DefaultFilterParams(*filters[i]));
    if (kFilterSlots[i].order > 0) filters[i]->AssignParameterById(Dsp::idOrder, kFilterSlots[i].order);
  }
  filter1 = SelectFilter(type1, 0, kType1Count);
  filter2 = SelectFilter(type2, kType1Count, kType2Count);
  PrepareSelected(filter1);
  PrepareSelected(filter2);
}

Dsp::Filter* FilterUnit::SelectFilter(int32_t type, int32_t first, int32_t count) const {
  return filters[first + (type >= 0 && type < count ? type : 0)].get();
}

void FilterUnit::PrepareSelected(Dsp::Filter* filter) {
  if (filter == nullptr) return;
  SetFilterResonance(filter, resonance);
  SetFilterCutoff(filter, cutoff, sampleRate);
  filter->SetTransitionLength(transitionLength);
}

void FilterUnit::SetSampleRate(double rate) {
  if (!(rate > 0.0 && std::isfinite(rate))) return;
  const double previous = sampleRate;
  AudioProcessingUnit::SetSampleRate(rate);
  // The rate applies at once, and a glide lasts as long in seconds at every rate.
  transitionLength = SamplesAtRate(voicingTransitionLength, rate);
  for (auto& filter : filters)
    if (filter) filter->SetParameterAtOnce(Dsp::idSampleRate, rate);
  for (Dsp::Filter* filter : {filter1, filter2})
    if (filter != nullptr && filter->GetTransitionLength() != transitionLength)
      filter->SetTransitionLength(transitionLength);
  // The corner in Hz that keeps the tone depends on the rate.
  if (rate != kVoicingRate || previous != kVoicingRate) {
    SetFilterCutoff(filter1, cutoff, rate);
    SetFilterCutoff(filter2, cutoff, rate);
  }
}

void FilterUnit::SetBlockSize(int32_t n) {
  work1.Resize(n);
  work2.Resize(n);
  inputSaturator.SetBlockSize(n);
}

void FilterUnit::Reset() {
  for (auto& filter : filters)
    if (filter) filter->ClearHistory();
  heardSinceReset = false;
}

void FilterUnit::Process(StereoBuffer& io, int32_t n) {
  if (FullyBypassed() || filter1 == nullptr || filter2 == nullptr) return;
  if (n <= 0 || n > work1.size || n > work2.size || n > io.size) return;
  if (heardSinceReset) {
    ProcessBlock(io, n);
    return;
  }
  // The block's sound meets the settings in force. Whether it held any is told by the memories after
  // it, before a type switch can select a filter that has heard nothing.
  filter1->EndGlide();
  filter2->EndGlide();
  ProcessBlock(io, n);
  heardSinceReset = !(filter1->HoldsNoSound() && filter2->HoldsNoSound());
}

void FilterUnit::ProcessBlock(StereoBuffer& io, int32_t n) {
  inputSaturator.Process(io, n);
  if (RunSettled(io, n)) return;
  // A unit fully in stays so for the block and needs no dry side: filter 2 then runs on the block
  // itself, and only filter 1 takes a copy.
  const bool inPlace = mix == 1.0;
  std::copy_n(io.left, n, work1.left);
  std::copy_n(io.right, n, work1.right);
  if (!inPlace) {
    std::copy_n(io.left, n, work2.left);
    std::copy_n(io.right, n, work2.right);
  }
  StereoBuffer& second = inPlace ? io : work2;
  double* channels1[2] = {work1.left, work1.right};
  double* channels2[2] = {second.left, second.right};
  filter1->RunBlock(n, channels1);
  filter2->RunBlock(n, channels2);
  // The smoother and the mix in locals: the writes to the block cannot make them reload.
  OnePoleSmoother balance = balanceSmoother;
  const double target = balanceTarget;
  double m = mix;
  const double step = mixStep;
  const double* l1 = work1.left;
  const double* r1 = work1.right;
  const double* l2 = second.left;
  const double* r2 = second.right;
  if (m == 1.0 && balance.Settled(target)) {
    // The balance has arrived and the unit is fully in: each side in one pass.
    const double b = balance.state;
    const double rest = 1.0 - b;
    for (int32_t i = 0; i < n; ++i) io.left[i] = rest * l1[i] + b * l2[i];
    for (int32_t i = 0; i < n; ++i) io.right[i] = rest * r1[i] + b * r2[i];
    if (io.SilenceIfNotFinite(n)) Reset();
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    const double b = balance.Step(target);
    const double yL = (1.0 - b) * l1[i] + b * l2[i];
    const double yR = (1.0 - b) * r1[i] + b * r2[i];
    if (m == 1.0) {
      io.left[i] = yL;
      io.right[i] = yR;
    } else {
      // The dry side of the crossfade is the saturated input.
      io.left[i] = (1.0 - m) * io.left[i] + m * yL;
      io.right[i] = (1.0 - m) * io.right[i] + m * yR;
    }
    m = NextMix(m, step);
  }
  balanceSmoother = balance;
  mix = m;
  if (io.SilenceIfNotFinite(n)) Reset();
}

bool FilterUnit::RunSettled(StereoBuffer& io, int32_t n) {
  if (mix != 1.0 || !balanceSmoother.Settled(balanceTarget)) return false;
  Dsp::TwoChannelSections sections1;
  Dsp::TwoChannelSections sections2;
  if (!filter1->LendSections(sections1) || !filter2->LendSections(sections2)) return false;
  const double b = balanceSmoother.state;
  bool finite = true;
  const bool ran = WideKernels() ? SettledPassWide(sections1, sections2, io.left, io.right, n, b, finite)
                                 : SettledPassBaseline(sections1, sections2, io.left, io.right, n, b, finite);
  if (!ran) return false;
  filter1->TakeSectionsBack(sections1);
  filter2->TakeSectionsBack(sections2);
  if (!finite) {
    std::fill_n(io.left, n, 0.0);
    std::fill_n(io.right, n, 0.0);
    Reset();
  }
  return true;
}

bool FilterUnit::RestsOnSilence() const {
  if (FullyBypassed() || filter1 == nullptr || filter2 == nullptr) return true;
  // Fully in with the balance arrived, both filters' +0 blend to +0 whatever the balance.
  return inputSaturator.RestsOnSilence() && mix == 1.0 && balanceSmoother.Settled(balanceTarget) &&
         filter1->RestsOnSilence() && filter2->RestsOnSilence();
}

void FilterUnit::SetInputDrive(double x) { inputSaturator.SetAmount(x); }

void FilterUnit::SetBalance(double x) {
  if (std::isfinite(x)) balanceTarget = LimitSetting(x);
}

void FilterUnit::SetCutoff(double x) {
  if (!std::isfinite(x)) return;
  cutoff = x;
  SetFilterCutoff(filter1, x, sampleRate);
  SetFilterCutoff(filter2, x, sampleRate);
}

void FilterUnit::SetResonance(double x) {
  if (!std::isfinite(x)) return;
  resonance = x;
  SetFilterResonance(filter1, x);
  SetFilterResonance(filter2, x);
}

void FilterUnit::SetFilter1Type(double x) {
  if (!std::isfinite(x)) return;
  type1 = UnlimitedChoice(x, kType1Count - 1);
  filter1 = SelectFilter(type1, 0, kType1Count);
  PrepareSelected(filter1);
}

void FilterUnit::SetFilter2Type(double x) {
  if (!std::isfinite(x)) return;
  type2 = UnlimitedChoice(x, kType2Count - 1);
  filter2 = SelectFilter(type2, kType1Count, kType2Count);
  PrepareSelected(filter2);
}

void FilterUnit::SetTransitionSpeed(double x) {
  if (std::isnan(x)) return;
  transitionSpeed = ChoiceIndex(x, 3);
  voicingTransitionLength =
      transitionSpeed != kFilterTransitionSlow ? kTransitionLength : kSlowTransitionLength;
  transitionLength = SamplesAtRate(voicingTransitionLength, sampleRate);
  if (filter1 != nullptr) filter1->SetTransitionLength(transitionLength);
  if (filter2 != nullptr) filter2->SetTransitionLength(transitionLength);
}

int32_t FilterUnit::Filter1TypeFromName(std::string_view name) {
  return TypeFromName(kType1Names, kType1Aliases, name);
}
int32_t FilterUnit::Filter2TypeFromName(std::string_view name) {
  return TypeFromName(kType2Names, kType2Aliases, name);
}
const char* FilterUnit::Filter1TypeName(int32_t type) { return NameOfType(kType1Names, type); }
const char* FilterUnit::Filter2TypeName(int32_t type) { return NameOfType(kType2Names, type); }

void FilterUnit::EndGlides() {
  balanceSmoother.Arrive(balanceTarget);
  inputSaturator.EndGlides();
  EndFade();
}

}  // namespace Quillfen
