// Synthesises the click layer's nine kick-drum transients and writes them as the C++ data file
// engine/voice/ClickSamplesData.cpp:
//
//   build/default/bin/clickgen engine/voice/ClickSamplesData.cpp
//
// Every click is built from a few plain ingredients (noise bursts, swept sines, damped resonant
// modes), shaped by a short fade-in and a fade-out that ends on exactly 0, peak-normalised to +1 and
// stored at 24-bit resolution so that each value prints exactly in nine significant digits. The
// noise comes from the runtime generator with a fixed seed, so the output never changes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/runtime/Random.h"

namespace {

constexpr double kRate = 44100.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Noise() { return runtime::rand() * 2.0 / 32767.0 - 1.0; }

double Decay(double t, double tau) { return std::exp(-t / tau); }

// A sine whose frequency glides exponentially from `from` to `to` with time constant `tau`.
struct Sweep {
  double from, to, tau;
  double phase = 0.0;
  double Next(double t) {
    const double f = to + (from - to) * Decay(t, tau);
    const double v = std::sin(phase);
    phase += kTwoPi * f / kRate;
    return v;
  }
};

// A two-pole resonator (constant peak gain band-pass), used for knocks and noise colour.
struct Resonator {
  double b0 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  Resonator(double freq, double q) {
    const double w = kTwoPi * freq / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0 = alpha / a0;
    a1 = -2.0 * std::cos(w) / a0;
    a2 = (1.0 - alpha) / a0;
  }
  double Next(double x) {
    const double y = b0 * (x - x2) - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// A decaying partial of a struck body.
double Mode(double t, double freq, double tau, double level) {
  return level * std::sin(kTwoPi * freq * t) * Decay(t, tau);
}

struct ClickDesign {
  const char* description;
  int length;
  std::function<std::vector<double>(int)> render;
};

std::vector<double> Render(int n, const std::function<double(double)>& at) {
  std::vector<double> out(n);
  for (int i = 0; i < n; ++i) out[i] = at(i / kRate);
  return out;
}

std::vector<double> Tick(int n) {  // bright high-passed noise burst with a 4 kHz blip
  double last = 0.0;
  return Render(n, [&](double t) {
    const double raw = Noise();
    const double high = raw - last;
    last = raw;
    return 0.7 * high * Decay(t, 0.0015) + std::sin(kTwoPi * 4000.0 * t) * Decay(t, 0.001);
  });
}

std::vector<double> Blip(int n) {  // pitched blip falling from 2.4 kHz
  Sweep s{2400.0, 700.0, 0.004};
  return Render(n, [&](double t) { return s.Next(t) * Decay(t, 0.008); });
}

std::vector<double> Knock(int n) {  // two resonances struck by a millisecond of noise
  Resonator low(900.0, 25.0), high(2300.0, 30.0);
  return Render(n, [&](double t) {
    const double strike = (t < 0.001 ? Noise() : 0.0) + (t == 0.0 ? 4.0 : 0.0);
    return low.Next(strike) + 0.6 * high.Next(strike);
  });
}

std::vector<double> NoiseBurst(int n) {  // band-passed noise around 3 kHz
  Resonator band(3000.0, 1.5);
  return Render(n, [&](double t) { return band.Next(Noise()) * Decay(t, 0.006); });
}

std::vector<double> Thump(int n) {  // beater thump: low sweep with a dull noise edge
  Sweep s{600.0, 150.0, 0.006};
  double lp = 0.0;
  return Render(n, [&](double t) {
    lp += 0.5 * (Noise() - lp);
    return s.Next(t) * Decay(t, 0.012) + 0.3 * lp * Decay(t, 0.0015);
  });
}

std::vector<double> WoodKnock(int n) {  // damped modes of a wooden body
  return Render(n, [&](double t) {
    return Mode(t, 420.0, 0.025, 1.0) + Mode(t, 1130.0, 0.012, 0.6) + Mode(t, 2650.0, 0.005, 0.4);
  });
}

std::vector<double> MetalTick(int n) {  // inharmonic partials with a noise attack
  return Render(n, [&](double t) {
    return Mode(t, 1870.0, 0.015, 0.8) + Mode(t, 3170.0, 0.012, 0.6) + Mode(t, 4410.0, 0.010, 0.5) +
           Mode(t, 6130.0, 0.009, 0.4) + 0.5 * Noise() * Decay(t, 0.0008);
  });
}

std::vector<double> SnappyBody(int n) {  // fast pitch drop with a snap of band-passed noise
  Sweep s{1200.0, 160.0, 0.006};
  Resonator snap(2000.0, 2.0);
  return Render(n,
                [&](double t) { return s.Next(t) * Decay(t, 0.03) + snap.Next(Noise()) * Decay(t, 0.008); });
}

std::vector<double> Punch(int n) {  // long layered punch: deep sweep, click blip and noise
  Sweep s{320.0, 60.0, 0.015};
  return Render(n, [&](double t) {
    return s.Next(t) * Decay(t, 0.055) + 0.5 * std::sin(kTwoPi * 3000.0 * t) * Decay(t, 0.0012) +
           0.25 * Noise() * Decay(t, 0.002);
  });
}

// Fades in over half a millisecond and out over the last `fadeShare` of the click, ending on 0.
void ShapeEnds(std::vector<double>& v, double fadeShare) {
  const int n = static_cast<int>(v.size());
  const int in = 22;
  for (int i = 0; i < in && i < n; ++i) v[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / in);
  const int out = std::max(2, static_cast<int>(n * fadeShare));
  for (int i = 0; i < out; ++i) {
    const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * (i + 1) / out);
    v[n - out + i] *= w;
  }
  v[n - 1] = 0.0;
}

// Peak +1, flipped when the largest excursion is negative.
void Normalise(std::vector<double>& v) {
  double peak = 0.0;
  for (double x : v)
    if (std::fabs(x) > std::fabs(peak)) peak = x;
  for (double& x : v) x = x / peak + 0.0;  // + 0.0 turns -0 into 0
}

}  // namespace

int main(int argc, char** argv) {
  runtime::srand(2024);
  const ClickDesign designs[] = {
      {"tick: high-passed noise burst and 4 kHz blip", 436, Tick},
      {"blip: sine falling from 2.4 kHz", 1460, Blip},
      {"knock: 900 Hz and 2.3 kHz resonances struck by noise", 1953, Knock},
      {"noise burst around 3 kHz", 1604, NoiseBurst},
      {"beater thump: 600 to 150 Hz sweep with a noise edge", 2336, Thump},
      {"wood knock: damped 420 Hz, 1.13 kHz and 2.65 kHz modes", 4174, WoodKnock},
      {"metal tick: inharmonic partials and a noise attack", 2464, MetalTick},
      {"snappy body: 1.2 kHz to 160 Hz drop and a 2 kHz snap", 5030, SnappyBody},
      {"punch: 320 to 60 Hz sweep, 3 kHz blip and noise", 8224, Punch},
  };

  FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
  if (out == nullptr) {
    std::fprintf(stderr, "clickgen: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(
      out,
      "// Generated by tools/clickgen (build/default/bin/clickgen engine/voice/ClickSamplesData.cpp).\n"
      "// Do not edit: change the generator and run it again.\n"
      "#include \"engine/voice/ClickSamples.h\"\n\n"
      "// clang-format off\n"
      "namespace Quillfen {\n\nnamespace {\n");
  int index = 1;
  for (const ClickDesign& d : designs) {
    std::vector<double> v = d.render(d.length);
    ShapeEnds(v, 0.15);
    Normalise(v);
    std::fprintf(out, "\n// %s\nconstexpr double kClick%d[%d] = {", d.description, index++, d.length);
    for (int i = 0; i < d.length; ++i) std::fprintf(out, "%s%.9g,", i % 8 == 0 ? "\n" : " ", v[i]);
    std::fprintf(out, "\n};\n");
  }
  std::fprintf(out, "\n}  // namespace\n\nconst ClickSample kClickSamples[kClickSampleCount] = {\n");
  index = 1;
  for (const ClickDesign& d : designs) std::fprintf(out, "    {kClick%d, %d},\n", index++, d.length);
  std::fprintf(out, "};\n\n}  // namespace Quillfen\n// clang-format on\n");
  if (out != stdout) std::fclose(out);
  return 0;
}
