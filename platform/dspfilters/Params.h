#pragma once

namespace Dsp {

// Parameter ids shared by every design; a design lists the ids it uses in its own order.
enum ParamId {
  idSampleRate = 0,
  idFrequency = 1,  // cutoff or centre
  idQ = 2,
  idBandwidth = 3,  // octaves
  idBandwidthHz = 4,
  idGain = 5,
  idOrder = 7,
  idRippleDb = 8,
};

constexpr int kMaxParameters = 8;

// How a control value 0..1 becomes the parameter's own unit.
enum class ParamMapping { Linear, Logarithmic, PowerOfTwo, Order };

// Description of one parameter: its range, default and control-to-native mapping.
struct ParamInfo {
  int id = idSampleRate;
  const char* name = "";
  double minValue = 0.0;
  double maxValue = 1.0;
  double defaultValue = 0.0;
  ParamMapping mapping = ParamMapping::Linear;

  double ControlToNative(double control) const;
  double Clamp(double native) const;
  double DefaultValue() const { return defaultValue; }
};

// The kinds of description the designs draw from; "Order" gets the design's maximum order.
enum class ParamKind {
  SampleRate,
  CutoffFrequency,
  CenterFrequency,
  Q,
  BandwidthOctaves,
  BandwidthHz,
  Gain,
  Order,
  RippleDb
};

const ParamInfo& ParamInfoOfKind(ParamKind kind);

// One whole parameter set, in the owning filter's parameter order.
struct Params {
  double value[kMaxParameters] = {};

  double& operator[](int i) { return value[i]; }
  double operator[](int i) const { return value[i]; }
};

}  // namespace Dsp
