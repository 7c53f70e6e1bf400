#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/WideKernels.h"
#include "engine/voice/OscFilterDesignMemo.h"
#include "tests/support/NoteProbe.h"
#include "tests/support/VoiceRig.h"

using namespace Quillfen;
using namespace Quillfen::testing;

namespace {

constexpr int32_t kBlock = VoiceRig::kBlock;

void Render(VoiceRig& rig, RenderOut& out, int32_t n = kBlock) {
  rig.note.RenderBlock(out.mix, out.sub.data, out.volumeSum.data, out.filterSum.data, out.scope.data, n);
}

}  // namespace

TEST(NoteRender, FadeInTable) {
  for (int i = 0; i < kNoteFadeInLength; ++i) EXPECT_NEAR(kNoteFadeIn[i], i * (31.0 - i) / 240.0, 1e-15) << i;
  EXPECT_EQ(kNoteFadeIn[15], 1.0);
}

TEST(NoteRender, GainIsVelocitySquaredTimesEnvelopeAndCarriesSubAndClick) {
  struct Case {
    int velocity;
    double envAmount, envVelocity, gain;
  };
  const double v64 = 64.0 / 127.0;
  for (const Case& c : {Case{127, 1.0, 1.0, 1.0}, Case{64, 1.0, 1.0, v64 * (v64 * 1.0 * 1.0 * 1.0)},
                        Case{64, 0.5, 1.0, v64 * (v64 * 1.0 * 0.5 * 1.0)}, Case{100, 1.0, 0.0, 0.0}}) {
    VoiceRig rig;
    rig.params.Osc1OnOff = 0.0;  // all three oscillators off
    rig.params.EnvAmount = c.envAmount;
    rig.params.EnvVelocity = c.envVelocity;
    rig.Play(60, c.velocity);
    rig.Hold();
    for (int i = 0; i < kBlock; ++i) {
      Probe(rig.note).subBuffer.data[i] = 1.0;
      Probe(rig.note).clickBuffer.data[i] = 0.5;
    }
    RenderOut out(kBlock);
    Render(rig, out, 4);
    EXPECT_EQ(out.sub.data[2], c.gain) << c.velocity;
    EXPECT_EQ(out.mix.left[2], c.gain * 0.5) << c.velocity;
    EXPECT_EQ(out.mix.right[2], c.gain * 0.5) << c.velocity;
    EXPECT_EQ(out.volumeSum.data[2], c.velocity / 127.0 * c.envVelocity * c.envAmount * 1.0);
    EXPECT_EQ(out.sub.data[4], 0.0);  // only n samples
  }
}

TEST(NoteRender, IdleVolumeEnvelopeAddsNothing) {
  VoiceRig rig;
  rig.Play(60);
  rig.Hold();
  Probe(rig.note).volumeEnvelope.stage = AdsrEnvelope::kIdle;
  Probe(rig.note).volumeEnvelope.output = 0.0;
  rig.Fill(0, 0.5);
  Probe(rig.note).subBuffer.data[3] = 1.0;
  RenderOut out(kBlock);
  Render(rig, out);
  EXPECT_TRUE(rig.note.IsSounding());
  for (int s = 0; s < kBlock; ++s) {
    ASSERT_EQ(out.mix.left[s], 0.0);
    ASSERT_EQ(out.sub.data[s], 0.0);
    ASSERT_EQ(out.volumeSum.data[s], 0.0);
  }
  EXPECT_EQ(out.filterSum.data[0], 1.0);
}

TEST(NoteRender, PanLawInvertsBeyondTheRange) {
  struct Case {
    double pan, left, right;
  };
  for (const Case& c : {Case{0.0, 1.0, 0.0}, Case{0.25, 1.0, 0.5}, Case{0.5, 1.0, 1.0}, Case{1.0, 0.0, 1.0},
                        Case{1.5, -1.0, 1.0}, Case{-0.5, 1.0, -1.0}}) {
    VoiceRig rig;
    rig.params.OscPan1 = c.pan;
    rig.Play(60);
    rig.Hold();
    Probe(rig.note).panSmoother[0].state = c.pan;
    rig.Fill(0, 0.5);
    RenderOut out(kBlock);
    Render(rig, out, 3);
    const double y = Probe(rig.note).oscBuffer[0].data[2];
    ASSERT_NE(y, 0.0);
    EXPECT_NEAR(out.mix.left[2], c.left * y, 1e-12) << c.pan;
    EXPECT_NEAR(out.mix.right[2], c.right * y, 1e-12) << c.pan;
  }
}

