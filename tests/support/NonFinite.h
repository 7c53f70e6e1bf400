#pragma once

#include <limits>

// The non-finite values that the robustness tests feed to the units.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
