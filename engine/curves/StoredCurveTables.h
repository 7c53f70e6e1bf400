#pragma once

namespace Quillfen {

// Two hand-drawn, asymmetric transfer curves of 512 points on the curve grid, made by
// tools/storedcurves and kept as constant data.
extern const double kStoredCurveTable2[512];
extern const double kStoredCurveTable19[512];

}  // namespace Quillfen
