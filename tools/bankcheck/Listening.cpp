/*
 * Plays factory programs of the plug-in offline and measures the takes for the bank check. RoleOf
 * maps a program index to a kind and two flags, and these pick the phrase LoudnessPhrase returns.
 * Listen asks a Player for the program's name and limiter ceiling, renders that phrase and some
 * extra takes (a chord for leads, a full-velocity chord for held programs, single and brief notes
 * for struck ones), and gathers the measures into one report. Each Player method opens a fresh
 * plug-in bundle, so calls share only the path and the player's settings; the text of a failure is
 * left in the player's error.
 */
#include "tools/bankcheck/Listening.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "harness/OfflineRenderer.h"
#include "harness/PluginBundle.h"

namespace {

constexpr int kBlockSize = 512;
// Tempo handed to the renderer. Note times are in seconds, so at 120 BPM a beat lasts 0.5 s, as in
// Strikes.
constexpr double kTempo = 120.0;
// Parameter indices that Ceiling reads; their normalised values are multiplied together as levels.
constexpr int kVolumeParameter = 137;
constexpr int kLimiterLevelParameter = 138;
// The limiter's knee reaches half a hundredth around its threshold: an output this far under the
// threshold comes from an input at or above it.
constexpr double kKneeBelowThreshold = 0.0025;

// Kicks and drums: struck four times at 120 BPM on notes 36 and 48, each held for most of a beat.
std::vector<PlayedNote> Strikes() {
  // Each entry is {pitch, start, length} in seconds, with velocity left at its default of 100.
  // Starts of 0, 0.5, 1 and 1.5 s fall on the four beats of one bar.
  return {{36, 0.0, 0.45}, {48, 0.5, 0.45}, {36, 1.0, 0.45}, {48, 1.5, 0.45}};
}

// A bass line of eighths around 36 to 48, twice.
std::vector<PlayedNote> BassLine() {
  std::vector<PlayedNote> notes;
  const int pitches[] = {36, 36, 48, 36, 43, 41, 38, 36};
  for (int bar = 0; bar < 2; ++bar)
    for (int i = 0; i < 8; ++i) notes.push_back({pitches[i], 2.0 * bar + 0.25 * i, 0.2});
  return notes;
}

// A melody of quarters between 60 and 72.
std::vector<PlayedNote> Melody() {
  std::vector<PlayedNote> notes;
  const int pitches[] = {60, 64, 67, 72, 71, 67, 64, 62};
  for (int i = 0; i < 8; ++i) notes.push_back({pitches[i], 0.5 * i, 0.45});
  return notes;
}

// A held three-note chord.
std::vector<PlayedNote> Chord() { return {{60, 0.0, 2.5}, {64, 0.0, 2.5}, {67, 0.0, 2.5}}; }

// A held four-note chord struck as hard as MIDI allows: the loudest a held program is played.
std::vector<PlayedNote> FullChord() {
  constexpr int kFullVelocity = 127;
  std::vector<PlayedNote> notes;
  // Velocity is given explicitly here, overriding the default of 100.
  for (int pitch : {57, 60, 64, 67}) notes.push_back({pitch, 0.0, 2.5, kFullVelocity});
  return notes;
}

std::vector<PlayedNote> HeldNote() { return {{60, 0.0, 2.0}}; }

struct Phrase {
  std::vector<PlayedNote> notes;
  // Render length. Each phrase in LoudnessPhrase runs at least a second past its last note's end
  // so the tail is heard; for example, 5.0 s for a bass line that ends at 3.95 s.
  double seconds = 0.0;
};

Phrase LoudnessPhrase(const ProgramRole& role) {
  // struck is tested before the kind, so the struck effects (61 to 66) get the strikes rather than
  // the held note.
  if (role.struck) return {Strikes(), 2.5};
  switch (role.kind) {
    case Kind::Bass:
      return {BassLine(), 5.0};
    case Kind::Pad:
      return {Chord(), 4.5};
    case Kind::Effect:
      return {HeldNote(), 3.5};
    // Covers Lead, and also Kick when struck is false, which RoleOf never returns.
    default:
      return {Melody(), 5.5};
  }
}

}  // namespace

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Kick:
      return "kick";
    case Kind::Bass:
      return "bass";
    case Kind::Pad:
      return "pad";
    case Kind::Effect:
      return "effect";
    default:
      return "lead";
  }
}

