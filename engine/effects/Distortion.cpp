/*
 * Shapes a stereo block through the current type's transfer curve, then drives it, can fold it,
 * and mixes it with the dry signal by a smoothed amount. BuildTypeMap must run once the provider's
 * curves exist: it copies each type's source curve into this unit's own editable curves and points
 * the type table at them, after which SetType only swaps the current pointer. Curve edits, text
 * and file import, and copying from another unit all write into the current curve, so they change
 * what Process and RenderPreview hear for that type.
 */
#include "engine/effects/Distortion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/ChoiceRounding.h"
#include "engine/core/Math.h"
#include "engine/curves/CurveArray.h"
#include "engine/curves/CurveTextReader.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Random.h"

namespace Quillfen {

namespace {}  // namespace

Distortion::Distortion(const DistortionDataProvider* provider_) : provider(provider_) {}

void Distortion::BuildTypeMap() {
  for (int32_t t = 1; t < kCurveCount; ++t) {
    const double* source = SourceCurveForType(t);
    if (source != nullptr) std::copy(source, source + kPointCount, curves[t].points.data);
  }
  // Curve 0 is made the identity instead of copied from the provider.
  curves[0].ResetLinear();
  current = &curves[0];
  amountSmoother.SetPole(kSmoothingPole);
  for (int32_t t = 0; t < kCurveCount; ++t) curveOfType[t] = &curves[t];
  // Type 41 shares curves[12], so an edit to either type is heard in both.
  curveOfType[41] = &curves[12];
}

TransferCurve* Distortion::SetType(double value) {
  if (!std::isfinite(value)) return current;
  // ChoiceIndex picks one of the 42 types from the 0..1 value; the returned pointer is the new
  // current curve.
  type = ChoiceIndex(value, kDistortionTypeCount);
  current = curveOfType[type];
  return current;
}

void Distortion::SetAmount(double x) {
  if (std::isfinite(x)) amountTarget = LimitSetting(x);
}

void Distortion::SetMode(double x) {
  if (std::isfinite(x)) mode = ChoiceIndex(x, 3);
}

void Distortion::SetInterpolation(double x) {
  if (!std::isfinite(x)) return;
  // Unclamped on purpose: every index outside 0..2 reads like cubic, so 3 stands in for all of them.
  const int32_t mode_ = RoundChoice(x, {3, ChoiceRounding::kInRange, kCurveInterpolationCubic});
  // The curve shared by types 12 and 41 is simply set twice.
  for (TransferCurve* curve : curveOfType) {
    if (curve != nullptr) curve->interpolation = mode_;
  }
}

void Distortion::SetBlockSize(int32_t n) {
  work.Resize(n);
  work.Clear();
}

void Distortion::Process(StereoBuffer& io, const double* envelope, int32_t n) {
  // While bypassed or at zero amount nothing runs, so the amount smoother does not advance and
  // resumes from where it stood.
  if (bypass || amountTarget == 0.0 || current == nullptr) return;
  if (n <= 0 || n > work.size || n > io.size) return;
  std::copy(io.left, io.left + n, work.left);
  std::copy(io.right, io.right + n, work.right);
  // The curve shapes a copy before any gain, so drive scales the curve's output, not its input,
  // and io keeps the dry signal for the mix.
  current->ApplyToBlock(work, n);
  const double factor = kDistortionTypes[type].driveFactor;
  for (int32_t i = 0; i < n; ++i) {
    const double s = amountSmoother.Step(amountTarget);
    const double g = envelope != nullptr ? s * envelope[i] : s;
    // Example: drive mode, g = 0.5, factor 0.777 gives (0.5 * 15 + 1) * 0.777, about 6.6; the
    // third mode uses 2g, so g = 0.5 gives unity.
    const double gain =
        mode == kDistortionModeDrive || mode == kDistortionModeFold ? (g * drive + 1.0) * factor : g + g;
    double yL = std::clamp(gain * work.left[i], -1.0, 1.0);
    double yR = std::clamp(gain * work.right[i], -1.0, 1.0);
    // Folding sends the clamped -1..1 through a quarter sine and doubles it to -2..2.
    if (mode == kDistortionModeFold) {
      yL = 2.0 * Sin(yL * kHalfPi);
      yR = 2.0 * Sin(yR * kHalfPi);
    }
    // The wet share is half the modulated amount: g = 1 mixes dry and shaped signal equally.
    const double m = g * 0.5;
    io.left[i] = (1.0 - m) * io.left[i] + m * yL;
    io.right[i] = (1.0 - m) * io.right[i] + m * yR;
  }
}

const double* Distortion::SourceCurveForType(int32_t t) const {
  if (provider == nullptr) return nullptr;
  // Type 0 and any type out of range read provider curve 0.
  const int32_t source = t >= 1 && t < kDistortionTypeCount ? kDistortionTypes[t].sourceCurve : 0;
  return provider->curves[source].data;
}

TransferCurve* Distortion::CurveOfType(int32_t t) const {
  return t >= 0 && t < kDistortionTypeCount ? curveOfType[t] : nullptr;
}

void Distortion::EditCurve(int32_t command) {
  if (current == nullptr) return;
  double* p = current->points.data;
  switch (command) {
    case kCurveCommandRestore: {
      const double* source = SourceCurveForType(type);
      if (source != nullptr) std::copy(source, source + kPointCount, p);
      break;
    }
    case kCurveCommandNormalize:
      PeakNormalize(p, kPointCount, 1.0);
      break;
    case kCurveCommandSmooth:
      // Unlike the source curves' smoothing, each pass starts from the curve's own end value.
      NeighbourAveragePass(p, kPointCount, p[0], false);
      NeighbourAveragePass(p, kPointCount, p[kPointCount - 1], true);
      break;
    case kCurveCommandTaperCentre:
      // Ramps the 16 centre points toward zero: points 255 and 256 become 0, points 248 and 263
      // keep 0.875 of their value.
      for (int32_t k = 0; k < 8; ++k) {
        p[255 - k] *= k * 0.125;
        p[256 + k] *= k * 0.125;
      }
      break;
    case kCurveCommandAddNoise:
      for (int32_t i = 0; i < kPointCount; ++i) {
        // r spans 0..32766, so the offset runs from -0.0777 to just under +0.0777, flipped by the
        // point's sign, then clamped to -1..1.
        const int32_t r = runtime::rand() % 32767;
        const double sgn = p[i] < 0.0 ? -1.0 : 1.0;
        p[i] += sgn * ((r - 16383.5) / 16383.5) * 0.0777;
        p[i] = std::clamp(p[i], -1.0, 1.0);
      }
      break;
    case kCurveCommandSteps: {
      // Holds the value at every 32nd point across the following 31, giving 16 flat steps; points
      // 0, 32, 64 and so on keep their own values.
      constexpr int32_t step = kPointCount / 16;
      double hold = p[0];
      int32_t next = step;
      for (int32_t i = 0; i < kPointCount; ++i) {
        if (i == next) {
          hold = p[i];
          next += step;
        } else {
          p[i] = hold;
        }
      }
      break;
    }
    case kCurveCommandResetLinear:
      current->ResetLinear();
      break;
    default:
      break;
  }
}

void Distortion::CopyCurveFrom(const Distortion* source) {
  // Copying from itself or where either side has no curve does nothing.
  if (source == nullptr || source == this || current == nullptr || source->current == nullptr) return;
  const TransferCurve& from = *source->current;
  current->interpolation = from.interpolation;
  // Matching the count first keeps ValueAt's grid in step with the copied values.
  if (current->count != from.count) current->Resize(from.count);
  std::copy(from.points.data, from.points.data + from.count, current->points.data);
}

std::string Distortion::CurveToText() const {
  std::string text;
  if (current == nullptr) return text;
  // 14 characters per point: a sign, "0.", ten decimals and the comma.
  text.reserve(static_cast<size_t>(current->count) * 14);
  // Wide enough for the largest float64 in fixed notation.
  char number[400];
  for (uint16_t i = 0; i < current->count; ++i) {
    if (i > 0) text += ',';
    // to_chars ignores the locale: always '.', no grouping, "-0.0000000000" for negative zero.
    const auto result =
        std::to_chars(number, number + sizeof(number), current->points.data[i], std::chars_format::fixed, 10);
    text.append(number, result.ptr);
  }
  return text;
}

bool Distortion::ReplaceCurrentPoints(const double* values) {
  if (current == nullptr) return false;
  // Only what the curve editor can draw: huge finite points would overflow the curve's interpolation.
  for (int32_t i = 0; i < kPointCount; ++i) current->points.data[i] = std::clamp(values[i], -1.0, 1.0);
  return true;
}

bool Distortion::CurveFromText(std::string_view text) {
  CurveTextReader reader;
  reader.Feed(text);
  reader.Finish();
  // The && short-circuits: a failed read leaves the current curve untouched.
  return reader.Succeeded() && ReplaceCurrentPoints(reader.Values());
}

bool Distortion::ImportCurveFile(const std::string& path) {
  std::FILE* file = runtime::OpenFile(path, "rb");
  if (file == nullptr) return false;
  CurveTextReader reader;
  char chunk[4096];
  bool failed = false;
  // Reads 4096-byte chunks only until the reader is done, so the rest of a long file is never
  // read; a short read means end of file or an error.
  while (!reader.Done()) {
    const size_t got = std::fread(chunk, 1, sizeof(chunk), file);
    reader.Feed(std::string_view(chunk, got));
    if (got < sizeof(chunk)) {
      failed = std::ferror(file) != 0;
      break;
    }
  }
  std::fclose(file);
  // After a read error Finish is skipped and the reader is left unfinished.
  if (!failed) reader.Finish();
  return reader.Succeeded() && ReplaceCurrentPoints(reader.Values());
}

void Distortion::RenderPreview(double transfer[kPreviewCurveSize], double signal[kPreviewSignalSize]) {
  for (int32_t i = 0; i < kPreviewCurveSize; ++i) {
    // 128 inputs from -1 to 1: i = 0 reads -1 and i = 127 reads 1.
    transfer[i] = current != nullptr ? current->ValueAt(i * (2.0 / 127.0) - 1.0, current->points.data) : 0.0;
  }
  for (int32_t j = 0; j < kPreviewSignalSize; ++j) {
    // One full sine period across the 120 samples.
    previewBlock.left[j] = Sin(j / 120.0 * kTwoPi);
    previewBlock.right[j] = previewBlock.left[j];
  }
  // Runs through the real Process, so bypass, mode and amount all show, and the smoother moves as
  // if 120 samples had played.
  Process(previewBlock, nullptr, kPreviewSignalSize);
  std::copy(previewBlock.left, previewBlock.left + kPreviewSignalSize, signal);
}

}  // namespace Quillfen
