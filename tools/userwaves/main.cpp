// userwaves: draws the sixteen built-in single cycles behind "User1" to "User16" and writes them as
// engine/waveforms/UserWaveDefaultsData.cpp. Each cycle is a small recipe (mostly additive, a few shaped),
// freed of any constant offset and scaled to a peak of 1.0. Usage: userwaves [output.cpp]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/waveforms/UserWaveDefaults.h"
#include "platform/runtime/Random.h"

namespace {

constexpr int kLength = Quillfen::kUserWaveLength;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Shape = std::function<double(double)>;

struct Partial {
  double harmonic;
  double amplitude;
  double phase = 0.0;  // in cycles
};

double Additive(const std::vector<Partial>& partials, double x) {
  double sum = 0.0;
  for (const Partial& p : partials) sum += p.amplitude * std::sin(kTwoPi * (p.harmonic * x + p.phase));
  return sum;
}

// Harmonics 1..count with amplitude gain(n); Lanczos sigma factors tame the ringing of cut series.
std::vector<Partial> Series(int count, const std::function<double(int)>& gain) {
  std::vector<Partial> partials;
  for (int n = 1; n <= count; ++n) {
    const double t = std::numbers::pi * n / (count + 1);
    partials.push_back({static_cast<double>(n), gain(n) * std::sin(t) / t});
  }
  return partials;
}

// A vowel-like spectrum: a 1/n body with resonant bumps at the given harmonics.
std::vector<Partial> Formants(std::initializer_list<double> centres, double width) {
  return Series(48, [&](int n) {
    double g = 0.3 / n;
    for (double c : centres) g += std::exp(-0.5 * std::pow((n - c) / width, 2.0)) / std::sqrt(c);
    return g;
  });
}

double Fold(double v) { return std::asin(std::sin(v * std::numbers::pi / 2.0)) * 2.0 / std::numbers::pi; }

std::vector<Shape> Recipes() {
  const auto organ = std::vector<Partial>{{1, 1.0}, {2, 0.7}, {3, 0.5}, {4, 0.35}, {6, 0.25}, {8, 0.2}};
  const auto softSquare = Series(63, [](int n) { return n % 2 == 1 ? std::exp(-n / 24.0) / n : 0.0; });
  const auto warmSaw = Series(127, [](int n) { return std::exp(-n / 40.0) / n; });
  const auto vowelA = Formants({6.5, 11.0}, 1.6);
  const auto vowelE = Formants({3.0, 20.0}, 1.8);
  const auto pulse = Series(80, [](int n) { return std::sin(std::numbers::pi * n * 0.3) / n; });
  const auto bell =
      std::vector<Partial>{{1, 1.0}, {3, 0.6, 0.25}, {5, 0.45}, {7, 0.3, 0.25}, {10, 0.22}, {14, 0.15}};
  // Random but fixed partial phases give the choir its breathy, unaligned shape.
  runtime::srand(4711);
  std::vector<Partial> choir = Series(24, [](int n) {
    return (1.0 + 2.0 * std::exp(-0.5 * std::pow((n - 9.0) / 2.5, 2.0))) / std::sqrt(static_cast<double>(n));
  });
  for (Partial& p : choir) p.phase = runtime::rand() / 32768.0;

  return {
      [=](double x) { return Additive(organ, x); },
      [=](double x) { return Additive(softSquare, x); },
      [=](double x) { return Additive(warmSaw, x); },
      [=](double x) { return Additive(vowelA, x); },
      [=](double x) { return Additive(vowelE, x); },
      // Hard-synced saw, slave at 2.7 times the cycle.
      [](double x) { return 2.0 * (2.7 * x - std::floor(2.7 * x)) - 1.0; },
      [=](double x) { return Additive(pulse, x); },
      [=](double x) { return Additive(bell, x); },
      // Phase-distortion resonance: a 5.5-times sine under a falling window.
      [](double x) { return std::sin(kTwoPi * 5.5 * x) * (1.0 - x); },
      // FM bass, modulator at the carrier frequency.
      [](double x) { return std::sin(kTwoPi * x + 1.8 * std::sin(kTwoPi * x)); },
      [](double x) { return Fold(2.5 * std::sin(kTwoPi * x)); },
      // Half-wave rectified sine with a touch of its octave for a rounder bass.
      [](double x) { return std::max(std::sin(kTwoPi * x), 0.0) + 0.2 * std::sin(2.0 * kTwoPi * x); },
      [](double x) {
        return std::sin(kTwoPi * x) + 0.5 * std::sin(2.0 * kTwoPi * x + 0.3) +
               0.2 * std::sin(3.0 * kTwoPi * x);
      },
      // Chebyshev-shaped sine: third and fifth harmonics from polynomials of the fundamental.
      [](double x) {
        const double s = std::sin(kTwoPi * x);
        return 0.5 * s + 0.3 * (4.0 * s * s * s - 3.0 * s) +
               0.2 * (16.0 * std::pow(s, 5.0) - 20.0 * s * s * s + 5.0 * s);
      },
      // An eight-step staircase sine.
      [](double x) { return std::round(std::sin(kTwoPi * x) * 4.0) / 4.0; },
      [=](double x) { return Additive(choir, x); },
  };
}

std::vector<double> Draw(const Shape& shape) {
  std::vector<double> cycle(kLength);
  double mean = 0.0;
  for (int i = 0; i < kLength; ++i) mean += cycle[i] = shape(static_cast<double>(i) / kLength);
  mean /= kLength;
  double peak = 0.0;
  for (double& v : cycle) peak = std::max(peak, std::fabs(v -= mean));
  for (double& v : cycle) v /= peak;
  return cycle;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "engine/waveforms/UserWaveDefaultsData.cpp";
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) {
    std::fprintf(stderr, "userwaves: cannot write %s\n", path.c_str());
    return 1;
  }
  const std::vector<Shape> recipes = Recipes();
  if (recipes.size() != static_cast<size_t>(Quillfen::kUserWaveCount)) {
    std::fprintf(stderr, "userwaves: %zu recipes for %d cycles\n", recipes.size(), Quillfen::kUserWaveCount);
    std::fclose(out);
    return 1;
  }
  std::fprintf(
      out,
      "// Made by tools/userwaves; do not edit by hand.\n#include \"engine/waveforms/UserWaveDefaults.h\"\n\n"
      "namespace Quillfen {\n\n// clang-format off\n\nconst double "
      "kUserWaveDefaults[kUserWaveCount][kUserWaveLength] = {\n");
  for (const Shape& shape : recipes) {
    const std::vector<double> cycle = Draw(shape);
    std::fprintf(out, "  {\n");
    for (int i = 0; i < kLength; ++i)
      std::fprintf(out, "%s%.9g,%s", i % 8 == 0 ? "    " : " ", cycle[i], i % 8 == 7 ? "\n" : "");
    std::fprintf(out, "  },\n");
  }
  std::fprintf(out, "};\n\n// clang-format on\n\n}  // namespace Quillfen\n");
  std::fclose(out);
  return 0;
}
