#pragma once

#include "platform/dspfilters/Design.h"
#include "platform/dspfilters/Prototype.h"

// Butterworth band and shelf designs. Band parameters: sample rate, order, centre frequency,
// bandwidth in Hz (the band edges lie half the width either side of the centre). Low and high
// shelves: sample rate, order, cutoff frequency, gain in dB; the band shelf: sample rate, order,
// centre, bandwidth in Hz, gain.
namespace Dsp::Butterworth::Design {

enum class Kind { BandPass, BandStop, LowShelf, HighShelf, BandShelf };

class DesignOfKind : public DesignBase {
 public:
  void Compute(const Params& params, Cascade& out);

 protected:
  DesignOfKind(int maxOrder, Kind kind);

 private:
  Prototype proto;
  Kind kind;
};

template <int MaxOrder>
class BandPass : public DesignOfKind {
  static_assert(MaxOrder >= 1 && MaxOrder <= kMaxOrder);

 public:
  BandPass() : DesignOfKind(MaxOrder, Kind::BandPass) {}
};

template <int MaxOrder>
class BandStop : public DesignOfKind {
 public:
  BandStop() : DesignOfKind(MaxOrder, Kind::BandStop) {}
};

template <int MaxOrder>
class LowShelf : public DesignOfKind {
 public:
  LowShelf() : DesignOfKind(MaxOrder, Kind::LowShelf) {}
};

template <int MaxOrder>
class HighShelf : public DesignOfKind {
 public:
  HighShelf() : DesignOfKind(MaxOrder, Kind::HighShelf) {}
};

template <int MaxOrder>
class BandShelf : public DesignOfKind {
 public:
  BandShelf() : DesignOfKind(MaxOrder, Kind::BandShelf) {}
};

}  // namespace Dsp::Butterworth::Design
