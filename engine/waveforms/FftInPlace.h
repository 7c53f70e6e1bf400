#pragma once

#include <cstdint>

namespace Quillfen {

constexpr int kFftSize = 4096;

// Forward complex transform X[k] = sum x[n] e^(-2 pi i k n / 4096) of re + i im, in place.
void FftInPlace(double re[kFftSize], double im[kFftSize]);

// The same transform of values already placed in bit-reversed order, input n at position
// BitReversedIndices()[n]: for a caller that can write them there, or only its few values that are
// not 0, instead of having them reordered. The same bits as FftInPlace.
void FftOfBitReversed(double re[kFftSize], double im[kFftSize]);

// For each index 0 <= n < kFftSize, the index with its bits in reverse order (each its own inverse).
const int16_t* BitReversedIndices();

}  // namespace Quillfen
