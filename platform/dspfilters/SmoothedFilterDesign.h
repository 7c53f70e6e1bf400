#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/dspfilters/Filter.h"
#include "platform/dspfilters/StateForms.h"

namespace Dsp {

// The sections of one or more settled designs run one after another, with their memories.
template <int Channels, class StateType>
struct SeriesSections {
  static constexpr int kCapacity = 3 * kMaxStages;
  BiquadStage stages[kCapacity];
  StateType state[Channels][kCapacity];
  int count = 0;
};

// Samples run before a block of one repeated input is checked for rest.
constexpr int kSettleSamples = 4;

// True when every sample from..n-1 has the bits of the first.
inline bool RepeatsFrom(const double* x, int from, int n) {
  const uint64_t first = std::bit_cast<uint64_t>(x[from]);
  // The first samples tell most blocks that carry signal; the rest is one pass without branches.
  const int early = std::min(n, from + 8);
  for (int j = from + 1; j < early; ++j)
    if (std::bit_cast<uint64_t>(x[j]) != first) return false;
  uint64_t differ = 0;
  for (int j = early; j < n; ++j) differ |= std::bit_cast<uint64_t>(x[j]) ^ first;
  return differ == 0;
}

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
inline void RunStaggered(typename TwoLaneForm<StateType>::Type (&s)[Stages],
                         const BiquadStage (&stages)[Stages], double* left, double* right, int begin,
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
    const TwoLanes x = t < end ? TwoLanes{left[t], right[t]} : TwoLanes{};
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

// Samples from..n-1 through the first Stages sections. Every channel and section advances one sample
// at a time on local copies of the memories, so that the independent recursions overlap in the
// processor instead of each waiting on its own previous result; each value is computed exactly as a
// section-by-section pass computes it. The memories are flushed at the end, as after any block.
template <int Stages, int Channels, class StateType, bool Staggered = false>
void RunSectionsOf(SeriesSections<Channels, StateType>& sections, int from, int n, double* const* channels) {
  static_assert(!Staggered || (Channels == 2 && Stages % 2 == 0 && Stages <= kMaxStaggered));
  BiquadStage stages[Stages];
  for (int k = 0; k < Stages; ++k) stages[k] = sections.stages[k];
  if constexpr (Channels == 2) {
    // Left and right share every coefficient: they run as the two lanes of one register.
    using Lanes = TwoLaneForm<StateType>;
    typename Lanes::Type s[Stages];
    for (int k = 0; k < Stages; ++k) s[k] = Lanes::Join(sections.state[0][k], sections.state[1][k]);
    double* left = channels[0];
    double* right = channels[1];
    auto run = [&](int begin, int end) {
      if constexpr (Staggered) {
        RunStaggered<Stages, kStaggerLag, StateType>(s, stages, left, right, begin, end);
        return;
      }
      for (int j = begin; j < end; ++j) {
        TwoLanes v = {left[j], right[j]};
#pragma GCC unroll 12
        for (int k = 0; k < Stages; ++k) v = s[k].Process(v, stages[k]);
        left[j] = v[0];
        right[j] = v[1];
      }
    };
    // A block of one repeated input (silence, mostly) brings sections at rest back to rest within a
    // few samples. Once one more sample would leave every memory as it is, each further sample repeats
    // the last one exactly, and the rest of the block is a fill.
    const int settleAt = from + kSettleSamples;
    if (settleAt < n && RepeatsFrom(left, from, n) && RepeatsFrom(right, from, n)) {
      run(from, settleAt);
      TwoLanes v = {left[settleAt], right[settleAt]};
      bool still = true;
      for (int k = 0; k < Stages && still; ++k) {
        typename Lanes::Type next = s[k];
        const TwoLanes out = next.Process(v, stages[k]);
        still = std::memcmp(&next, &s[k], sizeof next) == 0;
        v = out;
      }
      if (still) {
        std::fill(left + settleAt, left + n, v[0]);
        std::fill(right + settleAt, right + n, v[1]);
      } else {
        run(settleAt, n);
      }
    } else {
      run(from, n);
    }
    for (int k = 0; k < Stages; ++k) Lanes::Split(s[k], sections.state[0][k], sections.state[1][k]);
  } else {
    StateType s[Channels][Stages];
    for (int c = 0; c < Channels; ++c)
      for (int k = 0; k < Stages; ++k) s[c][k] = sections.state[c][k];
    double* data[Channels];
    for (int c = 0; c < Channels; ++c) data[c] = channels[c];
    for (int j = from; j < n; ++j) {
#pragma GCC unroll 8
      for (int c = 0; c < Channels; ++c) {
        double v = data[c][j];
#pragma GCC unroll 12
        for (int k = 0; k < Stages; ++k) v = s[c][k].Process(v, stages[k]);
        data[c][j] = v;
      }
    }
    for (int c = 0; c < Channels; ++c)
      for (int k = 0; k < Stages; ++k) sections.state[c][k] = s[c][k];
  }
  for (int c = 0; c < Channels; ++c)
    for (int k = 0; k < Stages; ++k) FlushDenormals(sections.state[c][k]);
}

// Runs the sections in force, at most kCapacity of them, over samples from..n-1.
template <int Channels, class StateType>
void RunSections(SeriesSections<Channels, StateType>& sections, int from, int n, double* const* channels) {
  static_assert(SeriesSections<Channels, StateType>::kCapacity == 12);
  switch (sections.count) {
    case 0:
      break;
    case 1:
      RunSectionsOf<1>(sections, from, n, channels);
      break;
    case 2:
      RunSectionsOf<2>(sections, from, n, channels);
      break;
    case 3:
      RunSectionsOf<3>(sections, from, n, channels);
      break;
    case 4:
      RunSectionsOf<4>(sections, from, n, channels);
      break;
    case 5:
      RunSectionsOf<5>(sections, from, n, channels);
      break;
    case 6:
      RunSectionsOf<6>(sections, from, n, channels);
      break;
    case 7:
      RunSectionsOf<7>(sections, from, n, channels);
      break;
    case 8:
      RunSectionsOf<8>(sections, from, n, channels);
      break;
    case 9:
      RunSectionsOf<9>(sections, from, n, channels);
      break;
    case 10:
      RunSectionsOf<10>(sections, from, n, channels);
      break;
    case 11:
      RunSectionsOf<11>(sections, from, n, channels);
      break;
    default:
      RunSectionsOf<12>(sections, from, n, channels);
      break;
  }
}

// The same for two channels' series of two, four or six sections, run staggered in four lanes; false
// (and nothing run) for any other count.
template <class StateType>
bool RunSectionsStaggered(SeriesSections<2, StateType>& sections, int from, int n, double* const* channels) {
  static_assert(kMaxStaggered == 6);
  switch (sections.count) {
    case 2:
      RunSectionsOf<2, 2, StateType, true>(sections, from, n, channels);
      return true;
    case 4:
      RunSectionsOf<4, 2, StateType, true>(sections, from, n, channels);
      return true;
    case 6:
      RunSectionsOf<6, 2, StateType, true>(sections, from, n, channels);
      return true;
    default:
      return false;
  }
}

// Two filters of two channels each, fed the same input, side by side in one pass over samples 0..n-1:
// each value is computed as the filter's own pass computes it, and the two recursions overlap in the
// processor instead of each waiting on its own previous result. `take(j, a, b)` receives sample j's
// outputs of both, left in lane 0 and right in lane 1. The memories are flushed at the end.
template <int A, int B, bool Staggered, class StateType, class Take>
void RunBesideOf(SeriesSections<2, StateType>& a, SeriesSections<2, StateType>& b, const double* left,
                 const double* right, int n, Take take) {
  using Lanes = TwoLaneForm<StateType>;
  BiquadStage stagesA[A];
  BiquadStage stagesB[B];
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
      const TwoLanes x = {left[j], right[j]};
      TwoLanes ya = x;
      TwoLanes yb = x;
      for (int k = 0; k < A; ++k) ya = sa[k].Process(ya, stagesA[k]);
      for (int k = 0; k < B; ++k) yb = sb[k].Process(yb, stagesB[k]);
      take(j, ya, yb);
    }
  };
  // A block of one repeated input, as in a filter's own run: once one more sample would leave every
  // memory of both filters as it is, each further sample gives the same two outputs.
  constexpr int settleAt = kSettleSamples;
  if (settleAt < n && RepeatsFrom(left, 0, n) && RepeatsFrom(right, 0, n)) {
    run(0, settleAt);
    const TwoLanes x = {left[settleAt], right[settleAt]};
    TwoLanes ya = x;
    TwoLanes yb = x;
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
    for (int k = 0; k < A; ++k) FlushDenormals(a.state[c][k]);
    for (int k = 0; k < B; ++k) FlushDenormals(b.state[c][k]);
  }
}

