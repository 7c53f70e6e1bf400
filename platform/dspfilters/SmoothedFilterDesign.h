#pragma once

#include "platform/dspfilters/Filter.h"
#include "platform/dspfilters/StateForms.h"

namespace Dsp {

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
    switch (cascade.StageCount()) {
      case 0:
        break;
      case 1:
        RunSteady<1>(i, n, channels);
        break;
      case 2:
        RunSteady<2>(i, n, channels);
        break;
      case 3:
        RunSteady<3>(i, n, channels);
        break;
      default:
        static_assert(kMaxStages == 4);
        RunSteady<4>(i, n, channels);
        break;
    }
  }

  int ChannelCount() const override { return Channels; }

 private:
  const DesignBase& Description() const override { return design; }

  // Samples from..n-1 with fixed sections. Every channel and section advances one sample at a time
  // on local copies of the memories, so that the independent recursions overlap in the processor
  // instead of each waiting on its own previous result; each value is computed exactly as before.
  template <int Stages>
  void RunSteady(int from, int n, double* const* channels) {
    BiquadStage stages[Stages];
    StateType s[Channels][Stages];
    for (int k = 0; k < Stages; ++k) stages[k] = cascade.Stage(k);
    for (int c = 0; c < Channels; ++c)
      for (int k = 0; k < Stages; ++k) s[c][k] = state[c][k];
    double* data[Channels];
    for (int c = 0; c < Channels; ++c) data[c] = channels[c];
    for (int j = from; j < n; ++j) {
#pragma GCC unroll 8
      for (int c = 0; c < Channels; ++c) {
        double v = data[c][j];
#pragma GCC unroll 4
        for (int k = 0; k < Stages; ++k) v = s[c][k].Process(v, stages[k]);
        data[c][j] = v;
      }
    }
    for (int c = 0; c < Channels; ++c) {
      for (int k = 0; k < Stages; ++k) {
        s[c][k].FlushDenormals();
        state[c][k] = s[c][k];
      }
    }
  }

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

}  // namespace Dsp
