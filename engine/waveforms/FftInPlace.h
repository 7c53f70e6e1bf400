#pragma once

namespace Quillfen {

constexpr int kFftSize = 4096;

// Forward complex transform X[k] = sum x[n] e^(-2 pi i k n / 4096) of re + i im, in place.
void FftInPlace(double re[kFftSize], double im[kFftSize]);

// Whether the transform runs its butterflies four at a time with AVX2 (chosen once when the library
// loads, where the CPU has it); the results are the same bits either way. Returns the choice made.
bool UseWideFft(bool on);

}  // namespace Quillfen
