#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Note.h"
#include "engine/NoteFrequencyText.h"
#include "engine/NotePool.h"
#include "engine/NotePoolOwner.h"
#include "engine/PitchEnvelope.h"
#include "engine/SampleBuffers.h"
#include "engine/WaveformProvider.h"
#include "programs/SynthParameters.h"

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

// One block of the pool with `voices` sounding: the sample pass of every voice, then every render
// pass, into a cleared mix. Items are samples of the block.
void BM_VoiceBlock(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  BenchOwner owner;
  owner.pitchEnvelope.amount = 0.2;
  owner.pitchEnvelope.decay = 0.5;
  Quillfen::SynthParameters params;
  SetHeavyProgram(params);
  double bend = 1.0;
  static const std::unique_ptr<Quillfen::WaveformProvider> provider = [] {
    auto p = std::make_unique<Quillfen::WaveformProvider>();
    p->GenerateTables();
    p->BuildWaveTables();
    return p;
  }();
  auto pool = std::make_unique<Quillfen::NotePool>();
  pool->Attach(&owner, &params, &bend, provider.get());
  for (Quillfen::Note& note : pool->notes) {
    note.ResizeBuffers(kBlock);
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
  }
  for (int v = 0; v < voices; ++v) pool->OnNoteOn(36 + v, 100, 0);

  Quillfen::StereoBuffer mix(kBlock);
  Quillfen::MonoBuffer sub(kBlock);
  Quillfen::MonoBuffer volumeSum(kBlock);
  Quillfen::MonoBuffer filterSum(kBlock);
  Quillfen::MonoBuffer scope(5 * kBlock);
  for (auto _ : state) {
    mix.Clear();
    sub.Clear();
    volumeSum.Clear();
    filterSum.Clear();
    for (int s = 0; s < kBlock; ++s) pool->Tick();
    for (Quillfen::Note& note : pool->notes) {
      if (note.IsSounding())
        note.RenderBlock(mix, sub.data, volumeSum.data, filterSum.data, scope.data, kBlock);
    }
    benchmark::DoNotOptimize(mix.left);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
  state.counters["voices"] = voices;
}
BENCHMARK(BM_VoiceBlock)->Arg(0)->Arg(1)->Arg(8)->Arg(32);

}  // namespace