TEST(NoteRender, DriveNeverLowersTheLevelAndClips) {
  // The filter sees the driven sample: a driven voice matches an undriven one fed the driven value.
  struct Case {
    double sat, x, driven;
  };
  for (const Case& c :
       {Case{1.0, 0.5, 1.0}, Case{1.0, -0.5, -1.0}, Case{0.0, 0.5, 0.5},
        Case{0.01, 0.5, std::atan(0.5) / std::atan(1.0)}, Case{0.1, 0.2, std::atan(0.2) / std::atan(1.0)}}) {
    VoiceRig driven;
    VoiceRig plain;
    driven.params.OscSat1 = c.sat;
    for (VoiceRig* rig : {&driven, &plain}) {
      rig->Play(60);
      rig->Hold();
    }
    Probe(driven.note).saturationSmoother[0].state = c.sat;
    driven.Fill(0, c.x);
    plain.Fill(0, c.driven);
    RenderOut a(kBlock);
    RenderOut b(kBlock);
    Render(driven, a, 64);
    Render(plain, b, 64);
    for (int s = 0; s < 64; ++s)
      ASSERT_NEAR(a.mix.left[s], b.mix.left[s], 1e-12) << c.sat << " " << c.x << " " << s;
    EXPECT_NE(a.mix.left[63], 0.0);
  }
}

TEST(NoteRender, FadeInUnlessTheOscillatorStartsAtPhaseZero) {
  VoiceRig rig;
  SynthParameters& p = rig.params;
  p.Osc2OnOff = 1.0;
  p.OscVolume2 = p.OscVolume1;
  p.OscPhase1 = 0.5;
  p.OscPhase2 = 0.25;
  p.OscPan2 = p.OscPan1;
  p.OscFilterType2 = p.OscFilterType1;
  p.OscFilterCutoff2 = p.OscFilterCutoff1;
  p.OscFilterResonance2 = p.OscFilterResonance1;
  Probe(rig.note).filterUnits[1] = Probe(rig.note).filterUnits[0];
  rig.Play(60);
  rig.Hold();
  rig.Fill(0, 0.5);
  rig.Fill(1, 0.5);
  RenderOut out(kBlock);
  Render(rig, out, 40);
  for (int s = 0; s < 40; ++s) {
    const double plain = Probe(rig.note).oscBuffer[0].data[s];
    const double faded = Probe(rig.note).oscBuffer[1].data[s];
    const double g = s < kNoteFadeInLength ? kNoteFadeIn[s] : 1.0;
    EXPECT_NEAR(faded, plain * g, 1e-12 * std::abs(plain)) << s;
  }
  EXPECT_NE(Probe(rig.note).oscBuffer[0].data[1], 0.0);
  EXPECT_EQ(Probe(rig.note).fadeIndex, 16u);
}

// A note struck within the block renders from its own offset exactly as a note struck at the block's
// start: fade-in, envelope, LFO and filter all begin with its first sample.
TEST(NoteRender, LateNoteStartsItsFadeAndEnvelopeAtItsOwnOffset) {
  constexpr int32_t kOffset = 100;
  VoiceRig late;
  VoiceRig onTime;
  for (VoiceRig* rig : {&late, &onTime}) {
    rig->params.OscPhase1 = 0.25;  // faded in
    rig->params.OscLfoVolumeAmount1 = 0.5;
    Probe(rig->note).volumeEnvelope.SetAttack(0.05);
    rig->Play(60);
  }
  Probe(late.note).blockOffset = kOffset;
  for (int32_t i = 0; i < kBlock; ++i) {
    Probe(onTime.note).oscBuffer[0].data[i] = std::sin(0.1 * i);
    Probe(late.note).oscBuffer[0].data[i] = i < kOffset ? 0.0 : std::sin(0.1 * (i - kOffset));
  }
  RenderOut a(kBlock);
  RenderOut b(kBlock);
  Render(late, a);
  Render(onTime, b, kBlock - kOffset);
  for (int s = 0; s < kOffset; ++s) ASSERT_EQ(a.mix.left[s], 0.0) << s;
  for (int s = 0; s < kBlock - kOffset; ++s) ASSERT_EQ(a.mix.left[kOffset + s], b.mix.left[s]) << s;
  EXPECT_NE(a.mix.left[kOffset + 1], 0.0);
  EXPECT_EQ(Probe(late.note).volumeEnvelope.output, Probe(onTime.note).volumeEnvelope.output);
  EXPECT_EQ(Probe(late.note).blockOffset, 0);
  EXPECT_EQ(Probe(late.note).sampleIndex, 0);
}

