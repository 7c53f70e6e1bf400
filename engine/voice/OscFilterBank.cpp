#include "engine/voice/OscFilterBank.h"

#include <cmath>

namespace Quillfen {

OscFilterBank::OscFilterBank() {
  lowPass.SetMode(QfFilterPaulKellett::kLowPass);
  highPass.SetMode(QfFilterPaulKellett::kHighPass);
}

IQfFilter* OscFilterBank::Select(double typeValue) {
  // The index stays a float64 until it is known to be one of the five, so that no value can
  // overflow an integer conversion.
  const double t = std::floor(4.0 * typeValue + 0.5);
  if (t == 1.0 || t == 2.0) return &highPass;
  if (t == 3.0) return &butterworthHP;
  if (t == 4.0) return &butterworthLP;
  return &lowPass;
}

void OscFilterBank::SetSampleRate(double rate) {
  IQfFilter* filters[] = {&lowPass, &highPass, &butterworthHP, &butterworthLP};
  for (IQfFilter* f : filters) f->SetSampleRate(rate);
}

void OscFilterBank::Reset() {
  IQfFilter* filters[] = {&lowPass, &highPass, &butterworthHP, &butterworthLP};
  for (IQfFilter* f : filters) f->Reset();
}

}  // namespace Quillfen
