#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/DspHelpers.h"
#include "engine/core/SampleBuffers.h"
#include "engine/core/VoicingRate.h"
#include "engine/effects/Saturator.h"
#include "platform/dspfilters/Filter.h"

namespace Quillfen {

struct DistortionDataProvider;

// "Filter 1 Type": the RBJ biquads.
enum FilterUnitType1 : int32_t {
  kFilterRbjLowPass = 0,
  kFilterRbjHighPass = 1,
  kFilterRbjBandPass1 = 2,
  kFilterRbjBandStop = 3,
};

// "Filter 2 Type": Chebyshev I and Butterworth designs.
enum FilterUnitType2 : int32_t {
  kFilterChebyshevHighPass12 = 0,
  kFilterChebyshevHighPass24 = 1,
  kFilterChebyshevLowPass12 = 2,
  kFilterChebyshevLowPass24 = 3,
  kFilterButterworthBandPass12 = 4,
  kFilterButterworthBandStop12 = 5,
};

// "Filter FX Transition Speed": how long a selected filter glides to new settings.
enum FilterTransitionSpeed : int32_t {
  kFilterTransitionSlow = 0,
  kFilterTransitionMedium = 1,
  kFilterTransitionFast = 2,
};

// The filter effect: an input saturator, then two filters side by side on copies of the block,
// blended by a smoothed balance (0 only filter 1, 1 only filter 2) and faded by the bypass. All ten
// kit filters exist once Init has run, so switching a type never allocates.
class FilterUnit : public AudioProcessingUnit {
 public:
  static constexpr int32_t kType1Count = 4;
  static constexpr int32_t kType2Count = 6;
  static constexpr int32_t kFilterCount = kType1Count + kType2Count;
  // The names a program file writes for each type, in type order (the editor's menus list them too).
  static constexpr const char* kType1Names[kType1Count] = {"RBJ LowPass", "RBJ HighPass", "RBJ BandPass 1",
                                                           "RBJ BandStop"};
  static constexpr const char* kType2Names[kType2Count] = {
      "Chebyshev HighPass 12dB", "Chebyshev HighPass 24dB",   "Chebyshev LowPass 12dB",
      "Chebyshev LowPass 24dB",  "Butterworth BandPass 12dB", "Butterworth BandStop 12dB"};

  FilterUnit();
  ~FilterUnit() override;
  FilterUnit(const FilterUnit&) = delete;
  FilterUnit& operator=(const FilterUnit&) = delete;

  void Init(const DistortionDataProvider& provider);

  // A rate that is not a positive finite number changes nothing.
  void SetSampleRate(double rate) override;
  void SetBlockSize(int32_t n);
  void Reset();
  // Leaves a block longer than the work buffers (or than io), or any block before Init, untouched.
  void Process(StereoBuffer& io, int32_t n);
  // True when a block of +0 gives +0 and leaves every memory, glide and fade as it is.
  bool RestsOnSilence() const;
  // Before the first sound: the balance, the input saturator and the bypass crossfade end at their
  // targets (the filters end their own glides until sound reaches them).
  void EndGlides();

  // The setters take their parameter's 0..1 value; one that is not finite changes nothing.
  void SetInputDrive(double x);
  void SetBalance(double x);
  void SetCutoff(double x);
  void SetResonance(double x);
  void SetFilter1Type(double x);
  void SetFilter2Type(double x);
  void SetTransitionSpeed(double x);

  // Exact, case-sensitive match of a written name or an accepted alias; anything else is 0.
  static int32_t Filter1TypeFromName(std::string_view name);
  static int32_t Filter2TypeFromName(std::string_view name);
  // The name a program file carries; an empty text for a value outside the list.
  static const char* Filter1TypeName(int32_t type);
  static const char* Filter2TypeName(int32_t type);

  int32_t GetType1() const { return type1; }
  int32_t GetType2() const { return type2; }
  int32_t GetTransitionSpeed() const { return transitionSpeed; }
  int32_t GetTransitionLength() const { return transitionLength; }
  double GetBalance() const { return balanceSmoother.state; }
  const Dsp::Filter* Filter1() const { return filter1; }
  const Dsp::Filter* Filter2() const { return filter2; }
  // Filter i of the ten: the type-1 filters in their order, then the type-2 filters; null before Init.
  const Dsp::Filter* FilterAt(int32_t i) const { return filters[i].get(); }
  const Saturator& InputSaturator() const { return inputSaturator; }

 private:
  // The filter that a stored type value selects: its own, or the list's first for any other value.
  Dsp::Filter* SelectFilter(int32_t type, int32_t first, int32_t count) const;
  // The unit fully in, the balance arrived and neither filter gliding: both filters beside each other
  // in one pass over the block, blended as they come out. False when that does not apply.
  bool RunSettled(StereoBuffer& io, int32_t n);
  // Process after its checks.
  void ProcessBlock(StereoBuffer& io, int32_t n);
  // Brings a newly selected filter to the unit's cutoff, resonance and transition length.
  void PrepareSelected(Dsp::Filter* filter);

  double cutoff = 1.0;
  double resonance = 0.0;
  double balanceTarget = 1.0;
  int32_t type1 = kFilterRbjLowPass;
  int32_t type2 = kFilterChebyshevHighPass12;
  OnePoleSmoother balanceSmoother;
  StereoBuffer work1{1024};
  StereoBuffer work2{1024};
  Dsp::Filter* filter1 = nullptr;
  Dsp::Filter* filter2 = nullptr;
  std::unique_ptr<Dsp::Filter> filters[kFilterCount];
  int32_t transitionSpeed = kFilterTransitionSlow;
  int32_t transitionLength = 512;
  // The glide's length at the voicing rate; transitionLength is that many samples at the unit's rate.
  int32_t voicingTransitionLength = 512;
  Saturator inputSaturator{Saturator::kCurveSourceFilterInput};
  // Whether sound has reached the selected filters since the last reset; until then they take new
  // settings at once (see SettleIfHoldingNoSound).
  bool heardSinceReset = false;
};

// Sets the filter's frequency parameter (id 1) from a control value through its description; nothing
// for a null filter or one without that parameter. The filter glides there from where it is. At a
// rate other than the voicing rate the frequency is the one that keeps the voicing rate's tone.
void SetFilterCutoff(Dsp::Filter* filter, double control, double rate = kVoicingRate);

// The same for the first of Q (id 2), bandwidth in octaves (3), bandwidth in Hz (4) and ripple (8)
// that the filter has.
void SetFilterResonance(Dsp::Filter* filter, double control);

}  // namespace Quillfen
