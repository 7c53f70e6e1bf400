#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/SampleBuffers.h"
#include "engine/voice/Note.h"
#include "engine/voice/NoteFrequencyText.h"
#include "engine/voice/NotePool.h"
#include "engine/voice/NotePoolOwner.h"
#include "engine/voice/PitchEnvelope.h"
#include "engine/waveforms/WaveformProvider.h"
#include "programs/FactoryBank.h"
#include "programs/record/SynthParameters.h"

namespace {

constexpr int kBlock = 512;

struct BenchOwner : Quillfen::NotePoolOwner {
  const Quillfen::PitchEnvelope& GetPitchEnvelope() const override { return pitchEnvelope; }
  double GetPitchBendRange() const override { return 2.0; }
  double GetHostTempo() const override { return 120.0; }
  void SetLastNoteFrequency(double) override {}
  Quillfen::NoteFrequencyText* GetNoteFrequencyText() override { return &display; }

  Quillfen::PitchEnvelope pitchEnvelope;
  Quillfen::NoteFrequencyText display;
};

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
}

// Program records of the factory bank, taken once.
const Quillfen::SynthParameters& FactoryRecord(int position) {
  static const Quillfen::FactoryBank bank = Quillfen::BuildFactoryBank();
  return bank[static_cast<size_t>(position)].parameters;
}

// The voice settings that the plug-in converts from a program record: waveforms, unison, envelopes
// and FM depth (a plain stand-in for the plug-in's own parameter application).
void ApplyProgram(Quillfen::Note& note, const Quillfen::SynthParameters& p) {
  note.SetWaveform(1, p.OscWaveform1);
  note.SetWaveform(2, p.OscWaveform2);
  note.SetWaveform(3, p.OscWaveform3);
  note.SetUnisonVoices(p.UnisonVoices);
  note.SetUnisonDetune(p.UnisonDetune);
  note.fmOscillator.depth = p.FmAmount;
  note.volumeEnvelope.SetShape(p.AdsrShape);
  note.filterEnvelope.SetShape(p.AdsrShape);
  note.volumeEnvelope.SetAttack(p.EnvAttack);
  note.volumeEnvelope.SetDecay(p.EnvDecay);
  note.volumeEnvelope.SetSustain(p.EnvSustain);
  note.volumeEnvelope.SetRelease(p.EnvRelease);
  note.filterEnvelope.SetAttack(p.FilterAttack);
  note.filterEnvelope.SetDecay(p.FilterDecay);
  note.filterEnvelope.SetSustain(p.FilterSustain);
  note.filterEnvelope.SetRelease(p.FilterRelease);
}

enum class Voicing { kHeavy, kKick, kSuperSaw };

// A pool with `voices` notes started on one program; the kick's envelopes hold so that every voice
// sounds through the whole run.
struct PoolRig {
  PoolRig(Voicing voicing, int voices) {
    if (voicing == Voicing::kHeavy) {
      SetHeavyProgram(params);
      owner.pitchEnvelope.amount = 0.2;
      owner.pitchEnvelope.decay = 0.5;
    } else {
      params = FactoryRecord(voicing == Voicing::kKick ? 0 : 103);
      params.transposeFactor = 1.0;
      if (voicing == Voicing::kKick) {
        // The kick workload plays all three oscillators, as the default drum voicing does.
        params.Osc2OnOff = params.Osc3OnOff = 1.0;
        params.OscVolume1 = params.OscVolume2 = params.OscVolume3 = 0.3;
        params.EnvSustain = params.FilterSustain = 1.0;
        owner.pitchEnvelope.amount = params.PitchAmount;
        owner.pitchEnvelope.decay = params.PitchDuration;
      }
    }
    static const std::unique_ptr<Quillfen::WaveformProvider> provider = [] {
      auto p = std::make_unique<Quillfen::WaveformProvider>();
      p->GenerateTables();
      p->BuildWaveTables();
      return p;
    }();
    pool->Attach(&owner, &params, &bend, provider.get());
    for (Quillfen::Note& note : pool->notes) {
      note.ResizeBuffers(kBlock);
      if (voicing == Voicing::kHeavy) {
        note.SetWaveform(1, 1.0 / 40.0);
        note.SetWaveform(2, 3.0 / 40.0);
        note.SetWaveform(3, 14.0 / 40.0);  // a wave table
        note.SetUnisonVoices(params.UnisonVoices);
        note.SetUnisonDetune(params.UnisonDetune);
        note.fmOscillator.depth = params.FmAmount;
        note.volumeEnvelope.SetAttack(0.01);
        note.volumeEnvelope.SetSustain(params.EnvSustain);
        note.filterEnvelope.SetAttack(0.2);
        note.filterEnvelope.SetSustain(0.5);
      } else {
        ApplyProgram(note, params);
      }
    }
    for (int v = 0; v < voices; ++v) pool->OnNoteOn(36 + v, 100, 0);
  }

  // The sample pass of every voice, then the pool's render pass, into a cleared mix.
  void Block() {
    mix.Clear();
    sub.Clear();
    volumeSum.Clear();
    filterSum.Clear();
    pool->TickSamples(kBlock);
    pool->RenderVoices(mix, sub.data, volumeSum.data, filterSum.data, scope.data, kBlock);
    benchmark::DoNotOptimize(mix.left);
    benchmark::ClobberMemory();
  }

  BenchOwner owner;
  Quillfen::SynthParameters params;
  double bend = 1.0;
  std::unique_ptr<Quillfen::NotePool> pool = std::make_unique<Quillfen::NotePool>();
  Quillfen::StereoBuffer mix{kBlock};
  Quillfen::MonoBuffer sub{kBlock};
  Quillfen::MonoBuffer volumeSum{kBlock};
  Quillfen::MonoBuffer filterSum{kBlock};
  Quillfen::MonoBuffer scope{5 * kBlock};
};

// One 512-sample block of the pool with `voices` sounding. Items are samples of the block; the
// "time/voice-sample" counter divides the time by voices x samples.
void RunVoiceBlock(benchmark::State& state, Voicing voicing) {
  const int voices = static_cast<int>(state.range(0));
  PoolRig rig(voicing, voices);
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
