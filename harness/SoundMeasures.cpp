#include "harness/SoundMeasures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <numbers>

namespace harness {

namespace {

// A direct-form biquad, a0 normalised to 1.
struct Biquad {
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  void Run(std::vector<double>& data) {
    for (double& v : data) v = Step(v);
  }
};

// Second-order sections from the bilinear transform with prewarping: k = tan(pi f / rate).
Biquad HighPass(double hertz, double q, double sampleRate) {
  const double k = std::tan(std::numbers::pi * hertz / sampleRate);
  const double a0 = 1.0 + k / q + k * k;
  return {1.0 / a0, -2.0 / a0, 1.0 / a0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad LowPass(double hertz, double q, double sampleRate) {
  const double k = std::tan(std::numbers::pi * hertz / sampleRate);
  const double a0 = 1.0 + k / q + k * k;
  const double g = k * k / a0;
  return {g, 2.0 * g, g, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// The two stages of the K weighting: a shelf of +4 dB above about 1.7 kHz and a high-pass at 38 Hz,
// designed for any rate (at 48 kHz they are the published coefficients).
Biquad KShelf(double sampleRate) {
  const double k = std::tan(std::numbers::pi * 1681.974450955533 / sampleRate);
  const double q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad KHighPass(double sampleRate) {
  Biquad f = HighPass(38.13547087602444, 0.5003270373238773, sampleRate);
  // The published stage has unity numerator coefficients.
  f.b0 = 1.0;
  f.b1 = -2.0;
  f.b2 = 1.0;
  return f;
}

// In-place radix-2 transform of a power-of-two length: bit-reversed order, then the butterflies.
void Fft(std::vector<std::complex<double>>& x) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j |= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t half = 1; half < n; half <<= 1) {
    const std::complex<double> step = std::polar(1.0, -std::numbers::pi / static_cast<double>(half));
    for (size_t start = 0; start < n; start += 2 * half) {
      std::complex<double> w = 1.0;
      for (size_t k = 0; k < half; ++k, w *= step) {
        const std::complex<double> t = w * x[start + k + half];
        x[start + k + half] = x[start + k] - t;
        x[start + k] += t;
      }
    }
  }
}

constexpr double kButterworthQ = std::numbers::sqrt2 / 2.0;
constexpr double kLowHertz = 20.0;
// A note's fall runs from this level under its peak to the next.
constexpr double kFallFromDb = 12.0;
constexpr double kFallToDb = 24.0;
// The steepest fall is taken over this span, on the level counted down to the floor under its loudest.
constexpr double kSteepSpanSeconds = 0.035;
constexpr double kSteepFloorDb = 50.0;
// Once the level stands this far under its loudest the note has ended; what sounds after is a thump.
constexpr double kEndedDb = 40.0;

double Peak(const std::vector<double>& data) {
  double peak = 0.0;
  for (double v : data) peak = std::max(peak, std::fabs(v));
  return peak;
}

double BelowPeak(double peak, double decibels) { return peak * std::pow(10.0, -decibels / 20.0); }

// The first and one past the last index whose magnitude reaches level; {0, 0} when none does.
std::pair<size_t, size_t> SpanAbove(const std::vector<double>& data, double level) {
  size_t first = data.size(), last = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    if (std::fabs(data[i]) >= level) {
      first = std::min(first, i);
      last = i + 1;
    }
  }
  return first < last ? std::pair{first, last} : std::pair<size_t, size_t>{0, 0};
}

}  // namespace

std::vector<double> Take::Mid() const {
  std::vector<double> mid(left.size());
  for (size_t i = 0; i < mid.size(); ++i) mid[i] = 0.5 * (left[i] + right[i]);
  return mid;
}

double IntegratedLoudness(const Take& take) {
  std::vector<double> weighted[2] = {take.left, take.right};
  for (std::vector<double>& channel : weighted) {
    KShelf(take.sampleRate).Run(channel);
    KHighPass(take.sampleRate).Run(channel);
  }
  const size_t block = static_cast<size_t>(std::lround(0.4 * take.sampleRate));
  const size_t step = static_cast<size_t>(std::lround(0.1 * take.sampleRate));
  std::vector<double> powers;
  for (size_t start = 0; start + block <= take.left.size(); start += step) {
    double sum = 0.0;
    for (const std::vector<double>& channel : weighted)
      for (size_t i = start; i < start + block; ++i) sum += channel[i] * channel[i];
    powers.push_back(sum / static_cast<double>(block));
  }
  auto lufs = [](double power) { return -0.691 + 10.0 * std::log10(power); };
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    int count = 0;
    for (double p : powers) {
      if (p > 0.0 && lufs(p) > gate) {
        sum += p;
        ++count;
      }
    }
    return count > 0 ? sum / count : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0.0) return -std::numeric_limits<double>::infinity();
  const double relative = gatedMean(lufs(absolute) - 10.0);
  return lufs(relative);
}

double CeilingShare(const Take& take, double ceiling) {
  const double sounding = BelowPeak(std::max(Peak(take.left), Peak(take.right)), kSoundingBelowPeakDb);
  size_t count = 0, atCeiling = 0;
  for (const std::vector<double>* channel : {&take.left, &take.right}) {
    for (double v : *channel) {
      const double a = std::fabs(v);
      if (a < sounding || a == 0.0) continue;
      ++count;
      if (a >= ceiling) ++atCeiling;
    }
  }
  return count > 0 ? static_cast<double>(atCeiling) / static_cast<double>(count) : 0.0;
}

double DcOffset(const Take& take) {
  const std::vector<double> mid = take.Mid();
  const auto [first, last] = SpanAbove(mid, BelowPeak(Peak(mid), kSoundingBelowPeakDb));
  if (last <= first) return 0.0;
  double worst = 0.0;
  for (const std::vector<double>* channel : {&take.left, &take.right}) {
    double sum = 0.0;
    for (size_t i = first; i < last; ++i) sum += (*channel)[i];
    const double mean = sum / static_cast<double>(last - first);
    if (std::fabs(mean) > std::fabs(worst)) worst = mean;
  }
  return worst;
}

NoteEnding MeasureNoteEnding(const std::vector<double>& mono, double sampleRate) {
  NoteEnding ending;
  const double peak = Peak(mono);
  if (peak <= 0.0) return ending;

  // Zero-phase fourth-order low-pass at 20 Hz: forward, then backward.
  std::vector<double> low = mono;
  LowPass(kLowHertz, kButterworthQ, sampleRate).Run(low);
  std::reverse(low.begin(), low.end());
  LowPass(kLowHertz, kButterworthQ, sampleRate).Run(low);
  std::reverse(low.begin(), low.end());
  double total = 0.0, below = 0.0;
  for (size_t i = 0; i < mono.size(); ++i) {
    total += mono[i] * mono[i];
    below += low[i] * low[i];
  }
  ending.lowShare = total > 0.0 ? below / total : 0.0;

  // The level from each millisecond on: the peak over the next 25 ms (one cycle of the lowest kick)
  // around the straight line that fits them best, so a slow swing of the offset counts as none.
  const size_t step = static_cast<size_t>(std::lround(0.001 * sampleRate));
  const size_t span = 25 * step;
  std::vector<double> level;
  for (size_t start = 0; start + span <= mono.size(); start += step) {
    double sumY = 0.0, sumXY = 0.0;
    const double n = static_cast<double>(span);
    const double meanX = 0.5 * (n - 1.0);
    double sumXX = 0.0;
    for (size_t i = 0; i < span; ++i) {
      const double x = static_cast<double>(i) - meanX;
      sumY += mono[start + i];
      sumXY += x * mono[start + i];
      sumXX += x * x;
    }
    const double slope = sumXY / sumXX;
    const double mean = sumY / n;
    double m = 0.0;
    for (size_t i = 0; i < span; ++i)
      m = std::max(m, std::fabs(mono[start + i] - mean - slope * (static_cast<double>(i) - meanX)));
    level.push_back(m);
  }
  if (level.empty()) return ending;
  const double top = *std::max_element(level.begin(), level.end());
  size_t loud = 0;
  for (size_t c = 0; c < level.size(); ++c)
    if (level[c] >= BelowPeak(top, kFallFromDb)) loud = c;
  size_t quiet = loud;
  while (quiet < level.size() && level[quiet] >= BelowPeak(top, kFallToDb)) ++quiet;
  ending.fall = 0.001 * static_cast<double>(quiet - loud);
  auto decibels = [&](size_t c) {
    return 20.0 * std::log10(std::max(level[c], BelowPeak(top, kSteepFloorDb)) / top);
  };
  const size_t steepSpan = static_cast<size_t>(std::lround(kSteepSpanSeconds * 1000.0));
  for (size_t c = loud; c + steepSpan < level.size(); ++c)
    ending.steepestFall = std::max(ending.steepestFall, decibels(c) - decibels(c + steepSpan));
  size_t ended = loud;
  while (ended < level.size() && level[ended] >= BelowPeak(top, kEndedDb)) ++ended;
  for (size_t i = ended * step; i < mono.size(); ++i)
    ending.thump = std::max(ending.thump, std::fabs(mono[i]));
  ending.thump /= peak;
  const size_t first = SpanAbove(mono, BelowPeak(peak, kSoundingBelowPeakDb)).first;
  ending.length = std::max(0.0, 0.001 * static_cast<double>(quiet) - static_cast<double>(first) / sampleRate);
  return ending;
}

std::vector<BandLevel> ThirdOctaveLevels(const std::vector<double>& mono, double sampleRate, double highest) {
  // About 10.8 Hz a bin at every rate: 4096 points at 44.1 kHz, the power of two nearest to as many
  // seconds at another rate, so that a steep spectrum falls into the bands alike.
  constexpr double kPointsAt44100 = 4096.0;
  const double wanted = kPointsAt44100 * (sampleRate > 0.0 ? sampleRate : 44100.0) / 44100.0;
  const size_t n = size_t{1} << static_cast<int>(std::clamp(std::round(std::log2(wanted)), 8.0, 20.0));
  std::vector<double> window(n);
  double windowPower = 0.0;
  for (size_t i = 0; i < n; ++i) {
    window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n);
    windowPower += window[i] * window[i];
  }
  // One-sided power per bin, summed over windows a quarter window apart: their squares add up to the
  // same weight at every sample, so a short sound counts alike wherever it falls against the windows
  // (at half a window apart a kick's attack counted up to twice as much in one place as in another).
  // The take is padded with a window of silence at each end, so its first and last samples count fully.
  const size_t hop = n / 4;
  std::vector<double> padded(n, 0.0);
  padded.insert(padded.end(), mono.begin(), mono.end());
  padded.resize(padded.size() + n, 0.0);
  std::vector<double> power(n / 2 + 1, 0.0);
  std::vector<std::complex<double>> bins(n);
  for (size_t start = 0; start + n <= padded.size(); start += hop) {
    for (size_t i = 0; i < n; ++i) bins[i] = padded[start + i] * window[i];
    Fft(bins);
    for (size_t k = 0; k <= n / 2; ++k)
      power[k] +=
          (k == 0 || k == n / 2 ? 1.0 : 2.0) * std::norm(bins[k]) / (static_cast<double>(n) * windowPower);
  }
  std::vector<BandLevel> bands;
  if (mono.empty()) return bands;
  // Parseval and the constant weight make the sum, times the hop over the take's length, its mean square.
  const double perSample = static_cast<double>(hop) / static_cast<double>(mono.size());
  const double binHertz = sampleRate / n;
  for (int band = -10; 1000.0 * std::pow(2.0, band / 3.0) <= highest * 1.0001; ++band) {
    const double centre = 1000.0 * std::pow(2.0, band / 3.0);
    const double low = centre * std::pow(2.0, -1.0 / 6.0);
    const double high = centre * std::pow(2.0, 1.0 / 6.0);
    // Each bin counts with the share of its width that lies inside the band, so the band's edges
    // fall where they are at any bin width.
    double sum = 0.0;
    for (size_t k = 0; k <= n / 2; ++k) {
      const double f = static_cast<double>(k) * binHertz;
      const double inside = std::min(f + 0.5 * binHertz, high) - std::max(f - 0.5 * binHertz, low);
      if (inside > 0.0) sum += power[k] * std::min(inside / binHertz, 1.0);
    }
    bands.push_back({centre, 10.0 * std::log10(std::max(sum * perSample, 1e-30))});
  }
  return bands;
}

}  // namespace harness
