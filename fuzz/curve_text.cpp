// The distortion curve's text form, read from memory and from a file. Both routes see the same
// inputs in the same order, so their curves must stay equal, and finite, after every input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/curves/DistortionDataProvider.h"
#include "engine/effects/Distortion.h"
#include "fuzz/FuzzSupport.h"

using namespace Quillfen;

namespace {

struct BuiltDistortion : Distortion {
  explicit BuiltDistortion(const DistortionDataProvider* provider) : Distortion(provider) { BuildTypeMap(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const DistortionDataProvider provider;
  static BuiltDistortion fromText(&provider);
  static BuiltDistortion fromFile(&provider);

  const bool textRead = fromText.CurveFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  const FuzzSupport::ScratchFile file("curve.csv", data, size);
  const bool fileRead = fromFile.ImportCurveFile(file.path);

  const double* a = fromText.CurrentCurve()->points.data;
  const double* b = fromFile.CurrentCurve()->points.data;
  FuzzSupport::RequireFinite(a, Distortion::kPointCount);
  FuzzSupport::RequireFinite(b, Distortion::kPointCount);
  if (textRead != fileRead || !std::equal(a, a + Distortion::kPointCount, b)) __builtin_trap();
  return 0;
}
