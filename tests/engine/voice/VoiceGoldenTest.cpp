#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/record/ProgramKeys.h"
#include "platform/runtime/Random.h"
#include "tests/support/Golden.h"
#include "tests/support/NoteProbe.h"
#include "tests/support/VoiceRig.h"

using namespace Quillfen;
using namespace Quillfen::testing;

// Voice set-ups played through the pool and hashed over the exact bits of every output of every
// block: the mix, the sub layer, both envelope sums and the LFO scope. The hashes were taken from the
// voices before any speed work; any change of a single output bit changes them, and the test names
// the first block that changed.

namespace {

constexpr int32_t kGoldenBlock = 256;
constexpr int32_t kBlocks = 16;  // 4096 samples per set-up

// What a set-up left: the hashes of its output bits block by block, and how loud it was (so that none
// is silent).
struct Golden {
  std::vector<uint64_t> blocks;
  double loudness;
};

struct GoldenRig : VoicePoolRig {
  // The pool's render pass asks only the last voice for the LFO scope; the other way asks every voice.
  explicit GoldenRig(bool poolRender) : VoicePoolRig(kGoldenBlock), poolRender(poolRender) {}

  void Waveforms(double w1, double w2, double w3) {
    ForVoices([&](Note& v) {
      v.SetWaveform(1, w1 / 40.0);
      v.SetWaveform(2, w2 / 40.0);
      v.SetWaveform(3, w3 / 40.0);
    });
  }

  void Envelopes(double attack, double decay, double sustain, double release) {
    ForVoices([&](Note& v) {
      for (AdsrEnvelope* e : {&Probe(v).volumeEnvelope, &Probe(v).filterEnvelope}) {
        e->SetAttack(attack);
        e->SetDecay(decay);
        e->SetSustain(sustain);
        e->SetRelease(release);
      }
    });
  }

  // Renders the set-up; `events(block, sample)` runs before each tick.
  Golden Run(const std::function<void(int32_t, int32_t)>& events) {
    runtime::srand(4711);  // the noise waveforms draw from the thread's generator
    golden::BlockHashes hashes;
    for (int32_t b = 0; b < kBlocks; ++b) {
      out.ClearSums();
      out.scope.Clear();
      for (int32_t s = 0; s < kGoldenBlock; ++s) {
        events(b, s);
        pool->Tick();
      }
      if (poolRender) {
        Render();
      } else {
        for (Note& voice : pool->notes) {
          if (voice.IsSounding())
            voice.RenderBlock(out.mix, out.sub.data, out.volumeSum.data, out.filterSum.data, out.scope.data,
                              kGoldenBlock);
        }
      }
      for (int32_t s = 0; s < kGoldenBlock; ++s)
        loudness += std::abs(out.mix.left[s]) + std::abs(out.sub.data[s]);
      hashes.Add(out.mix.left, kGoldenBlock);
      hashes.Add(out.mix.right, kGoldenBlock);
      hashes.Add(out.sub.data, kGoldenBlock);
      hashes.Add(out.volumeSum.data, kGoldenBlock);
      hashes.Add(out.filterSum.data, kGoldenBlock);
      hashes.Add(out.scope.data, 5 * kGoldenBlock);
      hashes.Add(bendFactor);
      hashes.EndBlock();
    }
    return {hashes.Blocks(), loudness};
  }

