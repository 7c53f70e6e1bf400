#pragma once

namespace Quillfen {

constexpr int kFftSize = 4096;

// Forward complex transform X[k] = sum x[n] e^(-2 pi i k n / 4096) of re + i im, in place.
void FftInPlace(double re[kFftSize], double im[kFftSize]);

}  // namespace Quillfen