// A note-off takes effect at its own position in the block, never before the note has sounded.
TEST(NoteRender, ReleaseFallsAtTheNoteOffsPositionInTheBlock) {
  struct Case {
    int32_t ticked;  // samples the sample pass has written when the note-off comes
    int32_t offset;  // where the note started in the block
    int32_t releaseAt;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{0, 40, 41}, Case{30, 0, 30}, Case{10, 40, 50}}) {
    VoiceRig rig;
    Probe(rig.note).volumeEnvelope.SetAttack(0.5);
    Probe(rig.note).volumeEnvelope.SetRelease(0.5);
    rig.Play(60);
    Probe(rig.note).blockOffset = c.offset;
    for (int32_t k = 0; k < c.ticked; ++k) rig.note.GenerateSample();
    rig.note.Release();
    rig.note.Release();  // the first note-off counts
    EXPECT_EQ(Probe(rig.note).releaseAt, c.releaseAt) << c.ticked << " " << c.offset;
    RenderOut out(kBlock);
    Render(rig, out, c.releaseAt);
    EXPECT_EQ(Probe(rig.note).volumeEnvelope.stage, AdsrEnvelope::kAttack);
    Render(rig, out, 1);  // not reached in the block: at the start of the next
    EXPECT_EQ(Probe(rig.note).volumeEnvelope.stage, AdsrEnvelope::kRelease);
    EXPECT_GT(Probe(rig.note).volumeEnvelope.output, 0.0);
  }
}

TEST(NoteRender, TremoloAtLfoMinusOneSilencesAndScopeGetsTheLfoValues) {
  VoiceRig rig;
  rig.params.OscLfoVolumeAmount1 = 1.0;
  rig.params.Osc2OnOff = 1.0;
  rig.Play(60);
  rig.Hold();
  Probe(rig.note).lfo[0].phase = 0.75;  // sin = -1 on the first render sample
  Probe(rig.note).lfo[1].SetRate(0.0);  // a stopped LFO reads 0
  rig.Fill(0, 0.5);
  RenderOut out(kBlock);
  for (int i = 0; i < 5 * kBlock; ++i) out.scope.data[i] = 9.0;
  Render(rig, out, 2);
  EXPECT_EQ(out.scope.data[0], -1.0);
  EXPECT_EQ(Probe(rig.note).oscBuffer[0].data[0], 0.0);
  EXPECT_NE(Probe(rig.note).oscBuffer[0].data[1], 0.0);
  EXPECT_EQ(out.scope.data[5], Probe(rig.note).lfo[0].value);
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(out.scope.data[5 * s + 1], 0.0);  // stopped
    EXPECT_EQ(out.scope.data[5 * s + 2], 0.0);  // off
    EXPECT_EQ(out.scope.data[5 * s + 3], 9.0);
    EXPECT_EQ(out.scope.data[5 * s + 4], 9.0);
  }
  EXPECT_EQ(out.scope.data[10], 9.0);
}

TEST(NoteRender, VoiceFallsIdleAfterReleaseAndNeverRendersPastItsBuffers) {
  VoiceRig rig;
  rig.Play(60);
  rig.Hold();
  rig.note.Release();  // release of length 0
  RenderOut out(1024);
  rig.note.RenderBlock(out.mix, out.sub.data, nullptr, nullptr, nullptr, 1024);
  EXPECT_FALSE(rig.note.IsSounding());
  EXPECT_EQ(out.mix.left[kBlock], 0.0);
}

