#pragma once

#include <cstring>
#include <type_traits>

#include "platform/dspfilters/SmoothedFilterDesign.h"

// The effects' settled series of biquad sections run staggered in four lanes: two sections to a
// register, each a little behind the one before it, so that their recursions overlap instead of each
// waiting on the one before. Each value is the one a section-by-section pass computes, with the same
// operations in the same order, so the bits are those of Dsp::RunSections.

namespace Quillfen {

// Two channels of two sections, lower pair then upper pair, and the lane choice between two of them.
using FourLanes = double __attribute__((vector_size(32)));
using FourLaneMask = long long __attribute__((vector_size(32)));

// The coefficients of two sections, each repeated for two channels. A missing upper section has all
// zero coefficients.
struct StagePair {
  FourLanes b0, b1, b2, a1, a2;

  static StagePair Of(const Dsp::BiquadStage& lower, const Dsp::BiquadStage& upper) {
    return {
        FourLanes{lower.b0, lower.b0, upper.b0, upper.b0}, FourLanes{lower.b1, lower.b1, upper.b1, upper.b1},
        FourLanes{lower.b2, lower.b2, upper.b2, upper.b2}, FourLanes{lower.a1, lower.a1, upper.a1, upper.a1},
        FourLanes{lower.a2, lower.a2, upper.a2, upper.a2}};
  }
};

// The four-lane form of a state form: two sections' two-lane memories side by side, and back; and
// the lanes of `next` where `take` is set, of `keep` elsewhere.
template <class StateType>
struct FourLaneForm;
template <template <class> class Form>
struct FourLaneForm<Form<double>> {
  using Type = Form<FourLanes>;
  using Two = Form<Dsp::TwoLanes>;

