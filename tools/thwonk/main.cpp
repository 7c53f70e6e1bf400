// thwonk: the instrument's command-line host. Loads the plug-in bundle as a host does, plays factory
// programs, notes, MIDI files and the measuring workloads, and writes the audio as a WAV file.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/LevelMeter.h"
#include "harness/MidiFileReader.h"
#include "harness/OfflineRenderer.h"
#include "harness/PluginBundle.h"
#include "harness/Vst2Module.h"
#include "harness/WavWriter.h"
#include "harness/Workloads.h"
#include "platform/runtime/CommandLine.h"
#include "tools/thwonk/Demo.h"
#include "tools/thwonk/EditorCommand.h"
#include "tools/thwonk/EditorImages.h"
#include "tools/thwonk/Fail.h"
#include "tools/thwonk/FileOptions.h"
#include "tools/thwonk/ImageSheet.h"
#include "tools/thwonk/InstanceQueries.h"
#include "tools/thwonk/NoteSpec.h"
#include "tools/thwonk/PluginOpener.h"

namespace {

// Upper bound in seconds for note times, --seconds and any render length.
constexpr double kMaxSeconds = 3600.0;
// What sounds after the last note ends, when no length is given.
constexpr double kTailSeconds = 2.0;
// Renders of more audio than this show progress on a terminal.
constexpr double kProgressAfterSeconds = 5.0;

// Values bound to the render subcommand. program and seconds are optional because their absence
// matters: the demo then switches programs per bar, or the length then comes from the score.
struct RenderOptions {
  std::string output;
  std::optional<std::string> program;
  std::string midiFile;
  std::vector<std::string> notes;
  std::string workload;
  std::optional<double> seconds;
  int rate = 44100;
  int block = 512;
  double tempo = 120.0;
  std::vector<std::string> settings;
  std::string format = "float32";
  std::string stateFile;
  std::string saveState;
  std::string programFile;
  std::string saveProgram;
  std::string bankFile;
  std::string saveBank;
};

// Where to find the deliverable: its format and a path (empty for this build tree's).
struct PluginChoice {
  PluginFormat format = PluginFormat::kVst3;
  std::string path;
};

// A one-line error on stderr; the tool's exit code for a refused input.
int FailUnknownProgram(harness::PluginHost& instance, const std::string& text) {
  // The highest index shown is the program count minus one.
  return Fail("unknown program '" + text + "' (an index from 0 to " +
              std::to_string(instance.GetProgramCount() - 1) + " or a name from 'thwonk programs')");
}

// A number check that also refuses NaN and infinities, which plain range checks let through.
CLI::Validator FiniteRange(double lowest, double highest, bool lowestAllowed) {
  // lowestAllowed chooses >= or > at the bottom; the top is always inclusive. FiniteRange(0, 3600,
  // false) accepts "0.5" and "3600" but refuses "0", "nan" and "1e4". The validator returns an
  // empty string to accept, otherwise the message CLI11 reports.
  const std::string range = (lowestAllowed ? "from " : "above ") + CLI::detail::to_string(lowest) +
                            " up to " + CLI::detail::to_string(highest);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        double value = 0.0;
        const char* end = text.data() + text.size();
        const auto [last, ec] = std::from_chars(text.data(), end, value);
        const bool inRange = ec == std::errc() && last == end && std::isfinite(value) &&
                             (lowestAllowed ? value >= lowest : value > lowest) && value <= highest;
        return inRange ? std::string() : "'" + text + "' is not a number " + range;
      },
      "NUMBER " + range);
}

std::string Decibels(double db) {
  // Infinite levels print as -inf or inf; finite ones get two decimals, so -6.0206 prints as
  // -6.02.
  if (std::isinf(db)) return db < 0 ? "-inf" : "inf";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", db);
  return text;
}

int ListPrograms(const PluginChoice& plugin) {
  std::string error;
  auto opened = OpenPlugin(plugin.format, plugin.path, &error);
  if (!opened) return Fail(error);
  harness::PluginHost& instance = opened->Host();
  for (int i = 0; i < instance.GetProgramCount(); ++i)
    std::printf("%3d  %s\n", i, ProgramName(instance, i).c_str());
  return 0;
}

