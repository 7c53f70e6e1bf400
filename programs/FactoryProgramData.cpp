/*
 * Builds the table of 128 factory programs that BuildFactoryBank turns into presets. Each entry
 * pairs a name and an optional base position with a list of keys, each a pointer to a
 * SynthParameters member and the value to store there. Choice parameters are written through the
 * named fractions below, and pitch and rate keys through Semitones, LfoHz and RingHz, so the table
 * reads in musical units while holding the record's normalized scale. ApplyProgram starts each
 * program from SetDefaults, applies its base chain, then its own keys, so any key a program omits
 * keeps the default or its base's value. The position constants must match the table's slots, and
 * a base is followed only when it lies earlier than the program using it.
 */
#include "programs/FactoryProgramData.h"

namespace Quillfen {

namespace {

using P = SynthParameters;

// Choice keys hold entry / (entries - 1); these name the entries the bank uses.
namespace wave {  // oscillator waveforms, 41 entries
// Entry 1 of the 41: 1/40 = 0.025. Oscillator 1 in programs 69, 71, 72, 74, 75, 77, 80 to 84, 88,
// 92, 95, 97, 116, 122 and 124, and a second or third layer in several more (56, 79, 105 among
// them). Program 99 writes the same 0.025 as a bare number for all three oscillators, so every
// program built on 99 starts from this waveform. An oscillator whose program sets no waveform
// keeps whatever SetDefaults gives.
constexpr double kSawtooth = 1 / 40.0;
// Entry 2: 2/40 = 0.05. Program 109 writes this value as a bare 0.05 to all three oscillators, and
// programs 111 and 112 inherit it from there. By name it is oscillator 1 in programs 8, 76, 85,
// 86, 89, 106, 110, 117 and 123. It is also oscillator 2 or 3 in 77, 82, 91, 93, 115 and 119.
constexpr double kPulse = 2 / 40.0;
// Entry 3: 3/40 = 0.075. Oscillator 1 in programs 113, 114 and 115. Oscillator 2 in 63, 85, 89 and
// 121, and in 63 oscillator 3 as well, raised by Semitones(7) = 0.5 + 7/24, about 0.792.
constexpr double kQuadPulse = 3 / 40.0;
// Entry 4: 4/40 = 0.1. Only program 90 uses it, on oscillator 2 at volume 0.0621 under an
// oscillator 1 set to kXTrapez.
constexpr double kOctPulse = 4 / 40.0;
// Entry 5: 5/40 = 0.125. Oscillator 1 in programs 43, 61, 66, 73 and 93, and oscillator 2 in 5,
// 11, 18, 45, 56, 62, 78, 84, 91 and 126. Program 115 puts it on oscillator 3 an octave down:
// Semitones(-12) = 0.5 - 12/24 = 0.
constexpr double kTriangle = 5 / 40.0;
// Entry 6: 6/40 = 0.15. Oscillator 1 of program 79, together with OscSat1 0.3. Oscillator 2 of
// program 93, whose OscFreq2 is 0.52 and OscPan2 is 0.3.
constexpr double kTrapez = 6 / 40.0;
// Entry 7: 7/40 = 0.175. Oscillator 2 of program 24 at volume 0.3, and oscillator 1 of program 90.
constexpr double kXTrapez = 7 / 40.0;
// Entry 8: 8/40 = 0.2. Programs 63 to 65 use it on oscillator 1 behind the high-pass filter pair
// below, and program 66 does the same on oscillator 2. Programs 25, 41 and 70 add it as oscillator
// 2 without that pair, at volumes 0.15, 0.35 and 1.0.
constexpr double kWhiteNoize = 8 / 40.0;
constexpr double kPinkNoize = 9 / 40.0;
// Entry 10: 10/40 = 0.25. Only program 58 uses it, as oscillator 2 at volume 0.2 beside
// kIndustrialFuzz1 with Distortion 0.8.
constexpr double kNoize = 10 / 40.0;
// Entry 11: 11/40 = 0.275. Only program 26 uses it, as oscillator 2 at volume 0.2, while
// oscillator 1's filter sits at cutoff 0.6 and resonance 0.6.
constexpr double kLowQNoise1 = 11 / 40.0;
// Entry 12: 12/40 = 0.3. Only program 27 uses it, with the same layout as 26 but cutoff 0.55 and
// resonance 0.7. Entry 13 gets no name here because no program selects it, neither by name nor as
// a bare number.
constexpr double kLowQNoise2 = 12 / 40.0;
// Entry 14: 14/40 = 0.35. Oscillator 3 of program 97, panned to 0.7, opposite oscillator 2 at 0.3.
constexpr double kWaveScape = 14 / 40.0;
constexpr double kWaveGarden = 15 / 40.0;
// Entry 16: 16/40 = 0.4. Oscillator 2 of program 94, at volume 0.1057 and panned to 0.3.
constexpr double kWaveVibe = 16 / 40.0;
// Entry 17: 17/40 = 0.425. Oscillator 1 of program 96, with filter cutoff 0.6.
constexpr double kSReceptor = 17 / 40.0;
// Entry 18: 18/40 = 0.45. Oscillator 2 of program 96 at volume 0.6 and OscFreq2 0.52. Entry 19
// gets no name because no program selects it.
constexpr double kDReceptor = 18 / 40.0;
// Entry 20: 20/40 = 0.5, the middle of the list. Oscillator 1 of program 98, which also sets an
// LFO at LfoHz(0.3) = 0.015 driving pitch by 0.2 and pan by 0.6.
constexpr double kShikoku = 20 / 40.0;
// Entry 21: 21/40 = 0.525. Oscillator 2 of program 98. That program's OscFreq2 of 4.0 lies above
// 1.0 and reaches the preset as written, because keys are stored without limits.
constexpr double kKic8462852 = 21 / 40.0;
// Entry 22: 22/40 = 0.55, the highest waveform entry named here, since entries 23 to 40 are
// selected by no program. Oscillator 3 of program 98, with its own LFO at LfoHz(0.2) = 0.01 on
// pan.
constexpr double kSynapsis = 22 / 40.0;
}  // namespace wave

namespace note {  // note transpose modes, 10 entries
// Entry 0: 0/9 = 0.0. Programs 68, 69, 87, 89, 90, 116, 117, 122 to 124 and 127 name it. Program
// 99 writes the same 0.0 as a bare number, so programs built on 99 use this mode unless they set
// their own, as 111 to 114 do.
constexpr double kStandard = 0 / 9.0;
// Entry 1: 1/9, about 0.111. Every program from 71 to 86 and from 91 to 98 sets it, and so do 61,
// 88 and 125. Program 126 inherits it through its base, 125.
constexpr double kOctaveDown = 1 / 9.0;  // concert pitch: the standard mode plays an octave up
// Entry 2: 2/9, about 0.222. Only programs 63 and 67 use it. Program 63 also raises oscillator 2
// by Semitones(12) = 1.0 and oscillator 3 by Semitones(7), about 0.792, on top of this mode.
constexpr double kOctaveUp = 2 / 9.0;
// Entry 3: 3/9, about 0.333. Used by programs 1, 9, 13, 19, 20, 26, 27, 29, 30, 31, 48, 55, 56 and
// 57, which mostly have long EnvDecay values of 0.35 to 0.69. Entry 4 lies between this and
// kElectronicKick and gets no name, since no program selects it.
constexpr double kLowKick = 3 / 9.0;         // 39.2 Hz
// Entry 5: 5/9, about 0.556. Program 5 sets it, and program 14 inherits it through
// kElectronicKickPosition. Programs 3, 7, 11, 17, 23, 28, 34, 36, 40, 43, 47, 50 and 53 set it
// directly. In 28 it is the second-to-last key, and keys apply in listed order.
constexpr double kElectronicKick = 5 / 9.0;  // 50 Hz
// Entry 6: 6/9, about 0.667. Used by programs 4, 6, 18, 32, 33, 37, 41, 51 and 60, whose EnvDecay
// values run from 0.12 to 0.4.
constexpr double kHighKick = 6 / 9.0;        // 56 Hz
// Entry 7: 7/9, about 0.778. Programs 38, 62 and 66. In 66, oscillator 1 is raised a further
// octave by Semitones(12) = 1.0 over this mode.
constexpr double kDrumBody = 7 / 9.0;        // 64.84 Hz
// Entry 8: 8/9, about 0.889. Program 113 names it. Program 111 writes the same 8 / 9.0 as a bare
// expression, so both programs select this mode.
constexpr double kArpMajor = 8 / 9.0;
// Entry 9, the last: 9/9 = 1.0. Program 114 names it, and program 112 writes a bare 1.0, so both
// select this mode.
constexpr double kArpMinor = 9 / 9.0;
}  // namespace note

namespace dist {  // distortion types, 42 entries
// Entry 5 of 42: 5/41, about 0.122. Entries 0 to 4 get no name because no program selects them.
// Only program 95 uses it, with Distortion 0.25 over three saturated, detuned sawtooth
// oscillators.
constexpr double kWarmSaturation = 5 / 41.0;
// Entry 6: 6/41, about 0.146. Programs 5, 11 and 66 use it with Distortion 0.15, 0.3 and 0.2.
// Program 14 inherits it from 5 and raises Distortion to 0.4.
constexpr double kClassicSaturation = 6 / 41.0;
// Entry 7: 7/41, about 0.171. Only program 12, with Distortion 0.45 and BassAmount 0.6. Entries 8
// to 10 stay unnamed.
constexpr double kHardOverload = 7 / 41.0;
// Entry 11: 11/41, about 0.268. Only program 20, with Distortion 0.75 over a pink-noise second
// oscillator.
constexpr double kTyphoonFuzz = 11 / 41.0;
// Entry 12: 12/41, about 0.293. Programs 19, 29, 57 and 119, with Distortion 0.7, 0.85, 0.6 and
// 0.25. Program 119 also sets DistortionOnOff to 1.0, because its base, 99, turns distortion off.
constexpr double kFerroFuzz = 12 / 41.0;
// Entry 13: 13/41, about 0.317. Only program 22, with Distortion 0.65.
constexpr double kGrtFuzz1 = 13 / 41.0;
// Entry 14: 14/41, about 0.341. Only program 23, with Distortion 0.33.
constexpr double kGrtFuzz2 = 14 / 41.0;
// Entry 15: 15/41, about 0.366. Programs 10, 75 and 82, with Distortion 0.35, 0.3 and 0.2.
constexpr double kSoftTubeDistort = 15 / 41.0;
// Entry 16: 16/41, about 0.390. Programs 9, 80 and 91, with Distortion 0.25, 0.35 and 0.2.
constexpr double kTubeDistort = 16 / 41.0;
// Entry 17: 17/41, about 0.415. Programs 44 and 45, with Distortion 0.55 and 0.65.
constexpr double kTransistor1 = 17 / 41.0;
// Entry 18: 18/41, about 0.439. Programs 42 and 43, with light Distortion (0.1925 and 0.1732)
// alongside Quantization 0.66 and 0.65 and SampleRate 0.55 and 0.75.
constexpr double kFullClip = 18 / 41.0;
// Entry 19: 19/41, about 0.463. Only program 13, with Distortion 0.4 and DumpExpand 0.45.
constexpr double kFuzzDrive1 = 19 / 41.0;
// Entry 20: 20/41, about 0.488. Programs 15, 49 and 105, with Distortion 0.51, 0.8 and 0.5.
// Program 105 must also switch DistortionOnOff back to 1.0, which its chain's root, 99, sets to
// 0.0.
constexpr double kHardcoreFuzz1 = 20 / 41.0;
// Entry 21: 21/41, about 0.512. Programs 16, 50 and 108, with Distortion 0.65, 0.85 and 0.6.
// Program 50 pairs it with kFoldMode.
constexpr double kHardcoreFuzz2 = 21 / 41.0;
// Entry 22: 22/41, about 0.537. Programs 17 and 36, both with kFoldMode, at Distortion 0.49 and
// 0.85.
constexpr double kHardcoreFuzz3 = 22 / 41.0;
// Entry 23: 23/41, about 0.561. Programs 18, 32 and 37, with Distortion 0.55, 0.495 and 0.3825.
// Only 32 adds kFoldMode.
constexpr double kHardcoreFuzz4 = 23 / 41.0;
constexpr double kIndustrialFuzz1 = 24 / 41.0;
// Entry 25: 25/41, about 0.610. Programs 26, 52 and 77, with Distortion 0.5, 0.6 and 0.3. Program
// 52 adds kSoftMode.
constexpr double kQuillfenDrive1 = 25 / 41.0;
// Entry 26: 26/41, about 0.634. Programs 27 and 53, both in kSoftMode, with Distortion 0.55 and
// 0.65.
constexpr double kQuillfenDrive2 = 26 / 41.0;
// Entry 27: 27/41, about 0.659. Programs 28 and 54, with Distortion 0.6 and 0.85. Program 54 uses
// kSoftMode.
constexpr double kQuillfenDrive3 = 27 / 41.0;
// Entry 28: 28/41, about 0.683. Programs 30, 55 and 56, with Distortion 0.5, 0.9 and 0.56.
// Programs 55 and 56 use kSoftMode.
constexpr double kQuillfenDrive4 = 28 / 41.0;
// Entry 29: 29/41, about 0.707. Programs 24 and 76, with Distortion 0.425 and 0.5.
constexpr double kHexlashFuzz1 = 29 / 41.0;
// Entry 30: 30/41, about 0.732. Programs 39 and 107, with Distortion 0.55 and 0.45.
constexpr double kHexlashFuzz2 = 30 / 41.0;
// Entry 31: 31/41, about 0.756. Only program 40, with Distortion 0.33. Entry 32 stays unnamed.
constexpr double kHexlashFuzz3 = 31 / 41.0;
// Entry 33: 33/41, about 0.805. Programs 21, 48 and 72, with Distortion 0.8, 0.7225 and 0.4.
// Program 21 adds DynShaper 0.4 with DynShaperType 0.5.
constexpr double kBigBadDrive = 33 / 41.0;
constexpr double kBigFatDrive = 34 / 41.0;
// Entry 35: 35/41, about 0.854. Only program 60, with Distortion 0.8 in kSoftMode plus an inverted
// DynShaper at 0.3.
constexpr double kViciousViper = 35 / 41.0;
// Entry 36: 36/41, about 0.878. Only program 34, with Distortion 0.7225.
constexpr double kAssKicking = 36 / 41.0;
// Entry 37: 37/41, about 0.902. Only program 35, with Distortion 0.308, Quantization 0.8 and
// SampleRate 0.9.
constexpr double kTigersBlood = 37 / 41.0;
// Entry 38: 38/41, about 0.927. Only program 33, with Distortion 0.95, DynShaper 0.4 and
// Quantization 0.75.
constexpr double kMadDog = 38 / 41.0;
// Entry 39: 39/41, about 0.951. Programs 46 and 47, with Distortion 0.33 and 0.3272.
constexpr double kPublicEnemy = 39 / 41.0;
// Entry 40: 40/41, about 0.976. Programs 41 and 59, with Distortion 0.95 and 0.75. Entry 41, the
// value 1.0, stays unnamed.
constexpr double kGrtThrashcore = 40 / 41.0;
// Programs 27, 52 to 56 and 60 select it. Programs that set no DistortionLoudness keep the
// record's default.
constexpr double kSoftMode = 0.0;  // DistortionLoudness: the amount as a plain gain, without the drive
// Programs 17, 32, 36 and 50 select it, with Distortion between 0.49 and 0.85.
constexpr double kFoldMode = 1.0;  // DistortionLoudness: drive, then fold with a sine
}  // namespace dist

namespace fx {  // filter unit types of filter 1, 4 entries
constexpr double kRbjHighPass = 1 / 3.0;
// Entry 2: 2/3, about 0.667. Only program 93 uses it, with FilterCutoff 0.6 and FilterResonance
// 0.45.
constexpr double kRbjBandPass = 2 / 3.0;
}  // namespace fx

// Every oscillator filter side has 5 entries; the right side starts as the Butterworth high-pass, so a
// filter balance (OscFilterType) of 1.0 high-passes an oscillator. A new voice glides to that balance
// from the left side, which is therefore made the four-pole high-pass as well: noise never opens low.
constexpr double kOscFilterHighPass = 1.0;
// Entry 1 of the left side's 5 entries: 1/4 = 0.25. Each program that sets an OscFilterType to
// kOscFilterHighPass also sets the matching OscFilterTypeNLeft to this value in the same entry: 63
// on all three oscillators, 64 and 65 on oscillator 1, 66 and 87 on oscillator 2. A new high-pass
// oscillator given only the balance key would glide from the left side's default.
constexpr double kOscFilterLeftHighPass = 1 / 4.0;

// A pitch offset in semitones on the OscPitch scale (0.5 = none, 0 and 1 = one octave down and up).
constexpr double Semitones(int semitones) { return 0.5 + semitones / 24.0; }
// Rates of the oscillator LFOs and the phaser, whose full scale is 20 Hz.
constexpr double LfoHz(double hertz) { return hertz / 20.0; }
// The ring modulator's frequency, whose full scale is 4000 Hz.
constexpr double RingHz(double hertz) { return hertz / 4000.0; }

// Positions that other programs build on.
constexpr int kElectronicKickPosition = 5;
// Slot 99 in the table. It is the base of 100, 115 and 119 to 121, and through 100 the root of
// every chain in 101 to 114 and of 118. It turns pitch and distortion off and puts all three
// oscillators on a bare 0.025, so the programs on it that want drive (105, 107, 108, 119, 121) set
// DistortionOnOff back to 1.0.
constexpr int kSynthSoundsPosition = 99;
// Slot 100, built on 99, and the base of 101, 102, 103, 109, 113 and 114. It leaves only
// oscillator 1 sounding, with oscillators 2 and 3 off at volume 0, so programs on it that want
// layers turn them on again, as 101 does. Its bare RingModulationFrequency 0.1 equals RingHz(400),
// and its PhaserRate 0.5 equals LfoHz(10).
constexpr int kSawLead1Position = 100;
// Slot 101, itself built on 100, and the base of 104, 107, 108, 110 and 118. These inherit three
// sounding oscillators with OscFreq2 0.54 and OscFreq3 0.46. Most of them reset all three
// OscVolume keys and Volume for their own mix.
constexpr int kSawLead2Position = 101;
// Slot 102, built on 100, and the base of 105 and 106. These inherit its oscillator-1 LFO at
// LfoHz(5) = 0.25 and the phaser at LfoHz(1) = 0.05. Program 106 also sets RingModulationAmount
// 0.3, so its ring modulator runs at 100's 0.1, which is 400 Hz on RingHz's scale. Program 105
// applies 99, 100, 102 and then its own keys.
constexpr int kSawLead3Position = 102;
// Slot 109, built on 100, with all three waveforms set to the bare 0.05. It is the base of 111 and
// 112, which change only NoteTransposeMode. The chain 111, 109, 100, 99 is as deep as any in the
// table: four programs applied in turn.
constexpr int kSquareLead1Position = 109;
// Slot 125, the base of 126 only. Program 126 switches oscillator 2 to triangle, speeds both LFOs
// to LfoHz(6) = 0.3, raises FmAmount from 0.12 to 0.2 and adds the tempo delay.
constexpr int kVibes1Position = 125;

}  // namespace

const std::array<FactoryProgramData, kFactoryProgramCount>& FactoryProgramTable() {
  // Output gains of the louder drum programs.
  static const double kMinus3dB = DecibelsToGain(-3.0);
  // Both gains come from DecibelsToGain on the first call and are stored as LimiterLevel.
  // kMinus6dB goes to programs 32 to 35, 37, 38, 41, 48, 51 to 56, 59 and 60. Most other kicks
  // from 9 onward take kMinus3dB, and programs without a LimiterLevel key, such as 14, keep their
  // default or their base's value.
  static const double kMinus6dB = DecibelsToGain(-6.0);

  // clang-format off
  static const std::array<FactoryProgramData, kFactoryProgramCount> table = {{
  // ---- Bass drums and kicks: a sine swept down by the pitch envelope, a click on top ----
  /* 0 */ {"Basic Bass Drum 1", kNoBaseProgram, {
      {&P::Osc1LfoTempoSync, 5 / 9.0}, {&P::Osc2LfoTempoSync, 5 / 9.0}, {&P::Osc3LfoTempoSync, 5 / 9.0},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.25}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.005},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.25}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.005},
      {&P::AdsrShape, 0.5}, {&P::BassLayerClick, 0.05},
      {&P::PitchAmount, 0.2}, {&P::PitchDuration, 0.25}, {&P::PitchPower, 0.75}}},
  /* 1 */ {"Basic Bass Drum 2 (soft)", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::EnvAttack, 0.002}, {&P::EnvDecay, 0.35}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.35},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.35}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.35},
      {&P::AdsrShape, 0.2},
      {&P::PitchAmount, 0.12}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.6},
      {&P::BassAmount, 0.55}, {&P::HighAmount, 0.45}}},
  /* 2 */ {"Basic Bass Drum 3 (click)", kNoBaseProgram, {
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.28}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.28},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.28}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.28},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.2},
      {&P::PitchAmount, 0.22}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.8},
      {&P::HighAmount, 0.6}}},
  /* 3 */ {"Basic Kick Drum 1", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.18}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.18},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.18}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.18},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.1},
      {&P::PitchAmount, 0.25}, {&P::PitchDuration, 0.12}, {&P::PitchPower, 0.7}, {&P::Volume, 1.0}}},
  /* 4 */ {"Basic Kick Drum 2", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kHighKick}, {&P::OscSat1, 0.2},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.15}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.15},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.15}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.15},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.15},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.1}, {&P::PitchPower, 0.8}, {&P::Volume, 1.0}}},
  /* 5 */ {"Electronic Kick", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kTriangle}, {&P::OscVolume2, 0.3},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.3}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.3},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.2}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.2},
      {&P::AdsrShape, 0.2}, {&P::BassLayerAmount, 0.25}, {&P::BassLayerClick, 0.12},
      {&P::PitchAmount, 0.25}, {&P::PitchDuration, 0.18}, {&P::PitchPower, 0.75},
      {&P::Distortion, 0.15}, {&P::DistortionType, dist::kClassicSaturation}}},
  /* 6 */ {"Tight Kick by RHX-412", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kHighKick}, {&P::OscSat1, 0.3},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.12}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.005},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.12}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.005},
      {&P::AdsrShape, 0.3}, {&P::BassLayerClick, 0.22},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.08}, {&P::PitchPower, 0.85},
      {&P::BassAmount, 0.45}, {&P::MidAmount, 0.55}, {&P::DumpExpand, 0.55}, {&P::Volume, 1.0}}},
  /* 7 */ {"Laser Kick", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.35}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.35},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.35}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.35},
      {&P::AdsrShape, 0.2},
      {&P::PitchAmount, 0.5}, {&P::PitchDuration, 0.15}, {&P::PitchPower, 0.35},
      {&P::HighAmount, 0.55}}},
  /* 8 */ {"Pulse Beat", kNoBaseProgram, {
      {&P::OscWaveform1, wave::kPulse}, {&P::OscFilterCutoff1, 0.5}, {&P::OscFilterResonance1, 0.3},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.25}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.25},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.15}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.15},
      {&P::AdsrShape, 0.2}, {&P::BassLayerAmount, 0.5}, {&P::BassLayerClick, 0.1},
      {&P::PitchAmount, 0.15}, {&P::PitchDuration, 0.15}, {&P::PitchPower, 0.7}}},
  /* 9 */ {"Oldschool Bass Drum 1", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.4},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.1},
      {&P::PitchAmount, 0.25}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.7},
      {&P::Distortion, 0.25}, {&P::DistortionType, dist::kTubeDistort},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 10 */ {"Oldschool Bass Drum 2", kNoBaseProgram, {
      {&P::OscSat1, 0.2},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.35}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.35},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.2},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.15}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.35}, {&P::DistortionType, dist::kSoftTubeDistort},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 11 */ {"Oldschool Bass Drum 3", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kTriangle}, {&P::OscVolume2, 0.4},
      {&P::OscPitch2, Semitones(12)},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.3}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.3},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.2}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.2},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.3},
      {&P::PitchAmount, 0.2}, {&P::PitchDuration, 0.25}, {&P::PitchPower, 0.6},
      {&P::Distortion, 0.3}, {&P::DistortionType, dist::kClassicSaturation},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 12 */ {"Oldschool Bass Drum 4", kNoBaseProgram, {
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.45}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.45},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.35}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.35},
      {&P::AdsrShape, 0.07}, {&P::BassLayerClick, 0.15},
      {&P::PitchAmount, 0.35}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.85},
      {&P::Distortion, 0.45}, {&P::DistortionType, dist::kHardOverload},
      {&P::BassAmount, 0.6},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 13 */ {"Oldschool Bass Drum 5", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.5},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.4}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.4},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.25},
      {&P::PitchAmount, 0.28}, {&P::PitchDuration, 0.3}, {&P::PitchPower, 0.75},
      {&P::Distortion, 0.4}, {&P::DistortionType, dist::kFuzzDrive1},
      {&P::DumpExpand, 0.45},
      {&P::LimiterLevel, kMinus3dB}}},
  // ---- Hardcore bass drums: heavy drive after the sweep ----
  /* 14 */ {"#HARDCORE BASS DRUMS#", kElectronicKickPosition, {
      {&P::Distortion, 0.4}, {&P::FilterTransition, 0.0}}},
  /* 15 */ {"Mainstream Bass Drum 1", kNoBaseProgram, {
      {&P::OscSat1, 0.3},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.598}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.598},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.35}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.35},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.25},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.51}, {&P::DistortionType, dist::kHardcoreFuzz1},
      {&P::BassAmount, 0.6}, {&P::MidAmount, 0.55},
      {&P::LimiterLevel, kMinus3dB},
      {&P::DumpExpand, 0.6}}},
  /* 16 */ {"Mainstream Bass Drum 2", kNoBaseProgram, {
      {&P::OscSat1, 0.3},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.5175}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.5175},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.4}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.4},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.3},
      {&P::PitchAmount, 0.32}, {&P::PitchDuration, 0.18}, {&P::PitchPower, 0.85},
      {&P::Distortion, 0.65}, {&P::DistortionType, dist::kHardcoreFuzz2}, {&P::DynShaper, 0.3},
      {&P::BassAmount, 0.6},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 17 */ {"Mainstream Bass Drum 3", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.38}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.38},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.2},
      {&P::PitchAmount, 0.28}, {&P::PitchDuration, 0.22}, {&P::PitchPower, 0.75},
      {&P::Distortion, 0.49}, {&P::DistortionType, dist::kHardcoreFuzz3},
      {&P::DistortionLoudness, dist::kFoldMode},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 18 */ {"Next-Millenium Kick", kNoBaseProgram, {
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kTriangle}, {&P::OscVolume2, 0.35},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.35}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.35},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.25}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.25},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.35},
      {&P::PitchAmount, 0.4}, {&P::PitchDuration, 0.1}, {&P::PitchPower, 0.9},
      {&P::Distortion, 0.55}, {&P::DistortionType, dist::kHardcoreFuzz4}, {&P::Quantization, 0.8},
      {&P::LimiterLevel, kMinus3dB}, {&P::NoteTransposeMode, note::kHighKick}}},
  /* 19 */ {"Darkcore Bass Drum 1", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.55}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.55},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.45}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.45},
      {&P::AdsrShape, 0.07}, {&P::BassLayerClick, 0.15},
      {&P::PitchAmount, 0.25}, {&P::PitchDuration, 0.3}, {&P::PitchPower, 0.7},
      {&P::Distortion, 0.7}, {&P::DistortionType, dist::kFerroFuzz},
      {&P::HighAmount, 0.35}, {&P::DumpExpand, 0.4},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 20 */ {"Darkcore Bass Drum 2", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kPinkNoize}, {&P::OscVolume2, 0.1},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.6}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.02},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.4}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.02},
      {&P::AdsrShape, 0.5}, {&P::BassLayerClick, 0.1},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.35}, {&P::PitchPower, 0.65},
      {&P::Distortion, 0.75}, {&P::DistortionType, dist::kTyphoonFuzz},
      {&P::HighAmount, 0.3}, {&P::DumpExpand, 0.38},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 21 */ {"Rawstyle Kick", kNoBaseProgram, {
      {&P::OscSat1, 0.5},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.5175}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.5175},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.4}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.4},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.35},
      {&P::PitchAmount, 0.35}, {&P::PitchDuration, 0.25}, {&P::PitchPower, 0.85},
      {&P::Distortion, 0.8}, {&P::DistortionType, dist::kBigBadDrive},
      {&P::DynShaper, 0.4}, {&P::DynShaperType, 0.5},
      {&P::MidAmount, 0.6},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 22 */ {"GRT Bass Drum", kNoBaseProgram, {
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.4},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.35}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.35},
      {&P::AdsrShape, 0.1}, {&P::BassLayerClick, 0.2},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.65}, {&P::DistortionType, dist::kGrtFuzz1},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 23 */ {"GRT Kick Drum", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.3}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.3},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.25}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.25},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.3},
      {&P::PitchAmount, 0.35}, {&P::PitchDuration, 0.15}, {&P::PitchPower, 0.85},
      {&P::Distortion, 0.33}, {&P::DistortionType, dist::kGrtFuzz2},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 24 */ {"Plexi-Drum", kNoBaseProgram, {
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kXTrapez}, {&P::OscVolume2, 0.3},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.35}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.35},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.2}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.2},
      {&P::AdsrShape, 0.1}, {&P::BassLayerClick, 0.25},
      {&P::PitchAmount, 0.28}, {&P::PitchDuration, 0.18}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.425}, {&P::DistortionType, dist::kHexlashFuzz1},
      {&P::LimiterLevel, kMinus3dB},
      {&P::DumpExpand, 0.58}}},
  /* 25 */ {"Industrial Bass Drum", kNoBaseProgram, {
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kWhiteNoize}, {&P::OscVolume2, 0.15},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.46}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.46},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.15}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.15},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.4},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.75},
      {&P::Distortion, 0.75}, {&P::DistortionType, dist::kIndustrialFuzz1},
      {&P::Quantization, 0.7}, {&P::SampleRate, 0.85},
      {&P::LimiterLevel, kMinus3dB},
      {&P::DumpExpand, 0.56}}},
  /* 26 */ {"Low Q Bass Drum 1", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::OscFilterCutoff1, 0.6}, {&P::OscFilterResonance1, 0.6},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kLowQNoise1}, {&P::OscVolume2, 0.2},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.4},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.03}, {&P::BassLayerClick, 0.2},
      {&P::PitchAmount, 0.25}, {&P::PitchDuration, 0.25}, {&P::PitchPower, 0.7},
      {&P::Distortion, 0.5}, {&P::DistortionType, dist::kQuillfenDrive1},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 27 */ {"Low Q Bass Drum 2", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::OscFilterCutoff1, 0.55}, {&P::OscFilterResonance1, 0.7},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kLowQNoise2}, {&P::OscVolume2, 0.2},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.45}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.45},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.35}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.35},
      {&P::AdsrShape, 0.05}, {&P::BassLayerClick, 0.25},
      {&P::PitchAmount, 0.28}, {&P::PitchDuration, 0.25}, {&P::PitchPower, 0.75},
      {&P::Distortion, 0.55}, {&P::DistortionType, dist::kQuillfenDrive2},
      {&P::DistortionLoudness, dist::kSoftMode},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 28 */ {"Re-Born", kNoBaseProgram, {
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.4},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.03}, {&P::BassLayerClick, 0.3},
      {&P::PitchAmount, 0.35}, {&P::PitchDuration, 0.22}, {&P::PitchPower, 0.9}, {&P::PitchDown, 0.05},
      {&P::Distortion, 0.6}, {&P::DistortionType, dist::kQuillfenDrive3},
      {&P::DynShaper, 0.35}, {&P::DynShaperInvert, 1.0},
      {&P::LimiterLevel, kMinus3dB}, {&P::NoteTransposeMode, note::kElectronicKick}, {&P::HighAmount, 0.6}}},
  /* 29 */ {"Ferro Doomcore-Kick", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.55}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.55},
      {&P::EnvDuration, 0.25},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.5}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.5},
      {&P::FilterDuration, 0.25},
      {&P::AdsrShape, 0.07}, {&P::BassLayerClick, 0.15},
      {&P::PitchAmount, 0.2}, {&P::PitchDuration, 0.4}, {&P::PitchPower, 0.6},
      {&P::Distortion, 0.85}, {&P::DistortionType, dist::kFerroFuzz},
      {&P::BassAmount, 0.65}, {&P::HighAmount, 0.3}, {&P::DumpExpand, 0.35},
      {&P::LimiterLevel, kMinus3dB}, {&P::Volume, 0.56}}},
  /* 30 */ {"Deep-Underground-Beat", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.5},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.4}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.4},
      {&P::AdsrShape, 0.03}, {&P::BassLayerAmount, 0.4}, {&P::BassLayerClick, 0.1},
      {&P::PitchAmount, 0.22}, {&P::PitchDuration, 0.3}, {&P::PitchPower, 0.7},
      {&P::Distortion, 0.5}, {&P::DistortionType, dist::kQuillfenDrive4},
      {&P::DumpExpand, 0.4},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 31 */ {"Bass-Megastructure", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.69}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.69},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.5}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.5},
      {&P::AdsrShape, 0.1}, {&P::BassLayerAmount, 0.6}, {&P::BassLayerClick, 0.2},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.3}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.595}, {&P::DistortionType, dist::kBigFatDrive},
      {&P::BassAmount, 0.65},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 32 */ {"Terrorcore Beat 1", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kHighKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.23}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.23},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.2}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.2},
      {&P::AdsrShape, 0.05}, {&P::BassLayerClick, 0.45},
      {&P::PitchAmount, 0.45}, {&P::PitchDuration, 0.12}, {&P::PitchPower, 0.9},
      {&P::Distortion, 0.495}, {&P::DistortionType, dist::kHardcoreFuzz4},
      {&P::DistortionLoudness, dist::kFoldMode},
      {&P::MidAmount, 0.65},
      {&P::LimiterLevel, kMinus6dB}}},
  /* 33 */ {"Terrorcore Beat 2", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kHighKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.18}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.01},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.18}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.01},
      {&P::AdsrShape, 0.4}, {&P::BassLayerClick, 0.5},
      {&P::PitchAmount, 0.45}, {&P::PitchDuration, 0.1}, {&P::PitchPower, 0.9},
      {&P::Distortion, 0.95}, {&P::DistortionType, dist::kMadDog},
      {&P::DynShaper, 0.4}, {&P::Quantization, 0.75},
      {&P::LimiterLevel, kMinus6dB}}},
  /* 34 */ {"Killer Beat", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.345}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.345},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.25}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.25},
      {&P::AdsrShape, 0.03}, {&P::BassLayerClick, 0.4},
      {&P::PitchAmount, 0.4}, {&P::PitchDuration, 0.15}, {&P::PitchPower, 0.85},
      {&P::Distortion, 0.7225}, {&P::DistortionType, dist::kAssKicking},
      {&P::LimiterLevel, kMinus6dB},
      {&P::DumpExpand, 0.62}}},
  /* 35 */ {"Dirty Beat", kNoBaseProgram, {
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4025}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.4025},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.03}, {&P::BassLayerClick, 0.3},
      {&P::PitchAmount, 0.35}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.308}, {&P::DistortionType, dist::kTigersBlood},
      {&P::Quantization, 0.8}, {&P::SampleRate, 0.9},
      {&P::LimiterLevel, kMinus6dB}}},
  /* 36 */ {"Frenchcore Kick", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.5},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.35},
      {&P::PitchAmount, 0.35}, {&P::PitchDuration, 0.15}, {&P::PitchPower, 0.85},
      {&P::Distortion, 0.85}, {&P::DistortionType, dist::kHardcoreFuzz3},
      {&P::DistortionLoudness, dist::kFoldMode},
      {&P::MidAmount, 0.6}, {&P::HighAmount, 0.55},
      {&P::LimiterLevel, kMinus3dB}, {&P::Volume, 0.56}}},
  /* 37 */ {"Speedcore Kick 1", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kHighKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.184}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.184},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.12}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.12},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.5},
      {&P::PitchAmount, 0.4}, {&P::PitchDuration, 0.08}, {&P::PitchPower, 0.9},
      {&P::Distortion, 0.3825}, {&P::DistortionType, dist::kHardcoreFuzz4},
      {&P::LimiterLevel, kMinus6dB},
      {&P::DumpExpand, 0.6}, {&P::Volume, 1.0}}},
  /* 38 */ {"Speedcore Kick 2", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kDrumBody},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.161}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.161},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.1}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.1},
      {&P::AdsrShape, 0.04}, {&P::BassLayerClick, 0.55},
      {&P::PitchAmount, 0.4}, {&P::PitchDuration, 0.07}, {&P::PitchPower, 0.9},
      {&P::Distortion, 0.5225}, {&P::DistortionType, dist::kBigFatDrive}, {&P::Quantization, 0.9},
      {&P::LimiterLevel, kMinus6dB},
      {&P::DumpExpand, 0.6}, {&P::Volume, 1.0}}},
  /* 39 */ {"Bounce Kick 1", kNoBaseProgram, {
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.525}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.525},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.2},
      {&P::PitchAmount, 0.25}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.6},
      {&P::Distortion, 0.55}, {&P::DistortionType, dist::kHexlashFuzz2},
      {&P::LimiterLevel, kMinus3dB},
      {&P::DumpExpand, 0.62}}},
  /* 40 */ {"Bounce Kick 2", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick}, {&P::OscSat1, 0.4},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.39}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.39},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.25}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.25},
      {&P::AdsrShape, 0.1}, {&P::BassLayerClick, 0.25},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.18}, {&P::PitchPower, 0.7},
      {&P::Distortion, 0.33}, {&P::DistortionType, dist::kHexlashFuzz3},
      {&P::LimiterLevel, kMinus3dB},
      {&P::DumpExpand, 0.6}}},
  /* 41 */ {"NoiseCore Kick", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kHighKick},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kWhiteNoize}, {&P::OscVolume2, 0.35},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.25}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.25},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.25}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.25},
      {&P::AdsrShape, 0.05}, {&P::BassLayerClick, 0.5},
      {&P::PitchAmount, 0.4}, {&P::PitchDuration, 0.12}, {&P::PitchPower, 0.85},
      {&P::Distortion, 0.95}, {&P::DistortionType, dist::kGrtThrashcore},
      {&P::Quantization, 0.55}, {&P::SampleRate, 0.7},
      {&P::LimiterLevel, kMinus6dB},
      {&P::DumpExpand, 0.6}}},
  /* 42 */ {"Amiga 8-bit Powerkick 1", kNoBaseProgram, {
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.45}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.45},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.07}, {&P::BassLayerClick, 0.2},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.15}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.1925}, {&P::DistortionType, dist::kFullClip},
      {&P::Quantization, 0.66}, {&P::SampleRate, 0.55},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 43 */ {"Amiga 8-bit Powerkick 2", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick}, {&P::OscWaveform1, wave::kTriangle},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.325}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.325},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.25}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.25},
      {&P::AdsrShape, 0.1}, {&P::BassLayerClick, 0.25},
      {&P::PitchAmount, 0.35}, {&P::PitchDuration, 0.12}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.1732}, {&P::DistortionType, dist::kFullClip},
      {&P::Quantization, 0.65}, {&P::SampleRate, 0.75},
      {&P::LimiterLevel, kMinus3dB}, {&P::Volume, 1.0}}},
  /* 44 */ {"Vostrel Kick Drum 1", kNoBaseProgram, {
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.35}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.35},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.3},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.75},
      {&P::Distortion, 0.55}, {&P::DistortionType, dist::kTransistor1},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 45 */ {"Vostrel Kick Drum 2", kNoBaseProgram, {
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kTriangle}, {&P::OscVolume2, 0.25},
      {&P::OscPitch2, Semitones(12)},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.32}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.32},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.25}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.25},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.3},
      {&P::PitchAmount, 0.32}, {&P::PitchDuration, 0.18}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.65}, {&P::DistortionType, dist::kTransistor1},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 46 */ {"Ozel Kick Drum 1", kNoBaseProgram, {
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.437}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.437},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.1}, {&P::BassLayerClick, 0.25},
      {&P::PitchAmount, 0.32}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.33}, {&P::DistortionType, dist::kPublicEnemy},
      {&P::LimiterLevel, kMinus3dB},
      {&P::DumpExpand, 0.6}}},
  /* 47 */ {"Ozel Kick Drum 2", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.437}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.437},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.28}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.28},
      {&P::AdsrShape, 0.1}, {&P::BassLayerClick, 0.3},
      {&P::PitchAmount, 0.35}, {&P::PitchDuration, 0.17}, {&P::PitchPower, 0.85},
      {&P::Distortion, 0.3272}, {&P::DistortionType, dist::kPublicEnemy}, {&P::DynShaper, 0.3},
      {&P::LimiterLevel, kMinus3dB},
      {&P::DumpExpand, 0.6}}},
  /* 48 */ {"Da Thwonk Pusher", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.585}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.585},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.4}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.4},
      {&P::AdsrShape, 0.2}, {&P::BassLayerAmount, 0.4}, {&P::BassLayerClick, 0.4},
      {&P::PitchAmount, 0.35}, {&P::PitchDuration, 0.25}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.7225}, {&P::DistortionType, dist::kBigBadDrive},
      {&P::LimiterLevel, kMinus6dB}}},
  /* 49 */ {"Gabber Kick 1", kNoBaseProgram, {
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.03},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.35}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.03},
      {&P::AdsrShape, 0.5}, {&P::BassLayerClick, 0.3},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.18}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.8}, {&P::DistortionType, dist::kHardcoreFuzz1},
      {&P::MidAmount, 0.65}, {&P::Saturation, 0.2},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 50 */ {"Gabber Kick 2", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.455}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.455},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.2}, {&P::BassLayerClick, 0.35},
      {&P::PitchAmount, 0.32}, {&P::PitchDuration, 0.16}, {&P::PitchPower, 0.85},
      {&P::Distortion, 0.85}, {&P::DistortionType, dist::kHardcoreFuzz2},
      {&P::DistortionLoudness, dist::kFoldMode},
      {&P::MidAmount, 0.6},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 51 */ {"High Performance Beat", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kHighKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.25}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.25},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.22}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.22},
      {&P::AdsrShape, 0.05}, {&P::BassLayerClick, 0.45},
      {&P::PitchAmount, 0.45}, {&P::PitchDuration, 0.12}, {&P::PitchPower, 0.9},
      {&P::Distortion, 0.7}, {&P::DistortionType, dist::kBigFatDrive},
      {&P::HighAmount, 0.6},
      {&P::LimiterLevel, kMinus6dB}}},
  /* 52 */ {"Quillfen Kick Drum 1", kNoBaseProgram, {
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.4},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.35}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.35},
      {&P::AdsrShape, 0.05}, {&P::BassLayerClick, 0.3},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.6}, {&P::DistortionType, dist::kQuillfenDrive1},
      {&P::DistortionLoudness, dist::kSoftMode},
      {&P::LimiterLevel, kMinus6dB}}},
  /* 53 */ {"Quillfen Kick Drum 2", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kElectronicKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.35}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.35},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.05}, {&P::BassLayerClick, 0.35},
      {&P::PitchAmount, 0.35}, {&P::PitchDuration, 0.18}, {&P::PitchPower, 0.85},
      {&P::Distortion, 0.65}, {&P::DistortionType, dist::kQuillfenDrive2},
      {&P::DistortionLoudness, dist::kSoftMode},
      {&P::LimiterLevel, kMinus6dB},
      {&P::DumpExpand, 0.6}}},
  /* 54 */ {"Quillfen Kick Drum 3", kNoBaseProgram, {
      {&P::OscSat1, 0.35},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.42}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.42},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.35}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.35},
      {&P::AdsrShape, 0.05}, {&P::BassLayerClick, 0.3},
      {&P::PitchAmount, 0.32}, {&P::PitchDuration, 0.22}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.85}, {&P::DistortionType, dist::kQuillfenDrive3},
      {&P::DistortionLoudness, dist::kSoftMode},
      {&P::LimiterLevel, kMinus6dB}}},
  /* 55 */ {"Quillfen Kick Drum 4", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.56}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.56},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.4}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.4},
      {&P::AdsrShape, 0.04}, {&P::BassLayerClick, 0.25},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.25}, {&P::PitchPower, 0.75},
      {&P::Distortion, 0.9}, {&P::DistortionType, dist::kQuillfenDrive4},
      {&P::DistortionLoudness, dist::kSoftMode},
      {&P::LimiterLevel, kMinus6dB}}},
  /* 56 */ {"Thwonk-Vorrim Kick", kNoBaseProgram, {
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kTriangle}, {&P::OscVolume2, 0.3},
      {&P::Osc3OnOff, 1.0}, {&P::OscWaveform3, wave::kSawtooth}, {&P::OscVolume3, 0.1},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.4},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.25}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.25},
      {&P::AdsrShape, 0.05}, {&P::BassLayerAmount, 0.3}, {&P::BassLayerClick, 0.4},
      {&P::PitchAmount, 0.35}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.85},
      {&P::Distortion, 0.56}, {&P::DistortionType, dist::kQuillfenDrive4}, {&P::DynShaper, 0.35},
      {&P::DistortionLoudness, dist::kSoftMode},
      {&P::LimiterLevel, kMinus6dB}, {&P::NoteTransposeMode, note::kLowKick}, {&P::BassAmount, 0.6}}},
  /* 57 */ {"Dark Matter Detector", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kLowKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.69}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.69},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.5}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.5},
      {&P::AdsrShape, 0.1}, {&P::BassLayerClick, 0.15},
      {&P::PitchAmount, 0.28}, {&P::PitchDuration, 0.3}, {&P::PitchPower, 0.7}, {&P::PitchDown, 0.1},
      {&P::Distortion, 0.6}, {&P::DistortionType, dist::kFerroFuzz},
      {&P::ModulationOnOff, 1.0}, {&P::RingModulationAmount, 0.2}, {&P::RingModulationFrequency, RingHz(40)},
      {&P::DumpExpand, 0.4},
      {&P::LimiterLevel, kMinus3dB}}},
  /* 58 */ {"Industrial Crunch", kNoBaseProgram, {
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kNoize}, {&P::OscVolume2, 0.2},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.35}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.35},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.25}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.25},
      {&P::AdsrShape, 0.1}, {&P::BassLayerClick, 0.35},
      {&P::PitchAmount, 0.32}, {&P::PitchDuration, 0.18}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.8}, {&P::DistortionType, dist::kIndustrialFuzz1},
      {&P::Quantization, 0.45}, {&P::SampleRate, 0.75},
      {&P::LimiterLevel, kMinus3dB},
      {&P::DumpExpand, 0.6}}},
  /* 59 */ {"T.Vane Bass Drum 1", kNoBaseProgram, {
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.63}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.63},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.35}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.35},
      {&P::AdsrShape, 0.14}, {&P::BassLayerClick, 0.3},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.2}, {&P::PitchPower, 0.8},
      {&P::Distortion, 0.75}, {&P::DistortionType, dist::kGrtThrashcore},
      {&P::LimiterLevel, kMinus6dB},
      {&P::DumpExpand, 0.6}}},
  /* 60 */ {"T.Vane Bass Drum 2", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kHighKick},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.4},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.3},
      {&P::AdsrShape, 0.05}, {&P::BassLayerClick, 0.35},
      {&P::PitchAmount, 0.35}, {&P::PitchDuration, 0.12}, {&P::PitchPower, 0.85},
      {&P::Distortion, 0.8}, {&P::DistortionType, dist::kViciousViper},
      {&P::DistortionLoudness, dist::kSoftMode},
      {&P::DynShaper, 0.3}, {&P::DynShaperInvert, 1.0},
      {&P::LimiterLevel, kMinus6dB}, {&P::MidAmount, 0.6}}},
  // ---- Drums and effects: drum bodies, noise through high-pass filters, ring-modulated effects ----
  /* 61 */ {"#DRUM AND FX SECTION#", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::OscWaveform1, wave::kTriangle},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.3}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.02},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.02},
      {&P::AdsrShape, 0.4},
      {&P::PitchAmount, 0.15}, {&P::PitchDuration, 0.1}, {&P::PitchPower, 0.6}}},
  /* 62 */ {"Drum Body by RHX-412", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kDrumBody},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kTriangle}, {&P::OscVolume2, 0.2524},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.3}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.01},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.01},
      {&P::AdsrShape, 0.45},
      {&P::PitchAmount, 0.15}, {&P::PitchDuration, 0.15}, {&P::PitchPower, 0.6},
      {&P::BassAmount, 0.55},
      {&P::OscVolume1, 0.631}, {&P::OscVolume3, 0.631}, {&P::Volume, 1.0}}},
  /* 63 */ {"Ride Cymbal by Mott_Ender", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveUp}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kWhiteNoize}, {&P::OscVolume1, 0.6},
      {&P::OscFilterType1, kOscFilterHighPass},
      {&P::OscFilterType1Left, kOscFilterLeftHighPass}, {&P::OscFilterCutoff1, 0.3},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kQuadPulse}, {&P::OscVolume2, 0.25},
      {&P::OscPitch2, Semitones(12)}, {&P::OscFilterType2, kOscFilterHighPass},
      {&P::OscFilterType2Left, kOscFilterLeftHighPass}, {&P::OscFilterCutoff2, 0.3},
      {&P::Osc3OnOff, 1.0}, {&P::OscWaveform3, wave::kQuadPulse}, {&P::OscVolume3, 0.2},
      {&P::OscPitch3, Semitones(7)}, {&P::OscFilterType3, kOscFilterHighPass},
      {&P::OscFilterType3Left, kOscFilterLeftHighPass}, {&P::OscFilterCutoff3, 0.3},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.3},
      {&P::EnvDuration, 0.4},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 1.0}, {&P::FilterRelease, 0.3}, {&P::FilterDuration, 0.4},
      {&P::AdsrShape, 0.3},
      {&P::FilterMode1, fx::kRbjHighPass}, {&P::FilterCutoff, 0.8}, {&P::FilterResonance, 0.45},
      {&P::HighAmount, 0.6}, {&P::Volume, 0.6}}},
  /* 64 */ {"Closed Hihat by GustavQ", kNoBaseProgram, {
      {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kWhiteNoize},
      {&P::OscFilterType1, kOscFilterHighPass},
      {&P::OscFilterType1Left, kOscFilterLeftHighPass}, {&P::OscFilterCutoff1, 0.35},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.05}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.02},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 1.0}, {&P::FilterRelease, 0.02},
      {&P::AdsrShape, 0.2},
      {&P::FilterMode1, fx::kRbjHighPass}, {&P::FilterCutoff, 0.85}, {&P::FilterResonance, 0.45},
      {&P::HighAmount, 0.6}}},
  /* 65 */ {"Open Hihat by RHX-412", kNoBaseProgram, {
      {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kWhiteNoize},
      {&P::OscFilterType1, kOscFilterHighPass},
      {&P::OscFilterType1Left, kOscFilterLeftHighPass}, {&P::OscFilterCutoff1, 0.3},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.3}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.15},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 1.0}, {&P::FilterRelease, 0.15},
      {&P::AdsrShape, 0.25},
      {&P::FilterMode1, fx::kRbjHighPass}, {&P::FilterCutoff, 0.82}, {&P::FilterResonance, 0.45},
      {&P::ModulationOnOff, 1.0}, {&P::RingModulationAmount, 0.3},
      {&P::RingModulationFrequency, RingHz(3200)},
      {&P::HighAmount, 0.6}}},
  /* 66 */ {"Snare-Drum", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kDrumBody},
      {&P::OscWaveform1, wave::kTriangle}, {&P::OscPitch1, Semitones(12)}, {&P::OscVolume1, 0.7},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kWhiteNoize}, {&P::OscVolume2, 0.8},
      {&P::OscFilterType2, kOscFilterHighPass},
      {&P::OscFilterType2Left, kOscFilterLeftHighPass}, {&P::OscFilterCutoff2, 0.15},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.18}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.08},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 1.0}, {&P::FilterRelease, 0.08},
      {&P::AdsrShape, 0.25},
      {&P::PitchAmount, 0.08}, {&P::PitchDuration, 0.05}, {&P::PitchPower, 0.6},
      {&P::Distortion, 0.2}, {&P::DistortionType, dist::kClassicSaturation},
      {&P::HighAmount, 0.55}}},
  /* 67 */ {"A Coder Ate My Pigeon", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveUp},
      {&P::OscModFrequency1, LfoHz(12)}, {&P::OscFreqModAmount1, 1.0},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.2}, {&P::EnvSustain, 0.3}, {&P::EnvRelease, 0.1},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 1.0},
      {&P::PitchAmount, 0.1}, {&P::PitchDuration, 0.1}, {&P::PitchPower, 0.3},
      {&P::Quantization, 0.4},
      {&P::ModulationOnOff, 1.0}, {&P::RingModulationAmount, 0.5},
      {&P::RingModulationFrequency, RingHz(1200)},
      {&P::TempoDelayAmount, 0.2}, {&P::TempoDelayFeedback, 0.35}}},
  /* 68 */ {"Silver Submarine", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kStandard}, {&P::PitchOnOff, 0.0},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.6}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.5},
      {&P::EnvDuration, 0.4},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 1.0},
      {&P::FmAmount, 0.05},
      {&P::ModulationOnOff, 1.0}, {&P::PhaserDepth, 0.5}, {&P::PhaserFeedback, 0.5},
      {&P::PhaserRate, LfoHz(0.2)},
      {&P::TempoDelayAmount, 0.45}, {&P::TempoDelayFeedback, 0.6}, {&P::TempoDelayDump, 0.5},
      {&P::TempoDelaySpread, 0.7}}},
  /* 69 */ {"Laser FX", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kStandard}, {&P::OscWaveform1, wave::kSawtooth},
      {&P::OscFilterCutoff1, 0.8}, {&P::OscFilterResonance1, 0.5},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.1},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.2}, {&P::FilterRelease, 0.1},
      {&P::PitchAmount, 0.3}, {&P::PitchDuration, 0.3}, {&P::PitchPower, 0.2}, {&P::PitchDown, 0.3},
      {&P::TempoDelayAmount, 0.3}, {&P::TempoDelayFeedback, 0.45}, {&P::Volume, 1.0}}},
  /* 70 */ {"Ocean-Waves by PelnarOX", kNoBaseProgram, {
      {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kPinkNoize}, {&P::OscFilterCutoff1, 0.35},
      {&P::OscModFrequency1, LfoHz(0.16)}, {&P::OscFiltModAmount1, 1.0}, {&P::OscLfoVolumeAmount1, 0.5},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kWhiteNoize}, {&P::OscVolume2, 1.0},
      {&P::OscFilterCutoff2, 0.25},
      {&P::OscModFrequency2, LfoHz(0.1)}, {&P::OscLfoVolumeAmount2, 0.5}, {&P::OscLfoPanAmount2, 0.8},
      {&P::EnvAttack, 0.5}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 1.0}, {&P::EnvRelease, 0.6},
      {&P::EnvDuration, 0.6},
      {&P::FilterAttack, 0.3}, {&P::FilterSustain, 1.0}, {&P::FilterRelease, 0.6}, {&P::FilterDuration, 0.6},
      {&P::DumpExpand, 0.4},
      {&P::Volume, 0.3}, {&P::BassAmount, 0.72}, {&P::MidAmount, 0.72}, {&P::HighAmount, 0.72}}},
  // ---- Basses: played at concert pitch (one octave below the standard note mode) ----
  /* 71 */ {"#BASS SECTION#", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscFilterCutoff1, 0.5}, {&P::OscFilterResonance1, 0.2},
      {&P::Osc2OnOff, 1.0}, {&P::OscVolume2, 0.1311}, {&P::OscPitch2, Semitones(-12)},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.3}, {&P::EnvSustain, 0.7}, {&P::EnvRelease, 0.05},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.25}, {&P::FilterSustain, 0.35},
      {&P::FilterRelease, 0.05},
      {&P::OscVolume1, 0.2623},
      {&P::Volume, 1.0}}},
  /* 72 */ {"Raw Bassground", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscSat1, 0.4}, {&P::OscFilterCutoff1, 0.45},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kSawtooth}, {&P::OscFreq2, 0.52}, {&P::OscVolume2, 0.1684},
      {&P::OscFilterCutoff2, 0.45},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.8}, {&P::EnvRelease, 0.08},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.4}, {&P::FilterRelease, 0.08},
      {&P::Distortion, 0.4}, {&P::DistortionType, dist::kBigBadDrive},
      {&P::BassAmount, 0.375}, {&P::MidAmount, 0.375}, {&P::HighAmount, 0.375}, {&P::Volume, 1.0},
      {&P::OscVolume1, 0.2406}}},
  /* 73 */ {"The shadow out of bass", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kTriangle}, {&P::OscFilterCutoff1, 0.3}, {&P::OscFilterResonance1, 0.35},
      {&P::OscModFrequency1, LfoHz(0.3)}, {&P::OscFiltModAmount1, 0.4},
      {&P::Osc2OnOff, 1.0}, {&P::OscVolume2, 0.1338}, {&P::OscPitch2, Semitones(-12)},
      {&P::EnvAttack, 0.01}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 0.8}, {&P::EnvRelease, 0.1},
      {&P::FilterAttack, 0.05}, {&P::FilterDecay, 0.4}, {&P::FilterSustain, 0.3}, {&P::FilterRelease, 0.1},
      {&P::HighAmount, 0.35}, {&P::DumpExpand, 0.4},
      {&P::OscVolume1, 0.1911}, {&P::OscVolume3, 0.7943}, {&P::Volume, 1.0}}},
  /* 74 */ {"Underground Dub Bass", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscFilterCutoff1, 0.35}, {&P::OscFilterResonance1, 0.5},
      {&P::OscModFrequency1, LfoHz(2)}, {&P::OscFiltModAmount1, 0.8},
      {&P::Osc2OnOff, 1.0}, {&P::OscVolume2, 0.1029},
      {&P::EnvAttack, 0.005}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 0.8}, {&P::EnvRelease, 0.1},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.4}, {&P::FilterSustain, 0.6}, {&P::FilterRelease, 0.1},
      {&P::TempoDelayAmount, 0.15}, {&P::TempoDelayFeedback, 0.4}, {&P::TempoDelayDump, 0.4},
      {&P::OscVolume1, 0.1715}, {&P::OscVolume3, 0.7943}, {&P::Volume, 1.0}}},
  /* 75 */ {"The Sorcery of D&B Bass", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscVolume1, 0.1409}, {&P::OscFilterCutoff1, 0.4},
      {&P::OscFilterResonance1, 0.25},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kSawtooth}, {&P::OscVolume2, 0.1409}, {&P::OscFreq2, 0.54},
      {&P::OscFilterCutoff2, 0.4},
      {&P::Osc3OnOff, 1.0}, {&P::OscWaveform3, wave::kSawtooth}, {&P::OscVolume3, 0.1409}, {&P::OscFreq3, 0.46},
      {&P::OscFilterCutoff3, 0.4},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.9}, {&P::EnvRelease, 0.08},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.35}, {&P::FilterSustain, 0.5}, {&P::FilterRelease, 0.08},
      {&P::BassLayerAmount, 0.0634}, {&P::UnisonVoices, 1.0}, {&P::UnisonDetune, 0.2},
      {&P::Distortion, 0.3}, {&P::DistortionType, dist::kSoftTubeDistort},
      {&P::ModulationOnOff, 1.0}, {&P::PhaserDepth, 0.4}, {&P::PhaserFeedback, 0.3},
      {&P::PhaserRate, LfoHz(0.2)},
      {&P::BassAmount, 0.3125}, {&P::MidAmount, 0.3125}, {&P::HighAmount, 0.3125}, {&P::Volume, 1.0}}},
  /* 76 */ {"Deadly Spell D&B Bass", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kPulse}, {&P::OscFilterCutoff1, 0.5}, {&P::OscFilterResonance1, 0.45},
      {&P::OscModFrequency1, LfoHz(4)}, {&P::OscFiltModAmount1, 0.7},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.9}, {&P::EnvRelease, 0.06},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.6}, {&P::FilterRelease, 0.06},
      {&P::BassLayerAmount, 0.0616},
      {&P::Distortion, 0.5}, {&P::DistortionType, dist::kHexlashFuzz1},
      {&P::BassAmount, 0.0625}, {&P::MidAmount, 0.0625}, {&P::HighAmount, 0.0625}, {&P::Volume, 1.0},
      {&P::OscVolume1, 0.1232}}},
  /* 77 */ {"The Holy Thwonk", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscFilterCutoff1, 0.7}, {&P::OscFilterResonance1, 0.4},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kPulse}, {&P::OscVolume2, 0.1369},
      {&P::OscPitch2, Semitones(-12)}, {&P::OscFilterCutoff2, 0.7},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.6}, {&P::EnvRelease, 0.06},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.2}, {&P::FilterSustain, 0.25}, {&P::FilterRelease, 0.06},
      {&P::PitchAmount, 0.05}, {&P::PitchDuration, 0.08}, {&P::PitchPower, 0.6},
      {&P::Distortion, 0.3}, {&P::DistortionType, dist::kQuillfenDrive1},
      {&P::BassAmount, 0.4583}, {&P::MidAmount, 0.4583}, {&P::HighAmount, 0.4583}, {&P::Volume, 1.0},
      {&P::OscVolume1, 0.2738}}},
  /* 78 */ {"Fusion Bass 1", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kTriangle}, {&P::OscVolume2, 0.0998},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.35}, {&P::EnvSustain, 0.6}, {&P::EnvRelease, 0.05},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 1.0},
      {&P::FmAmount, 0.35},
      {&P::OscVolume1, 0.1995}, {&P::OscVolume3, 0.7943}, {&P::Volume, 1.0}}},
  /* 79 */ {"Fusion Bass 2", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kTrapez}, {&P::OscSat1, 0.3}, {&P::OscFilterCutoff1, 0.55},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kSawtooth}, {&P::OscVolume2, 0.0573}, {&P::OscFreq2, 0.52},
      {&P::OscFilterCutoff2, 0.55},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.35}, {&P::EnvSustain, 0.7}, {&P::EnvRelease, 0.05},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.4}, {&P::FilterRelease, 0.05},
      {&P::FmAmount, 0.25},
      {&P::OscVolume1, 0.1911}, {&P::OscVolume3, 0.7943}, {&P::Volume, 1.0}}},
  /* 80 */ {"Acid Tube Bass by RHX-412", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscFilterCutoff1, 0.6}, {&P::OscFilterResonance1, 0.8},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.3}, {&P::EnvSustain, 0.7}, {&P::EnvRelease, 0.04},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.15}, {&P::FilterSustain, 0.1}, {&P::FilterRelease, 0.04},
      {&P::AdsrShape, 0.2},
      {&P::Distortion, 0.35}, {&P::DistortionType, dist::kTubeDistort},
      {&P::OscVolume1, 0.2985},
      {&P::Volume, 1.0}}},
  // ---- Strings: plucked ones decay without sustain, bowed ones swell and sing with vibrato ----
  /* 81 */ {"#STRING INSTRUMENTS#", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscFilterCutoff1, 0.7},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.6}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.2},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.25}, {&P::FilterSustain, 0.05}, {&P::FilterRelease, 0.2},
      {&P::OscVolume1, 0.3378}, {&P::OscVolume2, 0.7673}, {&P::OscVolume3, 0.7673}, {&P::Volume, 1.0}}},
  /* 82 */ {"Guitar by PelnarOX", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscSat1, 0.2}, {&P::OscFilterCutoff1, 0.75},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kPulse}, {&P::OscVolume2, 0.0738}, {&P::OscFreq2, 0.51},
      {&P::OscFilterCutoff2, 0.75},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.8}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.25},
      {&P::EnvDuration, 0.3},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.1}, {&P::FilterRelease, 0.25},
      {&P::FilterDuration, 0.3},
      {&P::Distortion, 0.2}, {&P::DistortionType, dist::kSoftTubeDistort},
      {&P::TempoDelayAmount, 0.1}, {&P::TempoDelayFeedback, 0.25},
      {&P::OscVolume1, 0.1475}, {&P::OscVolume3, 0.3981}, {&P::Volume, 1.0}}},
  /* 83 */ {"Dudov Zuzu's Violin", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscFilterCutoff1, 0.6}, {&P::OscFilterResonance1, 0.1},
      {&P::OscModFrequency1, LfoHz(5.4)}, {&P::OscFreqModAmount1, 0.2},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kSawtooth}, {&P::OscVolume2, 0.1214}, {&P::OscFreq2, 0.51},
      {&P::OscFilterCutoff2, 0.6}, {&P::OscModFrequency2, LfoHz(5.4)}, {&P::OscFreqModAmount2, 0.2},
      {&P::EnvAttack, 0.15}, {&P::EnvDecay, 0.3}, {&P::EnvSustain, 0.85}, {&P::EnvRelease, 0.2},
      {&P::FilterAttack, 0.2}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.8}, {&P::FilterRelease, 0.2},
      {&P::MidAmount, 0.55},
      {&P::OscVolume1, 0.2024}, {&P::OscVolume3, 0.5012}, {&P::Volume, 1.0}}},
  /* 84 */ {"Virtual Cello", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscFilterCutoff1, 0.45},
      {&P::OscModFrequency1, LfoHz(5)}, {&P::OscFreqModAmount1, 0.15},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kTriangle}, {&P::OscVolume2, 0.0971},
      {&P::OscFilterCutoff2, 0.45}, {&P::OscModFrequency2, LfoHz(5)}, {&P::OscFreqModAmount2, 0.15},
      {&P::EnvAttack, 0.2}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.9}, {&P::EnvRelease, 0.25},
      {&P::FilterAttack, 0.2}, {&P::FilterDecay, 0.4}, {&P::FilterSustain, 0.8}, {&P::FilterRelease, 0.25},
      {&P::BassAmount, 0.55},
      {&P::OscVolume1, 0.1619}, {&P::OscVolume3, 0.3162}, {&P::Volume, 1.0}}},
  /* 85 */ {"Virtual Banjo", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kPulse}, {&P::OscFilterCutoff1, 0.9},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kQuadPulse}, {&P::OscVolume2, 0.0508},
      {&P::OscFilterCutoff2, 0.9},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.35}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.12},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.12}, {&P::FilterSustain, 0.05}, {&P::FilterRelease, 0.12},
      {&P::AdsrShape, 0.2},
      {&P::MidAmount, 0.6}, {&P::HighAmount, 0.6},
      {&P::OscVolume1, 0.1269}, {&P::OscVolume3, 0.3984}, {&P::Volume, 1.0}}},
  // ---- Winds and organ: a soft attack, steady sustain and gentle vibrato or tremolo ----
  /* 86 */ {"#WIND INSTRUMENTS#", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kPulse}, {&P::OscFilterCutoff1, 0.4},
      {&P::EnvAttack, 0.05}, {&P::EnvDecay, 0.2}, {&P::EnvSustain, 0.8}, {&P::EnvRelease, 0.1},
      {&P::FilterAttack, 0.05}, {&P::FilterDecay, 0.2}, {&P::FilterSustain, 0.7}, {&P::FilterRelease, 0.1},
      {&P::OscVolume1, 0.2068}, {&P::OscVolume2, 0.5012}, {&P::OscVolume3, 0.5012}, {&P::Volume, 1.0}}},
  /* 87 */ {"Chinese Flute by Zamrin", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kStandard}, {&P::PitchOnOff, 0.0},
      {&P::OscVolume1, 0.2361}, {&P::OscModFrequency1, LfoHz(5.6)}, {&P::OscFreqModAmount1, 0.15},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kPinkNoize}, {&P::OscVolume2, 0.021},
      {&P::OscFilterType2, kOscFilterHighPass},
      {&P::OscFilterType2Left, kOscFilterLeftHighPass}, {&P::OscFilterCutoff2, 0.2},
      {&P::EnvAttack, 0.08}, {&P::EnvDecay, 0.2}, {&P::EnvSustain, 0.85}, {&P::EnvRelease, 0.12},
      {&P::FilterAttack, 0.05}, {&P::FilterSustain, 1.0}, {&P::FilterRelease, 0.12},
      {&P::TempoDelayAmount, 0.12}, {&P::TempoDelayFeedback, 0.3},
      {&P::OscVolume3, 0.5012}, {&P::Volume, 1.0}}},
  /* 88 */ {"Virtual Horn", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscFilterCutoff1, 0.55}, {&P::OscFilterResonance1, 0.1},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kSawtooth}, {&P::OscVolume2, 0.1357}, {&P::OscFreq2, 0.51},
      {&P::OscFilterCutoff2, 0.55},
      {&P::EnvAttack, 0.08}, {&P::EnvDecay, 0.3}, {&P::EnvSustain, 0.85}, {&P::EnvRelease, 0.15},
      {&P::FilterAttack, 0.1}, {&P::FilterDecay, 0.4}, {&P::FilterSustain, 0.5}, {&P::FilterRelease, 0.15},
      {&P::MidAmount, 0.6},
      {&P::OscVolume1, 0.1939}, {&P::OscVolume3, 0.5012}, {&P::Volume, 1.0}}},
  /* 89 */ {"Virtual Harmonica", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kStandard}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kPulse}, {&P::OscFilterCutoff1, 0.55}, {&P::OscFilterResonance1, 0.25},
      {&P::OscModFrequency1, LfoHz(5)}, {&P::OscLfoVolumeAmount1, 0.15},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kQuadPulse}, {&P::OscVolume2, 0.0507},
      {&P::OscFilterCutoff2, 0.55},
      {&P::EnvAttack, 0.04}, {&P::EnvDecay, 0.2}, {&P::EnvSustain, 0.8}, {&P::EnvRelease, 0.1},
      {&P::FilterAttack, 0.04}, {&P::FilterDecay, 0.2}, {&P::FilterSustain, 0.7}, {&P::FilterRelease, 0.1},
      {&P::MidAmount, 0.65},
      {&P::OscVolume1, 0.1015}, {&P::OscVolume3, 0.2512}, {&P::Volume, 1.0}}},
  /* 90 */ {"Harmonica by PelnarOX", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kStandard}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kXTrapez}, {&P::OscFilterCutoff1, 0.6},
      {&P::OscModFrequency1, LfoHz(5)}, {&P::OscFreqModAmount1, 0.1},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kOctPulse}, {&P::OscVolume2, 0.0621},
      {&P::OscFilterCutoff2, 0.6},
      {&P::EnvAttack, 0.05}, {&P::EnvDecay, 0.2}, {&P::EnvSustain, 0.8}, {&P::EnvRelease, 0.1},
      {&P::FilterAttack, 0.05}, {&P::FilterDecay, 0.2}, {&P::FilterSustain, 0.75}, {&P::FilterRelease, 0.1},
      {&P::MidAmount, 0.6},
      {&P::OscVolume1, 0.2068}, {&P::OscVolume3, 0.5012}, {&P::Volume, 1.0}}},
  /* 91 */ {"Dark Organ by Quentor Blaize", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscVolume1, 0.0783}, {&P::OscModFrequency1, LfoHz(6)}, {&P::OscLfoVolumeAmount1, 0.1},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kTriangle}, {&P::OscVolume2, 0.0522},
      {&P::OscPitch2, Semitones(12)}, {&P::OscModFrequency2, LfoHz(6)}, {&P::OscLfoPanAmount2, 0.3},
      {&P::Osc3OnOff, 1.0}, {&P::OscWaveform3, wave::kPulse}, {&P::OscVolume3, 0.0261},
      {&P::OscPitch3, Semitones(7)}, {&P::OscFilterCutoff3, 0.5},
      {&P::EnvAttack, 0.01}, {&P::EnvDecay, 0.1}, {&P::EnvSustain, 1.0}, {&P::EnvRelease, 0.15},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 1.0}, {&P::FilterRelease, 0.15},
      {&P::BassAmount, 0.6}, {&P::HighAmount, 0.4}, {&P::DumpExpand, 0.45},
      {&P::Distortion, 0.2}, {&P::DistortionType, dist::kTubeDistort},
      {&P::ModulationOnOff, 1.0}, {&P::PhaserDepth, 0.3}, {&P::PhaserFeedback, 0.2},
      {&P::PhaserRate, LfoHz(0.4)},
      {&P::Volume, 1.0}}},
  // ---- Pads: slow attacks, long releases, detuned and moving layers ----
  /* 92 */ {"#PAD SECTION#", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscFilterCutoff1, 0.5},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kSawtooth}, {&P::OscFreq2, 0.52},
      {&P::OscFilterCutoff2, 0.5},
      {&P::EnvAttack, 0.4}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 0.8}, {&P::EnvRelease, 0.5},
      {&P::EnvDuration, 0.5},
      {&P::FilterAttack, 0.5}, {&P::FilterDecay, 0.5}, {&P::FilterSustain, 0.7}, {&P::FilterRelease, 0.5},
      {&P::FilterDuration, 0.5},
      {&P::OscVolume1, 0.2129}, {&P::OscVolume2, 0.2129}, {&P::OscVolume3, 0.3981}, {&P::Volume, 1.0}}},
  /* 93 */ {"Synth Choir by RHX-412", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kTriangle}, {&P::OscModFrequency1, LfoHz(5)}, {&P::OscFreqModAmount1, 0.08},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kTrapez}, {&P::OscVolume2, 0.3908}, {&P::OscFreq2, 0.52},
      {&P::OscPan2, 0.3},
      {&P::Osc3OnOff, 1.0}, {&P::OscWaveform3, wave::kPulse}, {&P::OscVolume3, 0.2233}, {&P::OscFreq3, 0.48},
      {&P::OscPan3, 0.7}, {&P::OscFilterCutoff3, 0.6},
      {&P::EnvAttack, 0.45}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.9}, {&P::EnvRelease, 0.5},
      {&P::EnvDuration, 0.45},
      {&P::FilterAttack, 0.3}, {&P::FilterSustain, 1.0}, {&P::FilterRelease, 0.5}, {&P::FilterDuration, 0.45},
      {&P::UnisonVoices, 1.0}, {&P::UnisonDetune, 0.15},
      {&P::FilterMode1, fx::kRbjBandPass}, {&P::FilterCutoff, 0.6}, {&P::FilterResonance, 0.45},
      {&P::TempoDelayAmount, 0.15}, {&P::TempoDelayFeedback, 0.4},
      {&P::Volume, 1.0},
      {&P::OscVolume1, 0.5583}}},
  /* 94 */ {"Relic Pad", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kWaveGarden}, {&P::OscFilterCutoff1, 0.55},
      {&P::OscModFrequency1, LfoHz(0.2)}, {&P::OscFiltModAmount1, 0.4},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kWaveVibe}, {&P::OscVolume2, 0.1057}, {&P::OscPan2, 0.3},
      {&P::OscFilterCutoff2, 0.55},
      {&P::Osc3OnOff, 1.0}, {&P::OscVolume3, 0.0634}, {&P::OscPitch3, Semitones(12)}, {&P::OscPan3, 0.7},
      {&P::EnvAttack, 0.5}, {&P::EnvDecay, 0.6}, {&P::EnvSustain, 0.7}, {&P::EnvRelease, 0.6},
      {&P::EnvDuration, 0.5},
      {&P::FilterAttack, 0.6}, {&P::FilterDecay, 0.5}, {&P::FilterSustain, 0.6}, {&P::FilterRelease, 0.6},
      {&P::FilterDuration, 0.5},
      {&P::ModulationOnOff, 1.0}, {&P::PhaserDepth, 0.4}, {&P::PhaserFeedback, 0.1},
      {&P::PhaserRate, LfoHz(0.1)},
      {&P::OscVolume1, 0.2114}, {&P::Volume, 1.0}}},
  /* 95 */ {"Raw Structured Pad", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscSat1, 0.3}, {&P::OscFilterCutoff1, 0.6},
      {&P::OscModFrequency1, LfoHz(0.6)}, {&P::OscFiltModAmount1, 0.4},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kSawtooth}, {&P::OscFreq2, 0.53}, {&P::OscPan2, 0.25},
      {&P::OscSat2, 0.3}, {&P::OscFilterCutoff2, 0.6},
      {&P::Osc3OnOff, 1.0}, {&P::OscWaveform3, wave::kSawtooth}, {&P::OscFreq3, 0.47}, {&P::OscPan3, 0.75},
      {&P::OscSat3, 0.3}, {&P::OscFilterCutoff3, 0.6},
      {&P::EnvAttack, 0.45}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 0.75}, {&P::EnvRelease, 0.45},
      {&P::EnvDuration, 0.45},
      {&P::FilterAttack, 0.4}, {&P::FilterDecay, 0.5}, {&P::FilterSustain, 0.6}, {&P::FilterRelease, 0.45},
      {&P::FilterDuration, 0.45},
      {&P::Distortion, 0.25}, {&P::DistortionType, dist::kWarmSaturation},
      {&P::OscVolume1, 0.1206}, {&P::OscVolume2, 0.1206}, {&P::OscVolume3, 0.1206}, {&P::Volume, 1.0}}},
  /* 96 */ {"Space-Cut Pad", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSReceptor}, {&P::OscFilterCutoff1, 0.6},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kDReceptor}, {&P::OscVolume2, 0.6}, {&P::OscFreq2, 0.52},
      {&P::OscPan2, 0.3}, {&P::OscFilterCutoff2, 0.6},
      {&P::EnvAttack, 0.6}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 0.8}, {&P::EnvRelease, 0.7},
      {&P::EnvDuration, 0.55},
      {&P::FilterAttack, 0.5}, {&P::FilterDecay, 0.5}, {&P::FilterSustain, 0.7}, {&P::FilterRelease, 0.7},
      {&P::FilterDuration, 0.55},
      {&P::FilterMode1, fx::kRbjHighPass}, {&P::FilterCutoff, 0.3}, {&P::FilterResonance, 0.45},
      {&P::ModulationOnOff, 1.0}, {&P::PhaserDepth, 0.5}, {&P::PhaserFeedback, 0.5},
      {&P::PhaserRate, LfoHz(0.15)},
      {&P::TempoDelayAmount, 0.35}, {&P::TempoDelayFeedback, 0.55}, {&P::TempoDelaySpread, 0.8}}},
  /* 97 */ {"Prophecy Pad", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscFilterCutoff1, 0.55},
      {&P::Osc2OnOff, 1.0}, {&P::OscVolume2, 0.1302}, {&P::OscFreq2, 45.0}, {&P::OscPan2, 0.3},
      {&P::Osc3OnOff, 1.0}, {&P::OscWaveform3, wave::kWaveScape}, {&P::OscVolume3, 0.1302}, {&P::OscPan3, 0.7},
      {&P::OscFilterCutoff3, 0.55},
      {&P::EnvAttack, 0.5}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 0.8}, {&P::EnvRelease, 0.6},
      {&P::EnvDuration, 0.55},
      {&P::FilterAttack, 0.5}, {&P::FilterDecay, 0.5}, {&P::FilterSustain, 0.7}, {&P::FilterRelease, 0.6},
      {&P::FilterDuration, 0.55},
      {&P::UnisonVoices, 1.0}, {&P::UnisonDetune, 0.2},
      {&P::TempoDelayAmount, 0.25}, {&P::TempoDelayFeedback, 0.5},
      {&P::OscVolume1, 0.2604}, {&P::Volume, 1.0}}},
  /* 98 */ {"Delirium Pad", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kShikoku}, {&P::OscFilterCutoff1, 0.6},
      {&P::OscModFrequency1, LfoHz(0.3)}, {&P::OscFreqModAmount1, 0.2}, {&P::OscLfoPanAmount1, 0.6},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kKic8462852}, {&P::OscVolume2, 0.145}, {&P::OscFreq2, 4.0},
      {&P::OscFilterCutoff2, 0.6},
      {&P::Osc3OnOff, 1.0}, {&P::OscWaveform3, wave::kSynapsis}, {&P::OscVolume3, 0.116},
      {&P::OscModFrequency3, LfoHz(0.2)}, {&P::OscLfoPanAmount3, 0.6}, {&P::OscFilterCutoff3, 0.6},
      {&P::EnvAttack, 0.5}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 0.8}, {&P::EnvRelease, 0.7},
      {&P::EnvDuration, 0.55},
      {&P::FilterAttack, 0.5}, {&P::FilterDecay, 0.5}, {&P::FilterSustain, 0.7}, {&P::FilterRelease, 0.7},
      {&P::FilterDuration, 0.55},
      {&P::ModulationOnOff, 1.0}, {&P::RingModulationAmount, 0.2}, {&P::RingModulationFrequency, RingHz(8)},
      {&P::OscVolume1, 0.2901}, {&P::Volume, 1.0}}},
  // ---- Synth sounds: leads, chords, arpeggios and chip tunes ----
  /* 99 */ {"#SYNTH SOUNDS#", kNoBaseProgram, {
      {&P::OscWaveform1, 0.025}, {&P::OscVolume1, 0.5},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, 0.025}, {&P::OscVolume2, 0.25},
      {&P::Osc3OnOff, 1.0}, {&P::OscWaveform3, 0.025}, {&P::OscVolume3, 0.25},
      {&P::NoteTransposeMode, 0.0}, {&P::PitchOnOff, 0.0}, {&P::DistortionOnOff, 0.0}}},
  /* 100 */ {"Saw Lead 1", kSynthSoundsPosition, {
      {&P::OscVolume1, 1.0}, {&P::Osc2OnOff, 0.0}, {&P::OscVolume2, 0.0},
      {&P::Osc3OnOff, 0.0}, {&P::OscVolume3, 0.0},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.00002}, {&P::EnvSustain, 1.0}, {&P::EnvRelease, 0.1},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 0.5}, {&P::FilterRelease, 0.1},
      {&P::RingModulationFrequency, 0.1}, {&P::PhaserFeedback, 0.5}, {&P::PhaserRate, 0.5},
      {&P::TempoDelayAmount, 0.075}, {&P::TempoDelayFeedback, 0.5}, {&P::TempoDelaySpread, 0.625}}},
  /* 101 */ {"Saw Lead 2 (detuned)", kSawLead1Position, {
      {&P::OscVolume1, 0.1281},
      {&P::Osc2OnOff, 1.0}, {&P::OscVolume2, 0.1281}, {&P::OscFreq2, 0.54},
      {&P::Osc3OnOff, 1.0}, {&P::OscVolume3, 0.1281}, {&P::OscFreq3, 0.46},
      {&P::Volume, 1.0}}},
  /* 102 */ {"Saw Lead 3 (modulated)", kSawLead1Position, {
      {&P::OscFilterResonance1, 0.3},
      {&P::OscModFrequency1, LfoHz(5)}, {&P::OscFreqModAmount1, 0.15}, {&P::OscFiltModAmount1, 0.5},
      {&P::ModulationOnOff, 1.0}, {&P::PhaserDepth, 0.5}, {&P::PhaserRate, LfoHz(1)}}},
  /* 103 */ {"Super Saw Lead 1", kSawLead1Position, {
      {&P::UnisonVoices, 1.0}, {&P::UnisonDetune, 0.3}}},
  /* 104 */ {"Super Saw Lead 2", kSawLead2Position, {
      {&P::UnisonVoices, 1.0}, {&P::UnisonDetune, 0.35}, {&P::TempoDelayAmount, 0.15},
      {&P::OscVolume1, 0.1636}, {&P::OscVolume2, 0.1636}, {&P::OscVolume3, 0.1636}, {&P::Volume, 1.0}}},
  /* 105 */ {"Classic Hardcore Lead", kSawLead3Position, {
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kSawtooth}, {&P::OscVolume2, 0.0924},
      {&P::OscPitch2, Semitones(-12)},
      {&P::DistortionOnOff, 1.0}, {&P::Distortion, 0.5}, {&P::DistortionType, dist::kHardcoreFuzz1},
      {&P::OscVolume1, 0.154}, {&P::OscVolume3, 0.0}, {&P::Volume, 1.0}}},
  /* 106 */ {"Cyber Realizm", kSawLead3Position, {
      {&P::OscWaveform1, wave::kPulse}, {&P::Quantization, 0.6},
      {&P::RingModulationAmount, 0.3}}},
  /* 107 */ {"Exothermic Hardstyle Lead", kSawLead2Position, {
      {&P::OscPitch2, Semitones(12)}, {&P::FilterSustain, 0.7},
      {&P::UnisonVoices, 1.0}, {&P::UnisonDetune, 0.25},
      {&P::PitchOnOff, 1.0}, {&P::PitchAmount, 0.02}, {&P::PitchDuration, 0.05}, {&P::PitchPower, 0.5},
      {&P::DistortionOnOff, 1.0}, {&P::Distortion, 0.45}, {&P::DistortionType, dist::kHexlashFuzz2},
      {&P::OscVolume1, 0.1578}, {&P::OscVolume2, 0.1578}, {&P::OscVolume3, 0.1578}, {&P::Volume, 1.0}}},
  /* 108 */ {"Endothermic Hardcore Lead", kSawLead2Position, {
      {&P::OscPitch3, Semitones(-12)}, {&P::OscFilterResonance1, 0.4}, {&P::FilterSustain, 0.3},
      {&P::DistortionOnOff, 1.0}, {&P::Distortion, 0.6}, {&P::DistortionType, dist::kHardcoreFuzz2},
      {&P::OscVolume1, 0.1126}, {&P::OscVolume2, 0.1126}, {&P::OscVolume3, 0.1126}, {&P::Volume, 1.0}}},
  /* 109 */ {"Square Lead 1", kSawLead1Position, {
      {&P::OscWaveform1, 0.05}, {&P::OscWaveform2, 0.05}, {&P::OscWaveform3, 0.05}}},
  /* 110 */ {"Square Lead 2 (detuned)", kSawLead2Position, {
      {&P::OscWaveform1, wave::kPulse}, {&P::OscWaveform2, wave::kPulse}, {&P::OscWaveform3, wave::kPulse},
      {&P::OscVolume1, 0.0774}, {&P::OscVolume2, 0.0774}, {&P::OscVolume3, 0.0774}, {&P::Volume, 1.0}}},
  /* 111 */ {"Chip-Tune-Vorrim D-16", kSquareLead1Position, {
      {&P::NoteTransposeMode, 8 / 9.0}}},
  /* 112 */ {"Chip-Tune-Vorrim M-16", kSquareLead1Position, {
      {&P::NoteTransposeMode, 1.0}}},
  /* 113 */ {"8-bit Retro (major)", kSawLead1Position, {
      {&P::OscWaveform1, wave::kQuadPulse}, {&P::NoteTransposeMode, note::kArpMajor},
      {&P::Quantization, 0.35}, {&P::SampleRate, 0.7},
      {&P::OscVolume1, 0.1413}, {&P::OscVolume2, 0.0}, {&P::OscVolume3, 0.0}, {&P::Volume, 1.0}}},
  /* 114 */ {"8-bit Retro (minor)", kSawLead1Position, {
      {&P::OscWaveform1, wave::kQuadPulse}, {&P::NoteTransposeMode, note::kArpMinor},
      {&P::Quantization, 0.35}, {&P::SampleRate, 0.7},
      {&P::OscVolume1, 0.1443}, {&P::OscVolume2, 0.0}, {&P::OscVolume3, 0.0}, {&P::Volume, 1.0}}},
  /* 115 */ {"1980 Game-Nation", kSynthSoundsPosition, {
      {&P::OscWaveform1, wave::kQuadPulse}, {&P::OscModFrequency1, LfoHz(6)}, {&P::OscFreqModAmount1, 0.1},
      {&P::OscWaveform2, wave::kPulse}, {&P::OscPitch2, Semitones(12)},
      {&P::OscWaveform3, wave::kTriangle}, {&P::OscPitch3, Semitones(-12)},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.2}, {&P::EnvSustain, 0.6}, {&P::EnvRelease, 0.05},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 1.0},
      {&P::Quantization, 0.4},
      {&P::OscVolume1, 0.157}, {&P::OscVolume2, 0.0785}, {&P::OscVolume3, 0.0785}, {&P::Volume, 1.0}}},
  /* 116 */ {"Tobbo's Happy Chord", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kStandard}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscVolume1, 0.1852}, {&P::OscFilterCutoff1, 0.8},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kSawtooth}, {&P::OscVolume2, 0.1852},
      {&P::OscPitch2, Semitones(4)}, {&P::OscFilterCutoff2, 0.8},
      {&P::Osc3OnOff, 1.0}, {&P::OscWaveform3, wave::kSawtooth}, {&P::OscVolume3, 0.1852},
      {&P::OscPitch3, Semitones(7)}, {&P::OscFilterCutoff3, 0.8},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.5}, {&P::EnvRelease, 0.15},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.4}, {&P::FilterRelease, 0.15},
      {&P::TempoDelayAmount, 0.2}, {&P::TempoDelayFeedback, 0.35},
      {&P::Volume, 1.0}}},
  /* 117 */ {"Positive Dub Madness", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kStandard}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kPulse}, {&P::OscVolume1, 0.1283}, {&P::OscFilterCutoff1, 0.7},
      {&P::OscFilterResonance1, 0.3},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kPulse}, {&P::OscVolume2, 0.1027},
      {&P::OscPitch2, Semitones(7)}, {&P::OscFilterCutoff2, 0.7}, {&P::OscFilterResonance2, 0.3},
      {&P::Osc3OnOff, 1.0}, {&P::OscWaveform3, wave::kPulse}, {&P::OscVolume3, 0.077},
      {&P::OscPitch3, Semitones(12)}, {&P::OscFilterCutoff3, 0.7},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.25}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.1},
      {&P::FilterAttack, 0.0}, {&P::FilterDecay, 0.2}, {&P::FilterSustain, 0.0}, {&P::FilterRelease, 0.1},
      {&P::TempoDelayAmount, 0.45}, {&P::TempoDelayFeedback, 0.6}, {&P::TempoDelayDump, 0.45},
      {&P::TempoDelaySpread, 0.75}, {&P::Volume, 1.0}}},
  /* 118 */ {"High above the sky", kSawLead2Position, {
      {&P::OscPitch1, Semitones(12)}, {&P::OscModFrequency1, LfoHz(5)}, {&P::OscFreqModAmount1, 0.1},
      {&P::EnvAttack, 0.1}, {&P::EnvRelease, 0.4}, {&P::FilterSustain, 0.7}, {&P::FilterRelease, 0.4},
      {&P::TempoDelayAmount, 0.35}, {&P::TempoDelayFeedback, 0.55},
      {&P::OscVolume1, 0.1309}, {&P::OscVolume2, 0.1309}, {&P::OscVolume3, 0.1309}, {&P::Volume, 1.0}}},
  /* 119 */ {"Dark Phuture Lead", kSynthSoundsPosition, {
      {&P::OscFilterResonance1, 0.55},
      {&P::OscWaveform2, wave::kPulse}, {&P::OscPitch2, Semitones(-12)},
      {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.8},
      {&P::FilterDecay, 0.3}, {&P::FilterSustain, 0.3},
      {&P::DistortionOnOff, 1.0}, {&P::Distortion, 0.25}, {&P::DistortionType, dist::kFerroFuzz},
      {&P::OscVolume1, 0.1581}, {&P::OscVolume2, 0.079}, {&P::OscVolume3, 0.079}, {&P::Volume, 1.0}}},
  /* 120 */ {"Event Horizon Lead (phased)", kSynthSoundsPosition, {
      {&P::EnvSustain, 0.9}, {&P::FilterSustain, 0.6}, {&P::UnisonVoices, 1.0},
      {&P::ModulationOnOff, 1.0}, {&P::PhaserDepth, 0.8}, {&P::PhaserFeedback, 0.7},
      {&P::PhaserRate, LfoHz(0.3)},
      {&P::OscVolume1, 0.1127}, {&P::OscVolume2, 0.0564}, {&P::OscVolume3, 0.0564}, {&P::Volume, 1.0}}},
  /* 121 */ {"Hard-D&B-Lead 1", kSynthSoundsPosition, {
      {&P::OscFilterResonance1, 0.35}, {&P::OscWaveform2, wave::kQuadPulse},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.3}, {&P::EnvSustain, 0.7},
      {&P::FilterSustain, 0.45},
      {&P::PitchOnOff, 1.0}, {&P::PitchAmount, 0.01}, {&P::PitchDuration, 0.04}, {&P::PitchPower, 0.5},
      {&P::DistortionOnOff, 1.0}, {&P::Distortion, 0.5}, {&P::DistortionType, dist::kBigFatDrive},
      {&P::OscVolume1, 0.157}, {&P::OscVolume2, 0.0785}, {&P::OscVolume3, 0.0785}, {&P::Volume, 1.0}}},
  /* 122 */ {"Filter Synth", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kStandard}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kSawtooth}, {&P::OscFilterCutoff1, 0.8}, {&P::OscFilterResonance1, 0.6},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kSawtooth}, {&P::OscVolume2, 0.1479}, {&P::OscFreq2, 0.52},
      {&P::OscFilterCutoff2, 0.8}, {&P::OscFilterResonance2, 0.6},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 0.9}, {&P::EnvRelease, 0.2},
      {&P::FilterAttack, 0.3}, {&P::FilterDecay, 0.5}, {&P::FilterSustain, 0.3}, {&P::FilterRelease, 0.3},
      {&P::FilterDuration, 0.4},
      {&P::OscVolume1, 0.2114}, {&P::OscVolume3, 0.5012}, {&P::Volume, 1.0}}},
  /* 123 */ {"T.Vane A-Y-Synth", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kStandard}, {&P::PitchOnOff, 0.0},
      {&P::OscWaveform1, wave::kPulse},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kPulse}, {&P::OscVolume2, 0.0686},
      {&P::OscPitch2, Semitones(12)},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.3}, {&P::EnvSustain, 0.7}, {&P::EnvRelease, 0.05},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 0.8}, {&P::FilterDuration, 2.0},
      {&P::Quantization, 0.45},
      {&P::OscVolume1, 0.1715}, {&P::OscVolume3, 0.3981}, {&P::Volume, 1.0}}},
  /* 124 */ {"Big Pitcher", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kStandard},
      {&P::OscWaveform1, wave::kSawtooth},
      {&P::Osc2OnOff, 1.0}, {&P::OscWaveform2, wave::kSawtooth}, {&P::OscVolume2, 0.1613}, {&P::OscFreq2, 0.53},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.4}, {&P::EnvSustain, 0.8}, {&P::EnvRelease, 0.1},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 0.6}, {&P::FilterRelease, 0.1},
      {&P::PitchAmount, 0.1}, {&P::PitchDuration, 0.25}, {&P::PitchPower, 0.4},
      {&P::OscVolume1, 0.2304}, {&P::OscVolume3, 0.5012}, {&P::Volume, 1.0}}},
  /* 125 */ {"Vibes 1", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kOctaveDown}, {&P::PitchOnOff, 0.0},
      {&P::OscModFrequency1, LfoHz(5)}, {&P::OscLfoVolumeAmount1, 0.3},
      {&P::Osc2OnOff, 1.0}, {&P::OscVolume2, 0.0582}, {&P::OscPitch2, Semitones(12)},
      {&P::OscModFrequency2, LfoHz(5)}, {&P::OscLfoVolumeAmount2, 0.3},
      {&P::EnvAttack, 0.0}, {&P::EnvDecay, 0.7}, {&P::EnvSustain, 0.0}, {&P::EnvRelease, 0.3},
      {&P::EnvDuration, 0.4},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 1.0},
      {&P::FmAmount, 0.12},
      {&P::OscVolume1, 0.1939}, {&P::OscVolume3, 0.5012}, {&P::Volume, 1.0}}},
  /* 126 */ {"Vibes 2", kVibes1Position, {
      {&P::OscWaveform2, wave::kTriangle}, {&P::OscModFrequency1, LfoHz(6)}, {&P::OscModFrequency2, LfoHz(6)},
      {&P::FmAmount, 0.2},
      {&P::TempoDelayAmount, 0.2}, {&P::TempoDelayFeedback, 0.35},
      {&P::OscVolume1, 0.2054}, {&P::OscVolume2, 0.0616}, {&P::OscVolume3, 0.631}, {&P::Volume, 1.0}}},
  /* 127 */ {"Basic Sine wave", kNoBaseProgram, {
      {&P::NoteTransposeMode, note::kStandard}, {&P::PitchOnOff, 0.0},
      {&P::EnvAttack, 0.005}, {&P::EnvDecay, 0.5}, {&P::EnvSustain, 1.0}, {&P::EnvRelease, 0.05},
      {&P::FilterAttack, 0.0}, {&P::FilterSustain, 1.0},
      {&P::OscVolume1, 0.2039}, {&P::OscVolume2, 0.3981}, {&P::OscVolume3, 0.3981}, {&P::Volume, 1.0}}},
  }};
  // clang-format on
  return table;
}

}  // namespace Quillfen
