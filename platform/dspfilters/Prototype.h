#pragma once

#include "platform/dspfilters/Cascade.h"

namespace Dsp {

constexpr int kMaxOrder = 4;

// Normalised analog low-pass prototype (corner at 1 rad/s) of order 1 to kMaxOrder: one pole per
// complex-conjugate pair (upper half plane), then the real pole of an odd order. The pole angles
// are computed once, so a redesign during a glide costs only the bilinear step.
class Prototype {
 public:
  Prototype();

  void SetButterworth(int order);
  // Passband between 0 and -ripple dB, ending at the corner.
  void SetChebyshevI(int order, double rippleDb);
  // Zeros on a circle of radius gain^(1/order) over the poles: a shelf of `gainDb` below the corner.
  void SetShelfZeros(double gainDb);

  int Order() const { return order; }
  int PairCount() const { return order / 2; }
  bool HasRealRoot() const { return order % 2 != 0; }
  int RootCount() const { return (order + 1) / 2; }
  Complex Pole(int i) const { return poles[i]; }
  Complex Zero(int i) const { return zeros[i]; }
  bool ZerosAtInfinity() const { return zerosAtInfinity; }

 private:
  void PlacePoles(double realScale, double imagScale);

  double sinPhi[kMaxOrder + 1][(kMaxOrder + 1) / 2];
  double cosPhi[kMaxOrder + 1][(kMaxOrder + 1) / 2];
  Complex poles[(kMaxOrder + 1) / 2];
  Complex zeros[(kMaxOrder + 1) / 2];
  int order = 0;
  bool zerosAtInfinity = true;
  double cachedRipple = -1.0;
  int cachedOrder = 0;
  bool cachedChebyshev = false;
  double cachedGain = 0.0;
  int cachedGainOrder = 0;  // none yet
};

// Low-pass or high-pass mapping of a prototype at prewarped corner k = tan(pi f / fs). Zeros at
// infinity go to Nyquist (low-pass) or DC (high-pass). Every section is normalised to 1 at
// `reference`, then the first one is scaled by `gain`.
void MapLowOrHighPass(const Prototype& proto, bool highPass, double k, Complex reference, double gain,
                      Cascade& out);

// Where a band design puts the zeros that the prototype has at infinity.
enum class BandZeros { PassBand, StopBand };

// Band mapping between the prewarped edges k1 < k2: each prototype root gives two roots around the
// centre sqrt(k1 k2). Sections are normalised at `reference` as above.
void MapBand(const Prototype& proto, BandZeros zerosAtInfinity, double k1, double k2, Complex reference,
             double gain, Cascade& out);

// Prewarped band edges for a centre and width in Hz, kept inside (0, Nyquist) with a nonzero width.
void BandEdges(double centre, double width, double sampleRate, double& k1, double& k2);

// The prewarped corner tan(pi f / fs) of a limited design frequency.
double PrewarpedCorner(double frequency, double sampleRate);

// The point on the unit circle of a prewarped frequency k.
inline Complex UnitPoint(double k) { return BilinearZ(Complex(0.0, k)); }

}  // namespace Dsp
