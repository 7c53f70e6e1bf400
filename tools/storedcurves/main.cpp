// storedcurves: draws the two irregular transfer curves that the distortion curve sources keep as
// constant data, and writes them as engine/curves/StoredCurveTablesData.cpp.
//
// Each curve is a hand-placed run of alternating lobes, joined by monotone cubic (PCHIP)
// interpolation so that no segment overshoots: the lobe tips are the exact extremes and every
// lobe-to-lobe segment crosses zero once. Usage: storedcurves [output.cpp]
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/runtime/Random.h"

namespace {

constexpr int kPoints = 512;

struct Spec {
  const char* name;
  unsigned seed;
  double first;
  double last;
  double lowest;   // the tip of one negative lobe
  double highest;  // the tip of one positive lobe
  int signChanges;
};

struct Node {
  double x;
  double y;
};

double Unit() { return runtime::rand() / 32767.0; }

// Fritsch-Carlson slopes: zero at local extremes, limited elsewhere so each segment stays monotone.
std::vector<double> PchipSlopes(const std::vector<Node>& n) {
  const size_t m = n.size();
  std::vector<double> delta(m - 1);
  for (size_t i = 0; i + 1 < m; ++i) delta[i] = (n[i + 1].y - n[i].y) / (n[i + 1].x - n[i].x);
  std::vector<double> slope(m, 0.0);
  slope[0] = delta[0];
  slope[m - 1] = delta[m - 2];
  for (size_t i = 1; i + 1 < m; ++i) {
    if (delta[i - 1] * delta[i] <= 0.0) continue;
    const double h0 = n[i].x - n[i - 1].x;
    const double h1 = n[i + 1].x - n[i].x;
    const double w0 = 2.0 * h1 + h0;
    const double w1 = h1 + 2.0 * h0;
    slope[i] = (w0 + w1) / (w0 / delta[i - 1] + w1 / delta[i]);
  }
  // Keep the end segments monotone too.
  for (size_t e : {size_t{0}, m - 1}) {
    const double d = delta[e == 0 ? 0 : m - 2];
    if (slope[e] * d <= 0.0) slope[e] = 0.0;
    if (std::fabs(slope[e]) > 3.0 * std::fabs(d)) slope[e] = 3.0 * d;
  }
  return slope;
}

std::vector<double> Draw(const Spec& s) {
  runtime::srand(s.seed);
  const int lobes = s.signChanges + 1;
  std::vector<double> weight(lobes);
  double total = 0.0;
  for (double& w : weight) total += (w = 0.55 + Unit());
  std::vector<double> edge(lobes + 1, 0.0);
  for (int r = 0; r < lobes; ++r) edge[r + 1] = edge[r] + weight[r] / total * (kPoints - 1);

  // The first lobe takes the sign of the first value; the extremes sit in two lobes near the middle.
  const double firstSign = s.first < 0.0 ? -1.0 : 1.0;
  const int lowLobe = firstSign < 0.0 ? (lobes / 3) & ~1 : ((lobes / 3) | 1);
  const int highLobe = lowLobe + 2 * (lobes / 6) + 1;

  std::vector<Node> nodes{{0.0, s.first}};
  for (int r = 0; r < lobes; ++r) {
    const double sign = (r % 2 == 0) ? firstSign : -firstSign;
    double tip = 0.2 + 0.6 * Unit();
    if (r == lowLobe) tip = s.lowest;
    if (r == highLobe) tip = s.highest;
    const double width = edge[r + 1] - edge[r];
    const double at = std::round(edge[r] + (0.3 + 0.4 * Unit()) * width);
    const double shoulderAt = std::round(edge[r] + 0.88 * width);
    const double shoulder = tip * (0.25 + 0.5 * Unit());
    if (at > nodes.back().x && at < kPoints - 1) nodes.push_back({at, sign * tip});
    if (shoulderAt > nodes.back().x + 1 && shoulderAt < kPoints - 1)
      nodes.push_back({shoulderAt, sign * shoulder});
  }
  nodes.push_back({kPoints - 1.0, s.last});

  const std::vector<double> slope = PchipSlopes(nodes);
  std::vector<double> out(kPoints);
  size_t seg = 0;
  for (int i = 0; i < kPoints; ++i) {
    while (seg + 2 < nodes.size() && i > nodes[seg + 1].x) ++seg;
    const Node& a = nodes[seg];
    const Node& b = nodes[seg + 1];
    const double h = b.x - a.x;
    const double t = (i - a.x) / h;
    if (t == 0.0) {
      out[i] = a.y;
    } else if (t == 1.0) {
      out[i] = b.y;
    } else {
      const double t2 = t * t;
      const double t3 = t2 * t;
      out[i] = (2 * t3 - 3 * t2 + 1) * a.y + (t3 - 2 * t2 + t) * h * slope[seg] + (-2 * t3 + 3 * t2) * b.y +
               (t3 - t2) * h * slope[seg + 1];
    }
  }
  return out;
}

int CountSignChanges(const std::vector<double>& v) {
  int changes = 0;
  int last = 0;
  for (double x : v) {
    const int sign = (x > 0.0) - (x < 0.0);
    if (sign != 0 && last != 0 && sign != last) ++changes;
    if (sign != 0) last = sign;
  }
  return changes;
}

bool Check(const Spec& s, const std::vector<double>& v) {
  double lo = v[0];
  double hi = v[0];
  double nearestZero = 1.0;
  for (double x : v) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    nearestZero = std::min(nearestZero, std::fabs(x));
  }
  const bool ok = v.front() == s.first && v.back() == s.last && lo == -s.lowest && hi == s.highest &&
                  CountSignChanges(v) == s.signChanges && nearestZero > 1e-6;
  if (!ok)
    std::fprintf(stderr, "%s: first %.17g last %.17g span %.17g..%.17g sign changes %d nearest zero %g\n",
                 s.name, v.front(), v.back(), lo, hi, CountSignChanges(v), nearestZero);
  return ok;
}

std::string Format(double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string text(buf, res.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const Spec specs[] = {
      {"kStoredCurveTable2", 2, -0.977743284176264, 0.710818817748283, 1.0, 1.0, 39},
      {"kStoredCurveTable19", 19, -0.798364207892087, 0.417615283669546, 1.0, 0.981658, 15},
  };
  std::string text =
      "// Made by tools/storedcurves; do not edit by hand.\n"
      "#include \"engine/curves/StoredCurveTables.h\"\n\n"
      "namespace Quillfen {\n\n"
      "// clang-format off\n";
  for (const Spec& s : specs) {
    const std::vector<double> v = Draw(s);
    if (!Check(s, v)) return 1;
    text += "\nconst double " + std::string(s.name) + "[512] = {\n";
    for (int i = 0; i < kPoints; ++i)
      text += (i % 4 == 0 ? "    " : " ") + Format(v[i]) + (i % 4 == 3 ? ",\n" : ",");
    text += "};\n";
  }
  text += "\n// clang-format on\n\n}  // namespace Quillfen\n";
  FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
  if (out == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::fputs(text.c_str(), out);
  if (out != stdout) std::fclose(out);
  return 0;
}
