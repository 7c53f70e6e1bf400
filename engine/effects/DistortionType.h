#pragma once

#include <cstdint>
#include <string_view>

namespace Quillfen {

// Index of a distortion type, 0..41. Program files and presets store it by name or as type / 41, so
// the order never changes.
using DistortionType = int32_t;
inline constexpr int32_t kDistortionTypeCount = 42;

// How the distortion drives its input before the clamp.
enum DistortionMode : int32_t {
  kDistortionModeDouble = 0,  // gain 2g
  kDistortionModeDrive = 1,   // gain (15g + 1) times the type's drive factor
  kDistortionModeFold = 2,    // as drive, then folded by a sine
};

// The curve edits the editor can request. The shell's pending-command word uses kCurveCommandNone.
enum DistortionCurveCommand : int32_t {
  kCurveCommandRestore = 0,
  kCurveCommandNormalize = 1,
  kCurveCommandSmooth = 2,
  kCurveCommandTaperCentre = 3,
  kCurveCommandAddNoise = 4,
  kCurveCommandSteps = 5,
  kCurveCommandNothing = 6,
  kCurveCommandResetLinear = 7,
  kCurveCommandNone = 8,
};

struct DistortionTypeInfo {
  const char* name;
  int32_t sourceCurve;  // the provider curve the type's curve is loaded and restored from
  double driveFactor;   // applied to the gain of the drive and fold modes
};

// One row per type. Type 41 shares the curve object of type 12; its name is ours, since program
// files and the type menu need a name for every type.
extern const DistortionTypeInfo kDistortionTypes[kDistortionTypeCount];

// The type's name; "Distortion" for any value outside 0..41.
const char* DistortionTypeName(int32_t type);
// Exact, case-sensitive match of the names of types 1..41 and of two older names; anything else,
// "Linear" included, is type 0.
DistortionType DistortionTypeFromName(std::string_view name);

}  // namespace Quillfen