  bool poolRender;
  double loudness = 0.0;
};

// A drum voice: three oscillators (sine, triangle, sine an octave down), a fast pitch envelope,
// sub and click layers, short decays, one hit per beat at 44.1 kHz and one hit with an offset.
Golden KickGolden(bool poolRender) {
  GoldenRig rig(poolRender);
  SynthParameters& p = rig.params;
  p.Osc2OnOff = p.Osc3OnOff = 1.0;
  p.OscVolume2 = 0.6;
  p.OscVolume3 = 0.4;
  p.OscPhase2 = 0.25;
  p.OscSat1 = 0.2;
  p.BassLayerAmount = 0.5;
  p.BassLayerClick = 0.05;
  p.OscFilterCutoff1 = p.OscFilterCutoff2 = p.OscFilterCutoff3 = 0.8;
  rig.Waveforms(0, 5, 0);
  rig.ForVoices([](Note& v) { Probe(v).coarsePitch[2] = 0.5; });
  rig.Envelopes(0.0, 0.25, 0.0, 0.005);
  rig.ForVoices([](Note& v) {
    for (AdsrEnvelope* e : {&Probe(v).volumeEnvelope, &Probe(v).filterEnvelope}) e->SetShape(0.5);
  });
  rig.pool->ApplyVoiceKey(kParamPitchAmount, 0.2);
  rig.pool->ApplyVoiceKey(kParamPitchDuration, 0.025);
  rig.pool->ApplyVoiceKey(kParamPitchPower, 0.0375);
  return rig.Run([&](int32_t b, int32_t s) {
    if (s == 0 && b % 5 == 0) rig.pool->OnNoteOn(36, 120, 0);
    if (s == 100 && b % 5 == 3) rig.pool->OnNoteOff(36, 0);
    if (s == 10 && b == 7) rig.pool->OnNoteOn(38, 90, 37);
  });
}

// A chord of unison-2 detuned saws with LFOs on pitch, volume and pan, and a detune change mid-way.
Golden SuperSawGolden(bool poolRender) {
  GoldenRig rig(poolRender);
  SynthParameters& p = rig.params;
  p.OscPhase1 = 0.3;
  p.OscFilterCutoff1 = 0.7;
  p.OscFilterResonance1 = 0.3;
  p.OscFreqModAmount1 = 0.2;
  p.OscLfoVolumeAmount1 = 0.3;
  p.OscLfoPanAmount1 = 0.8;
  p.OscFiltModAmount1 = 0.4;
  p.OscPan1 = 0.3;
  rig.Waveforms(1, 0, 0);
  rig.Envelopes(0.05, 0.3, 0.7, 0.1);
  rig.ForVoices([](Note& v) {
    v.SetUnisonVoices(1.0);
    Probe(v).lfo[0].SetRate(0.3);
    Probe(v).lfo[0].SetShape(0);
  });
  rig.pool->ApplyVoiceKey(kParamUnisonDetune, 0.3);
  return rig.Run([&](int32_t b, int32_t s) {
    if (b == 0 && s < 4) rig.pool->OnNoteOn(60 + 4 * s, 100 - s, s);
    if (b == 6 && s == 0) rig.pool->ApplyVoiceKey(kParamUnisonDetune, 0.45);
    if (b == 11 && s == 50) {
      for (int k = 0; k < 4; ++k) rig.pool->OnNoteOff(60 + 4 * k, 0);
    }
  });
}

// FM on the oscillators and the sub, drive on all three, square and pulse shapes, a wave table, and
// LFO shapes that fold the sine.
Golden FmGolden(bool poolRender) {
  GoldenRig rig(poolRender);
  SynthParameters& p = rig.params;
  p.Osc2OnOff = p.Osc3OnOff = 1.0;
  p.OscVolume2 = p.OscVolume3 = 0.7;
  p.OscSat1 = 0.05;
  p.OscSat2 = 0.6;
  p.OscSat3 = 1.0;
  p.BassLayerAmount = 0.8;
  p.BassLayerToFm = 1.0;
  p.FmAmount = 0.4;
  p.OscFreqModAmount2 = -0.5;
  p.OscFreqModAmount3 = 0.7;
  p.OscLfoVolumeAmount3 = 0.5;
  p.OscFilterCutoff2 = 0.4;
  p.OscFilterResonance2 = 0.8;
  rig.Waveforms(2, 3, 14);
  rig.Envelopes(0.01, 0.2, 0.5, 0.05);
  rig.ForVoices([](Note& v) {
    Probe(v).fmOscillator.depth = 0.4;
    Probe(v).coarsePitch[1] = 2.0;
    Probe(v).fineTune[2] = 1.01;
    for (int n = 0; n < kOscillatorCount; ++n) Probe(v).lfo[n].SetRate(0.2 + 0.3 * n);
    Probe(v).lfo[0].SetShape(1);
    Probe(v).lfo[1].SetShape(3);
    Probe(v).lfo[2].SetShape(4);
  });
  return rig.Run([&](int32_t b, int32_t s) {
    if (s == 0 && b % 4 == 0) rig.pool->OnNoteOn(48 + b, 110, 0);
    if (s == 128 && b % 4 == 2) rig.pool->OnNoteOff(48 + b - 2, 0);
  });
}

// Both arpeggio modes, one note each, on a rectangle and a wave table, at a host tempo of 140.
Golden ArpeggioGolden(bool poolRender) {
  GoldenRig rig(poolRender);
  SynthParameters& p = rig.params;
  p.Osc2OnOff = 1.0;
  p.OscVolume2 = 0.5;
  p.OscPhase1 = 0.0;
  rig.owner.hostTempo = 140.0;
  rig.Waveforms(4, 20, 0);
  rig.Envelopes(0.0, 0.5, 0.8, 0.05);
  return rig.Run([&](int32_t b, int32_t s) {
    if (b == 0 && s == 0) {
      p.NoteTransposeMode = 8.0 / 9.0;
      rig.pool->OnNoteOn(57, 100, 0);
    }
    if (b == 1 && s == 0) {
      p.NoteTransposeMode = 1.0;
      rig.pool->OnNoteOn(64, 100, 0);
    }
    if (b == 9 && s == 0) p.NoteTransposeMode = 3.0 / 9.0;  // a kick mode for the next note
    if (b == 10 && s == 0) rig.pool->OnNoteOn(40, 100, 0);
  });
}

// White and pink noise next to a saw, with the drive and the click layer at full.
Golden NoiseGolden(bool poolRender) {
  GoldenRig rig(poolRender);
  SynthParameters& p = rig.params;
  p.Osc2OnOff = p.Osc3OnOff = 1.0;
  p.OscVolume1 = 0.3;
  p.OscVolume2 = p.OscVolume3 = 0.5;
  p.OscFilterCutoff2 = 0.5;
  p.OscSat3 = 0.3;
  p.BassLayerClick = 1.0;
  p.BassLayerAmount = 0.3;
  rig.Waveforms(8, 9, 1);
  rig.Envelopes(0.0, 0.3, 0.3, 0.02);
  return rig.Run([&](int32_t b, int32_t s) {
    if (s == 64 && b % 3 == 0) rig.pool->OnNoteOn(45 + b, 127, 64);
    if (s == 0 && b % 3 == 2) rig.pool->OnNoteOff(45 + b - 2, 0);
  });
}

// Every filter type on both sides, the type balance and the cutoff changing from block to block, with
// resonance, the filter envelope and the cutoff LFO.
Golden FilterGolden(bool poolRender) {
  GoldenRig rig(poolRender);
  SynthParameters& p = rig.params;
  p.Osc2OnOff = 1.0;
  p.OscVolume2 = 0.8;
  p.OscFilterResonance1 = 0.9;
  p.OscFilterResonance2 = 0.5;
  p.OscFiltModAmount2 = 1.0;
  p.FilterEnvAmount = 0.8;
  rig.Waveforms(1, 3, 0);
  rig.Envelopes(0.1, 0.4, 0.4, 0.2);
  rig.ForVoices([](Note& v) { Probe(v).lfo[1].SetRate(0.5); });
  return rig.Run([&](int32_t b, int32_t s) {
    if (b == 0 && s == 0) {
      rig.pool->OnNoteOn(50, 100, 0);
      rig.pool->OnNoteOn(62, 80, 3);
    }
    if (s == 0) {
      const double left = (b % 5) / 4.0;
      const double right = ((b + 2) % 5) / 4.0;
      rig.ForVoices([&](Note& v) {
        for (OscFilterUnit& f : Probe(v).filterUnits) {
          f.SetLeftType(left);
          f.SetRightType(right);
        }
      });
      p.OscFilterType1 = (b % 3) / 2.0;
      p.OscFilterType2 = 1.0 - (b % 4) / 3.0;
      p.OscFilterCutoff1 = 0.2 + 0.05 * b;
      p.OscFilterCutoff2 = b % 2 == 0 ? 0.9 : 0.3;
    }
    if (s == 77) p.OscFilterCutoff1 += 0.01;
    if (b == 13 && s == 0) rig.pool->OnNoteOff(50, 0);
  });
}

// Pitch bends up and down through the pending events and the bend smoother, on a triangle and a
// pulse, with the global transpose changed between notes.
Golden PitchBendGolden(bool poolRender) {
  GoldenRig rig(poolRender);
  SynthParameters& p = rig.params;
  p.Osc2OnOff = 1.0;
  p.OscVolume2 = 0.5;
  rig.pool->ApplyVoiceKey(kParamPitchBendRange, 1.0);  // 12 semitones
  rig.Waveforms(5, 2, 0);
  rig.Envelopes(0.0, 0.2, 0.6, 0.1);
  return rig.Run([&](int32_t b, int32_t s) {
    if (b == 0 && s == 0) rig.pool->OnNoteOn(69, 100, 0);
    if (s == 10) rig.pool->OnPitchBend(0, (b % 7 - 3) / 3.0);
    if (s == 200 && b % 2 == 1) rig.pool->OnPitchBend(0, 0.1 * b);
    if (b == 8 && s == 0) {
      p.transposeFactor = 0.75;
      rig.pool->ApplyVoiceKey(kParamGlobalTranspose, p.GlobalTranspose);
      rig.pool->OnNoteOn(76, 90, 0);
    }
  });
}

// One voice at 96 kHz with every layer on: sample-rate dependent lengths, increments, the click
// layer's time and the filters' conversion to the voicing rate's tone.
Golden HighRateGolden(bool poolRender) {
  GoldenRig rig(poolRender);
  SynthParameters& p = rig.params;
  p.Osc2OnOff = p.Osc3OnOff = 1.0;
  p.OscVolume2 = p.OscVolume3 = 0.6;
  p.BassLayerAmount = 0.6;
  p.BassLayerClick = 0.5;
  p.OscFilterType3 = 1.0;
  p.OscFilterCutoff3 = 0.5;
  rig.ForVoices([](Note& v) { v.SetSampleRate(96000.0); });
  rig.Waveforms(3, 30, 1);
  rig.Envelopes(0.02, 0.3, 0.2, 0.1);
  rig.ForVoices([](Note& v) { v.SetUnisonVoices(1.0); });
  rig.pool->ApplyVoiceKey(kParamUnisonDetune, 0.2);
  rig.pool->ApplyVoiceKey(kParamPitchAmount, 0.1);
  rig.pool->ApplyVoiceKey(kParamPitchDown, 0.05);
  return rig.Run([&](int32_t b, int32_t s) {
    if (b == 0 && s == 5) rig.pool->OnNoteOn(30, 127, 0);
    if (b == 12 && s == 0) rig.pool->OnNoteOff(30, 0);
  });
}

}  // namespace

TEST(VoiceGolden, OutputBitsAreUnchanged) {
  struct Case {
    const char* name;
    Golden (*render)(bool);
  };
  const Case cases[] = {
      {"kick", KickGolden},
      {"super_saw", SuperSawGolden},
      {"fm", FmGolden},
      {"arpeggio", ArpeggioGolden},
      {"noise", NoiseGolden},
      {"filters", FilterGolden},
      {"pitch_bend", PitchBendGolden},
      {"high_rate", HighRateGolden},
  };
  for (const Case& c : cases) {
    const Golden byVoice = c.render(false);
    const Golden byPool = c.render(true);
    EXPECT_GT(byVoice.loudness, 1.0) << c.name;
    EXPECT_EQ(golden::FirstDifference(byVoice.blocks, byPool.blocks), "") << c.name << ": the pool's pass";
    EXPECT_EQ(golden::Check(std::string("voice/") + c.name, byVoice.blocks), "");
  }
}