// Voices rendered together step their oscillators side by side in vector lanes (with AVX2 where the
// processor has it, or the baseline instructions): every lane must give the bits of a voice rendered
// alone, with lanes partly filled, voices struck inside the block, drive, LFO and filter designs
// that change every sample.
TEST(NoteRender, VoicesSideBySideGiveTheBitsOfVoicesAlone) {
  constexpr int32_t kOffsets[] = {0, 0, 17, 0, 17, 40, 0, 3};
  const auto setUp = [&](VoiceRig& rig, int32_t v) {
    SynthParameters& p = rig.params;
    p.OscFilterType1 = 0.6;
    p.OscFilterCutoff1 = 0.45 + 0.05 * v;
    p.OscFilterResonance1 = 0.3;
    p.OscPan1 = 0.2 + 0.1 * v;
    p.OscSat1 = v % 3 == 1 ? 0.4 : 0.0;
    p.OscPhase1 = v % 2 == 0 ? 0.5 : 0.25;
    if (v == 2) {
      p.OscFiltModAmount1 = 0.5;
      p.OscLfoPanAmount1 = 0.3;
      Probe(rig.note).lfo[0].SetRate(0.3);
    }
    if (v == 4) Probe(rig.note).filterUnits[0].SetRightType(1.0);  // the other biquad
    rig.Play(48 + 3 * v, 100 - v);
    Probe(rig.note).blockOffset = kOffsets[v];
    for (int32_t i = 0; i < kBlock; ++i) Probe(rig.note).oscBuffer[0].data[i] = std::sin(0.05 * (v + 1) * i);
  };
  const bool wideAvailable = UseWideKernels(true);
  for (const bool wide : {false, true}) {
    if (wide && !wideAvailable) continue;
    UseWideKernels(wide);
    for (const int32_t voices : {1, 3, 5, 8}) {
      std::vector<std::unique_ptr<VoiceRig>> together, alone;
      std::vector<Note*> group;
      for (int32_t v = 0; v < voices; ++v) {
        together.push_back(std::make_unique<VoiceRig>());
        alone.push_back(std::make_unique<VoiceRig>());
        setUp(*together.back(), v);
        setUp(*alone.back(), v);
        group.push_back(&together.back()->note);
      }
      for (int32_t block = 0; block < 2; ++block) {
        RenderOut out(kBlock);
        Note::RenderGroup(group.data(), voices, out.mix, out.sub.data, out.volumeSum.data, out.filterSum.data,
                          out.scope.data, kBlock);
        for (int32_t v = 0; v < voices; ++v) {
          RenderOut own(kBlock);
          Render(*alone[static_cast<size_t>(v)], own);
          const double* a = Probe(together[static_cast<size_t>(v)]->note).oscBuffer[0].data;
          const double* b = Probe(alone[static_cast<size_t>(v)]->note).oscBuffer[0].data;
          for (int32_t i = 0; i < kBlock; ++i)
            ASSERT_EQ(a[i], b[i]) << "wide " << wide << ", " << voices << " voices, voice " << v << ", block "
                                  << block << ", sample " << i;
          ASSERT_NE(a[kBlock - 1], 0.0);
        }
      }
    }
  }
  UseWideKernels(true);
}

