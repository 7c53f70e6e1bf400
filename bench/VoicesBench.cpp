#include <benchmark/benchmark.h>

#include "engine/record/SynthParameters.h"
#include "engine/voice/NotePool.h"
#include "programs/FactoryBank.h"
#include "tests/support/VoiceRig.h"

namespace {

constexpr int kBlock = 512;

// All three oscillators on (two PolyBLEP shapes and a wave table) with two unison voices each, FM, drive,
// LFOs, pitch envelope, sub and click: the heaviest a voice gets.
void SetHeavyProgram(Quillfen::SynthParameters& p) {
  p.SetDefaults();
  p.NoteTransposeMode = 0.0;
  p.Osc1OnOff = p.Osc2OnOff = p.Osc3OnOff = 1.0;
  p.OscVolume1 = p.OscVolume2 = p.OscVolume3 = 0.8;
  p.OscSat1 = 0.4;
  p.OscFreqModAmount2 = 0.3;
  p.OscLfoPanAmount3 = 0.5;
  p.OscFiltModAmount1 = 0.5;
  p.OscFilterCutoff1 = p.OscFilterCutoff2 = p.OscFilterCutoff3 = 0.6;
  p.UnisonVoices = 1.0;
  p.UnisonDetune = 0.3;
  p.FmAmount = 0.5;
  p.BassLayerAmount = 0.5;
  p.BassLayerClick = 0.3;
  p.EnvSustain = 1.0;
  p.OscWaveform1 = 1.0 / 40.0;
  p.OscWaveform2 = 3.0 / 40.0;
  p.OscWaveform3 = 14.0 / 40.0;  // a wave table
  p.EnvAttack = 0.01;
  p.FilterAttack = 0.2;
  p.FilterSustain = 0.5;
  p.PitchOnOff = 1.0;
  p.PitchAmount = 0.2;
  p.PitchDuration = 0.25;
}

// Program records of the factory bank, taken once.
const Quillfen::SynthParameters& FactoryRecord(int position) {
  static const Quillfen::FactoryBank bank = Quillfen::BuildFactoryBank();
  return bank[static_cast<size_t>(position)].parameters;
}

enum class Voicing { kHeavy, kKick, kSuperSaw };

// A pool with `voices` notes started on one program; the kick's envelopes hold so that every voice
// sounds through the whole run.
struct VoicesRig : Quillfen::testing::VoicePoolRig {
  VoicesRig(Voicing voicing, int voices) : VoicePoolRig(kBlock) {
    if (voicing == Voicing::kHeavy) {
      SetHeavyProgram(params);
    } else {
      params = FactoryRecord(voicing == Voicing::kKick ? 0 : 103);
      if (voicing == Voicing::kKick) {
        // The kick workload plays all three oscillators, as the default drum voicing does.
        params.Osc2OnOff = params.Osc3OnOff = 1.0;
        params.OscVolume1 = params.OscVolume2 = params.OscVolume3 = 0.3;
        params.EnvSustain = params.FilterSustain = 1.0;
      }
    }
    // The record's derived transpose, as the plug-in keeps it.
    params.transposeFactor = Quillfen::TransposeFactorFromGlobal(params.GlobalTranspose);
    // The program reaches the voices as the plug-in hands it over.
    pool->ApplyRecord(params);
    for (int v = 0; v < voices; ++v) pool->OnNoteOn(36 + v, 100, 0);
  }

  // The sample pass of every voice, then the pool's render pass, into a cleared mix.
  void Block() {
    out.ClearSums();
    pool->TickSamples(kBlock);
    Render();
    benchmark::DoNotOptimize(out.mix.left);
    benchmark::ClobberMemory();
  }
};

// One 512-sample block of the pool with `voices` sounding. Items are samples of the block; the
// "time/voice-sample" counter divides the time by voices x samples.
void RunVoiceBlock(benchmark::State& state, Voicing voicing) {
  const int voices = static_cast<int>(state.range(0));
  VoicesRig rig(voicing, voices);
  for (auto _ : state) rig.Block();
  state.SetItemsProcessed(state.iterations() * kBlock);
  state.counters["voices"] = voices;
  if (voices > 0) {
    state.counters["time/voice-sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock * voices,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
}

void BM_VoiceBlock(benchmark::State& state) { RunVoiceBlock(state, Voicing::kHeavy); }
BENCHMARK(BM_VoiceBlock)->Arg(0)->Arg(1)->Arg(8)->Arg(32);

// The factory kick: three oscillators, pitch envelope and click.
void BM_KickVoiceBlock(benchmark::State& state) { RunVoiceBlock(state, Voicing::kKick); }
BENCHMARK(BM_KickVoiceBlock)->Arg(1)->Arg(32);

// The factory super saw lead: one saw oscillator, unison 2.
void BM_SuperSawVoiceBlock(benchmark::State& state) { RunVoiceBlock(state, Voicing::kSuperSaw); }
BENCHMARK(BM_SuperSawVoiceBlock)->Arg(1)->Arg(8)->Arg(32);

}  // namespace
