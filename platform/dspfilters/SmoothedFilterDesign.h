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
    for (int c = 0; c < Channels; ++c) {
      double* data = channels[c];
      for (int k = 0; k < cascade.StageCount(); ++k) {
        const BiquadStage stage = cascade.Stage(k);
        StateType s = state[c][k];
        for (int j = i; j < n; ++j) data[j] = s.Process(data[j], stage);
        s.FlushDenormals();
        state[c][k] = s;
      }
    }
  }

  int ChannelCount() const override { return Channels; }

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

}  // namespace Dsp
