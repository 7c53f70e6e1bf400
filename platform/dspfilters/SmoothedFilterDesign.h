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

// The pass of two channels' samples begin..end-1 through Stages sections in series, whose memories
// `s` hold in two-lane form: each sample through every section in turn. A series run may take another
// pass that gives the same bits (the engine runs some series staggered in four lanes).
struct PlainPass {
  template <int Stages, class StateType>
  static void Run(typename TwoLaneForm<StateType>::Type (&s)[Stages], const BiquadStage (&stages)[Stages],
                  double* left, double* right, int begin, int end) {
    for (int j = begin; j < end; ++j) {
      TwoLanes v = {left[j], right[j]};
#pragma GCC unroll 12
      for (int k = 0; k < Stages; ++k) v = s[k].Process(v, stages[k]);
      left[j] = v[0];
      right[j] = v[1];
    }
  }
};

// Samples from..n-1 through the first Stages sections. Every channel and section advances one sample
// at a time on local copies of the memories, so that the independent recursions overlap in the
// processor instead of each waiting on its own previous result; each value is computed exactly as a
// section-by-section pass computes it. The memories are flushed at the end, as after any block.
template <int Stages, int Channels, class StateType, class Pass = PlainPass>
void RunSectionsOf(SeriesSections<Channels, StateType>& sections, int from, int n, double* const* channels) {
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
      Pass::template Run<Stages, StateType>(s, stages, left, right, begin, end);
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
