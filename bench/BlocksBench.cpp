/*
 * Times the voice's per-sample building blocks: the ADSR envelope, the modulator, the pitch
 * envelope, pink noise and a click layer read from a multi-sampler. Each iteration makes kBlock
 * calls and passes every result to DoNotOptimize so the call is kept. Items processed are
 * iterations times kBlock, so the figures read per sample.
 */
#include <benchmark/benchmark.h>

#include "engine/voice/AdsrEnvelope.h"
#include "engine/voice/Modulator.h"
#include "engine/voice/MultiSampler.h"
#include "engine/voice/NoiseSources.h"
#include "engine/voice/PitchEnvelope.h"

namespace {

constexpr int kBlock = 512;

// One envelope through its whole life, again and again: short stages so every branch is taken.
void BM_AdsrEnvelopeStep(benchmark::State& state) {
  Quillfen::AdsrEnvelope env("Volume Envelope");
  env.SetAttack(0.01);
  env.SetDecay(0.02);
  env.SetSustain(0.5);
  env.SetRelease(0.02);
  // The counter lives outside the timed loop, so one envelope cycle spans block boundaries instead
  // of restarting with each block.
  int sample = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBlock; ++i, ++sample) {
      if (sample == 600) env.stage = Quillfen::AdsrEnvelope::kRelease;
      // Once release has run out, the envelope is put back into attack from zero and the counter
      // restarts. The next cycle therefore again reaches release at its 600th sample.
      if (env.stage == Quillfen::AdsrEnvelope::kIdle) {
        env.stage = Quillfen::AdsrEnvelope::kAttack;
        env.output = 0.0;
        sample = 0;
      }
      benchmark::DoNotOptimize(env.Step());
    }
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_AdsrEnvelopeStep);

void BM_ModulatorStep(benchmark::State& state) {
  Quillfen::Modulator lfo;
  lfo.depth = 1.0;
  lfo.SetShape(3);
  for (auto _ : state)
    for (int i = 0; i < kBlock; ++i) benchmark::DoNotOptimize(lfo.Step());
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_ModulatorStep);

void BM_PitchEnvelopeGetValue(benchmark::State& state) {
  Quillfen::PitchEnvelope env;
  env.amount = 0.5;
  env.pitchDown = 0.1;
  int n = 0;
  for (auto _ : state) {
    // n wraps at 20000, so the time passed runs from 0 up to 19999 / 44100, about 0.4535 s, and
    // then starts over.
    for (int i = 0; i < kBlock; ++i, n = (n + 1) % 20000) benchmark::DoNotOptimize(env.GetValue(n / 44100.0));
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_PitchEnvelopeGetValue);

void BM_PinkNoiseNext(benchmark::State& state) {
  // The state and generator are made once, so every call continues the same noise sequence across
  // blocks.
  Quillfen::PinkNoiseState pink;
  Quillfen::NoiseGenerator generator;
  for (auto _ : state)
    for (int i = 0; i < kBlock; ++i) benchmark::DoNotOptimize(pink.Next(generator));
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_PinkNoiseNext);

// At the recordings' own rate (linear reads) and at 96 kHz (band-limited reads).
void BM_ClickLayerGetSample(benchmark::State& state) {
  // The rate comes from the registered arguments, 44100 or 96000.
  const double rate = static_cast<double>(state.range(0));
  Quillfen::MultiSampler layer;
  Quillfen::FillClickLayer(layer);
  layer.SetSampleRate(rate);
  int n = 0;
  for (auto _ : state) {
    // n wraps at 10000, so the read time spans about 0.227 s at 44100 and about 0.104 s at 96000.
    for (int i = 0; i < kBlock; ++i, n = (n + 1) % 10000)
      benchmark::DoNotOptimize(layer.GetSample(0.55, n / rate));
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_ClickLayerGetSample)->Arg(44100)->Arg(96000);

}  // namespace
