/*
 * Times filters and two effect units on 512-sample stereo noise blocks, each run settled (glide 0)
 * and gliding (glide 1). One benchmark is a template over kit filter designs and is registered for
 * four of them. The others hand RunGlides a callback that takes an up flag and sets the values for
 * that block.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/effects/DumpExpand.h"
#include "engine/effects/Equalizer.h"
#include "platform/dspfilters/Dsp.h"
#include "tests/support/BenchLoop.h"

namespace {

using bench_loop::FillNoise;
using bench_loop::kBlock;
using bench_loop::RunGlides;

// One filter of the kit on a 512-sample stereo block; with `glide` every block is a whole glide.
template <class Design>
void BM_KitRunBlock(benchmark::State& state) {
  Dsp::SmoothedFilterDesign<Design, 2, Dsp::DirectFormII> filter;
  Dsp::Params p = filter.GetParams();
  // A negative index means the design has no such parameter. The order check below relies on this,
  // while the frequency index is used unchecked whenever glide is on.
  const int frequency = filter.FindParameterIndex(Dsp::idFrequency);
  const int order = filter.FindParameterIndex(Dsp::idOrder);
  // Designs that have an order run at the highest order they allow.
  if (order >= 0) p[order] = filter.ParameterInfoAt(order).maxValue;
  filter.ApplyParameters(p);
  Quillfen::StereoBuffer b(kBlock);
  FillNoise(b);
  // RunBlock filters these channels in place and the buffer is never refilled, so later blocks
  // filter the output of earlier ones.
  double* channels[2] = {b.left, b.right};
  bool up = false;
  for (auto _ : state) {
    // With glide on, the frequency alternates between 500 Hz and 4000 Hz. The first block sets 500
    // because up starts false.
    if (state.range(0)) {
      p[frequency] = up ? 4000.0 : 500.0;
      up = !up;
      filter.ApplyParameters(p);
    }
    filter.RunBlock(kBlock, channels);
    benchmark::DoNotOptimize(b.left[0]);
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
// Each design is registered twice, once with glide 0 and once with glide 1.
BENCHMARK(BM_KitRunBlock<Dsp::RBJ::Design::LowPass>)->ArgName("glide")->Arg(0)->Arg(1);
BENCHMARK(BM_KitRunBlock<Dsp::ChebyshevI::Design::LowPass<4>>)->ArgName("glide")->Arg(0)->Arg(1);
BENCHMARK(BM_KitRunBlock<Dsp::Butterworth::Design::BandPass<2>>)->ArgName("glide")->Arg(0)->Arg(1);
BENCHMARK(BM_KitRunBlock<Dsp::Butterworth::Design::BandShelf<2>>)->ArgName("glide")->Arg(0)->Arg(1);

void BM_EqualizerProcess(benchmark::State& state) {
  Quillfen::Equalizer eq;
  for (int band = 0; band < 3; ++band) eq.SetGain(band, 0.6);
  // When gliding, all three bands move together between gains 0.8 and 0.2.
  RunGlides(state, eq, [&eq](bool up) {
    for (int band = 0; band < 3; ++band) eq.SetGain(band, up ? 0.8 : 0.2);
  });
}
BENCHMARK(BM_EqualizerProcess)->ArgName("glide")->Arg(0)->Arg(1);

void BM_DumpExpandProcess(benchmark::State& state) {
  Quillfen::DumpExpand unit;
  unit.SetSweep(0.3);
  RunGlides(state, unit, [&unit](bool up) { unit.SetSweep(up ? 0.8 : 0.2); });
}
BENCHMARK(BM_DumpExpandProcess)->ArgName("glide")->Arg(0)->Arg(1);

// The two in the effect chain's order, in one pass while neither glides.
void BM_EqualizerThenDumpExpand(benchmark::State& state) {
  Quillfen::Equalizer eq;
  Quillfen::DumpExpand dumpExpand;
  for (int band = 0; band < 3; ++band) eq.SetGain(band, 0.6);
  dumpExpand.SetSweep(0.3);
  // Wraps the two units in the single Process(io, n) object that RunGlides drives. ProcessThen
  // runs the equalizer and then dump/expand over the block.
  struct Both {
    Quillfen::Equalizer& eq;
    Quillfen::DumpExpand& dumpExpand;
    void Process(Quillfen::StereoBuffer& io, int n) { eq.ProcessThen(dumpExpand, io, n); }
  } both{eq, dumpExpand};
  // Gliding changes both units on the same block, so both interpolate at once.
  RunGlides(state, both, [&](bool up) {
    for (int band = 0; band < 3; ++band) eq.SetGain(band, up ? 0.8 : 0.2);
    dumpExpand.SetSweep(up ? 0.8 : 0.2);
  });
}
BENCHMARK(BM_EqualizerThenDumpExpand)->ArgName("glide")->Arg(0)->Arg(1);

}  // namespace
