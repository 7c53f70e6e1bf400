/*
 * Drives host parameter changes into a freshly built ThwonkVorrim through SetParameterFromHost and
 * checks where each value lands. Targets are the liveParameters fields, the effect chain's units,
 * the note pool's voices, the editor's display envelopes, and the queue of changes reported back
 * to the host. The fixture applies all parameters once and empties that queue, so each test sees
 * only the notices its own calls cause. LFO link and tempo sync rows change other parameters as a
 * side effect, and those changes must be both applied and reported. Voices are read through Probe,
 * and one filter test compares the plug-in's units against a reference unit fed the same values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "engine/record/ProgramKeys.h"
#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"
#include "tests/support/NoteProbe.h"

namespace {

// Each test gets its own plug-in, so values set in one test never leak into another.
class Application : public ::testing::Test {
 protected:
  void SetUp() override {
    plug = std::make_unique<ThwonkVorrim>();
    // As the host layer does before the first block.
    plug->ApplyAllParameters();
    // Discards the notices produced by the initial apply; without this, every later
    // DrainHostNotices would include them.
    DrainHostNotices();
  }
  // Goes through the host path, which applies the value and its side effects. Tests use
  // GetParam(...)->Set directly only to preset a stored value.
  void Set(int index, double value) { plug->SetParameterFromHost(index, value); }
  double Value(int index) { return plug->GetParam(index)->Value(); }
  // Pops until the queue is empty. The set removes duplicates and ignores order, so tests compare
  // only which indices were reported.
  std::set<int> DrainHostNotices() {
    std::set<int> changed;
    int index = 0;
    while (plug->PopParameterChange(&index)) changed.insert(index);
    return changed;
  }

  std::unique_ptr<ThwonkVorrim> plug;
};

}  // namespace

TEST_F(Application, EveryValueLandsInTheFieldOfItsKey) {
  // Indices 0..139 are the non-reserved rows (kParamReserved_00 is 140). The three LFO rate rows
  // are left out of this loop.
  for (int i = 0; i < 140; ++i) {
    if (i == kParamOscModFrequency1 || i == kParamOscModFrequency2 || i == kParamOscModFrequency3) continue;
    Set(i, 0.375);
    EXPECT_EQ(*Quillfen::KeyFieldOf(plug->liveParameters, i), Value(i)) << i;
  }
  // This row's maximum is 1.259, so a host value of 1.0 lands as 1.259 rather than 1.0.
  Set(kParamBassLayerAmount, 1.0);
  EXPECT_EQ(plug->liveParameters.BassLayerAmount, 1.259);
}

TEST_F(Application, ReservedParametersChangeNothingInTheEngine) {
  const Quillfen::SynthParameters before = plug->liveParameters;
  Set(kParamReserved_07, 0.8);
  EXPECT_EQ(Value(kParamReserved_07), 0.8);
  // The whole struct is compared bytewise, so a reserved row must not touch any engine field.
  EXPECT_EQ(std::memcmp(&before, &plug->liveParameters, sizeof before), 0);
}

TEST_F(Application, TurningOnOneLfoLinkClearsTheOthersAndTellsTheHost) {
  plug->GetParam(kParamOsc1LfoLinkAll)->Set(1.0);
  plug->GetParam(kParamOsc3LfoLinkAll)->Set(1.0);
  // Turning on Osc2's link clears the links of Osc1 and Osc3. Only those two are reported, because
  // the host already knows the value it set.
  Set(kParamOsc2LfoLinkAll, 1.0);
  EXPECT_EQ(Value(kParamOsc1LfoLinkAll), 0.0);
  EXPECT_EQ(Value(kParamOsc3LfoLinkAll), 0.0);
  EXPECT_EQ(plug->liveParameters.Osc1LfoLinkAll, 0.0);
  EXPECT_EQ(DrainHostNotices(), (std::set<int>{kParamOsc1LfoLinkAll, kParamOsc3LfoLinkAll}));

  // With Osc2 linked, its rate is copied to the other two LFOs, and only the two copies are
  // reported.
  Set(kParamOscModFrequency2, 0.3);
  for (int rate : {kParamOscModFrequency1, kParamOscModFrequency2, kParamOscModFrequency3})
    EXPECT_EQ(Value(rate), 0.3);
  EXPECT_EQ(plug->liveParameters.OscModFrequency1, 0.3);
  EXPECT_EQ(plug->liveParameters.OscModFrequency3, 0.3);
  EXPECT_EQ(DrainHostNotices(), (std::set<int>{kParamOscModFrequency1, kParamOscModFrequency3}));
}

TEST_F(Application, ALinkBelowOneHalfClearsOthersButPassesNoRate) {
  plug->GetParam(kParamOsc1LfoLinkAll)->Set(1.0);
  // 0.3 counts as on for clearing the other links. Because it is below 0.5, Osc3 does not pass its
  // rate on.
  Set(kParamOsc3LfoLinkAll, 0.3);
  EXPECT_EQ(Value(kParamOsc1LfoLinkAll), 0.0);
  const double rate2 = Value(kParamOscModFrequency2);
  Set(kParamOscModFrequency3, 0.7);
  EXPECT_EQ(Value(kParamOscModFrequency2), rate2);
  // Off changes nothing else.
  plug->GetParam(kParamOsc1LfoLinkAll)->Set(1.0);
  // A link set to 0 leaves the other links as they are.
  Set(kParamOsc3LfoLinkAll, 0.0);
  EXPECT_EQ(Value(kParamOsc1LfoLinkAll), 1.0);
}

TEST_F(Application, TempoSyncSetsTheLfoRateFromTheHostTempo) {
  plug->SetHostTempo(120.0);
  // At 120 BPM one beat is 2 Hz, and the stored rate is Hz / 20, so the rate becomes 0.1.
  Set(kParamOsc1LfoTempoSync, 5.0 / 9.0);  // entry 5: one beat
  EXPECT_EQ(Value(kParamOscModFrequency1), 0.1);
  EXPECT_EQ(plug->liveParameters.OscModFrequency1, 0.1);
  EXPECT_EQ(DrainHostNotices(), std::set<int>{kParamOscModFrequency1});

  // 180 * 16 / 60 / 20 = 2.4, limited to the parameter's maximum; a linked LFO carries it on.
  plug->SetHostTempo(180.0);
  Set(kParamOsc1LfoLinkAll, 1.0);
  Set(kParamOsc1LfoTempoSync, 1.0);
  for (int rate : {kParamOscModFrequency1, kParamOscModFrequency2, kParamOscModFrequency3})
    EXPECT_EQ(Value(rate), 1.0);

  // Entry 0 leaves the rate alone; no host tempo gives rate 0.
  Set(kParamOscModFrequency2, 0.4);
  // 0.04 falls on entry 0, which keeps the rate the user set.
  Set(kParamOsc2LfoTempoSync, 0.04);
  EXPECT_EQ(Value(kParamOscModFrequency2), 0.4);
  plug->SetHostTempo(0.0);
  // With a host tempo of 0 the synced rate is 0, whatever entry is chosen.
  Set(kParamOsc2LfoTempoSync, 0.5);
  EXPECT_EQ(Value(kParamOscModFrequency2), 0.0);
}

TEST_F(Application, PhaserTempoSyncSetsThePhaserRate) {
  plug->SetHostTempo(120.0);
  // Two beats at 120 BPM is 120 × 2 / 60 / 20 = 0.2. The value reaches the stored parameter,
  // liveParameters and the phaser itself, and only PhaserRate is reported.
  Set(kParamPhaserTempoSync, 6.0 / 9.0);  // entry 6: two beats
  EXPECT_EQ(Value(kParamPhaserRate), 0.2);
  EXPECT_EQ(plug->liveParameters.PhaserRate, 0.2);
  EXPECT_EQ(plug->effectChain.phaser.rate, 0.2);
  EXPECT_EQ(DrainHostNotices(), std::set<int>{kParamPhaserRate});
}

TEST_F(Application, TransposePitchBendAndPitchEnvelope) {
  const struct {
    double x;
    double factor;
  } transposes[] = {{0.5, 1.0}, {0.0, 0.5}, {1.0, 2.0}, {0.75, std::sqrt(2.0)}};
  for (const auto& c : transposes) {
    Set(kParamGlobalTranspose, c.x);
    EXPECT_NEAR(plug->liveParameters.transposeFactor, c.factor, 1e-12) << c.x;
  }
  // Returning to 0.5 must give exactly 1.0, so untransposed voices are not left slightly detuned.
  Set(kParamGlobalTranspose, 0.5);
  EXPECT_EQ(plug->liveParameters.transposeFactor, 1.0);

  // What the voices make of the bend range and the pitch envelope is the pool's (its own tests).
  Set(kParamPitchBendRange, 1.0);
  // A bend range of 1.0 gives 12 in the pool. A pitch duration of 0.3 gives an envelope decay of
  // 0.6.
  EXPECT_EQ(plug->notePool.pitchBendRange, 12.0);
  Set(kParamPitchDuration, 0.3);
  EXPECT_EQ(plug->notePool.pitchEnvelope.decay, 0.6);
}

TEST_F(Application, EnvelopeRowsReachTheDisplayEnvelopes) {
  Set(kParamEnvDuration, 0.6);
  Set(kParamEnvAttack, 0.2);
  Set(kParamEnvDecay, 0.3);
  Set(kParamEnvSustain, 0.4);
  Set(kParamEnvRelease, 0.5);
  Set(kParamFilterDuration, 0.1);
  Set(kParamFilterAttack, 0.7);
  Set(kParamFilterDecay, 0.8);
  Set(kParamFilterSustain, 0.9);
  Set(kParamFilterRelease, 0.25);
  Set(kParamAdsrShape, 0.9);
  const Quillfen::AdsrEnvelope& volume = plug->Editor().volumeEnvelopeDisplay;
  // Time scale is duration × 5, so 0.6 gives 3. Each rate is its row value × time scale × 44100;
  // for example, attack is 0.2 × 3 × 44100 = 26460. Sustain is passed through unchanged, and both
  // envelopes share the one shape row.
  EXPECT_EQ(volume.TimeScale(), 0.6 * 5.0);
  EXPECT_EQ(volume.AttackRate(), 0.2 * (0.6 * 5.0) * 44100.0);
  EXPECT_EQ(volume.DecayRate(), 0.3 * (0.6 * 5.0) * 44100.0);
  EXPECT_EQ(volume.SustainLevel(), 0.4);
  EXPECT_EQ(volume.ReleaseRate(), 0.5 * (0.6 * 5.0) * 44100.0);
  const Quillfen::AdsrEnvelope& filter = plug->Editor().filterEnvelopeDisplay;
  EXPECT_EQ(filter.TimeScale(), 0.1 * 5.0);
  EXPECT_EQ(filter.AttackRate(), 0.7 * (0.1 * 5.0) * 44100.0);
  EXPECT_EQ(filter.DecayRate(), 0.8 * (0.1 * 5.0) * 44100.0);
  EXPECT_EQ(filter.SustainLevel(), 0.9);
  EXPECT_EQ(filter.ReleaseRate(), 0.25 * (0.1 * 5.0) * 44100.0);
  EXPECT_EQ(volume.Shape(), 0.9);
  EXPECT_EQ(filter.Shape(), 0.9);
}

TEST_F(Application, EqualizerAndDumpExpandRows) {
  Set(kParamBassAmount, 0.1);
  Set(kParamMidAmount, 0.2);
  Set(kParamHighAmount, 0.9);
  // EQ gains are stored as the raw row values. The dump-expand sweep goes to both the main and the
  // sub unit.
  EXPECT_EQ(plug->effectChain.equalizer.GetGain(0), 0.1);
  EXPECT_EQ(plug->effectChain.equalizer.GetGain(1), 0.2);
  EXPECT_EQ(plug->effectChain.equalizer.GetGain(2), 0.9);
  Set(kParamDumpExpand, 0.8);
  EXPECT_EQ(plug->effectChain.dumpExpand.GetSweep(), 0.8);
  EXPECT_EQ(plug->effectChain.subDumpExpand.GetSweep(), 0.8);
}

TEST_F(Application, ModulationRows) {
  // One on/off row bypasses or enables the ring modulator and the phaser together.
  Set(kParamModulationOnOff, 0.0);
  EXPECT_TRUE(plug->effectChain.ringModulator.IsBypassed());
  EXPECT_TRUE(plug->effectChain.phaser.IsBypassed());
  Set(kParamModulationOnOff, 1.0);
  EXPECT_FALSE(plug->effectChain.ringModulator.IsBypassed());
  EXPECT_FALSE(plug->effectChain.phaser.IsBypassed());
  Set(kParamRingModulationAmount, 0.6);
  EXPECT_EQ(plug->effectChain.ringModulator.amountTarget, 0.6);
  Set(kParamRingModulationFrequency, 0.25);
  EXPECT_EQ(plug->effectChain.ringModulator.frequency, 0.25);
  // A frequency of 0.25 gives carrier 1 a step of 2000 / 44100 per sample, that is 2000 Hz at 44.1
  // kHz.
  EXPECT_EQ(plug->effectChain.ringModulator.carriers[1].increment, 2000.0 / 44100.0);
  // The pairs match rounding x × 4 to the nearest of five entries; for example, 0.3 × 4 + 0.5 =
  // 1.7 gives entry 1.
  for (const auto& [x, entry] : {std::pair{0.0, 0}, {0.3, 1}, {0.5, 2}, {0.75, 3}, {1.0, 4}}) {
    Set(kParamRingModulationWaveForm, x);
    EXPECT_EQ(plug->effectChain.ringModulator.waveform, entry) << x;
  }
  Set(kParamPhaserDepth, 0.3);
  Set(kParamPhaserFeedback, 0.5);
  Set(kParamPhaserRate, 0.25);
  EXPECT_EQ(plug->effectChain.phaser.depthTarget, 0.3);
  // Feedback is scaled by 0.999, so a row value of 1.0 stays below unity. The LFO step is rate ×
  // 20 Hz in radians per sample, so 0.25 gives 5 Hz.
  EXPECT_EQ(plug->effectChain.phaser.feedback, 0.5 * 0.999);
  EXPECT_EQ(plug->effectChain.phaser.lfoIncrement, 0.25 / 44100.0 * 6.283185307179586 * 20.0);
}

TEST_F(Application, TempoDelayRowsFollowTheHostTempo) {
  Set(kParamTempoDelayAmount, 0.4);
  Set(kParamTempoDelayFeedback, 0.6);
  Set(kParamTempoDelaySpread, 0.9);
  EXPECT_EQ(plug->effectChain.tempoDelay.wet, 0.4);
  EXPECT_EQ(plug->effectChain.tempoDelay.feedback, 0.6);
  // A spread of 0.9 gives factors 1.1 on the left and 0.9 on the right, mirrored about 0.5.
  EXPECT_EQ(plug->effectChain.tempoDelay.factorLeft, 1.0 + (0.9 - 0.5) * 0.25);
  EXPECT_EQ(plug->effectChain.tempoDelay.factorRight, 1.0 - (0.9 - 0.5) * 0.25);
  EXPECT_EQ(plug->effectChain.tempoDelay.tempo, 120.0);  // no host tempo yet
  // The delay picks up the host tempo only when one of its rows is applied, so 150 appears after
  // the Dump row is set. A Dump value of 0.2 gives a beat of 0.4.
  plug->SetHostTempo(150.0);
  Set(kParamTempoDelayDump, 0.2);
  EXPECT_EQ(plug->effectChain.tempoDelay.tempo, 150.0);
  EXPECT_EQ(plug->effectChain.tempoDelay.beat, 0.4);
}

TEST_F(Application, OutputRows) {
  // The limiter mode flips at 0.5, so 0.49 gives mode 0 and 0.5 gives mode 1.
  Set(kParamLimiterMode, 0.49);
  EXPECT_EQ(plug->effectChain.outputLimiter.mode, 0);
  Set(kParamLimiterMode, 0.5);
  EXPECT_EQ(plug->effectChain.outputLimiter.mode, 1);
  Set(kParamLimiterLevel, 0.3);
  EXPECT_EQ(plug->effectChain.outputLimiter.threshold, 0.3);
  for (int field : {kParamBypassFX, kParamPan, kParamDryWet, kParamVolume}) {
    Set(field, 0.25);
    EXPECT_EQ(*Quillfen::KeyFieldOf(plug->liveParameters, field), 0.25);
  }
}

// What each key does to the voices is the pool's (its per-key test); here the plug-in's own parts.
TEST_F(Application, ALinkedLfoRateReachesThePartnersVoices) {
  // With Osc2's link on, its rate reaches all three LFOs of every voice in the pool.
  Set(kParamOsc2LfoLinkAll, 1.0);
  Set(kParamOscModFrequency2, 0.45);
  for (const Quillfen::Note& voice : plug->notePool.notes) {
    EXPECT_EQ(Probe(voice).lfo[0].rate, 0.45);
    EXPECT_EQ(Probe(voice).lfo[1].rate, 0.45);
    EXPECT_EQ(Probe(voice).lfo[2].rate, 0.45);
  }
}

TEST_F(Application, DisplayEnvelopesFollowTheVoices) {
  Set(kParamEnvDuration, 0.6);
  Set(kParamFilterDuration, 0.2);
  Set(kParamEnvAttack, 0.2);
  Set(kParamFilterRelease, 0.1);
  Set(kParamAdsrShape, 0.35);
  // One voice stands for all of them; its envelopes must match the display envelopes value for
  // value.
  const Quillfen::Note& voice = plug->notePool.notes[5];
  EXPECT_EQ(Probe(voice).volumeEnvelope.TimeScale(), plug->Editor().volumeEnvelopeDisplay.TimeScale());
  EXPECT_EQ(Probe(voice).filterEnvelope.TimeScale(), plug->Editor().filterEnvelopeDisplay.TimeScale());
  EXPECT_EQ(Probe(voice).volumeEnvelope.AttackRate(), plug->Editor().volumeEnvelopeDisplay.AttackRate());
  EXPECT_EQ(Probe(voice).filterEnvelope.ReleaseRate(), plug->Editor().filterEnvelopeDisplay.ReleaseRate());
  EXPECT_EQ(plug->Editor().volumeEnvelopeDisplay.Shape(), 0.35);
  EXPECT_EQ(plug->Editor().filterEnvelopeDisplay.Shape(), 0.35);
}

TEST_F(Application, TransposeRetunesTheVoices) {
  Quillfen::Note& voice = plug->notePool.notes[7];
  // The current frequency is the note frequency times the transpose factor, so 110 becomes 220 at
  // x = 1 and exactly 110 again at x = 0.5.
  Probe(voice).noteFrequency = 110.0;
  Set(kParamGlobalTranspose, 1.0);
  EXPECT_NEAR(Probe(voice).currentFrequency, 220.0, 1e-9);
  Set(kParamGlobalTranspose, 0.5);
  EXPECT_EQ(Probe(voice).currentFrequency, 110.0);
}

TEST_F(Application, ConstructionLeavesTheVoicesOnProgramZero) {
  // The framework applied every parameter once, so the voices hold program 0 and not their
  // construction values.
  ThwonkVorrim fresh;
  fresh.ApplyAllParameters();
  const Quillfen::SynthParameters& p = fresh.liveParameters;
  for (const Quillfen::Note& voice : fresh.notePool.notes) {
    EXPECT_EQ(Probe(voice).fmOscillator.depth, p.FmAmount);
    EXPECT_EQ(Probe(voice).unisonDetune, p.UnisonDetune);
    EXPECT_EQ(Probe(voice).lfo[0].rate, p.OscModFrequency1);
    EXPECT_EQ(Probe(voice).volumeEnvelope.SustainLevel(), p.EnvSustain);
  }
}

TEST_F(Application, DistortionRowsReachBothSections) {
  // With the section switched off, all four stages must report bypassed in both the display
  // section and the audio section.
  Set(kParamDistortionOnOff, 0.0);
  Set(kParamDistortion, 0.6);
  Set(kParamDistortionType, 0.5);
  Set(kParamDistortionLoudness, 1.0);
  Set(kParamDynShaper, 0.5);
  Set(kParamDynShaperInvert, 1.0);
  Set(kParamDynShaperType, 0.5);
  Set(kParamDynShaperMode, 1.0);
  Set(kParamDynShaperPosNegBoth, 0.0);
  Set(kParamQuantization, 0.5);
  Set(kParamSampleRate, 0.5);
  Set(kParamGate, 0.5);
  for (Quillfen::DistortionSection* section :
       {&plug->effectChain.distortion.display, &plug->effectChain.distortion.audio}) {
    EXPECT_TRUE(section->distortion.IsBypassed());
    EXPECT_TRUE(section->CrushBypassed());
    EXPECT_TRUE(section->shaper.IsBypassed());
    EXPECT_TRUE(section->converter.IsBypassed());
    EXPECT_EQ(section->distortion.AmountTarget(), 0.6);
    // Type 0.5 selects curve 21, and its 512 source points must equal the curve currently in use.
    const double* type21 = section->distortion.SourceCurveForType(21);
    EXPECT_TRUE(std::equal(type21, type21 + 512, section->distortion.CurrentCurve()->points.data));
    EXPECT_EQ(section->distortion.Mode(), 2);
    // At 0.5, the shaper gives 0.25, crush amount gives 0.25 (so 63 × 0.25 + 1 = 16.75 bits), the
    // converter factor gives 0.125 and the gate gives 0.0625.
    EXPECT_EQ(section->shaper.AmountTarget(), 0.25);
    EXPECT_TRUE(section->shaper.Inverted());
    EXPECT_EQ(section->shaper.Waveform(), 1);
    EXPECT_EQ(section->shaper.Mode(), 3);
    EXPECT_EQ(section->shaper.Polarity(), 0);
    EXPECT_EQ(section->CrushAmount(), 0.25);
    EXPECT_EQ(section->CrushBits(), 63.0 * 0.25 + 1.0);
    EXPECT_EQ(section->converter.Factor(), 0.125);
    EXPECT_EQ(section->GateThreshold(), 0.0625);
  }
  Set(kParamDistortionOnOff, 1.0);
  EXPECT_FALSE(plug->effectChain.distortion.audio.distortion.IsBypassed());
  EXPECT_FALSE(plug->effectChain.distortion.display.CrushBypassed());
}

TEST_F(Application, FilterRowsReachBothFilterUnits) {
  Set(kParamFilterOnOff, 0.0);
  Set(kParamFilterInputDrive, 0.3);
  Set(kParamFilterMode1, 0.3);  // entry floor(0.3 * 3 + 0.5) = 1
  Set(kParamFilterMode2, 1.0);
  for (Quillfen::FilterUnit* unit : {&plug->effectChain.filterUnit, &plug->effectChain.subFilterUnit}) {
    EXPECT_TRUE(unit->IsBypassed());
    EXPECT_EQ(unit->InputSaturator().GetAmount(), 0.3);
    EXPECT_EQ(unit->GetType1(), 1);
    // Mode 2 at 1.0 gives type 5. Both the main and the sub unit must receive every row.
    EXPECT_EQ(unit->GetType2(), 5);
  }
  const struct {
    double x;
    int32_t length;
  } speeds[] = {{0.0, 2048}, {0.5, 512}, {1.0, 512}};
  for (const auto& c : speeds) {
    Set(kParamFilterTransition, c.x);
    EXPECT_EQ(plug->effectChain.filterUnit.GetTransitionLength(), c.length) << c.x;
    EXPECT_EQ(plug->effectChain.subFilterUnit.GetTransitionLength(), c.length) << c.x;
  }
  Set(kParamSaturation, 0.45);
  EXPECT_EQ(plug->effectChain.outputSaturator.GetAmount(), 0.45);
}

TEST_F(Application, FilterCutoffResonanceAndBalanceShapeTheSound) {
  Set(kParamFilterOnOff, 1.0);
  Set(kParamFilterType, 0.4);
  Set(kParamFilterCutoff, 0.2);
  Set(kParamFilterResonance, 0.7);
  // A unit given the plug-in's values through its own setters must sound the same.
  Quillfen::FilterUnit reference;
  reference.Init(plug->effectChain.distortion.provider);
  reference.SetBypass(false);
  reference.SetInputDrive(Value(kParamFilterInputDrive));
  reference.SetBalance(0.4);
  reference.SetCutoff(0.2);
  reference.SetResonance(0.7);
  reference.SetFilter1Type(Value(kParamFilterMode1));
  reference.SetFilter2Type(Value(kParamFilterMode2));
  reference.SetTransitionSpeed(Value(kParamFilterTransition));
  Quillfen::StereoBuffer expected(256);
  Quillfen::StereoBuffer actual(256);
  Quillfen::StereoBuffer sub(256);
  for (int i = 0; i < 256; ++i) {
    expected.left[i] = expected.right[i] = actual.left[i] = actual.right[i] = sub.left[i] = sub.right[i] =
        std::sin(i * 0.3) * 0.5;
  }
  reference.Process(expected, 256);
  plug->effectChain.filterUnit.Process(actual, 256);
  plug->effectChain.subFilterUnit.Process(sub, 256);
  // Samples must match exactly, and ASSERT stops at the first differing sample.
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(actual.left[i], expected.left[i]) << i;
    ASSERT_EQ(sub.right[i], expected.right[i]) << i;
  }
}
