/*
 * Holds one description per ParamKind, in enumerator order, and maps a 0..1 control value into
 * each description's native unit. ParamInfoOfKind looks a description up by casting the kind to an
 * index, so the table order must follow the enum.
 */
#include "platform/dspfilters/Params.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace Dsp {

namespace {

// Indexed by ParamKind.
const ParamInfo kParamInfos[] = {
    {idSampleRate, "Sample Rate", 11025.0, 192000.0, 44100.0, ParamMapping::Linear},
    {idFrequency, "Cutoff Frequency", 10.0, 22040.0, 2000.0, ParamMapping::Logarithmic},
    {idFrequency, "Center Frequency", 10.0, 22040.0, 2000.0, ParamMapping::Logarithmic},
    {idQ, "Resonance", 1.0 / 16.0, 16.0, 2.0, ParamMapping::PowerOfTwo},
    {idBandwidth, "Bandwidth (Octaves)", 1.0 / 16.0, 16.0, 2.0, ParamMapping::PowerOfTwo},
    {idBandwidthHz, "Bandwidth (Hz)", 10.0, 22040.0, 1720.0, ParamMapping::Logarithmic},
    {idGain, "Gain", -24.0, 24.0, -6.0, ParamMapping::Linear},
    {idOrder, "Order", 1.0, 4.0, 2.0, ParamMapping::Order},
    {idRippleDb, "Ripple dB", 0.001, 12.0, 0.01, ParamMapping::Linear},
};

}  // namespace

double ParamInfo::ControlToNative(double control) const {
  switch (mapping) {
    case ParamMapping::Linear:
      // For example, a sample rate at control 0.5 gives 11025 + 0.5 × 180975 = 101512.5.
      return minValue + control * (maxValue - minValue);
    case ParamMapping::Logarithmic:
      // Equal control steps multiply the value; for example, a frequency at control 0.5 gives 10 ×
      // sqrt(2204) ≈ 469.5 Hz.
      return minValue * Quillfen::Pow(maxValue / minValue, control);
    case ParamMapping::PowerOfTwo:
      // Ignores minValue and maxValue: control 0 gives 1/16, 0.5 gives 1, and 1 gives 16.
      return Quillfen::Pow(2.0, 8.0 * control - 4.0);
    case ParamMapping::Order:
      // Rounds to a whole order; for example, with a maximum of 4, control 0.5 gives floor(3.0) =
      // 3.
      return std::floor(1.0 + control * (maxValue - 1.0) + 0.5);
  }
  // Reached only for a mapping outside the enumerators.
  return defaultValue;
}

double ParamInfo::Clamp(double native) const { return std::clamp(native, minValue, maxValue); }

const ParamInfo& ParamInfoOfKind(ParamKind kind) { return kParamInfos[static_cast<int>(kind)]; }

}  // namespace Dsp
