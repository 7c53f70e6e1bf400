#pragma once

#include <cstdint>

#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/SampleBuffers.h"
#include "engine/effects/DumpExpand.h"
#include "engine/effects/FilterParams.h"
#include "platform/dspfilters/Butterworth.h"
#include "platform/dspfilters/SmoothedFilterDesign.h"

namespace Quillfen {

// Three-band equalizer: a low shelf, a band shelf and a high shelf in series. Band 0 is bass, 1 mid,
// 2 high; each gain control maps 0..1 to -24..+24 dB and glides over 512 samples.
class Equalizer : public AudioProcessingUnit {
 public:
  static constexpr int32_t kBandCount = 3;

  Equalizer();

  // A rate that is not a positive finite number changes nothing.
  void SetSampleRate(double rate) override;
  // A band outside 0..2 or a value that is not finite changes nothing.
  void SetGain(int32_t band, double x);
  void SetBlockSize(int32_t n);
  void Reset();
  // Leaves a block longer than the work buffer (or than io) untouched.
  void Process(StereoBuffer& io, int32_t n);
  // Process, then `after`'s Process, with the same result; while no filter of either glides, all
  // their sections run as one series in a single pass.
  void ProcessThen(DumpExpand& after, StereoBuffer& io, int32_t n);
  // True when a block of +0 gives +0 and leaves every band's memories and glide as they are.
  bool RestsOnSilence() const {
    return lowShelf.RestsOnSilence() && midShelf.RestsOnSilence() && highShelf.RestsOnSilence();
  }

  double GetGain(int32_t band) const { return gains[band]; }
  const Dsp::Filter& BandFilter(int32_t band) const { return *bandFilters[band]; }

 private:
  template <class Design>
  using Shelf = Dsp::SmoothedFilterDesign<Design, 2, Dsp::DirectFormI>;

  void CreateBands();
  // Until sound has reached them since the last reset, the bands end their glides at once (see
  // SettleIfHoldingNoSound).
  void SettleBands();

  double lowFrequency = 400.0;
  Shelf<Dsp::Butterworth::Design::LowShelf<2>> lowShelf;
  FilterParams lowParams;
  double midFrequency = 2000.0;
  double midBandwidth = 1500.0;
  Shelf<Dsp::Butterworth::Design::BandShelf<2>> midShelf;
  FilterParams midParams;
  double highFrequency = 4000.0;
  Shelf<Dsp::Butterworth::Design::HighShelf<2>> highShelf;
  FilterParams highParams;
  double gains[kBandCount] = {0.5, 0.5, 0.5};
  StereoBuffer scratch{1024};
  // The bands in processing order, for the operations that treat them alike.
  Dsp::Filter* const bandFilters[kBandCount] = {&lowShelf, &midShelf, &highShelf};
  FilterParams* const bandParams[kBandCount] = {&lowParams, &midParams, &highParams};
  // Whether sound has reached the bands since the last reset.
  bool heardSinceReset = false;
};

}  // namespace Quillfen
