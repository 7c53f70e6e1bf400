/*
 * Shared helpers for the Dsp filter tests. Make wraps a design as a two-channel
 * SmoothedFilterDesign in a chosen state form, and AllDesigns lists every design that the tests
 * loop over. ParamsWith builds a full parameter set from the defaults by id, Magnitude reads the
 * cascade's response at a frequency in Hz, and Stable checks each biquad stage.
 */
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/dspfilters/Dsp.h"

namespace kit_test {

using FilterPtr = std::unique_ptr<Dsp::Filter>;

// The state form defaults to DirectFormII unless another is given.
template <class Design, class State = Dsp::DirectFormII>
FilterPtr Make() {
  return std::make_unique<Dsp::SmoothedFilterDesign<Design, 2, State>>();
}

struct DesignEntry {
  const char* name;
  std::function<FilterPtr()> make;
};

inline const std::vector<DesignEntry>& AllDesigns() {
  namespace R = Dsp::RBJ::Design;
  namespace C = Dsp::ChebyshevI::Design;
  namespace B = Dsp::Butterworth::Design;
  // Built once on the first call and shared by every later caller.
  static const std::vector<DesignEntry> designs = {
      {"RBJ LowPass", Make<R::LowPass>},
      {"RBJ HighPass", Make<R::HighPass>},
      {"RBJ BandPass1", Make<R::BandPass1>},
      {"RBJ BandStop", Make<R::BandStop>},
      {"Chebyshev LowPass", Make<C::LowPass<4>>},
      {"Chebyshev HighPass", Make<C::HighPass<4>>},
      {"Butterworth BandPass", Make<B::BandPass<2>>},
      {"Butterworth BandStop", Make<B::BandStop<2>>},
      {"Butterworth LowShelf", Make<B::LowShelf<2>>},
      {"Butterworth HighShelf", Make<B::HighShelf<2>>},
      {"Butterworth BandShelf", Make<B::BandShelf<2>>},
  };
  return designs;
}

// A whole parameter set from the defaults with some values replaced by id.
inline Dsp::Params ParamsWith(const Dsp::Filter& f, std::initializer_list<std::pair<int, double>> values) {
  Dsp::Params p = f.GetParams();
  // Values are placed through FindParameterIndex, so callers name parameters by id without knowing
  // each design's slot order.
  for (auto [id, v] : values) p[f.FindParameterIndex(id)] = v;
  return p;
}

inline double Magnitude(const Dsp::Filter& f, double frequency, double sampleRate) {
  // Response takes frequency as a fraction of the sample rate: 1000 Hz at 44100 is about 0.0227.
  return std::abs(f.Sections().Response(frequency / sampleRate));
}

// Every section's poles lie strictly inside the unit circle and every coefficient is finite.
inline bool Stable(const Dsp::Cascade& c) {
  for (int k = 0; k < c.StageCount(); ++k) {
    const Dsp::BiquadStage& s = c.Stage(k);
    for (double v : {s.b0, s.b1, s.b2, s.a1, s.a2})
      if (!std::isfinite(v)) return false;
    // This is the stability triangle for a denominator in a1 and a2: |a2| < 1 and |a1| < 1 + a2.
    // For example, a1 = 1.5 with a2 = 0.6 passes, while a1 = 1.7 with a2 = 0.6 fails.
    if (!(std::fabs(s.a2) < 1.0 && std::fabs(s.a1) < 1.0 + s.a2)) return false;
  }
  return true;
}

}  // namespace kit_test