// The memo of filter designs hands out a design only for the exact settings it was made for.
TEST(NoteRender, FilterDesignMemoMatchesEveryInput) {
  OscFilterDesignMemo memo;
  const OscFilterDesignMemo::Design made = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
  memo.Store(0.25, 0.3, 44100.0, true, made);
  const OscFilterDesignMemo::Design* found = memo.Find(0.25, 0.3, 44100.0, true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->b2, made.b2);
  EXPECT_EQ(found->feedback, made.feedback);
  struct Case {
    double cutoff, resonance, rate;
    bool highPass;
  };
  for (const Case& c :
       {Case{std::nextafter(0.25, 1.0), 0.3, 44100.0, true}, Case{0.25, 0.31, 44100.0, true},
        Case{0.25, 0.3, 48000.0, true}, Case{0.25, 0.3, 44100.0, false}, Case{-0.0, 0.3, 44100.0, true}})
    EXPECT_EQ(memo.Find(c.cutoff, c.resonance, c.rate, c.highPass), nullptr)
        << c.cutoff << " " << c.resonance;
  // Zero and minus zero are two inputs, each with its own design.
  memo.Store(0.0, 0.3, 44100.0, true, made);
  memo.Store(-0.0, 0.3, 44100.0, true, {});
  ASSERT_NE(memo.Find(0.0, 0.3, 44100.0, true), nullptr);
  ASSERT_NE(memo.Find(-0.0, 0.3, 44100.0, true), nullptr);
  EXPECT_EQ(memo.Find(0.0, 0.3, 44100.0, true)->a0, made.a0);
  EXPECT_EQ(memo.Find(-0.0, 0.3, 44100.0, true)->a0, 0.0);
}

// Voices whose filter envelopes move alike share their designs, through the memo and where the lanes
// hold one cutoff: each voice must still give the bits it gives alone, in this block and in the next
// ones (its filters leave a run as if they had designed every sample themselves). Two voices differ
// from the first only in the resonance or the biquad's type, one is struck later in the block, and
// the rest are of the first one's kind, filling the lanes of the second and third group of four.
TEST(NoteRender, VoicesSharingFilterDesignsGiveTheBitsOfVoicesAlone) {
  constexpr int32_t kVoices = 12;
  const auto setUp = [&](VoiceRig& rig, int32_t v) {
    SynthParameters& p = rig.params;
    p.OscFilterType1 = 0.6;
    p.OscFilterCutoff1 = 0.45;
    p.OscFilterResonance1 = v == 2 ? 0.5 : 0.3;
    AdsrEnvelope& e = Probe(rig.note).filterEnvelope;
    e.SetAttack(0.1);
    e.SetDecay(0.3);
    e.SetSustain(0.4);
    if (v == 3) Probe(rig.note).filterUnits[0].SetRightType(1.0);
    rig.Play(48 + 3 * v, 100);
    Probe(rig.note).blockOffset = v == 4 ? 9 : 0;
    for (int32_t i = 0; i < kBlock; ++i) Probe(rig.note).oscBuffer[0].data[i] = std::sin(0.05 * (v + 1) * i);
  };
  const bool wideAvailable = UseWideKernels(true);
  for (const bool wide : {false, true}) {
    if (wide && !wideAvailable) continue;
    UseWideKernels(wide);
    OscFilterDesignMemo designs;
    for (OscFilterDesignMemo* memo : {&designs, static_cast<OscFilterDesignMemo*>(nullptr)}) {
      std::vector<std::unique_ptr<VoiceRig>> together, alone;
      std::vector<Note*> group;
      for (int32_t v = 0; v < kVoices; ++v) {
        together.push_back(std::make_unique<VoiceRig>());
        alone.push_back(std::make_unique<VoiceRig>());
        setUp(*together.back(), v);
        setUp(*alone.back(), v);
        group.push_back(&together.back()->note);
      }
      for (int32_t block = 0; block < 3; ++block) {
        RenderOut out(kBlock);
        Note::RenderGroup(group.data(), kVoices, out.mix, out.sub.data, out.volumeSum.data,
                          out.filterSum.data, out.scope.data, kBlock, memo);
        for (int32_t v = 0; v < kVoices; ++v) {
          RenderOut own(kBlock);
          Render(*alone[static_cast<size_t>(v)], own);
          const double* a = Probe(together[static_cast<size_t>(v)]->note).oscBuffer[0].data;
          const double* b = Probe(alone[static_cast<size_t>(v)]->note).oscBuffer[0].data;
          for (int32_t i = 0; i < kBlock; ++i)
            ASSERT_EQ(a[i], b[i]) << "wide " << wide << ", memo " << (memo != nullptr) << ", voice " << v
                                  << ", block " << block << ", sample " << i;
        }
      }
    }
  }
  UseWideKernels(true);
}
