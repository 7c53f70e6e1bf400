#pragma once

#include <cstdint>

#include "engine/core/DspHelpers.h"
#include "engine/core/SampleBuffers.h"
#include "engine/effects/DistortionSection.h"
#include "engine/effects/DumpExpand.h"
#include "engine/effects/Equalizer.h"
#include "engine/effects/FilterUnit.h"
#include "engine/effects/OutputLimiter.h"
#include "engine/effects/Phaser.h"
#include "engine/effects/RingModulator.h"
#include "engine/effects/Saturator.h"
#include "engine/effects/TempoDelay.h"

namespace Quillfen {

struct SynthParameters;

// The one door from a program record to the effects: the filter unit, the modulation effects, the
// distortion section, the equalizer, dump/expand, the saturator and the tempo delay in their fixed
// order, the sub layer's own filter path and the output stage with its limiter and glides. The
// settings that need a conversion come in through ApplyKey; the switches and glide targets of the
// chain and the output stage are read from the live record on each block.
class EffectChain {
 public:
  // The units are skipped once the bypass crossfade has all but arrived.
  static constexpr double kBypassedAt = 0.9999999777;

  // `params` is the live record, read on each block and owned by the caller.
  explicit EffectChain(const SynthParameters* params);
  EffectChain(const EffectChain&) = delete;
  EffectChain& operator=(const EffectChain&) = delete;

  // Sample rate, block size and the host's tempo for every unit; clears what the filters hold.
  void Prepare(double rate, int32_t blockSize, double hostTempo);
  // Converts the value x of record key `key` (a ParameterIndex) into what the units hold of it; keys
  // that are not the effects' change nothing. hostTempo is the host's tempo now, which the delay's
  // keys follow (0 when the host reports none). The record itself is the caller's.
  void ApplyKey(int32_t key, double x, double hostTempo);
  // The delay's beat follows the host's tempo; 0 (no tempo) keeps the last beat.
  void SetTempo(double bpm) { tempoDelay.SetTempo(bpm); }
  // Frees the block buffer; called when the owner is torn down.
  void Free() { effectOut.Free(); }

  // True when the units the next block runs hold nothing that would sound from silence and every glide
  // of the chain and the output stage has arrived.
  bool RestsOnSilence() const;
  // What a block of silence does to the units at rest: only the positions that still move advance.
  void SkipSilence(int32_t n);

  // Until sound has come since the stream was prepared, every glide and crossfade of the chain and the
  // output stage ends at its target at each block's start: the first sound meets the settings in force
  // whatever the length of the blocks before it. `dry` and `sub` (n samples) are the block's voice mix
  // and the sub layer's left side, before any unit.
  void BeginBlock(const StereoBuffer& dry, const double* sub, int32_t n);
  // The sub layer's filter path, in place on `sub`, whose right side becomes a copy of its left one:
  // a switch, only exactly 1.0 routes it.
  void ProcessSub(StereoBuffer& sub, int32_t n);
  // The effect signal of n samples in effectOut from the dry voice mix: the units in their order, the
  // dry/wet mix and a first application of the pan law, without volume. While the bypass crossfade has
  // arrived only the dry copy is made and every unit keeps its state. The envelope sums (n values in
  // -1..1) drive the distortion and the dynamic shaper when their routing keys are on.
  void Process(const StereoBuffer& dry, const double* volumeEnvelopeSum, const double* filterEnvelopeSum,
               int32_t n);
  // The output stage from effectOut into outputs[0] and outputs[1]: the sub layer's left side added (or
  // alone, when soloed), the limiter, the crossfade to the dry voice mix by the bypass amount, the pan law
  // again with the volume, and the clip at about +10 dB (NaN becomes silence). peakLeft and peakRight
  // rise to the largest magnitude each side gave.
  void RunOutputStage(double** outputs, const StereoBuffer& dry, const double* sub, int32_t n,
                      double& peakLeft, double& peakRight);

  // The effect signal of one block.
  StereoBuffer effectOut;
  // The output stage's glides and the bypass amount it reached last.
  OnePoleSmoother subAmountSmoother{0.99, 0.01};
  OnePoleSmoother panSmoother{0.99, 0.01};
  OnePoleSmoother volumeSmoother{0.99, 0.01};
  OnePoleSmoother dryWetSmoother{0.99, 0.01};
  OnePoleSmoother bypassSmoother{0.99, 0.01};
  double bypassState = 0.0;
  FilterUnit filterUnit;
  FilterUnit subFilterUnit;
  RingModulator ringModulator;
  Phaser phaser;
  // The display section feeds the editor's previews and is never processed; both take every setting.
  DistortionSectionPair distortion;
  Equalizer equalizer;
  DumpExpand dumpExpand;
  DumpExpand subDumpExpand;
  TempoDelay tempoDelay;
  Saturator outputSaturator{Saturator::kCurveSourceOutput};
  OutputLimiter outputLimiter;

 private:
  // The output stage's glides as they stand in a block in which every one has arrived.
  struct SettledStage {
    double subAmount;
    double bypass;
    double volume;
    double pan;
  };

  // The output stage's glides take as long in seconds at every rate.
  void SetSmootherTimes(double rate);
  // The output stage of a block in which every glide has arrived: their states in place of steps;
  // limiter is null when it is off.
  void SettledOutputPass(double** outputs, const StereoBuffer& dry, const double* sub, int32_t n,
                         bool subSolo, const SettledStage& stage, OutputLimiter* limiter, double& peakL,
                         double& peakR) const;
  void EndGlides();
  void ApplyFilter(FilterUnit& unit, int32_t key, double x);
  void ApplyDistortion(DistortionSection& section, int32_t key, double x);
  void ApplyTempoDelay(int32_t key, double x, double hostTempo);

  const SynthParameters* params;
  bool heardSinceReset = false;
};

}  // namespace Quillfen
