// Every effect unit, and the whole chain as the plug-in drives it, keeps to finite output whatever it is
// fed: zeros, ±1e5 and noise under every setter at 0, 1 and beyond its range stay finite and bounded,
// and after a block of NaN, infinities or values near the largest double the unit resets what it holds
// and plays finite output again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/chain/EffectChain.h"
#include "engine/curves/DistortionDataProvider.h"
#include "engine/effects/DistortionSection.h"
#include "engine/effects/DumpExpand.h"
#include "engine/effects/Equalizer.h"
#include "engine/effects/FilterUnit.h"
#include "engine/effects/Phaser.h"
#include "engine/effects/RingModulator.h"
#include "engine/effects/Saturator.h"
#include "engine/effects/TempoDelay.h"
#include "engine/record/ProgramKeys.h"
#include "engine/record/SynthParameters.h"
#include "tests/support/NonFinite.h"

using namespace Quillfen;

namespace {

constexpr int32_t kUnitBlock = 256;

const DistortionDataProvider& RobustnessProvider() {
  static const DistortionDataProvider provider;
  return provider;
}

// One unit as the chain drives it: its setters (each takes a 0..1 value) and one processed block.
struct UnitUnderTest {
  std::vector<std::function<void(double)>> setters;
  std::function<void(StereoBuffer&, int32_t)> process;
};

struct UnitCase {
  const char* name;
  std::function<UnitUnderTest()> make;
};

// Units are kept alive by the closures that drive them.
template <class Unit, class... Args>
std::shared_ptr<Unit> Prepared(Args&&... args) {
  auto unit = std::make_shared<Unit>(std::forward<Args>(args)...);
  unit->SetSampleRate(48000.0);
  return unit;
}

const std::vector<UnitCase>& Units() {
  static const std::vector<double> envelope(kUnitBlock, 0.7);
  static const std::vector<UnitCase> units = {
      {"filter unit",
       [] {
         auto u = std::make_shared<FilterUnit>();
         u->Init(RobustnessProvider());
         u->SetSampleRate(48000.0);
         u->SetBlockSize(kUnitBlock);
         u->Reset();
         return UnitUnderTest{
             {[u](double x) { u->SetInputDrive(x); }, [u](double x) { u->SetBalance(x); },
              [u](double x) { u->SetCutoff(x); }, [u](double x) { u->SetResonance(x); },
              [u](double x) { u->SetFilter1Type(x); }, [u](double x) { u->SetFilter2Type(x); },
              [u](double x) { u->SetTransitionSpeed(x); }},
             [u](StereoBuffer& io, int32_t n) { u->Process(io, n); }};
       }},
      {"ring modulator",
       [] {
         auto u = Prepared<RingModulator>();
         return UnitUnderTest{{[u](double x) { u->SetAmount(x); }, [u](double x) { u->SetFrequency(x); },
                               [u](double x) { u->SetWaveform(x); }},
                              [u](StereoBuffer& io, int32_t n) { u->Process(io, n); }};
       }},
      {"phaser",
       [] {
         auto u = Prepared<Phaser>();
         return UnitUnderTest{{[u](double x) { u->SetDepth(x); }, [u](double x) { u->SetFeedback(x); },
                               [u](double x) { u->SetRate(x); }},
                              [u](StereoBuffer& io, int32_t n) { u->Process(io, n); }};
       }},
      {"distortion section",
       [] {
         auto u = std::make_shared<DistortionSection>(&RobustnessProvider());
         u->shaper.SetSampleRate(48000.0);
         u->converter.SetSampleRate(48000.0);
         u->SetBlockSize(kUnitBlock);
         return UnitUnderTest{
             {[u](double x) { u->SetQuantization(x); }, [u](double x) { u->SetGate(x); },
              [u](double x) { u->distortion.SetAmount(x); }, [u](double x) { u->distortion.SetMode(x); },
              [u](double x) { u->distortion.SetInterpolation(x); }, [u](double x) { u->shaper.SetAmount(x); },
              [u](double x) { u->shaper.SetInvert(x); }, [u](double x) { u->shaper.SetWaveform(x); },
              [u](double x) { u->shaper.SetMode(x); }, [u](double x) { u->shaper.SetPolarity(x); },
              [u](double x) { u->converter.SetReduction(x); }},
             [u](StereoBuffer& io, int32_t n) { u->Process(io, envelope.data(), envelope.data(), n); }};
       }},
      {"equalizer",
       [] {
         auto u = Prepared<Equalizer>();
         u->SetBlockSize(kUnitBlock);
         u->Reset();
         return UnitUnderTest{{[u](double x) { u->SetGain(0, x); }, [u](double x) { u->SetGain(1, x); },
                               [u](double x) { u->SetGain(2, x); }},
                              [u](StereoBuffer& io, int32_t n) { u->Process(io, n); }};
       }},
      {"dump/expand",
       [] {
         auto u = Prepared<DumpExpand>();
         u->SetBlockSize(kUnitBlock);
         u->Reset();
         return UnitUnderTest{{[u](double x) { u->SetSweep(x); }},
                              [u](StereoBuffer& io, int32_t n) { u->Process(io, n); }};
       }},
      {"saturator",
       [] {
         auto u = std::make_shared<Saturator>(0);
         u->LoadCurve(RobustnessProvider());
         u->SetBlockSize(kUnitBlock);
         return UnitUnderTest{{[u](double x) { u->SetAmount(x); }},
                              [u](StereoBuffer& io, int32_t n) { u->Process(io, n); }};
       }},
      {"tempo delay",
       [] {
         auto u = Prepared<TempoDelay>();
         u->PrepareLines(kUnitBlock);
         return UnitUnderTest{{[u](double x) { u->SetAmount(x); }, [u](double x) { u->SetFeedback(x); },
                               [u](double x) { u->SetDump(x); }, [u](double x) { u->SetSpread(x); },
                               [u](double x) { u->SetTempo(60.0 + 120.0 * x); }},
                              [u](StereoBuffer& io, int32_t n) { u->Process(io, n); }};
       }},
      {"effect chain",
       [] {
         // Every unit on its path and the signal all wet, both envelope routings on; every effect key
         // through the chain's one switch.
         auto record = std::make_shared<SynthParameters>();
         record->DryWet = 1.0;
         record->Pan = 0.5;
         record->BypassFX = 0.0;
         record->FilterEnvToDistortion = 1.0;
         record->FilterEnvToDynShaper = 1.0;
         auto chain = std::make_shared<EffectChain>(record.get());
         chain->Prepare(48000.0, kUnitBlock, 120.0);
         UnitUnderTest unit;
         for (int32_t key = kParamBassAmount; key <= kParamPhaserTempoSync; ++key)
           unit.setters.push_back([chain, key](double x) { chain->ApplyKey(key, x, 120.0); });
         unit.process = [chain, record](StereoBuffer& io, int32_t n) {
           chain->Process(io, envelope.data(), envelope.data(), n);
           std::copy_n(chain->effectOut.left, n, io.left);
           std::copy_n(chain->effectOut.right, n, io.right);
         };
         return unit;
       }},
  };
  return units;
}

double Noise(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<double>(seed >> 8) / (1 << 23) - 1.0;
}

// The largest magnitude of the block, or infinity when a value is not finite.
double Peak(const StereoBuffer& io) {
  double peak = 0.0;
  for (int32_t i = 0; i < kUnitBlock; ++i) {
    for (double v : {io.left[i], io.right[i]}) {
      if (!std::isfinite(v)) return kInf;
      peak = std::max(peak, std::fabs(v));
    }
  }
  return peak;
}

}  // namespace

