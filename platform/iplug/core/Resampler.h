#pragma once

namespace iplug {

// The framework's resampler in its interpolating mode: linear interpolation between input samples
// and one second-order low-pass stage, no sinc kernel. The low-pass runs on the input before
// decimation (against aliasing) and on the output after interpolation (against the images of the
// input rate), each time a little below the lower of the two Nyquist frequencies. Equal rates pass
// the samples through unchanged. Used only outside the audio path.
class Resampler {
 public:
  void SetRates(double inRate, double outRate);

  // Resamples the whole input as one stretch of signal starting from rest at its first value and
  // writes at most outCapacity samples: as many as the input covers at the output rate. Returns the
  // count written. The output needs no scratch memory beyond `out`; the input is left unchanged.
  int Resample(const double* in, int inCount, double* out, int outCapacity);

 private:
  struct LowPass {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;

    // cutoff in cycles per sample at the rate the stage runs.
    void Design(double cutoff);
    // Starts as if the input had held x forever, so the first samples do not fade in from zero.
    void Settle(double x);
    double Step(double x);
  };

  double inRate_ = 1.0;
  double outRate_ = 1.0;
};

}  // namespace iplug
