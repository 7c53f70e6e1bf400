#pragma once

#include <cstdint>

#include "engine/curves/CurveArray.h"

namespace Quillfen {

// The source curves of the effect chain's waveshapers: 82 numbered arrays of 512 points on the grid
// point i = input 2i/511 - 1. Made once per process and read by every provider without a copy; the
// distortion units, the filter units and the output saturator all read the same provider.
// Construction reseeds the thread's pseudo-random generator with 1600.
struct DistortionDataProvider {
  static constexpr int32_t kCurveCount = 82;
  static constexpr uint16_t kPointCount = 512;

  // Arrays that no part of the system reads stay zero-filled.
  CurveArray curves[kCurveCount];

  DistortionDataProvider();
  virtual ~DistortionDataProvider();
  DistortionDataProvider(const DistortionDataProvider&) = delete;
  DistortionDataProvider& operator=(const DistortionDataProvider&) = delete;

  // Fill the provider's own copies of the curves afresh (GenerateCurves reseeds the thread's
  // generator); a new provider reads the curves made once per process instead, leaving the generator
  // as GenerateCurves would.
  void GenerateCurves();
  void LoadStoredCurves();
  static void GenerateInto(CurveArray* c);
  static void LoadStoredCurvesInto(CurveArray* c);
  static void BuildKneeCurve(CurveArray& out, double centre, double width, double ratio);
};

// Reads a stored 512-point table back through a cubic transfer curve at the grid inputs.
void ResampleStoredCurve(CurveArray& out, const double* table);

}  // namespace Quillfen
