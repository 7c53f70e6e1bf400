#pragma once

#include "platform/dspfilters/Design.h"

// Single-section designs from the analog second-order sections, prewarped at the design frequency.
// Low-pass and high-pass take: sample rate, cutoff frequency, Q. Band-pass 1 (constant skirt gain,
// its peak gain equals the section's Q) and band-stop take: sample rate, centre, bandwidth in octaves.
namespace Dsp::RBJ::Design {

enum class Kind { LowPass, HighPass, BandPass1, BandStop };

class DesignOfKind : public DesignBase {
 public:
  void Compute(const Params& params, Cascade& out);

 protected:
  explicit DesignOfKind(Kind kind);

 private:
  Kind kind;
};

class LowPass : public DesignOfKind {
 public:
  LowPass() : DesignOfKind(Kind::LowPass) {}
};

class HighPass : public DesignOfKind {
 public:
  HighPass() : DesignOfKind(Kind::HighPass) {}
};

class BandPass1 : public DesignOfKind {
 public:
  BandPass1() : DesignOfKind(Kind::BandPass1) {}
};

class BandStop : public DesignOfKind {
 public:
  BandStop() : DesignOfKind(Kind::BandStop) {}
};

}  // namespace Dsp::RBJ::Design
