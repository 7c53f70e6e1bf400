#pragma once

namespace Quillfen {

constexpr int kUserWaveCount = 16;
constexpr int kUserWaveLength = 4096;

// The sixteen built-in single cycles behind "User1" to "User16" (peaks 1.0), made by
// tools/userwaves and kept as constant data. The user's wave files replace the first ten.
extern const double kUserWaveDefaults[kUserWaveCount][kUserWaveLength];

}  // namespace Quillfen
