#pragma once

#include <cmath>
#include <iterator>

#include "platform/dspfilters/Cascade.h"

namespace Dsp {

// Memories below this are flushed at the end of a block, long before a decaying tail turns denormal.
constexpr double kFlushLevel = 1e-20;

inline void Flush(double& v) {
  if (std::fabs(v) < kFlushLevel) v = 0.0;
}

// Two channels side by side in one register. Each lane is computed with the same operations in the
// same order as a lone double, so both lanes give exactly the scalar results.
using TwoLanes = double __attribute__((vector_size(16)));

// Direct form I: keeps two inputs and two outputs per section. `Value` is double, or TwoLanes for
// two channels at once (or wider, for the engine's staggered runs).
template <class Value>
struct DirectFormIOf {
  Value x1{}, x2{}, y1{}, y2{};

  template <class Stage>
  Value Process(Value in, const Stage& s) {
    Advance(in, s);
    return in;
  }
  // The same step in place: the four-lane values travel by reference, as the baseline build passes
  // them differently from the wide one.
  template <class Stage>
  void Advance(Value& v, const Stage& s) {
    const Value in = v;
    v = s.b0 * in + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = v;
  }
  void Reset() { *this = DirectFormIOf{}; }

  static constexpr Value DirectFormIOf::*kMemories[] = {&DirectFormIOf::x1, &DirectFormIOf::x2,
                                                        &DirectFormIOf::y1, &DirectFormIOf::y2};
};

// Direct form II: keeps the two values of the recursive part per section.
template <class Value>
struct DirectFormIIOf {
  Value w1{}, w2{};

  template <class Stage>
  Value Process(Value in, const Stage& s) {
    Advance(in, s);
    return in;
  }
  template <class Stage>
  void Advance(Value& v, const Stage& s) {
    const Value w = v - s.a1 * w1 - s.a2 * w2;
    v = s.b0 * w + s.b1 * w1 + s.b2 * w2;
    w2 = w1;
    w1 = w;
  }
  void Reset() { *this = DirectFormIIOf{}; }

  static constexpr Value DirectFormIIOf::*kMemories[] = {&DirectFormIIOf::w1, &DirectFormIIOf::w2};
};

using DirectFormI = DirectFormIOf<double>;
using DirectFormII = DirectFormIIOf<double>;

template <template <class> class Form>
void FlushDenormals(Form<double>& state) {
  for (double Form<double>::*m : Form<double>::kMemories) Flush(state.*m);
}

// The two-lane form of a state form, and the moves of two channels' memories into it and back.
template <class StateType>
struct TwoLaneForm;
template <template <class> class Form>
struct TwoLaneForm<Form<double>> {
  using Type = Form<TwoLanes>;

  static Type Join(const Form<double>& left, const Form<double>& right) {
    Type lanes;
    for (size_t i = 0; i < std::size(Type::kMemories); ++i)
      lanes.*Type::kMemories[i] =
          TwoLanes{left.*Form<double>::kMemories[i], right.*Form<double>::kMemories[i]};
    return lanes;
  }
  static void Split(const Type& lanes, Form<double>& left, Form<double>& right) {
    for (size_t i = 0; i < std::size(Type::kMemories); ++i) {
      left.*Form<double>::kMemories[i] = (lanes.*Type::kMemories[i])[0];
      right.*Form<double>::kMemories[i] = (lanes.*Type::kMemories[i])[1];
    }
  }
};

}  // namespace Dsp