  static Type Join(const Two& lower, const Two& upper) {
    Type lanes;
    for (size_t i = 0; i < std::size(Type::kMemories); ++i) {
      const Dsp::TwoLanes a = lower.*Two::kMemories[i];
      const Dsp::TwoLanes b = upper.*Two::kMemories[i];
      lanes.*Type::kMemories[i] = FourLanes{a[0], a[1], b[0], b[1]};
    }
    return lanes;
  }
  static void Split(const Type& lanes, Two& lower, Two& upper) {
    for (size_t i = 0; i < std::size(Type::kMemories); ++i) {
      const FourLanes v = lanes.*Type::kMemories[i];
      lower.*Two::kMemories[i] = Dsp::TwoLanes{v[0], v[1]};
      upper.*Two::kMemories[i] = Dsp::TwoLanes{v[2], v[3]};
    }
  }
  static void Choose(Type& keep, const Type& next, const FourLaneMask& take) {
    for (size_t i = 0; i < std::size(Type::kMemories); ++i)
      keep.*Type::kMemories[i] = take != 0 ? next.*Type::kMemories[i] : keep.*Type::kMemories[i];
  }
};

// How many samples each section of a staggered run works behind the one before it. Two sections that
// share a register wait for each other's whole result: one sample apart, a section's input would be
// its neighbour's output of the step before, and that path (a product and four sums) would form a
// chain from step to step longer than a section's own recursion; two samples apart it is spread
// over two steps.
constexpr int kStaggerLag = 2;
// Pairs of sections are staggered; longer series (three designs of several sections) keep the
// two-lane pass, which spares the code of a staggered run for each of them.
constexpr int kMaxStaggered = 6;

// Samples begin..end-1 through Stages (an even count) sections in series, on two channels whose
// memories `s` hold in two-lane form. Two sections share a register of four lanes, and section k works
// on sample t - Lag k while the first takes sample t, so every section's input was computed Lag steps
// before and the sections' recursions overlap instead of each waiting on the one before. Each value is
// the one a section-by-section pass computes, with the same operations in the same order. At the
// block's ends the sections that have no sample in it keep their memories.
template <int Stages, int Lag, class StateType>
inline void RunStaggered(typename Dsp::TwoLaneForm<StateType>::Type (&s)[Stages],
                         const Dsp::BiquadStage (&stages)[Stages], double* left, double* right, int begin,
                         int end) {
  static_assert(Stages >= 2 && Stages % 2 == 0 && Lag >= 1);
  if (begin >= end) return;
  using Form = FourLaneForm<StateType>;
  constexpr int kGroups = Stages / 2;
  constexpr int kDepth = Lag * (Stages - 1);
  typename Form::Type q[kGroups];
  StagePair c[kGroups];
  for (int g = 0; g < kGroups; ++g) {
    q[g] = Form::Join(s[2 * g], s[2 * g + 1]);
    c[g] = StagePair::Of(stages[2 * g], stages[2 * g + 1]);
  }
  // Each group's outputs of the last Lag steps, the oldest first.
  FourLanes back[Lag][kGroups] = {};
  auto step = [&](int t, auto masked) {
    const Dsp::TwoLanes x = t < end ? Dsp::TwoLanes{left[t], right[t]} : Dsp::TwoLanes{};
    FourLanes y[kGroups];
    for (int g = 0; g < kGroups; ++g) {
      // The lower section takes the sample (or the upper output of the group before), the upper one
      // the lower section's output.
      const FourLanes& own = back[0][g];
      y[g] = g == 0 ? FourLanes{x[0], x[1], own[0], own[1]}
                    : __builtin_shufflevector(back[0][g - 1], own, 2, 3, 4, 5);
      if constexpr (decltype(masked)::value) {
        // Only the sections whose sample lies in the block move.
        auto inside = [&](int k) { return t - Lag * k >= begin && t - Lag * k < end ? -1LL : 0LL; };
        const long long lower = inside(2 * g);
        const long long upper = inside(2 * g + 1);
        typename Form::Type next = q[g];
        next.Advance(y[g], c[g]);
        Form::Choose(q[g], next, FourLaneMask{lower, lower, upper, upper});
      } else {
        q[g].Advance(y[g], c[g]);
      }
    }
    for (int l = 0; l + 1 < Lag; ++l)
      for (int g = 0; g < kGroups; ++g) back[l][g] = back[l + 1][g];
    for (int g = 0; g < kGroups; ++g) back[Lag - 1][g] = y[g];
    const int out = t - kDepth;
    if (!decltype(masked)::value || (out >= begin && out < end)) {
      left[out] = y[kGroups - 1][2];
      right[out] = y[kGroups - 1][3];
    }
  };
  const int last = end + kDepth;
  int t = begin;
  for (; t < begin + kDepth; ++t) step(t, std::true_type{});
  for (; t < end; ++t) step(t, std::false_type{});
  for (; t < last; ++t) step(t, std::true_type{});
  for (int g = 0; g < kGroups; ++g) Form::Split(q[g], s[2 * g], s[2 * g + 1]);
}

// The staggered form of a series run's pass (Dsp::RunSectionsOf): the same bits as Dsp::PlainPass.
struct StaggeredPass {
  template <int Stages, class StateType>
  static void Run(typename Dsp::TwoLaneForm<StateType>::Type (&s)[Stages],
                  const Dsp::BiquadStage (&stages)[Stages], double* left, double* right, int begin, int end) {
    static_assert(Stages % 2 == 0 && Stages <= kMaxStaggered);
    RunStaggered<Stages, kStaggerLag, StateType>(s, stages, left, right, begin, end);
  }
};

// Two channels' series of two, four or six sections over samples from..n-1 as Dsp::RunSections runs
// them, staggered in four lanes; false (and nothing run) for any other count.
template <class StateType>
bool RunStaggeredSeries(Dsp::SeriesSections<2, StateType>& sections, int from, int n,
                        double* const* channels) {
  static_assert(kMaxStaggered == 6);
  switch (sections.count) {
    case 2:
      Dsp::RunSectionsOf<2, 2, StateType, StaggeredPass>(sections, from, n, channels);
      return true;
    case 4:
      Dsp::RunSectionsOf<4, 2, StateType, StaggeredPass>(sections, from, n, channels);
      return true;
    case 6:
      Dsp::RunSectionsOf<6, 2, StateType, StaggeredPass>(sections, from, n, channels);
      return true;
    default:
      return false;
  }
}

// Samples begin..end-1 of two filters of A and B sections (one or two each) fed the same input, in
// four lanes: group k holds section k of the first filter in its lower lanes and of the second in its
// upper ones, and the second group works one sample behind the first, on the outputs the first gave
// the step before; the two groups' recursions then overlap. `take(j, a, b)` receives sample j's
// outputs of both, with the same bits as their own runs. A group's missing section has all zero
// coefficients; at the block's ends the group that has no sample in it keeps its memories.
template <int A, int B, class StateType, class Take>
inline void RunBesideStaggered(typename Dsp::TwoLaneForm<StateType>::Type (&sa)[A],
                               const Dsp::BiquadStage (&stagesA)[A],
                               typename Dsp::TwoLaneForm<StateType>::Type (&sb)[B],
                               const Dsp::BiquadStage (&stagesB)[B], const double* left, const double* right,
                               int begin, int end, Take take) {
  static_assert(A >= 1 && A <= 2 && B >= 1 && B <= 2);
  if (begin >= end) return;
  using Form = FourLaneForm<StateType>;
  using Two = typename Dsp::TwoLaneForm<StateType>::Type;
  constexpr int kGroups = A > B ? A : B;
  constexpr int kDepth = kGroups - 1;
  constexpr Dsp::BiquadStage kNone{0.0, 0.0, 0.0, 0.0, 0.0};
  typename Form::Type q[kGroups];
  StagePair c[kGroups];
  for (int g = 0; g < kGroups; ++g) {
    q[g] = Form::Join(g < A ? sa[g] : Two{}, g < B ? sb[g] : Two{});
    c[g] = StagePair::Of(g < A ? stagesA[g] : kNone, g < B ? stagesB[g] : kNone);
  }
  FourLanes back[kGroups] = {};
  auto step = [&](int t, auto masked) {
    const Dsp::TwoLanes x = t < end ? Dsp::TwoLanes{left[t], right[t]} : Dsp::TwoLanes{};
    FourLanes y[kGroups];
    for (int g = 0; g < kGroups; ++g) {
      const FourLanes in = g == 0 ? FourLanes{x[0], x[1], x[0], x[1]} : back[g - 1];
      if constexpr (decltype(masked)::value) {
        const long long inside = t - g >= begin && t - g < end ? -1LL : 0LL;
        typename Form::Type next = q[g];
        y[g] = in;
        next.Advance(y[g], c[g]);
        Form::Choose(q[g], next, FourLaneMask{inside, inside, inside, inside});
      } else {
        y[g] = in;
        q[g].Advance(y[g], c[g]);
      }
    }
    // A filter with fewer sections than the other gave its output for sample t - kDepth a step ago.
    const FourLanes& outA = A == kGroups ? y[kGroups - 1] : back[0];
    const FourLanes& outB = B == kGroups ? y[kGroups - 1] : back[0];
    const int out = t - kDepth;
    if (!decltype(masked)::value || (out >= begin && out < end))
      take(out, Dsp::TwoLanes{outA[0], outA[1]}, Dsp::TwoLanes{outB[2], outB[3]});
    for (int g = 0; g < kGroups; ++g) back[g] = y[g];
  };
  const int last = end + kDepth;
  int t = begin;
  for (; t < begin + kDepth; ++t) step(t, std::true_type{});
  for (; t < end; ++t) step(t, std::false_type{});
  for (; t < last; ++t) step(t, std::true_type{});
  for (int g = 0; g < kGroups; ++g) {
    Two lower, upper;
    Form::Split(q[g], lower, upper);
    if (g < A) sa[g] = lower;
    if (g < B) sb[g] = upper;
  }
}

// Two filters of two channels each, fed the same input, side by side in one pass over samples 0..n-1:
// each value is computed as the filter's own pass computes it, and the two recursions overlap in the
// processor instead of each waiting on its own previous result. `take(j, a, b)` receives sample j's
// outputs of both, left in lane 0 and right in lane 1. The memories are flushed at the end.
template <int A, int B, bool Staggered, class StateType, class Take>
void RunBesideOf(Dsp::SeriesSections<2, StateType>& a, Dsp::SeriesSections<2, StateType>& b,
                 const double* left, const double* right, int n, Take take) {
  using Lanes = Dsp::TwoLaneForm<StateType>;
  Dsp::BiquadStage stagesA[A];
  Dsp::BiquadStage stagesB[B];
  typename Lanes::Type sa[A];
  typename Lanes::Type sb[B];
  for (int k = 0; k < A; ++k) {
    stagesA[k] = a.stages[k];
    sa[k] = Lanes::Join(a.state[0][k], a.state[1][k]);
  }
  for (int k = 0; k < B; ++k) {
    stagesB[k] = b.stages[k];
    sb[k] = Lanes::Join(b.state[0][k], b.state[1][k]);
  }
  auto run = [&](int begin, int end) {
    if constexpr (Staggered) {
      RunBesideStaggered<A, B, StateType>(sa, stagesA, sb, stagesB, left, right, begin, end, take);
      return;
    }
    for (int j = begin; j < end; ++j) {
      const Dsp::TwoLanes x = {left[j], right[j]};
      Dsp::TwoLanes ya = x;
      Dsp::TwoLanes yb = x;
      for (int k = 0; k < A; ++k) ya = sa[k].Process(ya, stagesA[k]);
      for (int k = 0; k < B; ++k) yb = sb[k].Process(yb, stagesB[k]);
      take(j, ya, yb);
    }
  };
  // A block of one repeated input, as in a filter's own run: once one more sample would leave every
  // memory of both filters as it is, each further sample gives the same two outputs.
  constexpr int settleAt = Dsp::kSettleSamples;
  if (settleAt < n && Dsp::RepeatsFrom(left, 0, n) && Dsp::RepeatsFrom(right, 0, n)) {
    run(0, settleAt);
    const Dsp::TwoLanes x = {left[settleAt], right[settleAt]};
    Dsp::TwoLanes ya = x;
    Dsp::TwoLanes yb = x;
    bool still = true;
    for (int k = 0; k < A; ++k) {
      typename Lanes::Type next = sa[k];
      ya = next.Process(ya, stagesA[k]);
      still = still && std::memcmp(&next, &sa[k], sizeof next) == 0;
    }
    for (int k = 0; k < B; ++k) {
      typename Lanes::Type next = sb[k];
      yb = next.Process(yb, stagesB[k]);
      still = still && std::memcmp(&next, &sb[k], sizeof next) == 0;
    }
    if (still) {
      for (int j = settleAt; j < n; ++j) take(j, ya, yb);
    } else {
      run(settleAt, n);
    }
  } else {
    run(0, n);
  }
  for (int k = 0; k < A; ++k) Lanes::Split(sa[k], a.state[0][k], a.state[1][k]);
  for (int k = 0; k < B; ++k) Lanes::Split(sb[k], b.state[0][k], b.state[1][k]);
  for (int c = 0; c < 2; ++c) {
    for (int k = 0; k < A; ++k) Dsp::FlushDenormals(a.state[c][k]);
    for (int k = 0; k < B; ++k) Dsp::FlushDenormals(b.state[c][k]);
  }
}

// The same for filters of one or two sections each; false (and nothing run) for any other count.
template <bool Staggered = false, class StateType, class Take>
bool RunBeside(Dsp::SeriesSections<2, StateType>& a, Dsp::SeriesSections<2, StateType>& b, const double* left,
               const double* right, int n, Take take) {
  if (a.count < 1 || a.count > 2 || b.count < 1 || b.count > 2) return false;
  switch (a.count * 4 + b.count) {
    case 1 * 4 + 1:
      RunBesideOf<1, 1, Staggered>(a, b, left, right, n, take);
      return true;
    case 1 * 4 + 2:
      RunBesideOf<1, 2, Staggered>(a, b, left, right, n, take);
      return true;
    case 2 * 4 + 1:
      RunBesideOf<2, 1, Staggered>(a, b, left, right, n, take);
      return true;
    case 2 * 4 + 2:
      RunBesideOf<2, 2, Staggered>(a, b, left, right, n, take);
      return true;
    default:
      return false;
  }
}

// Two channels' sections in series over samples from..n-1, staggered (RunStaggeredSeries) with AVX
// where WideKernels() says so and the baseline instructions otherwise, or the plain pass where the
// four lanes would not pay. Every build gives the bits of Dsp::RunSections.
void RunSectionsStaggered(Dsp::TwoChannelSections& sections, int from, int n, double* const* channels);

}  // namespace Quillfen