ProgramRole RoleOf(int program) {
  // The bands are tested in order, so each test needs only its upper bound: 0 to 60 (and any
  // negative index) are kicks, 61 to 66 struck effects, 67 to 70 held effects, 71 to 80 bass, 92
  // to 98 pads, and everything else, such as 81 to 91 and 99 upwards, leads.
  if (program <= 60) return {Kind::Kick, true, false};
  // The drum and effect section: drums struck, the hi-hats and cymbal quieter by design; the sound
  // effects held.
  if (program <= 66) return {Kind::Effect, true, program >= 63 && program <= 65};
  if (program <= 70) return {Kind::Effect, false, true};
  if (program <= 80) return {Kind::Bass, false, false};
  if (program >= 92 && program <= 98) return {Kind::Pad, false, false};
  return {Kind::Lead, false, false};
}

std::optional<harness::Take> Player::Play(int program, double sampleRate,
                                          const std::vector<PlayedNote>& notes, double seconds,
                                          const std::vector<Setting>& settings) {
  // A new bundle for every take, so no state or tail carries over from an earlier render.
  auto bundle = harness::PluginBundle::Open(pluginPath_, &error_);
  if (!bundle) return std::nullopt;
  harness::HostedInstance& instance = bundle->Instance();
  harness::OfflineRenderer renderer(instance);
  if (!renderer.Prepare(sampleRate, kBlockSize)) {
    error_ = "the plug-in refuses " + std::to_string(sampleRate) + " Hz";
    return std::nullopt;
  }
  if (!instance.SelectProgram(program)) {
    error_ = "no program " + std::to_string(program);
    return std::nullopt;
  }
  // The player's settings are queued first, then the take's own, in that order.
  for (const std::vector<Setting>* list :
       std::initializer_list<const std::vector<Setting>*>{&settings_, &settings})
    for (const Setting& s : *list) renderer.QueueParameter(s.id, s.value);
  harness::Score score;
  // Seconds are rounded to frames; for example, 0.45 s at 44100 Hz is 19845 frames.
  auto frames = [&](double s) { return static_cast<int64_t>(std::llround(s * sampleRate)); };
  for (const PlayedNote& n : notes) score.AddNote(frames(n.start), frames(n.length), n.pitch, n.velocity);
  // The callers may list notes in any order, so the score is sorted before rendering.
  score.Sort();
  harness::Take take;
  take.sampleRate = sampleRate;
  // Each rendered block is appended to both channels, and the callback returns true every time.
  renderer.Render(score, frames(seconds), kTempo, [&](const double* l, const double* r, int n) {
    take.left.insert(take.left.end(), l, l + n);
    take.right.insert(take.right.end(), r, r + n);
    return true;
  });
  return take;
}

std::optional<double> Player::Ceiling(int program) {
  auto bundle = harness::PluginBundle::Open(pluginPath_, &error_);
  if (!bundle || !bundle->Instance().SelectProgram(program)) return std::nullopt;
  harness::HostedInstance& instance = bundle->Instance();
  // The program's own value after selection, replaced by the player's setting for the same id when
  // there is one (the last match wins). Per-take settings given to Play are not seen here.
  auto value = [&](int id) {
    double v = instance.GetParamNormalized(id);
    for (const Setting& s : settings_)
      if (s.id == id) v = s.value;
    return v;
  };
  // For example, a limiter level of 0.8 and a volume of 0.5 give (0.8 - 0.0025) * 0.5 = 0.39875.
  return (value(kLimiterLevelParameter) - kKneeBelowThreshold) * value(kVolumeParameter);
}

std::optional<std::string> Player::ProgramName(int program) {
  auto bundle = harness::PluginBundle::Open(pluginPath_, &error_);
  if (!bundle) return std::nullopt;
  // An index outside the bank gives nullopt; error_ is not set here for that case.
  if (program < 0 || program >= bundle->Instance().GetProgramCount()) return std::nullopt;
  return bundle->Instance().GetProgramName(program);
}

int Player::ProgramCount() {
  auto bundle = harness::PluginBundle::Open(pluginPath_, &error_);
  // 0 when the bundle cannot be opened, which main treats as a failure.
  return bundle ? bundle->Instance().GetProgramCount() : 0;
}

