// A parameter that jumps while a note sounds moves the sound to its new setting without a burst: the
// filters glide to new settings with their memories kept consistent with the changing coefficients.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/record/ProgramKeys.h"
#include "tests/support/PluginRig.h"

namespace {

constexpr int kBlock = 512;

double Peak(const PluginRig<>& rig, size_t from, size_t to) {
  double peak = 0.0;
  for (size_t i = from; i < to && i < rig.left.size(); ++i)
    peak = std::max({peak, std::fabs(rig.left[i]), std::fabs(rig.right[i])});
  return peak;
}

// A held note in three equal parts. Before each part but the first, the parameter is set to the next
// value (nothing is set when `param` is negative).
struct SteppedNote {
  SteppedNote(int program, double rate, int param, double first, double second, double third)
      : rig(rate, kBlock), blocks(static_cast<int>(rate * 0.1) / kBlock) {
    EXPECT_TRUE(rig.plug->SwitchToPreset(program));
    if (param >= 0) rig.plug->SetParameterFromHost(param, first);
    rig.Midi(0, 0x90, 48, 100);
    for (double value : {first, second, third}) {
      if (param >= 0 && value != first) rig.plug->SetParameterFromHost(param, value);
      rig.Blocks(blocks, kBlock);
    }
  }
  size_t PartStart(int part) const { return static_cast<size_t>(part * blocks * kBlock); }
  // The level a part settles at: its last third.
  double Settled(int part) const {
    return Peak(rig, PartStart(part + 1) - PartStart(1) / 3, PartStart(part + 1));
  }
  // The level while the sound moves to the part's value: its first half.
  double Moving(int part) const { return Peak(rig, PartStart(part), PartStart(part) + PartStart(1) / 2); }

  PluginRig<> rig;
  int blocks;
};

// The parameters stepped at a rate: all of them at 44.1 kHz, those of the filters also at higher rates.
struct StepCase {
  int program;
  double rate;
  bool everyParameter;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "program " << c.program << " at " << c.rate << " Hz";
}

class ParameterStep : public ::testing::TestWithParam<StepCase> {};

}  // namespace

// Programs whose filter unit burst to the clip when its cutoff jumped. Each parameter jumps from 0 to
// 1 and back; the sound while it moves stays within 6 dB of the louder of the levels it settles at
// and the program's own level.
TEST_P(ParameterStep, NoParameterJumpBurstsAboveTheNotesSettledLevel) {
  constexpr double kMargin = 2.0;
  const StepCase c = GetParam();
  std::vector<int> params = {96, 97, 98, 99, 113, 114, 115, 116, 117, 118, 119, 120, 121};
  if (c.everyParameter) {
    params.resize(Quillfen::kRecordKeyCount);
    for (int param = 0; param < Quillfen::kRecordKeyCount; ++param) params[param] = param;
  }
  const SteppedNote own(c.program, c.rate, -1, 0.0, 0.0, 0.0);
  const double ownLevel = std::max({own.Settled(0), own.Settled(1), own.Settled(2)});
  ASSERT_GT(ownLevel, 0.01) << "program " << c.program << " holds its note";
  for (int param : params) {
    const SteppedNote step(c.program, c.rate, param, 0.0, 1.0, 0.0);
    const double settled = std::max({ownLevel, step.Settled(0), step.Settled(1), step.Settled(2)});
    EXPECT_LE(std::max(step.Moving(1), step.Moving(2)), kMargin * settled)
        << "program " << c.program << " at " << c.rate << " Hz, parameter " << param << " ("
        << Quillfen::kKeyFields[param].name << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ParameterStep,
                         ::testing::Values(StepCase{113, 44100.0, true}, StepCase{113, 96000.0, false},
                                           StepCase{113, 192000.0, false}, StepCase{90, 44100.0, true},
                                           StepCase{90, 96000.0, false}, StepCase{90, 192000.0, false}),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                           return "Program" + std::to_string(info.param.program) + "At" +
                                  std::to_string(static_cast<int>(info.param.rate)) + "Hz";
                         });
