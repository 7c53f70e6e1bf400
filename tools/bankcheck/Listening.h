#pragma once

#include <optional>
#include <string>
#include <vector>

#include "harness/SoundMeasures.h"

// What the bank check plays and measures for one program.

enum class Kind { Kick, Bass, Lead, Pad, Effect };

const char* KindName(Kind kind);

// How a program is heard: its kind (loudness is compared within a kind), the phrase that suits it,
// and whether it may sit quieter than its kind by design (hi-hats and cymbals, sound effects).
struct ProgramRole {
  Kind kind = Kind::Lead;
  bool struck = false;  // drums: struck four times at 120 BPM, endings measured
  bool quieterByDesign = false;
};

// The role of a factory program by its place in the bank.
ProgramRole RoleOf(int program);

struct PlayedNote {
  int pitch = 60;
  double start = 0.0;
  double length = 0.5;
  int velocity = 100;
};

// A program's changes for one take: parameter index and normalised value.
struct Setting {
  int id = 0;
  double value = 0.0;
};

// Renders notes with a fresh instance of the deliverable, so no take hears another one's tail.
class Player {
 public:
  // settings change the program in every take.
  explicit Player(std::string pluginPath, std::vector<Setting> settings = {})
      : pluginPath_(std::move(pluginPath)), settings_(std::move(settings)) {}
  std::optional<harness::Take> Play(int program, double sampleRate, const std::vector<PlayedNote>& notes,
                                    double seconds, const std::vector<Setting>& settings = {});
  // The output level at which the limiter holds the program: its threshold times the volume.
  std::optional<double> Ceiling(int program);
  std::optional<std::string> ProgramName(int program);
  int ProgramCount();
  const std::string& Error() const { return error_; }

 private:
  std::string pluginPath_;
  std::vector<Setting> settings_;
  std::string error_;
};

struct ProgramReport {
  int program = 0;
  std::string name;
  ProgramRole role;
  double loudness = 0.0;      // LUFS of the kind's phrase
  double ceilingShare = 0.0;  // of sounding samples, the worst of the measured takes
  double dcOffset = 0.0;      // the worst of the measured takes
  // Held programs only: the share of sounding samples at the ceiling in a four-note chord at full
  // velocity, where a program's oscillators and voices add up the most.
  double chordCeilingShare = 0.0;
  // Struck drums only: the worst ending of notes 36 and 48 (the shortest fall, the steepest fall
  // within 35 ms, the loudest thump), and how long a 0.1 s note sounds against a 0.45 s one.
  harness::NoteEnding ending;
  double shortNoteBody = 0.0;
};

// Plays a program with the phrases of its role and measures it; nullopt when the deliverable fails.
std::optional<ProgramReport> Listen(Player& player, int program, double sampleRate);

// The tone of a program's phrase at a rate against 44.1 kHz: the largest difference of the
// third-octave levels from 500 Hz up to 16 kHz, and where it lies.
struct ToneDifference {
  double decibels = 0.0;
  double centre = 0.0;
  std::vector<harness::BandLevel> bands;  // each band's difference in dB
};
std::optional<ToneDifference> CompareTone(Player& player, int program, const std::vector<Setting>& settings,
                                          double sampleRate);