int ListParameters(const PluginChoice& plugin) {
  std::string error;
  auto opened = OpenPlugin(plugin.format, plugin.path, &error);
  if (!opened) return Fail(error);
  harness::PluginHost& instance = opened->Host();
  // Six text cells; the first row is the header.
  struct Row {
    std::string cells[6];
  };
  std::vector<Row> rows{{{"index", "name", "group", "label", "range", "default"}}};
  // The plug-in's own parameters; the format's (bypass, program change) lie outside its table.
  for (int32_t i = 0; i < instance.PluginParameterCount(); ++i) {
    double defaultValue = 0.0;
    const bool hasDefault = instance.ParameterDefault(i, &defaultValue);
    rows.push_back(
        {{std::to_string(i), instance.ParameterName(i), instance.ParameterGroup(i),
          instance.ParameterLabel(i), ValueText(instance, i, 0.0) + " to " + ValueText(instance, i, 1.0),
          hasDefault ? ValueText(instance, i, defaultValue) : "-"}});
  }
  // Each column's width is its longest cell over all rows, the header included.
  size_t widths[6] = {};
  for (const Row& row : rows) {
    for (size_t c = 0; c < 6; ++c) widths[c] = std::max(widths[c], row.cells[c].size());
  }
  for (const Row& row : rows) {
    std::string line;
    for (size_t c = 0; c < 6; ++c) {
      std::string cell = row.cells[c];
      // Every column but the last is padded to its width plus two spaces, so lines carry no
      // trailing padding.
      if (c + 1 < 6) cell.resize(widths[c] + 2, ' ');
      line += cell;
    }
    std::printf("%s\n", line.c_str());
  }
  return 0;
}

// Lists the editor images the deliverable holds (id, file name, frame size, frames); writes their
// files to a folder or draws a contact sheet of them.
int ListImages(const PluginChoice& plugin, const std::string& extractDir, const std::string& sheetPath) {
  std::string error;
  auto opened = OpenPlugin(plugin.format, plugin.path, &error);
  if (!opened) return Fail(error);
  std::vector<EditorImage> images;
  if (!ReadEditorImages(opened->Host().EditorView(), &images, &error)) return Fail(error);
  // --extract and --sheet may be given together; either one replaces the listing below.
  if (!extractDir.empty()) {
    int written = 0;
    if (!ExtractEditorImages(images, extractDir, &written, &error)) return Fail(error);
    std::printf("%d files written to %s\n", written, extractDir.c_str());
  }
  if (!sheetPath.empty()) {
    std::vector<SheetImage> sheet;
    for (const EditorImage& image : images)
      sheet.push_back({image.id, image.frames, image.png, image.pngSize});
    if (!WriteImageSheet(sheetPath, sheet, &error)) return Fail(error);
    std::printf("%zu images drawn on %s\n", images.size(), sheetPath.c_str());
  }
  if (!extractDir.empty() || !sheetPath.empty()) return 0;
  for (const EditorImage& image : images) {
    const std::string size = std::to_string(image.frameWidth) + "x" + std::to_string(image.frameHeight);
    // Id, file name left-aligned in 50 columns, frame size as WxH, and frame count.
    std::printf("%5d  %-50s %9s  %3d\n", image.id, image.fileName.c_str(), size.c_str(), image.frames);
  }
  return 0;
}

// Shows how far a render is, at most once per percent, on one terminal line.
class Progress {
 public:
  // total is in frames; show is decided by the caller.
  explicit Progress(int64_t total, bool show) : total_(total), show_(show) {}
  ~Progress() {
    // The line is cleared only if something was drawn, so a render that showed nothing writes no
    // escape codes.
    if (shown_ >= 0) std::fprintf(stderr, "\r\033[K");
  }
  void Update(int64_t done) {
    if (!show_ || total_ <= 0) return;
    // Integer percent, computed in 64 bits: 22050 of 441000 frames gives 5.
    const int percent = static_cast<int>(100 * done / total_);
    // Redrawing only on a change of percent keeps small blocks from flooding the terminal.
    if (percent == shown_) return;
    shown_ = percent;
    std::fprintf(stderr, "\rrendering %3d%%", percent);
    std::fflush(stderr);
  }

 private:
  int64_t total_;
  bool show_;
  int shown_ = -1;
};