std::optional<ProgramReport> Listen(Player& player, int program, double sampleRate) {
  ProgramReport report;
  report.program = program;
  report.role = RoleOf(program);
  const auto name = player.ProgramName(program);
  // Both are fetched before any take is played; if either fails, the program is not measured.
  const auto ceiling = player.Ceiling(program);
  if (!name || !ceiling) return std::nullopt;
  report.name = *name;

  const Phrase phrase = LoudnessPhrase(report.role);
  const auto main = player.Play(program, sampleRate, phrase.notes, phrase.seconds);
  if (!main) return std::nullopt;
  report.loudness = harness::IntegratedLoudness(*main);
  // Keeps the worst values across takes. ceilingShare takes the larger share, and dcOffset the
  // offset of larger magnitude with its sign kept; offsets of -0.002 and 0.001 leave -0.002.
  auto judge = [&](const harness::Take& take) {
    report.ceilingShare = std::max(report.ceilingShare, harness::CeilingShare(take, *ceiling));
    const double dc = harness::DcOffset(take);
    if (std::fabs(dc) > std::fabs(report.dcOffset)) report.dcOffset = dc;
  };
  judge(*main);
  // Leads and organs are also held as a chord, where their oscillators add up.
  if (report.role.kind == Kind::Lead) {
    const auto chord = player.Play(program, sampleRate, Chord(), 4.0);
    if (!chord) return std::nullopt;
    judge(*chord);
  }
  // Held programs return here, so their ending and shortNoteBody stay zero.
  if (!report.role.struck) {
    const auto full = player.Play(program, sampleRate, FullChord(), 4.0);
    if (!full) return std::nullopt;
    report.chordCeilingShare = harness::CeilingShare(*full, *ceiling);
    return report;
  }
  // Drums: how notes 36 and 48 end, and how long a short note sounds.
  for (int pitch : {36, 48}) {
    const auto single = player.Play(program, sampleRate, {{pitch, 0.0, 0.45}}, 1.5);
    if (!single) return std::nullopt;
    const harness::NoteEnding ending = harness::MeasureNoteEnding(single->Mid(), sampleRate);
    // fall starts from note 36's value and then takes the smaller of that and note 48's. length
    // comes from note 36 alone.
    report.ending.fall = (pitch == 36) ? ending.fall : std::min(report.ending.fall, ending.fall);
    report.ending.steepestFall = std::max(report.ending.steepestFall, ending.steepestFall);
    report.ending.thump = std::max(report.ending.thump, ending.thump);
    report.ending.lowShare = std::max(report.ending.lowShare, ending.lowShare);
    if (pitch == 36) report.ending.length = ending.length;
  }
  const auto brief = player.Play(program, sampleRate, {{36, 0.0, 0.1}}, 1.5);
  if (!brief) return std::nullopt;
  const double briefLength = harness::MeasureNoteEnding(brief->Mid(), sampleRate).length;
  // For example, a brief note that sounds for 0.08 s against 0.40 s gives 0.2. A zero length gives
  // 0 instead of a division by zero.
  report.shortNoteBody = report.ending.length > 0.0 ? briefLength / report.ending.length : 0.0;
  return report;
}

std::optional<ToneDifference> CompareTone(Player& player, int program, const std::vector<Setting>& settings,
                                          double sampleRate) {
  constexpr double kReferenceRate = 44100.0;
  constexpr double kLowest = 500.0;
  constexpr double kHighest = 16000.0;
  const Phrase phrase = LoudnessPhrase(RoleOf(program));
  // Both takes use the same settings; only the sample rate differs, with the reference at 44.1
  // kHz.
  const auto reference = player.Play(program, kReferenceRate, phrase.notes, phrase.seconds, settings);
  const auto other = player.Play(program, sampleRate, phrase.notes, phrase.seconds, settings);
  if (!reference || !other) return std::nullopt;
  const auto a = harness::ThirdOctaveLevels(reference->Mid(), kReferenceRate, kHighest);
  const auto b = harness::ThirdOctaveLevels(other->Mid(), sampleRate, kHighest);
  ToneDifference worst;
  // Bands are paired by index over the shorter list, and bands centred below 500 Hz are skipped.
  // worst keeps the difference of largest magnitude with its sign; on a tie, the lower band stays.
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i].centre < kLowest) continue;
    const double d = b[i].level - a[i].level;
    worst.bands.push_back({a[i].centre, d});
    if (std::fabs(d) > std::fabs(worst.decibels)) {
      worst.decibels = d;
      worst.centre = a[i].centre;
    }
  }
  return worst;
}
