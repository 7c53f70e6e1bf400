#pragma once

#include <complex>

namespace Quillfen {

// The elementary functions of everything that shapes the sound: the audio path, the filter designs
// and the tables built at start-up. The C runtimes' own functions differ in the last bit from one
// runtime to the next (glibc, msvcrt), so with them the same program renders different bits on
// Linux and Windows. These use only IEEE double additions, multiplications, divisions and square
// roots, in a fixed order and without fused multiply-add, so every platform with IEEE doubles gives
// the same bits. Each is within about one unit in the last place of the exact value (the tests
// measure it against the C runtime); the special values (zeros with their signs, infinities, NaN,
// the edge cases of Pow) are those of the C standard.
double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan(double x);
double Atan2(double y, double x);
double Exp(double x);
double Log(double x);
double Pow(double x, double y);
double Sinh(double x);
double Cosh(double x);
double Asinh(double x);

// The modified Bessel function of the first kind and order 0 (the Kaiser window's), by its power
// series; for arguments up to about 50.
double BesselI0(double x);

// The principal square root of a complex number.
std::complex<double> ComplexSqrt(std::complex<double> z);

}  // namespace Quillfen