// Every input check runs before audio is produced. The steps are: resolve the workload, check the
// bank options against the format, open the plug-in, resolve the program, check program file paths
// and parse the settings. Then it builds the score and length, prepares the renderer, applies the
// sound, opens the WAV and renders. After that it closes the file, saves, and prints a summary.
int Render(const RenderOptions& options, const PluginChoice& plugin) {
  std::string error;
  std::optional<harness::Workload> workload;
  double sampleRate = options.rate;
  int blockSize = options.block;
  double tempo = options.tempo;
  // A workload fixes rate, block and tempo, overriding the options; CLI11 refuses those options
  // alongside --workload.
  if (!options.workload.empty()) {
    workload = harness::MakeWorkload(options.workload);
    sampleRate = workload->sampleRate;
    blockSize = workload->blockSize;
    tempo = workload->tempo;
  }

  // Refused before the plug-in is opened.
  if ((!options.bankFile.empty() || !options.saveBank.empty()) && plugin.format != PluginFormat::kVst2)
    return Fail("--bank and --save-bank need --plugin-format vst2: a VST3 host stores no bank");
  auto opened = OpenPlugin(plugin.format, plugin.path, &error);
  if (!opened) return Fail(error);
  harness::PluginHost& instance = opened->Host();

  std::optional<int> program;
  if (workload) {
    program = workload->program;
    // The workload's program index is checked against this instance's program count.
    if (*program >= instance.GetProgramCount())
      return Fail("unknown program " + std::to_string(*program) + " for workload '" + workload->name + "'");
  } else if (options.program) {
    program = FindProgram(instance, *options.program);
    if (!program) return FailUnknownProgram(instance, *options.program);
  }

  // Refused before anything plays, so a render never ends in a save that cannot happen.
  // The VST2 deliverable also reads and writes FXP program files.
  if (plugin.format != PluginFormat::kVst2) {
    for (const std::string* path : {&options.programFile, &options.saveProgram}) {
      if (!path->empty() && !CheckProgramFilePath(*path, &error)) return Fail(error);
    }
  }

  std::vector<std::pair<int, double>> settings;
  for (const std::string& setting : options.settings) {
    // The split is at the first '=', so a name cannot contain '='.
    const size_t equals = setting.find('=');
    if (equals == std::string::npos) return Fail("bad --set '" + setting + "': expected PARAM=VALUE");
    const std::string name = setting.substr(0, equals);
    const auto id = FindParameter(instance, name);
    if (!id) return Fail("unknown parameter '" + name + "' (an index, key or name from 'thwonk params')");
    const std::string text = setting.substr(equals + 1);
    double value = 0.0;
    const auto [last, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The negated range test also refuses NaN, for which every comparison is false; from_chars
    // accepts "nan" and "inf".
    if (text.empty() || ec != std::errc() || last != text.data() + text.size() ||
        !(value >= 0.0 && value <= 1.0))
      return Fail("bad --set '" + setting + "': the value must be a normalised number from 0 to 1");
    // Settings are only collected here and are queued after the program, files and state are
    // applied, so they override them.
    settings.emplace_back(*id, value);
  }

  harness::Score score;
  int64_t frames = 0;
  // Seconds are rounded to the nearest frame: 1.5 s at 44100 Hz is 66150 frames.
  auto toFrames = [&](double seconds) { return static_cast<int64_t>(std::llround(seconds * sampleRate)); };
  if (workload) {
    score = workload->score;
    frames = workload->frames;
  } else {
    // A chosen sound plays the whole demo; otherwise each bar switches to its own program.
    const bool chosenSound = options.program || !options.programFile.empty() || !options.stateFile.empty();
    // A MIDI file and --note notes merge into one score; the demo score plays only when neither is
    // given.
    if (!options.midiFile.empty() && !harness::ReadMidiFile(options.midiFile, sampleRate, &score, &error))
      return Fail(error);
    for (const std::string& text : options.notes) {
      const auto note = ParseNoteSpec(text, kMaxSeconds, &error);
      if (!note) return Fail(error);
      score.AddNote(toFrames(note->start), toFrames(note->length), note->pitch, note->velocity);
    }
    if (options.midiFile.empty() && options.notes.empty())
      score = MakeDemoScore(instance, sampleRate, !chosenSound);
    // Sorted once, after every source has added its notes.
    score.Sort();
    // Without --seconds the render runs to the score's end plus a 2-second tail, capped at one
    // hour: a last note ending at 4 s renders 6 s.
    frames = options.seconds ? toFrames(*options.seconds) : score.EndFrame() + toFrames(kTailSeconds);
    frames = std::min(frames, toFrames(kMaxSeconds));
  }

  harness::OfflineRenderer renderer(instance);
  renderer.TimeInStretches(harness::OfflineRenderer::kSpeedStretchFrames);
  if (!renderer.Prepare(sampleRate, blockSize))
    return Fail("the plug-in refuses " + std::to_string(sampleRate) + " Hz in blocks of " +
                std::to_string(blockSize));
  // Applied after Prepare, in this order: program, program file, bank, state, then the queued
  // settings.
  if (program) instance.SelectProgram(*program);
  if (!options.programFile.empty() && !LoadProgramFile(instance, options.programFile, &error))
    return Fail(error);
  // opened->vst2 is non-null here because --bank was refused earlier for any other format.
  if (!options.bankFile.empty() && !RestoreBankFile(*opened->vst2, options.bankFile, &error))
    return Fail(error);
  if (!options.stateFile.empty() && !RestoreStateFile(instance, options.stateFile, &error))
    return Fail(error);
  for (const auto& [id, value] : settings) renderer.QueueParameter(id, value);

  // CLI11 limits --format to three values; anything but float64 or pcm24 is float32.
  const harness::SampleFormat format = options.format == "float64" ? harness::SampleFormat::Float64
                                       : options.format == "pcm24" ? harness::SampleFormat::Pcm24
                                                                   : harness::SampleFormat::Float32;
  harness::WavWriter writer;
  // The expected frame count is passed when the file is opened.
  if (!writer.Open(options.output, static_cast<int>(sampleRate), format, frames, &error)) return Fail(error);

  harness::LevelMeter meter;
  bool writeFailed = false;
  {
    // Progress is shown only on a terminal and for more than 5 seconds of audio. Its scope ends
    // before the summary, so its destructor clears the line first.
    Progress progress(frames, isatty(STDERR_FILENO) && frames > toFrames(kProgressAfterSeconds));
    // For each block it meters, reports progress by the frames metered so far, then writes. The
    // callback returns whether the write succeeded.
    renderer.Render(score, frames, tempo, [&](const double* left, const double* right, int n) {
      meter.Add(left, right, n);
      progress.Update(meter.Frames());
      writeFailed = !writer.Write(left, right, n);
      return !writeFailed;
    });
  }
  // Close is evaluated first, so the file is closed even after a failed write.
  if (!writer.Close(&error) || writeFailed) return Fail(error);
  // Saves run only after a complete render, so they hold the instance's state after playing.
  if (!options.saveState.empty() && !SaveStateFile(instance, options.saveState, &error)) return Fail(error);
  // opened->vst2 is non-null here for the same reason as for --bank.
  if (!options.saveBank.empty() && !SaveBankFile(*opened->vst2, options.saveBank, &error)) return Fail(error);
  if (!options.saveProgram.empty() && !SaveProgramFile(instance, options.saveProgram, &error))
    return Fail(error);

  // Realtime factor is audio seconds over CPU seconds: 10 s rendered in 0.5 CPU s prints 20.0x,
  // and zero CPU time prints inf.
  const double audioSeconds = static_cast<double>(meter.Frames()) / sampleRate;
  const double cpu = renderer.CpuSeconds();
  char factor[32];
  if (cpu > 0.0) {
    std::snprintf(factor, sizeof factor, "%.1fx", audioSeconds / cpu);
  } else {
    std::snprintf(factor, sizeof factor, "inf");
  }
  std::printf("%s: %lld frames, peak %s dBFS, RMS %s dBFS, %.3f CPU s, realtime factor %s\n",
              options.output.c_str(), static_cast<long long>(meter.Frames()),
              Decibels(meter.PeakDbfs()).c_str(), Decibels(meter.RmsDbfs()).c_str(), cpu, factor);
  // Warnings go to stderr after the summary; the exit code stays 0.
  if (renderer.SkippedEvents() > 0)
    std::fprintf(stderr, "thwonk: %lld note events out of range were left out\n",
                 static_cast<long long>(renderer.SkippedEvents()));
  if (meter.SawNonFinite())
    std::fprintf(stderr, "thwonk: the plug-in produced samples that are not finite\n");
  return 0;
}

int ExportCurve(const std::string& programText, const std::string& output, const PluginChoice& plugin) {
  std::string error;
  auto opened = OpenPlugin(plugin.format, plugin.path, &error);
  if (!opened) return Fail(error);
  harness::PluginHost& instance = opened->Host();
  const std::optional<int> program = FindProgram(instance, programText);
  if (!program) return FailUnknownProgram(instance, programText);
  // The program is selected first, so the exported curve is that program's.
  instance.SelectProgram(*program);
  return ExportCurveFile(instance, output, &error) ? 0 : Fail(error);
}

// The effect record (VST2) or the class description (VST3) as the deliverable hands it to a host.
int PrintInfo(const PluginChoice& plugin) {
  std::string error;
  auto opened = OpenPlugin(plugin.format, plugin.path, &error);
  if (!opened) return Fail(error);
  if (opened->vst2) {
    const vst2::Effect& effect = *opened->vst2->Effect();
    // The four bytes of a code, most significant first, as characters: 0x41424344 reads "ABCD".
    auto chars = [](int32_t code) {
      std::string text;
      for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((code >> shift) & 0xFF);
      return text;
    };
    const int32_t flags = effect.flags;
    std::string flagNames;
    for (const auto& [flag, name] :
         {std::pair{vst2::kFlagHasEditor, "has-editor"}, std::pair{vst2::kFlagCanReplacing, "replacing"},
          std::pair{vst2::kFlagProgramChunks, "program-chunks"}, std::pair{vst2::kFlagIsSynth, "instrument"},
          std::pair{vst2::kFlagCanDoubleReplacing, "double-replacing"}}) {
      // Names of the listed flags that are set, space-separated; any other set bits show only in
      // the hex value.
      if ((flags & flag) != 0) flagNames += std::string(flagNames.empty() ? "" : " ") + name;
    }
    std::printf(
        "format      VST2\nmagic       %s\nunique id   %s (0x%08X)\nversion     %d\nprograms    %d\n"
        "parameters  %d\ninputs      %d\noutputs     %d\nflags       0x%X (%s)\n",
        chars(effect.magic_number).c_str(), chars(effect.unique_id).c_str(),
        static_cast<uint32_t>(effect.unique_id), effect.version, effect.num_programs, effect.num_params,
        effect.num_inputs, effect.num_outputs, static_cast<uint32_t>(flags), flagNames.c_str());
    return 0;
  }
  // bundle is non-null here because vst2 is null and the open succeeded.
  const vst3::ClassInfo& info = opened->bundle->Class();
  vst3::FactoryInfo factory;
  opened->bundle->Factory(&factory);
  std::string id;
  // The class id as uppercase hex, two digits per byte.
  for (uint8_t byte : info.class_id) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", byte);
    id += hex;
  }
  std::printf(
      "format          VST3\nvendor          %s\nurl             %s\nemail           %s\nclass id        "
      "%s\ncategory        %s\nname            %s\n"
      "cardinality     0x%X\nclass flags     %u\nsub-categories  %s\nversion         %s\nSDK version     "
      "%s\n",
      factory.vendor, factory.url, factory.email, id.c_str(), info.category, info.name,
      static_cast<uint32_t>(info.cardinality), info.class_flags, info.sub_categories, info.version,
      info.sdk_version);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Plays the ThwonkVorrim instrument offline and writes audio.", "thwonk");
  // Exactly one subcommand must be given.
  app.require_subcommand(1);
  // Options a subcommand does not know fall through to the app, so --plugin may follow the
  // subcommand name.
  app.fallthrough();
  app.failure_message(
      [](const CLI::App*, const CLI::Error& e) { return "thwonk: " + std::string(e.what()) + "\n"; });
  PluginChoice plugin;
  app.add_option(
      "--plugin", plugin.path,
      "Plug-in to load: a VST3 bundle (NAME.vst3) or module file, or a VST2 library (default: this "
      "build's deliverable of the format)");
  // CheckedTransformer maps "vst3" and "vst2" to the enum and refuses any other text.
  app.add_option("--plugin-format", plugin.format, "Plug-in format of the deliverable")
      ->transform(CLI::CheckedTransformer(
          std::map<std::string, PluginFormat>{{"vst3", PluginFormat::kVst3}, {"vst2", PluginFormat::kVst2}}))
      ->default_str("vst3");

  RenderOptions options;
  CLI::App* render = app.add_subcommand("render", "Render audio to a WAV file");
  render->add_option("-o,--output", options.output, "WAV file to write")->required();
  // Set through a callback, so options.program stays empty unless --program is given.
  auto* program = render->add_option_function<std::string>(
      "--program", [&](const std::string& value) { options.program = value; },
      "Factory program: index or name");
  auto* midi =
      render->add_option("--midi", options.midiFile, "Standard MIDI File to play (tempo from the file)");
  auto* note =
      render->add_option("--note", options.notes, "PITCH[:VELOCITY]@START[+LENGTH] in seconds; repeatable");
  auto* workload = render->add_option("--workload", options.workload, "Fixed measuring render")
                       ->check(CLI::IsMember(std::vector<std::string>(harness::kWorkloadNames.begin(),
                                                                      harness::kWorkloadNames.end())));
  auto* seconds = render->add_option_function<double>(
      "--seconds", [&](double value) { options.seconds = value; }, "Length of the render");
  // Above 0 up to one hour, and finite.
  seconds->check(FiniteRange(0.0, kMaxSeconds, false));
  auto* rate = render->add_option("--rate", options.rate, "Sample rate in Hz")
                   ->check(CLI::Range(8000, 384000))
                   ->capture_default_str();
  auto* block = render->add_option("--block", options.block, "Block size in frames")
                    ->check(CLI::Range(1, 8192))
                    ->capture_default_str();
  auto* tempo = render->add_option("--tempo", options.tempo, "Host tempo in BPM")
                    ->check(FiniteRange(0.0, 999.0, false))
                    ->capture_default_str();
  render->add_option("--set", options.settings,
                     "PARAM=VALUE: index, key or name, normalised value; repeatable");
  render->add_option("--format", options.format, "Sample format of the file")
      ->check(CLI::IsMember({"float32", "float64", "pcm24"}))
      ->capture_default_str();
  // Applied in this order before playing: program, program file, state, settings.
  auto* programFile =
      render->add_option("--program-file", options.programFile, "Program text file to load before playing");
  auto* state =
      render->add_option("--state", options.stateFile,
                         "State to restore before playing (VST3: component state; VST2: program chunk)");
  render->add_option("--save-state", options.saveState,
                     "File for the state after playing (VST3: component state; VST2: program chunk)");
  auto* bank = render->add_option("--bank", options.bankFile, "VST2 bank chunk to restore before the state");
  render->add_option("--save-bank", options.saveBank, "File for the VST2 bank chunk after playing");
  render->add_option("--save-program", options.saveProgram,
                     "Program text file to save after playing (an existing one is first kept as a backup)");
  // --output, --set, --format and the save options stay allowed with --workload.
  for (CLI::Option* fixed : {program, midi, note, seconds, rate, block, tempo, programFile, state, bank})
    workload->excludes(fixed);
  // --midi and --tempo cannot be combined.
  midi->excludes(tempo);

  CLI::App* programs = app.add_subcommand("programs", "List the plug-in's programs");
  CLI::App* info =
      app.add_subcommand("info", "Print the effect record (VST2) or the class description (VST3)");
  CLI::App* params = app.add_subcommand("params", "List the plug-in's parameters");

  std::string curveProgram;
  std::string curveOutput;
  CLI::App* exportCurve =
      app.add_subcommand("export-curve", "Write a program's distortion curve as a CSV file");
  exportCurve->add_option("--program", curveProgram, "Factory program: index or name")->required();
  exportCurve->add_option("-o,--output", curveOutput, "Curve file to write (its name contains .csv or .CSV)")
      ->required();

  EditorOptions editorOptions;
  // Registers the editor subcommand; its options land in editorOptions.
  CLI::App* editor = AddEditorCommand(app, editorOptions);

  std::string extractDir;
  std::string sheetPath;
  CLI::App* images = app.add_subcommand(
      "images", "List the editor images the plug-in holds: id, file name, frame size, frames");
  images->add_option("--extract", extractDir, "Folder to write the image files to");
  images->add_option("--sheet", sheetPath, "PNG file to draw a contact sheet of all images on");

  // File names reach the commands as UTF-8 on every platform.
  std::vector<std::string> arguments = runtime::CommandLineArguments(argc, argv);
  // The pointers refer to the strings in arguments, which must stay alive and unchanged until
  // parsing ends.
  std::vector<char*> utf8Arguments;
  for (std::string& argument : arguments) utf8Arguments.push_back(argument.data());
  // On a parse error or --help, this macro returns from main with CLI11's exit code.
  CLI11_PARSE(app, argc, utf8Arguments.data());
  // Only one subcommand can be parsed, so the order of these tests does not change the result.
  if (editor->parsed()) {
    // The editor's script is collected from the parsed subcommand before the editor runs.
    CollectEditorScript(*editor, editorOptions);
    return RunEditor(editorOptions, plugin.format, plugin.path);
  }
  if (render->parsed()) return Render(options, plugin);
  if (programs->parsed()) return ListPrograms(plugin);
  if (params->parsed()) return ListParameters(plugin);
  if (info->parsed()) return PrintInfo(plugin);
  if (exportCurve->parsed()) return ExportCurve(curveProgram, curveOutput, plugin);
  if (images->parsed()) return ListImages(plugin, extractDir, sheetPath);
  return 0;
}
