#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/waveforms/FftInPlace.h"
#include "engine/waveforms/UserWaveDefaults.h"
#include "engine/waveforms/WaveTable.h"

namespace Quillfen {

constexpr int32_t kWaveformCount = 41;
constexpr int kCycleLength = kFftSize;
constexpr int kPreviewPoints = 105;

// Where a waveform's sound comes from.
enum class WaveSource : int32_t {
  kPolyBlep,          // played by a PolyBLEP, no table
  kTrapezoid,         // built-in cycle
  kNotchedTrapezoid,  // built-in cycle
  kNoise,             // white or pink noise, no table
  kGenerated,         // generated cycle e<cycle>
  kUser,              // user wave cycle <cycle>, 1..16
};

struct WaveformEntry {
  const char* name;
  WaveSource source;
  int32_t cycle;  // e-number of a generated cycle, number of a user cycle, else 0
};

// The 41 waveforms by index.
extern const WaveformEntry kWaveforms[kWaveformCount];

// How a voice (and the waveform text and preview) sets up its PolyBLEP for waveforms 0 to 5.
struct PolyBlepSetting {
  int32_t waveform;
  double pulseWidth;
  double levelOffset;
};
extern const PolyBlepSetting kPolyBlepSettings[6];

// The generated cycles e0, e2..e5 and e7..e17; the names follow their generating formulas.
struct GeneratedWaveSet {
  double e0[kCycleLength] = {};
  double e2[kCycleLength] = {};
  double e3[kCycleLength] = {};
  double e4[kCycleLength] = {};
  double e5[kCycleLength] = {};
  double e7[kCycleLength] = {};
  double e8[kCycleLength] = {};
  double e9[kCycleLength] = {};
  double e10[kCycleLength] = {};
  double e11[kCycleLength] = {};
  double e12[kCycleLength] = {};
  double e13[kCycleLength] = {};
  double e14[kCycleLength] = {};
  double e15[kCycleLength] = {};
  double e16[kCycleLength] = {};
  double e17[kCycleLength] = {};

  // The cycle e<n>, or null for the numbers that have none (1, 6 and above 17).
  const double* Cycle(int32_t n) const;
};

// The provider's tables by waveform index, each shared read-only with every provider built from the
// same cycle. A waveform without a table reads as an empty table.
class WaveTableSet {
 public:
  const WaveTable& operator[](int32_t w) const;
  void Set(int32_t w, std::shared_ptr<const WaveTable> table) { tables[w] = std::move(table); }
  void Clear();
  const std::shared_ptr<const WaveTable>* Tables() const { return tables; }

 private:
  std::shared_ptr<const WaveTable> tables[kWaveformCount];
};

// The instrument's 41 oscillator waveforms: their names both ways, the generated, built-in and user
// cycles, and the band-limited table of every waveform played from one. Set up once (GenerateTables,
// then BuildWaveTables) before audio starts; afterwards it is only read.
class WaveformProvider {
 public:
  WaveformProvider();
  virtual ~WaveformProvider();
  WaveformProvider(const WaveformProvider&) = delete;
  WaveformProvider& operator=(const WaveformProvider&) = delete;

  // Takes the generated cycles, made once per process (reseeding the thread's pseudo-random
  // generator with 1800 and leaving it where making them leaves it, also when they were made
  // before), reads the user waves and normalises.
  void GenerateTables();
  void BuildWaveTables();
  void LoadUserWaves();
  // Reads one user wave file into a cycle; false (the cycle unchanged) when it cannot be read or is
  // refused.
  bool LoadWaveFile(const std::string& path, double table[kCycleLength]);
  bool LoadWavFile(const std::string& path, double table[kCycleLength]);

  // "Sine" for any index outside 0..40.
  static const char* WaveformName(int32_t index);
  // The inverse, with the older spellings; 0 for any unknown name.
  static int32_t WaveformIndex(std::string_view name);
  // The waveform of a 0..1 value; -1 when the value selects none (out of range or NaN).
  static int32_t WaveformNumber(double x);

  // The cycle of the waveform as 4096 numbers with 10 decimals, joined by ",".
  std::string WaveformToText(double x) const;
  // One displayed cycle of 105 points from the start phase.
  void Preview(double x, double phase, double out[kPreviewPoints]) const;

  // User wave cycle k = 1..16.
  double* UserWave(int32_t k) { return userWaves.get() + static_cast<size_t>(k - 1) * kCycleLength; }
  const double* UserWave(int32_t k) const {
    return userWaves.get() + static_cast<size_t>(k - 1) * kCycleLength;
  }

  std::string subFolder = "waveforms";
  WaveTableSet waveTables;
  // The folder that holds subFolder; from UserDataFolder() at construction. Empty: no user waves.
  std::string baseFolder;
  // All zeros until GenerateTables; then the cycles every provider shares, read-only.
  std::shared_ptr<const GeneratedWaveSet> generated;
  std::unique_ptr<double[]> scratch;
  // Each provider keeps its own copy of the user cycles, so reading files and normalising never
  // touches the constant defaults or another instance.
  std::unique_ptr<double[]> userWaves;

 private:
  // The source cycle of a waveform played from a table; null for the waveforms without a table.
  const double* SourceCycle(int32_t index) const;
  // The sample of the richest level of table w at position h in [0, 1); 0 for an empty table.
  double TableSample(int32_t w, double h) const;
};

}  // namespace Quillfen
