/*
 * Peak, AllFinite and Frequency each scan a raw sample array once.
 */
#include "tests/support/Measures.h"

#include <algorithm>
#include <limits>

namespace measure {

double Peak(const double* x, size_t n) {
  double peak = 0.0;
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(x[i])) return std::numeric_limits<double>::infinity();
    peak = std::max(peak, std::fabs(x[i]));
  }
  return peak;
}

bool AllFinite(const double* x, size_t n) {
  return std::all_of(x, x + n, [](double v) { return std::isfinite(v); });
}

double Frequency(const double* x, size_t n, double sampleRate) {
  double first = -1.0, last = -1.0;
  int crossings = 0;
  for (size_t i = 1; i < n; ++i) {
    if (x[i - 1] < 0.0 && x[i] >= 0.0) {
      // The crossing is placed by linear interpolation. With x[9] = -0.2 and x[10] = 0.6, it lands
      // at 9 + 0.2/0.8 = 9.25.
      const double at = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
      if (crossings == 0) first = at;
      last = at;
      ++crossings;
    }
  }
  // Between the first and last crossing there are (crossings - 1) whole periods. For example, 3
  // crossings spaced 100 samples apart at 44100 Hz give 2 * 44100 / 200 = 441 Hz.
  return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

}  // namespace measure
