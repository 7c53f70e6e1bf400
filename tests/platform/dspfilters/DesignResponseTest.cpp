/*
 * Checks the Dsp filter designs against closed-form values. The tests compare the magnitude of the
 * designed sections at chosen frequencies and the Chebyshev passband ripple for orders 1 to 4.
 * They also check that RunBlock on an impulse reproduces the sections' response in both state
 * forms, with the right channel exactly scaled, and that every design's impulse tail ends in exact
 * zeros. Magnitudes are read at 44.1 kHz through KitTestSupport's Magnitude, and Warp and Unwarp
 * reproduce the bilinear prewarping that places band edges and high-pass images.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "KitTestSupport.h"

using namespace kit_test;
using Dsp::idBandwidth;
using Dsp::idBandwidthHz;
using Dsp::idFrequency;
using Dsp::idGain;
using Dsp::idOrder;
using Dsp::idQ;
using Dsp::idRippleDb;
using Dsp::idSampleRate;

namespace {

// The rate used both for every magnitude read and for prewarping.
constexpr double kRate = 44100.0;

// Converts decibels to a linear amplitude ratio: Db(-12) is about 0.251 and Db(12) about 3.98.
double Db(double db) { return std::pow(10.0, db / 20.0); }

// An expected linear magnitude at a frequency in Hz.
struct Point {
  double frequency;
  double magnitude;
};

// One design to build, the parameters to override by id, and the points its response must pass
// through.
struct ResponseCase {
  const char* name;
  std::function<FilterPtr()> make;
  std::vector<std::pair<int, double>> params;
  std::vector<Point> points;
};

// The frequency that a prewarped value maps back to.
double Unwarp(double k) { return std::atan(k) * kRate / std::numbers::pi; }
// Bilinear prewarp, tan(pi f / fs); Warp(kRate / 4) is 1, and Unwarp maps the result back to Hz.
double Warp(double f) { return std::tan(std::numbers::pi * f / kRate); }

}  // namespace

TEST(DspDesigns, MagnitudesMatchTheAnalyticResponse) {
  namespace R = Dsp::RBJ::Design;
  namespace C = Dsp::ChebyshevI::Design;
  namespace B = Dsp::Butterworth::Design;
  const double nyq = kRate / 2.0;
  const double w0 = 2.0 * std::numbers::pi * 3000.0 / kRate;
  // The RBJ band pass peaks at its Q. For a bandwidth of one octave, Q is 1 / (2 sinh(ln2 / 2 * BW
  // * w0 / sin w0)) at w0 for 3000 Hz.
  const double bpPeak = 1.0 / (2.0 * std::sinh(0.5 * std::numbers::ln2 * 1.0 * w0 / std::sin(w0)));
  // Butterworth band edges 800 and 1200 Hz; the centre of the response is their prewarped mean.
  const double bandCentre = Unwarp(std::sqrt(Warp(800.0) * Warp(1200.0)));
  // A shelf's magnitude at its corner is the root mean square of its two plateau gains, sqrt((g^2
  // + 1) / 2). That is about 0.73 for -12 dB, 2.90 for +12 dB and 2.11 for +9 dB.
  const double shelfCorner = [](double g) { return std::sqrt((g * g + 1.0) / 2.0); }(Db(-12.0));
  const double boostCorner = std::sqrt((Db(12.0) * Db(12.0) + 1.0) / 2.0);
  const double midCorner = std::sqrt((Db(9.0) * Db(9.0) + 1.0) / 2.0);
  // The Chebyshev corners read the bottom of the ripple: unity for even orders and -ripple dB for
  // odd ones, such as Db(-3) for order 3. Order 3 is set on a LowPass<4> through idOrder.
  const ResponseCase cases[] = {
      {"RBJ LowPass", Make<R::LowPass>, {{idFrequency, 1000}, {idQ, 2}}, {{0, 1}, {1000, 2}, {nyq, 0}}},
      {"RBJ HighPass", Make<R::HighPass>, {{idFrequency, 1000}, {idQ, 0.5}}, {{0, 0}, {1000, 0.5}, {nyq, 1}}},
      {"RBJ BandPass1",
       Make<R::BandPass1>,
       {{idFrequency, 3000}, {idBandwidth, 1}},
       {{0, 0}, {3000, bpPeak}, {nyq, 0}}},
      {"RBJ BandStop",
       Make<R::BandStop>,
       {{idFrequency, 3000}, {idBandwidth, 1}},
       {{0, 1}, {3000, 0}, {nyq, 1}}},
      {"Chebyshev LowPass 4",
       Make<C::LowPass<4>>,
       {{idOrder, 4}, {idFrequency, 2000}, {idRippleDb, 1}},
       {{0, 1}, {2000, 1}, {nyq, 0}}},
      {"Chebyshev LowPass 3",
       Make<C::LowPass<4>>,
       {{idOrder, 3}, {idFrequency, 2000}, {idRippleDb, 3}},
       {{0, 1}, {2000, Db(-3)}, {nyq, 0}}},
      {"Chebyshev HighPass 2",
       Make<C::HighPass<4>>,
       {{idOrder, 2}, {idFrequency, 500}, {idRippleDb, 6}},
       {{0, 0}, {500, 1}, {nyq, 1}}},
      {"Butterworth BandPass",
       Make<B::BandPass<2>>,
       {{idOrder, 2}, {idFrequency, 1000}, {idBandwidthHz, 400}},
       {{0, 0}, {800, std::sqrt(0.5)}, {bandCentre, 1}, {1200, std::sqrt(0.5)}, {nyq, 0}}},
      {"Butterworth BandStop",
       Make<B::BandStop<2>>,
       {{idOrder, 1}, {idFrequency, 1000}, {idBandwidthHz, 400}},
       {{0, 1}, {800, std::sqrt(0.5)}, {bandCentre, 0}, {1200, std::sqrt(0.5)}, {nyq, 1}}},
      {"Butterworth LowShelf",
       Make<B::LowShelf<2>>,
       {{idOrder, 2}, {idFrequency, 400}, {idGain, -12}},
       {{0, Db(-12)}, {400, shelfCorner}, {nyq, 1}}},
      {"Butterworth HighShelf",
       Make<B::HighShelf<2>>,
       {{idOrder, 2}, {idFrequency, 4000}, {idGain, 12}},
       {{0, 1}, {4000, boostCorner}, {nyq, Db(12)}}},
      {"Butterworth BandShelf",
       Make<B::BandShelf<2>>,
       {{idOrder, 2}, {idFrequency, 1000}, {idBandwidthHz, 400}, {idGain, 9}},
       {{0, 1}, {800, midCorner}, {bandCentre, Db(9)}, {1200, midCorner}, {nyq, 1}}},
  };
  for (const ResponseCase& c : cases) {
    FilterPtr f = c.make();
    Dsp::Params p = f->GetParams();
    // Slot 0 of the parameter set is written with kRate as the sample rate. Every other value is
    // placed by id, so each design's slot order does not matter.
    p[0] = kRate;
    for (auto [id, v] : c.params) p[f->FindParameterIndex(id)] = v;
    // A false return means the design refused the set, so none of its points would be meaningful.
    ASSERT_TRUE(f->ApplyParameters(p)) << c.name;
    for (const Point& pt : c.points)
      EXPECT_NEAR(Magnitude(*f, pt.frequency, kRate), pt.magnitude, 1e-9) << c.name << " at " << pt.frequency;
  }
}

TEST(DspDesigns, ChebyshevRippleRisesAboveUnityAtThePassbandsFarEnd) {
  // Even orders: unity at DC or Nyquist, peaks of +ripple dB towards the corner. Odd orders peak at
  // the far end itself, so they dip to -ripple dB instead.
  namespace C = Dsp::ChebyshevI::Design;
  for (bool highPass : {false, true}) {
    for (int order : {1, 2, 3, 4}) {
      for (double ripple : {0.5, 3.0, 12.0}) {
        FilterPtr f = highPass ? Make<C::HighPass<4>>() : Make<C::LowPass<4>>();
        f->ApplyParameters(ParamsWith(*f, {{idOrder, order}, {idFrequency, 4000}, {idRippleDb, ripple}}));
        const double farEnd = highPass ? kRate / 2.0 : 0.0;
        double lo = 1e9, hi = 0.0;
        // The high-pass is read at the images of the low-pass's passband points, DC going to Nyquist.
        const double k = Warp(4000.0);
        for (int i = 0; i <= 4000; ++i) {
          // The low-pass is read at each integer Hz up to its 4000 Hz corner. The high-pass is
          // read at the bilinear image of each such point, Unwarp(k^2 / Warp(i)): i = 4000 lands
          // on the corner itself and i = 0 on Nyquist.
          const double hz = !highPass ? i : i == 0 ? kRate / 2.0 : Unwarp(k * k / Warp(i));
          const double m = Magnitude(*f, hz, kRate);
          lo = std::min(lo, m);
          hi = std::max(hi, m);
        }
        const bool even = order % 2 == 0;
        // Whatever the order, the far end of the passband (DC for low-pass, Nyquist for high-pass)
        // reads exactly unity.
        EXPECT_NEAR(Magnitude(*f, farEnd, kRate), 1.0, 1e-9) << highPass << order << " " << ripple;
        EXPECT_NEAR(hi, even ? Db(ripple) : 1.0, 1e-6) << highPass << order << " " << ripple;
        // Order 1 has no ripple inside the band: it only falls to the corner's value.
        EXPECT_NEAR(lo, even ? 1.0 : Db(-ripple), 1e-6) << highPass << order << " " << ripple;
        // Each biquad stage holds two poles, so order n needs (n + 1) / 2 stages: order 3 gives 2.
        EXPECT_EQ(f->Sections().StageCount(), (order + 1) / 2);
      }
    }
  }
}

TEST(DspDesigns, RunBlockFiltersWithTheDesignedSectionsInBothStateForms) {
  namespace B = Dsp::Butterworth::Design;
  for (auto make : {Make<B::BandShelf<2>, Dsp::DirectFormI>, Make<B::BandShelf<2>, Dsp::DirectFormII>}) {
    FilterPtr f = make();
    f->ApplyParameters(ParamsWith(*f, {{idFrequency, 3000}, {idBandwidthHz, 2000}, {idGain, 10}}));
    constexpr int n = 4096;
    std::vector<double> left(n, 0.0), right(n, 0.0);
    // The impulses differ only in scale, so the right output must be exactly -0.5 times the left,
    // sample for sample.
    left[0] = 1.0;
    right[0] = -0.5;
    double* ch[2] = {left.data(), right.data()};
    f->RunBlock(n, ch);
    for (double freq : {0.0, 1000.0, 3000.0, 9000.0}) {
      std::complex<double> sum = 0.0;
      // This sums the impulse response's DTFT at freq. It matches the sections' response only if
      // the tail beyond 4096 samples lies below the 1e-9 tolerance.
      for (int i = 0; i < n; ++i)
        sum += left[i] * std::polar(1.0, -2.0 * std::numbers::pi * freq * i / kRate);
      EXPECT_NEAR(std::abs(sum), Magnitude(*f, freq, kRate), 1e-9) << freq;
    }
    for (int i = 0; i < n; ++i) ASSERT_EQ(right[i], -0.5 * left[i]);
  }
}

TEST(DspDesigns, SilenceAfterATailComesOutAsExactZeros) {
  // The memories are flushed long before a decaying tail would turn denormal.
  for (const DesignEntry& d : AllDesigns()) {
    FilterPtr f = d.make();
    std::vector<double> l(4096, 0.0), r(4096, 0.0);
    l[0] = r[0] = 1.0;
    double* ch[2] = {l.data(), r.data()};
    double last = 1.0;
    // The buffers are filtered in place. Zeroing them after each block feeds silence, so only the
    // tail runs on, for up to 200 blocks until both channels' last samples are exactly 0.
    for (int block = 0; block < 200 && last != 0.0; ++block) {
      f->RunBlock(4096, ch);
      last = std::fabs(l[4095]) + std::fabs(r[4095]);
      std::fill(l.begin(), l.end(), 0.0);
      std::fill(r.begin(), r.end(), 0.0);
    }
    EXPECT_EQ(last, 0.0) << d.name;
  }
}