TEST(UnitRobustness, EveryUnitStaysFiniteAndBoundedUnderEveryInputAndSetting) {
  // Inputs up to 1e5 through gains of a few hundred at most (resonance, feedback, drive).
  constexpr double kBound = 1e9;
  const double settings[] = {0.0, 1.0, -0.5, 1.5, 1e6, -1e6};
  for (const UnitCase& c : Units()) {
    UnitUnderTest unit = c.make();
    StereoBuffer io(kUnitBlock);
    uint32_t seed = 11;
    double worst = 0.0;
    for (double setting : settings) {
      for (auto& set : unit.setters) set(setting);
      for (int input = 0; input < 3; ++input) {
        for (int block = 0; block < 16; ++block) {
          for (int32_t i = 0; i < kUnitBlock; ++i) {
            const double v = input == 0 ? 0.0 : input == 1 ? (i % 2 ? 1e5 : -1e5) : Noise(seed);
            io.left[i] = v;
            io.right[i] = -v;
          }
          unit.process(io, kUnitBlock);
          worst = std::max(worst, Peak(io));
        }
      }
      EXPECT_LT(worst, kBound) << c.name << ", every setter at " << setting;
    }
  }
}

TEST(UnitRobustness, AUnitFedValuesThatAreNotFiniteResetsItselfAndPlaysOn) {
  const double hostile[] = {kNaN, kInf, -kInf, std::numeric_limits<double>::max()};
  for (const UnitCase& c : Units()) {
    for (double bad : hostile) {
      UnitUnderTest unit = c.make();
      // Every setter mid-way: each unit is in its path and holds a signal.
      for (auto& set : unit.setters) set(0.5);
      StereoBuffer io(kUnitBlock);
      uint32_t seed = 5;
      auto noiseBlock = [&] {
        for (int32_t i = 0; i < kUnitBlock; ++i) io.left[i] = io.right[i] = 0.5 * Noise(seed);
        unit.process(io, kUnitBlock);
      };
      for (int block = 0; block < 8; ++block) noiseBlock();
      for (int32_t i = 0; i < kUnitBlock; ++i)
        io.left[i] = io.right[i] = i % 3 == 0 ? bad : 0.5 * Noise(seed);
      unit.process(io, kUnitBlock);
      // One block may still carry the fault out; from then on the unit plays finite output, past the
      // delay's echo of the faulty block.
      noiseBlock();
      for (int block = 0; block < 64; ++block) {
        noiseBlock();
        if (!std::isfinite(Peak(io))) {
          ADD_FAILURE() << c.name << " after a block holding " << bad << ", block " << block;
          break;
        }
      }
    }
  }
}
