#pragma once

#include <cstdint>

#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/SampleBuffers.h"
#include "engine/effects/FilterParams.h"
#include "platform/dspfilters/ChebyshevI.h"
#include "platform/dspfilters/SmoothedFilterDesign.h"

namespace Quillfen {

// One-knob sweep: below the centre a low-pass closes, above it a high-pass opens; at the centre both
// stand wide open. Both filters glide over 512 samples.
class DumpExpand : public AudioProcessingUnit {
 public:
  DumpExpand();

  // A rate that is not a positive finite number changes nothing.
  void SetSampleRate(double rate) override;
  // Values outside 0..1 act as 0 or 1; a value that is not a number changes nothing.
  void SetSweep(double x);
  void SetBlockSize(int32_t n);
  void Reset();
  // Leaves a block longer than the work buffer (or than io) untouched.
  void Process(StereoBuffer& io, int32_t n);
  // True when a block of +0 gives +0 and leaves both filters' memories and glides as they are.
  bool RestsOnSilence() const { return lowPass.RestsOnSilence() && highPass.RestsOnSilence(); }

  // For a run of its sections after others': whether a block of n samples fits and neither filter
  // glides; the sections and memories appended to `in`, and the memories taken back from position
  // `offset` of it.
  bool RunsSettled(int32_t n) const;
  // Until sound has reached them since the last reset, the filters end their glides at once (see
  // SettleIfHoldingNoSound).
  void SettleFilters();
  void AppendSections(Dsp::TwoChannelSections& in) const;
  void ReturnSections(const Dsp::TwoChannelSections& in, int offset);

  double GetSweep() const { return sweep; }
  const Dsp::Filter& LowPassFilter() const { return lowPass; }
  const Dsp::Filter& HighPassFilter() const { return highPass; }

 private:
  template <class Design>
  using Chebyshev = Dsp::SmoothedFilterDesign<Design, 2, Dsp::DirectFormI>;

  void CreateFilters();
  void SetFrequencyFromControl(Dsp::Filter& filter, FilterParams& params, double control);

  Chebyshev<Dsp::ChebyshevI::Design::LowPass<4>> lowPass;
  FilterParams lowPassParams;
  Chebyshev<Dsp::ChebyshevI::Design::HighPass<4>> highPass;
  FilterParams highPassParams;
  double sweep = 0.5;
  StereoBuffer wet{1024};
  // Whether sound has reached the filters since the last reset.
  bool heardSinceReset = false;
};

}  // namespace Quillfen
