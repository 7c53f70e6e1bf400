#include "engine/QfFilterPaulKellett.h"

#include <algorithm>

namespace Quillfen {

namespace {
// Keeps the one-pole coefficient inside the stable range and the feedback finite.
double ClampCutoff(double c) { return std::clamp(c, 0.01, 0.99); }
}  // namespace

double QfFilterPaulKellett::Process(double input, double c, double r) {
  SetParameters(c, r);
  return Filter(input);
}

void QfFilterPaulKellett::Reset() {
  for (double& s : stage) s = 0.0;
}

void QfFilterPaulKellett::SetParameters(double c, double r) {
  cutoff = c;
  resonance = r;
  feedback = r / (1.0 - ClampCutoff(c)) + r;
}

double QfFilterPaulKellett::Filter(double x) {
  // Silence leaves the stages alone, so a ringing filter resumes where it stopped.
  if (x == 0.0) return 0.0;
  const double a = ClampCutoff(cutoff);
  double* s = stage;
  s[0] = s[0] + a * ((x - s[0]) + feedback * (s[0] - s[1]));
  s[1] = s[1] + a * (s[0] - s[1]);
  s[2] = s[2] + a * (s[1] - s[2]);
  s[3] = s[3] + a * (s[2] - s[3]);
  if (mode == kLowPass) return s[3];
  if (mode == kHighPass) return x - s[3];
  return 0.0;
}

}  // namespace Quillfen
