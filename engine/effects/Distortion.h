#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/DspHelpers.h"
#include "engine/core/SampleBuffers.h"
#include "engine/curves/DistortionDataProvider.h"
#include "engine/curves/TransferCurve.h"
#include "engine/effects/DistortionType.h"

namespace Quillfen {

// The waveshaping distortion of the effect chain: one drawable transfer curve per distortion type,
// a drive in one of three modes, and a smoothed dry/wet amount that an envelope can modulate. It
// also owns the curve's text form and the curve editor's commands and previews.
class Distortion {
 public:
  static constexpr int32_t kCurveCount = 41;  // type 41 has no curve of its own
  static constexpr int32_t kPointCount = 512;
  static constexpr int32_t kPreviewCurveSize = 128;
  static constexpr int32_t kPreviewSignalSize = 120;

  explicit Distortion(const DistortionDataProvider* provider);
  virtual ~Distortion() = default;
  Distortion(const Distortion&) = delete;
  Distortion& operator=(const Distortion&) = delete;

  // Loads every type's curve from the provider and builds the type map; once, after the provider
  // has computed its curves.
  void BuildTypeMap();

  // Setters take the parameter's 0..1 value; a value that is not finite is ignored.
  TransferCurve* SetType(double value);
  void SetAmount(double x);
  void SetMode(double x);
  void SetInterpolation(double x);
  void SetBypass(bool bypassed) { bypass = bypassed; }
  // Grows the work buffer to n samples and zero-fills it.
  void SetBlockSize(int32_t n);

  // Shapes n samples in place. A block longer than the work buffer is left as it is.
  void Process(StereoBuffer& io, const double* envelope, int32_t n);
  // Before the first sound: the amount stands at its target.
  void EndGlide() { amountSmoother.Arrive(amountTarget); }

  // The 512 values of the type's source curve; type 41 reads curve 13, anything outside 1..41
  // curve 0. Null only without a provider.
  const double* SourceCurveForType(int32_t type) const;
  void EditCurve(int32_t command);
  // Makes this unit's current curve a copy of the source unit's, so that an edit made once is heard
  // exactly as it is shown.
  void CopyCurveFrom(const Distortion* source);

  std::string CurveToText() const;
  // Both replace the current curve only when the first 512 values are all read and finite.
  bool CurveFromText(std::string_view text);
  bool ImportCurveFile(const std::string& path);

  // Advances the amount smoother through one preview block.
  void RenderPreview(double transfer[kPreviewCurveSize], double signal[kPreviewSignalSize]);

  TransferCurve* CurrentCurve() { return current; }
  const TransferCurve* CurrentCurve() const { return current; }
  TransferCurve* CurveOfType(int32_t type) const;
  DistortionType Type() const { return type; }
  int32_t Mode() const { return mode; }
  double AmountTarget() const { return amountTarget; }
  bool IsBypassed() const { return bypass; }
  const OnePoleSmoother& AmountSmoother() const { return amountSmoother; }
  int32_t WorkSize() const { return work.size; }

 private:
  bool ReplaceCurrentPoints(const double* values);

  const DistortionDataProvider* provider;
  bool bypass = false;
  int32_t mode = kDistortionModeDrive;
  double drive = 15.0;
  double amountTarget = 0.0;
  DistortionType type = 0;
  TransferCurve curves[kCurveCount];
  // Type -> curve; a fixed table rather than a map, since the audio thread looks it up.
  std::array<TransferCurve*, kDistortionTypeCount> curveOfType{};
  TransferCurve* current = nullptr;
  OnePoleSmoother amountSmoother = OnePoleSmoother::WithPole(0.99);
  StereoBuffer work{1024};
  StereoBuffer previewBlock{kPreviewSignalSize};
};

}  // namespace Quillfen