// Samples begin..end-1 of two filters of A and B sections (one or two each) fed the same input, in
// four lanes: group k holds section k of the first filter in its lower lanes and of the second in its
// upper ones, and the second group works one sample behind the first, on the outputs the first gave
// the step before; the two groups' recursions then overlap. `take(j, a, b)` receives sample j's
// outputs of both, with the same bits as their own runs. A group's missing section has all zero
// coefficients; at the block's ends the group that has no sample in it keeps its memories.
template <int A, int B, class StateType, class Take>
inline void RunBesideStaggered(typename TwoLaneForm<StateType>::Type (&sa)[A],
                               const BiquadStage (&stagesA)[A],
                               typename TwoLaneForm<StateType>::Type (&sb)[B],
                               const BiquadStage (&stagesB)[B], const double* left, const double* right,
                               int begin, int end, Take take) {
  static_assert(A >= 1 && A <= 2 && B >= 1 && B <= 2);
  if (begin >= end) return;
  using Form = FourLaneForm<StateType>;
  using Two = typename TwoLaneForm<StateType>::Type;
  constexpr int kGroups = A > B ? A : B;
  constexpr int kDepth = kGroups - 1;
  constexpr BiquadStage kNone{0.0, 0.0, 0.0, 0.0, 0.0};
  typename Form::Type q[kGroups];
  StagePair c[kGroups];
  for (int g = 0; g < kGroups; ++g) {
    q[g] = Form::Join(g < A ? sa[g] : Two{}, g < B ? sb[g] : Two{});
    c[g] = StagePair::Of(g < A ? stagesA[g] : kNone, g < B ? stagesB[g] : kNone);
  }
  FourLanes back[kGroups] = {};
  auto step = [&](int t, auto masked) {
    const TwoLanes x = t < end ? TwoLanes{left[t], right[t]} : TwoLanes{};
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
      take(out, TwoLanes{outA[0], outA[1]}, TwoLanes{outB[2], outB[3]});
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

// The same for filters of one or two sections each; false (and nothing run) for any other count.
template <bool Staggered = false, class StateType, class Take>
bool RunBeside(SeriesSections<2, StateType>& a, SeriesSections<2, StateType>& b, const double* left,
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

// A design run on `Channels` channels with the state form `StateType` (DirectFormI or DirectFormII).
template <class DesignType, int Channels, class StateType>
class SmoothedFilterDesign final : public Filter {
 public:
  SmoothedFilterDesign() {
    LoadDefaults();
    activeStages = cascade.StageCount();
  }

  void ClearHistory() override {
    for (auto& channel : state)
      for (auto& s : channel) s.Reset();
  }

  void RunBlock(int n, double* const* channels) override {
    if (n <= 0 || channels == nullptr) return;
    int i = 0;
    for (; i < n && IsGliding(); ++i) {
      StepGlide();
      for (int c = 0; c < Channels; ++c) {
        double v = channels[c][i];
        for (int k = 0; k < cascade.StageCount(); ++k) v = state[c][k].Process(v, cascade.Stage(k));
        channels[c][i] = v;
      }
    }
    if (cascade.StageCount() == 0) return;
    Sections sections;
    AppendSections(sections);
    RunSections(sections, i, n, channels);
    ReturnSections(sections, 0);
  }

  using Sections = SeriesSections<Channels, StateType>;

  // Hands the sections in force and their memories to a series run, after those already in it.
  void AppendSections(Sections& out) const {
    for (int k = 0; k < cascade.StageCount(); ++k) {
      out.stages[out.count + k] = cascade.Stage(k);
      for (int c = 0; c < Channels; ++c) out.state[c][out.count + k] = state[c][k];
    }
    out.count += cascade.StageCount();
  }

  // Takes its memories back from position `offset` of a series run; the position after them.
  int ReturnSections(const Sections& in, int offset) {
    for (int k = 0; k < cascade.StageCount(); ++k)
      for (int c = 0; c < Channels; ++c) state[c][k] = in.state[c][offset + k];
    return offset + cascade.StageCount();
  }

  int ChannelCount() const override { return Channels; }

  bool LendSections(TwoChannelSections& out) const override {
    if constexpr (std::is_same_v<Sections, TwoChannelSections>) {
      if (IsGliding() || cascade.StageCount() == 0) return false;
      out.count = 0;
      AppendSections(out);
      return true;
    } else {
      (void)out;
      return false;
    }
  }
  void TakeSectionsBack(const TwoChannelSections& in) override {
    if constexpr (std::is_same_v<Sections, TwoChannelSections>) ReturnSections(in, 0);
  }

  bool HoldsNoSound() const override {
    for (int c = 0; c < Channels; ++c)
      for (int k = 0; k < cascade.StageCount(); ++k)
        for (auto memory : StateType::kMemories)
          if (state[c][k].*memory != 0.0) return false;
    return true;
  }

  bool RestsOnSilence() const override {
    if (IsGliding()) return false;
    for (int c = 0; c < Channels; ++c) {
      double v = 0.0;
      for (int k = 0; k < cascade.StageCount(); ++k) {
        StateType next = state[c][k];
        v = next.Process(v, cascade.Stage(k));
        if (std::memcmp(&next, &state[c][k], sizeof next) != 0) return false;
      }
      if (std::bit_cast<uint64_t>(v) != 0) return false;
    }
    return true;
  }

 private:
  const DesignBase& Description() const override { return design; }

  void Redesign() override {
    design.Compute(inForce, cascade);
    // Sections that come back into use (an order rising during a glide) start from silence.
    for (int k = activeStages; k < cascade.StageCount(); ++k)
      for (auto& channel : state) channel[k].Reset();
    activeStages = cascade.StageCount();
  }

  DesignType design;
  StateType state[Channels][kMaxStages];
  int activeStages = 0;
};

// Filters n samples of each channel through the designs in turn, the same as one RunBlock after the
// other. While none of them glides, they run as one series in a single pass of `run(sections, from, n,
// channels)`.
template <class Runner, class First, class... Rest>
void RunInSeriesWith(Runner run, int n, double* const* channels, First& first, Rest&... rest) {
  static_assert(sizeof...(Rest) < 3, "the series holds the sections of three designs");
  if (n <= 0 || channels == nullptr) return;
  if (first.IsGliding() || (rest.IsGliding() || ...)) {
    first.RunBlock(n, channels);
    (rest.RunBlock(n, channels), ...);
    return;
  }
  typename First::Sections sections;
  first.AppendSections(sections);
  (rest.AppendSections(sections), ...);
  run(sections, 0, n, channels);
  int offset = first.ReturnSections(sections, 0);
  ((offset = rest.ReturnSections(sections, offset)), ...);
}

template <class First, class... Rest>
void RunInSeries(int n, double* const* channels, First& first, Rest&... rest) {
  RunInSeriesWith(
      [](auto& sections, int from, int to, double* const* data) { RunSections(sections, from, to, data); }, n,
      channels, first, rest...);
}

}  // namespace Dsp
