/*
 * Designs Butterworth band-pass, band-stop and shelf filters. The constructor lists the parameters
 * in the order that Compute reads them by index. Compute sets the prototype's Butterworth poles,
 * adds shelf zeros for the shelves, and maps the result into the band or low/high form of the
 * cascade.
 */
#include "platform/dspfilters/Butterworth.h"

#include <cmath>

namespace Dsp::Butterworth::Design {

DesignOfKind::DesignOfKind(int maxOrder, Kind kind_) : kind(kind_) {
  AddParameter(ParamKind::SampleRate);
  AddParameter(ParamKind::Order, maxOrder);
  // Band kinds take the centre at index 2 and the bandwidth at index 3. Low and high shelves take
  // the gain at index 3, and the band shelf takes it at index 4.
  const bool band = kind == Kind::BandPass || kind == Kind::BandStop || kind == Kind::BandShelf;
  AddParameter(band ? ParamKind::CenterFrequency : ParamKind::CutoffFrequency);
  if (band) AddParameter(ParamKind::BandwidthHz);
  if (kind == Kind::LowShelf || kind == Kind::HighShelf || kind == Kind::BandShelf)
    AddParameter(ParamKind::Gain);
}

void DesignOfKind::Compute(const Params& params, Cascade& out) {
  const double sampleRate = Value(params, 0);
  proto.SetButterworth(OrderValue(params, 1));
  const double frequency = Value(params, 2);
  double k1 = 0.0, k2 = 0.0;
  switch (kind) {
    case Kind::BandPass:
      BandEdges(frequency, Value(params, 3), sampleRate, k1, k2);
      // Normalised to unity at the point of the geometric centre sqrt(k1 k2) of the prewarped
      // edges.
      MapBand(proto, BandZeros::PassBand, k1, k2, UnitPoint(std::sqrt(k1 * k2)), 1.0, out);
      break;
    case Kind::BandStop:
      BandEdges(frequency, Value(params, 3), sampleRate, k1, k2);
      // Normalised at z = 1 (DC), which lies outside the stopped band.
      MapBand(proto, BandZeros::StopBand, k1, k2, 1.0, 1.0, out);
      break;
    case Kind::LowShelf:
      proto.SetShelfZeros(Value(params, 3));
      // The reference -1 is Nyquist, so gain is 1 far above the corner and the shelf gain applies
      // below it.
      MapLowOrHighPass(proto, false, PrewarpedCorner(frequency, sampleRate), -1.0, 1.0, out);
      break;
    case Kind::HighShelf:
      proto.SetShelfZeros(Value(params, 3));
      // The reference 1 is DC, so the low end stays at unity and the shelf sits above the corner.
      MapLowOrHighPass(proto, true, PrewarpedCorner(frequency, sampleRate), 1.0, 1.0, out);
      break;
    case Kind::BandShelf:
      proto.SetShelfZeros(Value(params, 4));
      BandEdges(frequency, Value(params, 3), sampleRate, k1, k2);
      // Normalised at DC, away from the band, so the shelf gain applies around the centre.
      MapBand(proto, BandZeros::PassBand, k1, k2, 1.0, 1.0, out);
      break;
  }
}

}  // namespace Dsp::Butterworth::Design
