/*
 * Turns the 41 waveform indices into something playable or drawable: PolyBLEP settings for the
 * first six, two drawn trapezoid cycles, sixteen formula and pseudo-random cycles made once per
 * process from a fixed seed, and user cycles copied from defaults and optionally overwritten from
 * raw or WAV files. GenerateTables must come before BuildWaveTables: it swaps the zero placeholder
 * for the shared generated cycles and loads and normalises the user waves, which BuildWaveTables
 * then gathers by SourceCycle into shared band-limited tables. Text export and preview draw each
 * waveform through a PolyBLEP, a noise sequence or the richest level of its table.
 */
#include "engine/waveforms/WaveformProvider.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <system_error>
#include <vector>

#include "engine/blocks/PolyBLEP.h"
#include "engine/core/ChoiceRounding.h"
#include "engine/core/DspHelpers.h"
#include "engine/core/Math.h"
#include "engine/curves/CurveArray.h"
#include "engine/waveforms/SharedWaveTables.h"
#include "engine/waveforms/UserDataFolder.h"
#include "engine/waveforms/UserWaveFile.h"
#include "platform/iplug/core/Resampler.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Random.h"

namespace Quillfen {

// clang-format off
const WaveformEntry kWaveforms[kWaveformCount] = {
    {"Sine", WaveSource::kPolyBlep, 0},
    {"Sawtooth", WaveSource::kPolyBlep, 0},
    {"Pulse", WaveSource::kPolyBlep, 0},
    {"QuadPulse", WaveSource::kPolyBlep, 0},
    {"OctPulse", WaveSource::kPolyBlep, 0},
    {"Triangle", WaveSource::kPolyBlep, 0},
    {"Trapez", WaveSource::kTrapezoid, 0},
    {"X-Trapez", WaveSource::kNotchedTrapezoid, 0},
    {"WhiteNoize", WaveSource::kNoise, 0},
    {"PinkNoize", WaveSource::kNoise, 0},
    {"Noize", WaveSource::kGenerated, 2},
    {"Low-Q Noise 1", WaveSource::kGenerated, 3},
    {"Low-Q Noise 2", WaveSource::kGenerated, 4},
    {"Low-Q Noise 3", WaveSource::kGenerated, 5},
    {"Wave-Scape", WaveSource::kGenerated, 7},
    {"Wave-Garden", WaveSource::kGenerated, 8},
    {"Wave-Vibe", WaveSource::kGenerated, 9},
    {"S-Receptor", WaveSource::kGenerated, 10},
    {"D-Receptor", WaveSource::kGenerated, 11},
    {"Pyrokinesis", WaveSource::kGenerated, 12},
    {"Shikoku", WaveSource::kGenerated, 13},
    {"KIC 8462852", WaveSource::kGenerated, 14},
    {"Synapsis", WaveSource::kGenerated, 15},
    {"Brick-Breaker", WaveSource::kGenerated, 16},
    {"Geo-Chirp", WaveSource::kGenerated, 17},
    {"User1", WaveSource::kUser, 1},
    {"User2", WaveSource::kUser, 2},
    {"User3", WaveSource::kUser, 3},
    {"User4", WaveSource::kUser, 4},
    {"User5", WaveSource::kUser, 5},
    {"User6", WaveSource::kUser, 6},
    {"User7", WaveSource::kUser, 7},
    {"User8", WaveSource::kUser, 8},
    {"User9", WaveSource::kUser, 9},
    {"User10", WaveSource::kUser, 10},
    {"User11", WaveSource::kUser, 11},
    {"User12", WaveSource::kUser, 12},
    {"User13", WaveSource::kUser, 13},
    {"User14", WaveSource::kUser, 14},
    {"User15", WaveSource::kUser, 15},
    {"User16", WaveSource::kUser, 16},
};

// Indexed by waveform number, so row order must match the first six entries of kWaveforms;
// NextGeometric adds levelOffset to every sample.
const PolyBlepSetting kPolyBlepSettings[6] = {
    {PolyBLEP::kSine, 0.5, 0.0},
    {PolyBLEP::kSawtooth, 0.5, 0.0},
    {PolyBLEP::kRectangle, 0.5, 0.0},
    {PolyBLEP::kRectangle, 0.25, -0.5},
    {PolyBLEP::kRectangle, 0.125, -0.75},
    {PolyBLEP::kTriangle, 0.5, 0.0},
};
// clang-format on

namespace {

// fread copies file bytes straight into doubles, so the raw files' little-endian layout matches
// only on such hosts.
static_assert(std::endian::native == std::endian::little, "raw user waves are read as native float64");

// Changing the seed changes every pseudo-random generated cycle, and so the sound of each waveform
// built from them.
constexpr uint32_t kGeneratorSeed = 1800;
constexpr double kGeneratedPeak = 0.98777;
constexpr double kUserPeak = 0.998777;
// Only user cycles 1 to 13 pass through PeakNormalize in LoadUserWaves.
constexpr int32_t kNormalisedUserWaves = 13;  // user cycles 14 to 16 are used as stored
// LoadUserWaves looks only for user01.raw to user10.raw; cycles 11 to 16 always keep their
// defaults.
constexpr int32_t kUserFiles = 10;

// Names that older program files wrote.
struct OlderName {
  const char* name;
  int32_t index;
};
// Consulted only after no current name matched; the indices point at Low-Q Noise 1 to 3 and
// Wave-Scape.
constexpr OlderName kOlderWaveformNames[] = {
    {"LQ Noize 1", 11},
    {"LQ Noize 2", 12},
    {"LQ Noize 3", 13},
    {"Wavescape", 14},
};

// Triangle over one cycle: 0 rising to 1 at a quarter, -1 at three quarters.
double Tri(double u) {
  // Wrapping first makes the shape periodic: u = 1.25 reads as 0.25 and gives 1, u = 0.5 gives 0.
  u -= std::floor(u);
  if (u < 0.25) return 4.0 * u;
  if (u < 0.75) return 2.0 - 4.0 * u;
  return 4.0 * (u - 1.0);
}

// rand() % 16384 spans 0..16383, so the result runs from -1 up to 8191/8192, never quite +1.
double Random() { return (runtime::rand() % 16384 - 8192) / 8192.0; }

// Doubling the triangle and clipping gives flat tops: 2 * Tri(0.25) = 2 clips to 1, so the top
// plateau spans 0.125 to 0.375.
double Trapezoid(double x) { return std::clamp(2.0 * Tri(x), -1.0, 1.0); }

double NotchedTrapezoid(double x) {
  // Replaces part of each plateau with a ramp of slope 12: at 0.1875 the value drops from 1 to
  // -0.5 and climbs back to 1.0 by 0.3125, where it meets the plateau again; the second ramp
  // mirrors it.
  if (x >= 0.1875 && x < 0.3125) return -0.5 + 12.0 * (x - 0.1875);
  if (x >= 0.6875 && x < 0.8125) return 0.5 - 12.0 * (x - 0.6875);
  return Trapezoid(x);
}

// w must be 0..5. An increment of 1/rate makes one cycle last exactly `rate` samples, so passing
// kCycleLength or kPreviewPoints draws one whole cycle.
PolyBLEP GeometricOscillator(int32_t w, double rate, double startPhase) {
  PolyBLEP osc;
  osc.waveform = kPolyBlepSettings[w].waveform;
  osc.pulseWidth = kPolyBlepSettings[w].pulseWidth;
  osc.levelOffset = kPolyBlepSettings[w].levelOffset;
  osc.sampleRate = rate;
  osc.increment = 1.0 / rate;
  osc.phase = startPhase;
  return osc;
}

// The sample is read before the phase advances, so the first value belongs to the start phase
// itself.
double NextGeometric(PolyBLEP& osc) {
  const double v = osc.GetSample() + osc.levelOffset;
  osc.phase = Fraction(osc.phase + osc.increment);
  return v;
}

// The built-in cycles, the same for every provider: drawn once per process.
struct DrawnCycles {
  DrawnCycles() {
    for (int i = 0; i < kCycleLength; ++i) {
      // Sample i takes the shape at the end of its step; the last one, x = 1.0, wraps to the start
      // of the cycle.
      const double x = (i + 1) / static_cast<double>(kCycleLength);
      trapezoid[i] = Trapezoid(x);
      notchedTrapezoid[i] = NotchedTrapezoid(x);
    }
  }
  double trapezoid[kCycleLength];
  double notchedTrapezoid[kCycleLength];
};

const DrawnCycles& BuiltInCycles() {
  // A function-local static: drawn on the first call, and C++ makes that first initialisation
  // thread-safe.
  static const DrawnCycles cycles;
  return cycles;
}

}  // namespace

const double* GeneratedWaveSet::Cycle(int32_t n) const {
  // Indexed by e-number; the nulls keep numbers 1 and 6 in place so later cycles stay at their own
  // numbers.
  const double* const cycles[] = {e0, nullptr, e2,  e3,  e4,  e5,  nullptr, e7,  e8,
                                  e9, e10,     e11, e12, e13, e14, e15,     e16, e17};
  return n >= 0 && n < static_cast<int32_t>(std::size(cycles)) ? cycles[n] : nullptr;
}

const WaveTable& WaveTableSet::operator[](int32_t w) const {
  // Out-of-range or unbuilt waveforms get an empty table with levelCount 0, so callers test
  // levelCount rather than a pointer.
  static const WaveTable kEmpty;
  return w >= 0 && w < kWaveformCount && tables[w] ? *tables[w] : kEmpty;
}

void WaveTableSet::Clear() {
  // Drops only this provider's references; a table stays alive while any other provider still
  // shares it.
  for (std::shared_ptr<const WaveTable>& table : tables) table.reset();
}

namespace {

void MakeGeneratedCycles(GeneratedWaveSet& g) {
  runtime::srand(kGeneratorSeed);
  double a = 0.0, b = 0.0, c = 0.0;
  // Every draw comes from one sequence, so their order below is part of the sound.
  for (int n = 0; n < kCycleLength; ++n) {
    const double f = n / static_cast<double>(kCycleLength);
    const double sinPi = Sin(std::numbers::pi * f);
    const double sinPi2 = sinPi * sinPi;
    const double tri = Tri(f);
    const double e0 = Sin(2.0 * std::numbers::pi * f);
    g.e0[n] = e0;
    // Two pulses: +1 for f in [0.1, 0.3), -1 for f in [0.6, 0.7), zero elsewhere.
    g.e16[n] = (f >= 0.1 && f < 0.3) ? 1.0 : (f >= 0.6 && f < 0.7) ? -1.0 : 0.0;
    g.e7[n] = -Sin(4.0 * std::numbers::pi * f) * sinPi2;
    g.e9[n] = Sin(8.0 * std::numbers::pi * f) * sinPi2;
    const double s = e0 > 0.5 ? e0 - tri : e0 < -0.5 ? std::fabs(tri) + e0 : e0;
    g.e12[n] = sinPi * -s;
    // tan(pi f) runs to infinity near f = 0.5; the clamp to ±4 keeps the middle samples finite
    // before normalising.
    g.e10[n] = std::clamp(Tan(std::numbers::pi * f), -4.0, 4.0);
    g.e11[n] = std::clamp(Tan(2.0 * std::numbers::pi * f), -4.0, 4.0);
    g.e13[n] = (f < 0.25 || f >= 0.75) ? Tri(Fraction(2.0 * f)) * 0.5 : Tri(Fraction(2.0 * (f - 0.25)));
    g.e14[n] = (f < 0.5 ? std::clamp(4.4 * Sin(4.0 * std::numbers::pi * f), -1.0, 1.0)
                        : Tri(Fraction(2.0 * (f - 0.5))) * 0.5) +
               Tri(Fraction(4.0 * f)) * 0.25;
    // Each sample draws once for e2, then held values are redrawn every 75, 50 and 25 samples, and
    // every 100th sample makes one draw that is thrown away; at n = 0 all five happen in that
    // order.
    g.e2[n] = Random();
    if (n % 75 == 0) a = Random();
    if (n % 50 == 0) {
      const double r = Random();
      b = (Tri(Fraction(f / 2.0)) * r + r) * 0.5;
    }
    if (n % 25 == 0) c = Random() * tri;
    // The discarded draw still advances the sequence, so removing it would change every later
    // value of e2 to e5.
    if (n % 100 == 0) static_cast<void>(runtime::rand() % 256);
    g.e3[n] = 0.2 * g.e12[n] * a + 0.8 * a;
    g.e4[n] = 0.2 * tri * b + 0.8 * b + 0.1 * e0;
    g.e5[n] = c;
    const double k = n < kCycleLength / 2 ? 1.0 : -1.0;
    // k sets a square of height 0.7 that flips sign at mid-cycle, with a ripple of eight cycles
    // shaped by sin squared on top.
    g.e15[n] = std::clamp(0.7 * k - 0.4 * k * Sin(16.0 * std::numbers::pi * f) * sinPi2, -1.0, 1.0);
    // The triangle's count of cycles falls steeply with f: at f = 0 it has covered 60 cycles, at f
    // = 0.25 about 0.8 (60 * 0.75^15), giving a chirp that slows across the cycle.
    g.e17[n] = Cos(std::numbers::pi * f / 2.0) * Tri(Fraction(60.0 * Pow(1.0 - f, 15.0)));
    g.e8[n] = sinPi2 * sinPi2 * Sin(4.0 * std::numbers::pi * f) +
              Sin(12.0 * std::numbers::pi * f) * (1.0 - sinPi) * 0.25;
  }
  // e0, e7, e9 and e16 are left at their formula levels; the listed cycles are scaled to a peak of
  // kGeneratedPeak.
  for (double* cycle : {g.e2, g.e3, g.e4, g.e5, g.e12, g.e10, g.e11, g.e13, g.e14, g.e15, g.e17, g.e8})
    PeakNormalize(cycle, kCycleLength, kGeneratedPeak);
}

// The generated cycles are the same in every provider: made once per process, with where making
// them leaves the thread's generator.
struct MadeCycles {
  std::shared_ptr<const GeneratedWaveSet> cycles;
  uint32_t randomState = 0;
};

// What a provider holds before GenerateTables: zeros, shared too. Static zeros take no memory
// until something reads them, which a provider that goes on to GenerateTables never does.
std::shared_ptr<const GeneratedWaveSet> EmptyGeneratedCycles() {
  static const GeneratedWaveSet empty;
  // The aliasing constructor with an empty owner yields a pointer to the static zeros that counts
  // no references and deletes nothing.
  return std::shared_ptr<const GeneratedWaveSet>(std::shared_ptr<const void>(), &empty);
}

const MadeCycles& SharedGeneratedCycles() {
  static const MadeCycles made = [] {
    auto cycles = std::make_shared<GeneratedWaveSet>();
    MakeGeneratedCycles(*cycles);
    // The generator's state is captured right after drawing, so GenerateTables can put any
    // provider's thread at the same point in the sequence as the first one.
    return MadeCycles{std::move(cycles), runtime::RandState()};
  }();
  return made;
}

}  // namespace

WaveformProvider::WaveformProvider()
    : baseFolder(UserDataFolder()),
      generated(EmptyGeneratedCycles()),
      scratch(std::make_unique<double[]>(kCycleLength)),
      // Every cycle is copied in below: no need to clear them first.
      userWaves(
          std::make_unique_for_overwrite<double[]>(static_cast<size_t>(kUserWaveCount) * kCycleLength)) {
  // User cycles are numbered 1..16 and each starts as a copy of its default.
  for (int32_t k = 1; k <= kUserWaveCount; ++k)
    std::copy_n(kUserWaveDefaults[k - 1], kCycleLength, UserWave(k));
}

WaveformProvider::~WaveformProvider() { waveTables.Clear(); }

void WaveformProvider::GenerateTables() {
  const MadeCycles& made = SharedGeneratedCycles();
  generated = made.cycles;
  // Restores the state left by the generation, so the first provider and every later one continue
  // from the same point of the sequence.
  runtime::srand(made.randomState);
  LoadUserWaves();
}

void WaveformProvider::LoadUserWaves() {
  // Without a base folder there is nowhere to look; the built-in cycles stay.
  if (!baseFolder.empty()) {
    for (int32_t k = 1; k <= kUserFiles; ++k) {
      char name[24];  // room for any int, so the compiler sees no truncation
      std::snprintf(name, sizeof name, "user%02d.raw", static_cast<int>(k));
      LoadWaveFile(baseFolder + kPathSeparator + subFolder + kPathSeparator + name, UserWave(k));
    }
  }
  // Runs even without a base folder, so defaults are normalised the same way as loaded files.
  for (int32_t k = 1; k <= kNormalisedUserWaves; ++k) PeakNormalize(UserWave(k), kCycleLength, kUserPeak);
}

bool WaveformProvider::LoadWaveFile(const std::string& path, double table[kCycleLength]) {
  if (path.empty() || table == nullptr) return false;
  if (UserWaveFile::IsWavName(path)) return LoadWavFile(path, table);
  std::error_code ec;
  // The error_code overloads report failure through ec instead of throwing; any error reads as not
  // a regular file.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const uintmax_t bytes = std::filesystem::file_size(path, ec);
  if (ec) return false;
  std::FILE* file = runtime::OpenFile(path, "rb");
  if (file == nullptr) return false;
  // Only whole doubles count, capped at one cycle: a 100-byte file gives 12 values, and any values
  // beyond kCycleLength are ignored.
  const size_t wanted = static_cast<size_t>(std::min<uintmax_t>(bytes / sizeof(double), kCycleLength));
  std::fill_n(scratch.get(), kCycleLength, 0.0);
  // A file that shrank since its size was taken yields the values that were read.
  const size_t m = wanted == 0 ? 0 : std::fread(scratch.get(), sizeof(double), wanted, file);
  std::fclose(file);
  // Bad samples go before stretching, so they cannot spoil their neighbours.
  UserWaveFile::ZeroNonFinite(scratch.get(), static_cast<int64_t>(m));
  // Fewer values than a cycle are stretched over the whole cycle; a full read is copied as is.
  if (m < static_cast<size_t>(kCycleLength)) {
    UserWaveFile::Stretch(scratch.get(), static_cast<int64_t>(m), table, kCycleLength);
  } else {
    std::copy_n(scratch.get(), kCycleLength, table);
  }
  // A second pass catches anything non-finite that stretching or copying left in the cycle.
  UserWaveFile::ZeroNonFinite(table, kCycleLength);
  return true;
}

bool WaveformProvider::LoadWavFile(const std::string& path, double table[kCycleLength]) {
  if (path.empty() || table == nullptr) return false;
  std::vector<uint8_t> bytes;
  // ReadBytes is given the cap kMaxWavBytes and a failed read leaves the cycle unchanged.
  if (!UserWaveFile::ReadBytes(path, UserWaveFile::kMaxWavBytes, bytes)) return false;
  std::vector<double> frames;
  if (!UserWaveFile::DecodeWav(bytes.data(), bytes.size(), frames)) return false;
  const int count = static_cast<int>(frames.size());
  UserWaveFile::ZeroNonFinite(frames.data(), count);
  if (count == kCycleLength) {
    std::copy_n(frames.data(), kCycleLength, table);
  } else {
    iplug::Resampler resampler;
    // Using the frame count as the source rate and the cycle length as the target turns the whole
    // file into exactly one cycle.
    resampler.SetRates(count, kCycleLength);
    const int got = resampler.Resample(frames.data(), count, scratch.get(), kCycleLength);
    // The resampler covers the whole cycle; should it ever fall short, the tail holds its last value.
    std::fill(scratch.get() + got, scratch.get() + kCycleLength, got > 0 ? scratch[got - 1] : 0.0);
    std::copy_n(scratch.get(), kCycleLength, table);
  }
  UserWaveFile::ZeroNonFinite(table, kCycleLength);
  return true;
}

void WaveformProvider::BuildWaveTables() {
  const double* cycles[kWaveformCount];
  // Waveforms without a table (PolyBLEP and noise) give a null cycle here.
  for (int32_t w = 0; w < kWaveformCount; ++w) cycles[w] = SourceCycle(w);
  std::shared_ptr<const WaveTable> tables[kWaveformCount];
  SharedWaveTables(cycles, kWaveformCount, tables);
  for (int32_t w = 0; w < kWaveformCount; ++w) waveTables.Set(w, std::move(tables[w]));
  KeepLatestWaveTables(waveTables.Tables(), kWaveformCount);
}

const double* WaveformProvider::SourceCycle(int32_t index) const {
  const WaveformEntry& entry = kWaveforms[index];
  switch (entry.source) {
    case WaveSource::kTrapezoid:
      return BuiltInCycles().trapezoid;
    case WaveSource::kNotchedTrapezoid:
      return BuiltInCycles().notchedTrapezoid;
    case WaveSource::kGenerated:
      return generated->Cycle(entry.cycle);
    case WaveSource::kUser:
      return UserWave(entry.cycle);
    default:
      return nullptr;
  }
}

const char* WaveformProvider::WaveformName(int32_t index) {
  return index >= 0 && index < kWaveformCount ? kWaveforms[index].name : kWaveforms[0].name;
}

int32_t WaveformProvider::WaveformIndex(std::string_view name) {
  for (int32_t w = 0; w < kWaveformCount; ++w)
    if (name == kWaveforms[w].name) return w;
  for (const OlderName& older : kOlderWaveformNames)
    if (name == older.name) return older.index;
  // Unknown names fall back to 0, the sine.
  return 0;
}

int32_t WaveformProvider::WaveformNumber(double x) {
  return RoundChoice(x, {kWaveformCount - 1, ChoiceRounding::kInRange, -1});
}

double WaveformProvider::TableSample(int32_t w, double h) const {
  if (w < 0 || w >= kWaveformCount || waveTables[w].levelCount == 0) return 0.0;
  const WaveTableLevel& level = waveTables[w].levels[0];
  // The clamp keeps h = 1.0 or a tiny negative h inside the level; with 4096 samples, h = 0.5
  // reads sample 2048.
  const int index = std::clamp(static_cast<int>(std::floor(h * level.length)), 0, level.length - 1);
  return level.samples[index];
}

std::string WaveformProvider::WaveformToText(double x) const {
  const int32_t w = WaveformNumber(x);
  // Any other number, including -1, falls through to the table branch, where an absent table
  // yields zeros, as for pink noise.
  const bool geometric = w >= 0 && w < 6;
  PolyBLEP osc = GeometricOscillator(geometric ? w : 0, kCycleLength, 0.0);
  std::string text;
  // 14 characters per value covers a value such as -0.1234567890 plus its comma.
  text.reserve(static_cast<size_t>(kCycleLength) * 14);
  char number[64];
  for (int j = 0; j < kCycleLength; ++j) {
    double v;
    if (geometric) {
      v = NextGeometric(osc);
    } else if (w == 8) {  // white noise: fresh values, no table
      // Draws from the thread's shared generator, so exporting white noise moves the sequence the
      // voices use next.
      v = (runtime::rand() % 17000 - 8500) / 8500.0;
    } else {
      v = TableSample(w, j / static_cast<double>(kCycleLength));
    }
    // to_chars writes the C locale's form whatever locale the host has set.
    const auto result = std::to_chars(number, number + sizeof number, v, std::chars_format::fixed, 10);
    if (j > 0) text.push_back(',');
    text.append(number, result.ptr);
  }
  return text;
}

void WaveformProvider::Preview(double x, double phase, double out[kPreviewPoints]) const {
  const int32_t w = WaveformNumber(x);
  if (w >= 0 && w < 6) {
    double start = phase - std::floor(phase);
    if (!(start >= 0.0 && start < 1.0)) start = 0.0;  // NaN, or a tiny negative phase rounding up to 1
    PolyBLEP osc = GeometricOscillator(w, kPreviewPoints, start);
    for (int i = 0; i < kPreviewPoints; ++i) out[i] = NextGeometric(osc);
    return;
  }
  if (w == 8 || w == 9) {
    // The runtime's sequence from its own start, drawn here and not from the shared generator: a
    // preview must not move the noise the voices play next.
    const double scale = w == 8 ? 1.0 : 0.5;
    // State restarts at 1 on every call, so each noise preview shows the same points.
    uint32_t state = 1;
    for (int i = 0; i < kPreviewPoints; ++i) {
      state = state * 214013u + 2531011u;
      // Bits 16 to 30 give 0..32767, mapped to -1..1; pink noise is drawn at half that height.
      out[i] = (static_cast<int>((state >> 16) & 0x7FFFu) * 2 / 32767.0 - 1.0) * scale;
    }
    return;
  }
  for (int i = 0; i < kPreviewPoints; ++i) {
    // Points are spaced evenly over one cycle from the start phase: with phase 0.25, point 79
    // lands at about 1.002, which wraps to 0.002.
    const double v = i / static_cast<double>(kPreviewPoints) + phase;
    double h = v - std::floor(v);
    if (!(h >= 0.0 && h < 1.0)) h = 0.0;
    out[i] = TableSample(w, h);
  }
}

}  // namespace Quillfen
