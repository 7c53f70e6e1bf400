#include "engine/blocks/QfFilterPaulKellett.h"

#include <cmath>
#include <complex>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

#include "engine/core/Math.h"

namespace Quillfen {

namespace {

using Complex = std::complex<double>;

// The fit holds the response from the lowest point up to 16 kHz, or up to this share of a lower
// rate's band; DC is held exactly.
constexpr double kFitLowest = 100.0;
constexpr double kFitHighest = 16000.0;
constexpr double kShareOfLowerBand = 0.45;
constexpr int kFitPoints = 13;  // DC and 12 points spaced evenly in log frequency
constexpr double kDcWeight = 1.0e6;

}  // namespace

struct QfFilterPaulKellett::RateFit {
  double rate = 0.0;
  // The voicing rate's period over this rate's: poles keep their decay and frequency in seconds.
  double periods = 1.0;
  // A moving cutoff or resonance is followed as often per second as at the voicing rate.
  int samplesPerUpdate = 1;
  Complex voicingDelay[kFitPoints];  // 1/z at each point, at the voicing rate
  Complex rateDelay[kFitPoints];     // and at this rate
  Complex voicingDelaySquared[kFitPoints];
  Complex rateDelaySquared[kFitPoints];
  // The numerator's taps are the real parts of these weights times the wanted response at each point
  // (least squares with a fixed denominator, worked out once per rate).
  Complex tapWeight[kNumeratorTaps][kFitPoints];
};

namespace {

std::unique_ptr<QfFilterPaulKellett::RateFit> MakeFit(double rate) {
  auto fit = std::make_unique<QfFilterPaulKellett::RateFit>();
  constexpr int taps = QfFilterPaulKellett::kNumeratorTaps;
  fit->rate = rate;
  fit->periods = kVoicingRate / rate;
  fit->samplesPerUpdate = std::max(1, static_cast<int>(std::lround(rate / kVoicingRate)));
  const double highest = std::min(kFitHighest, kShareOfLowerBand * rate);
  double weight[kFitPoints];
  auto delay = [](double w) { return std::complex<double>(Cos(w), Sin(w)); };
  for (int i = 0; i < kFitPoints; ++i) {
    const double f =
        i == 0 ? 0.0 : kFitLowest * Pow(highest / kFitLowest, (i - 1) / static_cast<double>(kFitPoints - 2));
    fit->voicingDelay[i] = delay(-2.0 * std::numbers::pi * f / kVoicingRate);
    fit->rateDelay[i] = delay(-2.0 * std::numbers::pi * f / rate);
    fit->voicingDelaySquared[i] = delay(-4.0 * std::numbers::pi * f / kVoicingRate);
    fit->rateDelaySquared[i] = delay(-4.0 * std::numbers::pi * f / rate);
    weight[i] = i == 0 ? kDcWeight : 1.0;
  }
  // Normal equations of the taps, inverted by Gauss-Jordan elimination with partial pivoting.
  Complex basis[kFitPoints][taps];
  for (int i = 0; i < kFitPoints; ++i) {
    Complex w = 1.0;
    for (int j = 0; j < taps; ++j, w *= fit->rateDelay[i]) basis[i][j] = w;
  }
  double m[taps][2 * taps] = {};
  for (int j = 0; j < taps; ++j) {
    for (int l = 0; l < taps; ++l)
      for (int i = 0; i < kFitPoints; ++i)
        m[j][l] += weight[i] * std::real(std::conj(basis[i][j]) * basis[i][l]);
    m[j][taps + j] = 1.0;
  }
  for (int col = 0; col < taps; ++col) {
    int best = col;
    for (int row = col + 1; row < taps; ++row)
      if (std::fabs(m[row][col]) > std::fabs(m[best][col])) best = row;
    for (int k = 0; k < 2 * taps; ++k) std::swap(m[col][k], m[best][k]);
    const double pivot = m[col][col];
    for (int k = 0; k < 2 * taps; ++k) m[col][k] /= pivot;
    for (int row = 0; row < taps; ++row) {
      if (row == col) continue;
      const double factor = m[row][col];
      for (int k = 0; k < 2 * taps; ++k) m[row][k] -= factor * m[col][k];
    }
  }
  for (int j = 0; j < taps; ++j) {
    for (int i = 0; i < kFitPoints; ++i) {
      Complex g = 0.0;
      for (int l = 0; l < taps; ++l) g += m[j][taps + l] * std::conj(basis[i][l]);
      fit->tapWeight[j][i] = weight[i] * g;
    }
  }
  return fit;
}

// One fit per rate for the whole process: made when a filter is prepared for the rate, never in the
// audio path, and kept for the process's life.
const QfFilterPaulKellett::RateFit* FitAt(double rate) {
  static std::mutex guard;
  static std::vector<std::unique_ptr<QfFilterPaulKellett::RateFit>> fits;
  const std::lock_guard<std::mutex> lock(guard);
  for (const auto& fit : fits)
    if (fit->rate == rate) return fit.get();
  fits.push_back(MakeFit(rate));
  return fits.back().get();
}

// A pole's value at the voicing rate carried to another: the same decay per second and, for a pole
// on the negative axis, the same alternation.
double CarriedPole(double z, double periods) { return std::copysign(Pow(std::fabs(z), periods), z); }

}  // namespace

void QfFilterPaulKellett::SetSampleRate(double rate) {
  const RateFit* fit = nullptr;
  if (rate != kVoicingRate && rate > 0.0 && std::isfinite(rate)) fit = FitAt(rate);
  // The memories of one form of the filter mean nothing to the other.
  if (fit != rateFit) Reset();
  sampleRate = rate;
  rateFit = fit;
  feedbackCutoff = -1.0;
  SetParameters(cutoff, resonance);
  samplesWaited = SamplesPerUpdate() - 1;
}

void QfFilterPaulKellett::Reset() {
  for (double& s : stage) s = 0.0;
  for (double& s : input) s = 0.0;
  for (double& s : pairMemory) s = 0.0;
  // A filter started afresh takes its first settings at once, and counts the samples to the next
  // update from there, as a filter that never ran: what it took up before must not set that count,
  // or a note would sound different on each voice it could take.
  feedbackCutoff = -1.0;
  samplesWaited = SamplesPerUpdate() - 1;
}

int QfFilterPaulKellett::SamplesPerUpdate() const {
  return rateFit != nullptr ? rateFit->samplesPerUpdate : 1;
}

void QfFilterPaulKellett::CarryOver(double clamped, double r) {
  const RateFit& fit = *rateFit;
  const double a = clamped;
  const double p = 1.0 - a;
  const double k = r * (1.0 + p) * a;
  // The resonant pair at the voicing rate: the roots of z^2 - sum z + product.
  const double sum = 2.0 * p + k;
  const double product = p * p + k;
  const double discriminant = sum * sum - 4.0 * product;
  const double pole = CarriedPole(p, fit.periods);
  poleGain = 1.0 - pole;
  if (discriminant < 0.0) {
    const double radius = Pow(product, 0.5 * fit.periods);
    const double angle = std::min(std::numbers::pi, Atan2(std::sqrt(-discriminant), sum) * fit.periods);
    pairA[0] = pairB[0] = radius * Cos(angle);
    pairA[1] = radius * Sin(angle);
    pairB[1] = -pairA[1];
  } else {
    const double root = std::sqrt(discriminant);
    pairA[0] = CarriedPole(0.5 * (sum + root), fit.periods);
    pairB[0] = CarriedPole(0.5 * (sum - root), fit.periods);
    pairA[1] = pairB[1] = 0.0;
  }
  // The pair's denominator 1 - pair[0] w - pair[1] w^2 at this rate.
  const double pair[2] = {pairA[0] + pairB[0], -(pairA[0] * pairB[0] - pairA[1] * pairB[1])};
  // The wanted numerator at each point: the voicing rate's response times this rate's denominator,
  // in plain real arithmetic (the library's complex division and product guard against infinities
  // at a cost that would dominate here).
  const double a4 = (a * a) * (a * a);
  double taps[kNumeratorTaps] = {};
  for (int i = 0; i < kFitPoints; ++i) {
    const Complex v = fit.voicingDelay[i], v2 = fit.voicingDelaySquared[i];
    const Complex w = fit.rateDelay[i], w2 = fit.rateDelaySquared[i];
    const double plainRe = 1.0 - p * v.real(), plainIm = -p * v.imag();
    const double plain2Re = plainRe * plainRe - plainIm * plainIm, plain2Im = 2.0 * plainRe * plainIm;
    const double resonantRe = 1.0 - sum * v.real() + product * v2.real();
    const double resonantIm = -sum * v.imag() + product * v2.imag();
    const double voicingRe = plain2Re * resonantRe - plain2Im * resonantIm;
    const double voicingIm = plain2Re * resonantIm + plain2Im * resonantRe;
    const double carriedRe = 1.0 - pole * w.real(), carriedIm = -pole * w.imag();
    const double carried2Re = carriedRe * carriedRe - carriedIm * carriedIm;
    const double carried2Im = 2.0 * carriedRe * carriedIm;
    const double pairRe = 1.0 - pair[0] * w.real() - pair[1] * w2.real();
    const double pairIm = -pair[0] * w.imag() - pair[1] * w2.imag();
    const double hereRe = carried2Re * pairRe - carried2Im * pairIm;
    const double hereIm = carried2Re * pairIm + carried2Im * pairRe;
    // a^4 here / voicing
    const double scale = a4 / (voicingRe * voicingRe + voicingIm * voicingIm);
    const double wantedRe = scale * (hereRe * voicingRe + hereIm * voicingIm);
    const double wantedIm = scale * (hereIm * voicingRe - hereRe * voicingIm);
    for (int j = 0; j < kNumeratorTaps; ++j)
      taps[j] += fit.tapWeight[j][i].real() * wantedRe - fit.tapWeight[j][i].imag() * wantedIm;
  }
  // The low-pass passes DC exactly, so the high-pass takes all of it away: the numerator, the plain
  // poles and the pair's stages each pass it at unity.
  double total = 0.0;
  for (double t : taps) total += t;
  const double scale = total != 0.0 && std::isfinite(1.0 / total) ? 1.0 / total : 1.0;
  for (int j = 0; j < kNumeratorTaps; ++j) numerator[j] = taps[j] * scale;
}

}  // namespace Quillfen
