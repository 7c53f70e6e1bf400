/*
 * Implements the "editor" subcommand, which opens a plug-in, drives its editor view offscreen from
 * a script of events and writes the view's pixels as a PNG. AddEditorCommand declares the options,
 * and CollectEditorScript rebuilds the event and hook-answer options in their command-line order.
 * RunEditor first checks every setting and script entry, then applies program, program file, state
 * and parameter settings, installs hooks that answer popup, text, file and web requests from
 * per-kind queues, and replays the events. A Player renders the --play timeline in 1/25 s
 * stretches between editor ticks, optionally into a WAV file. Afterwards the editor can be shown
 * in a window, its log printed, its controls dumped and the state saved.
 */
#include "tools/thwonk/EditorCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <memory>

#include "harness/HostedInstance.h"
#include "harness/MidiFileReader.h"
#include "harness/OfflineRenderer.h"
#include "harness/PluginBundle.h"
#include "harness/WavWriter.h"
#include "harness/Workloads.h"
#include "platform/igraphics/Images.h"
#include "platform/iplug/EditorView.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Paths.h"
#include "tools/thwonk/Fail.h"
#include "tools/thwonk/FileOptions.h"
#include "tools/thwonk/HostWindow.h"
#include "tools/thwonk/InstanceQueries.h"
#include "tools/thwonk/NoteSpec.h"

namespace {

// At 48000 Hz one tick's stretch of audio is 1920 frames; at 44100 Hz it is 1764.
constexpr int kTicksPerSecond = 25;
// Upper bound for --play seconds and for note times given to ParseNoteSpec.
constexpr double kMaxPlaySeconds = 600.0;
// Limit for --quit-after: one day in seconds.
constexpr double kMaxWindowSeconds = 24.0 * 3600.0;
constexpr int kMaxDragSteps = 10000;
// Options that become script events; these exact strings are matched in CollectEditorScript and in
// both passes of RunEditor.
const char* const kEventOptions[] = {"--click", "--rclick", "--dblclick", "--drag", "--wheel",
                                     "--move",  "--key",    "--text",     "--play"};
// Options whose values queue hook answers instead of making events.
const char* const kAnswerOptions[] = {"--choose", "--type", "--pick", "--web"};

// Succeeds only when the whole text is a number, so "12x", " 12", "+12" and "" all fail.
bool ParseInt(const std::string& text, int* out) {
  const char* end = text.data() + text.size();
  const auto [last, ec] = std::from_chars(text.data(), end, *out);
  return !text.empty() && ec == std::errc() && last == end;
}

bool ParseDouble(const std::string& text, double* out) {
  const char* end = text.data() + text.size();
  const auto [last, ec] = std::from_chars(text.data(), end, *out);
  return !text.empty() && ec == std::errc() && last == end;
}

// Splits at the first comma: "10,20" gives 10 and 20, while "10,20,30" fails because "20,30" is
// not a whole integer.
bool ParsePoint(const std::string& text, int* x, int* y) {
  const size_t comma = text.find(',');
  return comma != std::string::npos && ParseInt(text.substr(0, comma), x) &&
         ParseInt(text.substr(comma + 1), y);
}

// The answers the script gives the editor's requests, each kind taken in order.
struct Answers {
  // Filled in script order by RunEditor; each hook takes only from its own queue.
  std::deque<std::string> choose, type, pick, web;

  // An empty queue yields nullopt, which each hook treats as having no answer left.
  static std::optional<std::string> Take(std::deque<std::string>& queue) {
    if (queue.empty()) return std::nullopt;
    std::string front = queue.front();
    queue.pop_front();
    return front;
  }
};

// Negative indexes were already rejected when the script was checked, so only the upper bound is
// tested here; "none" fails ParseInt and gives -1.
int32_t AnswerPopup(void* context, const iplug::EditorPopupRequest* request) {
  const auto answer = Answers::Take(static_cast<Answers*>(context)->choose);
  // No answer left: the menu opens in the editor, where the script's further events choose.
  if (!answer) return iplug::kEditorPopupInEditor;
  int index = -1;
  // "none" or a number outside the entries: nothing chosen.
  if (!ParseInt(*answer, &index) || index >= request->count) return -1;
  return index;
}

// A --key: a key name (Escape, Return, Tab, BackSpace, Delete, Left, Right, Up, Down, Home, End,
// Prior, Next, space) or one character, after any of "ctrl+", "shift+" and "alt+".
bool ParseKey(std::string text, int32_t* key, std::string* typed, int32_t* flags) {
  *flags = 0;
  // The mouse modifier flags double as key modifiers for KeyDown.
  const std::pair<const char*, int32_t> modifiers[] = {{"ctrl+", iplug::kEditorMouseControl},
                                                       {"shift+", iplug::kEditorMouseShift},
                                                       {"alt+", iplug::kEditorMouseAlt}};
  // Repeats until no prefix matches, so prefixes may come in any order ("shift+ctrl+a"). The size
  // test leaves a bare "ctrl+" unstripped, and "ctrl++" becomes "+" with the control flag.
  for (bool found = true; found;) {
    found = false;
    for (const auto& [prefix, flag] : modifiers) {
      const std::string p = prefix;
      if (text.size() > p.size() && text.compare(0, p.size(), p) == 0) {
        text = text.substr(p.size());
        *flags |= flag;
        found = true;
      }
    }
  }
  // Names must match exactly, including case.
  const std::pair<const char*, int32_t> names[] = {
      {"Escape", iplug::kEditorKeyEscape}, {"Return", iplug::kEditorKeyEnter},
      {"Tab", iplug::kEditorKeyTab},       {"BackSpace", iplug::kEditorKeyBackspace},
      {"Delete", iplug::kEditorKeyDelete}, {"Left", iplug::kEditorKeyLeft},
      {"Right", iplug::kEditorKeyRight},   {"Up", iplug::kEditorKeyUp},
      {"Down", iplug::kEditorKeyDown},     {"Home", iplug::kEditorKeyHome},
      {"End", iplug::kEditorKeyEnd},       {"Prior", iplug::kEditorKeyPageUp},
      {"Next", iplug::kEditorKeyPageDown}};
  // A named key sends no text, so typed is cleared.
  for (const auto& [name, code] : names) {
    if (text == name) {
      *key = code;
      typed->clear();
      return true;
    }
  }
  // "space" becomes a literal space and is then handled as one character.
  if (text == "space") text = " ";
  // One character, in UTF-8.
  const unsigned char lead = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
  // Sequence length from the lead byte: below 0x80 is one byte, 110xxxxx two, 1110xxxx three,
  // anything else four. "é" is two bytes and passes; continuation bytes are not inspected.
  const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
  // Rejects empty text, more than one character ("ab" has size 2 but length 1) and control
  // characters below 0x20.
  if (text.empty() || text.size() != length || lead < 0x20) return false;
  *key = iplug::kEditorKeyText;
  *typed = text;
  return true;
}

// Installed only while the type queue is non-empty; snprintf truncates the answer to the editor's
// buffer size.
bool AnswerText(void* context, const char*, int32_t, char* out, int32_t size) {
  const auto answer = Answers::Take(static_cast<Answers*>(context)->type);
  if (!answer) return false;
  std::snprintf(out, static_cast<size_t>(size), "%s", answer->c_str());
  return true;
}

// "none" uses up the answer and reports that no file was chosen.
bool AnswerFile(void* context, int32_t, const char*, const char*, char* out, int32_t size) {
  const auto answer = Answers::Take(static_cast<Answers*>(context)->pick);
  if (!answer || *answer == "none") return false;
  std::snprintf(out, static_cast<size_t>(size), "%s", answer->c_str());
  return true;
}

// Only "ok" reports the page as opened; "fail" and an empty queue both report failure.
bool AnswerWeb(void* context, const char*) {
  const auto answer = Answers::Take(static_cast<Answers*>(context)->web);
  return answer && *answer == "ok";
}

// Plays the score in stretches of 1/25 s, ticking the editor after each; once the score is played
// every further stretch is silence with the plug-in still active. Until the first stretch the
// instance is prepared but inactive, as in a host whose audio has not started, so the editor's
// requests take their inactive paths.
class Player {
 public:
  // The renderer works on the same instance the editor shows, so audio and editor share plug-in
  // state.
  Player(harness::PluginHost& instance, harness::Score score, double rate, double tempo)
      : instance_(instance), renderer_(instance), score_(std::move(score)), rate_(rate), tempo_(tempo) {}

  // Prepares the instance only; the block size is kept for the renderer, which is prepared on the
  // first Advance.
  bool Prepare(int block) {
    block_ = block;
    return instance_.PrepareProcessing(rate_, block);
  }
  bool OpenWav(const std::string& path, std::string* error) {
    wav_ = std::make_unique<harness::WavWriter>();
    return wav_->Open(path, static_cast<int>(rate_), harness::SampleFormat::Float32, -1, error);
  }
  // True when no WAV was opened.
  bool CloseWav(std::string* error) { return wav_ == nullptr || wav_->Close(error); }

  // One tick's worth of audio.
  bool Advance() {
    // The renderer is prepared lazily, so the instance stays inactive until the first --play tick.
    if (!started_ && !renderer_.Prepare(rate_, block_)) return false;
    started_ = true;
    // Each stretch ends at a rounded absolute frame taken from the tick count, so rounding never
    // accumulates. At 44100 Hz the ends are 1764, 3528 and so on.
    const int64_t end = static_cast<int64_t>(std::llround((ticks_ + 1) * rate_ / kTicksPerSecond));
    const int64_t frames = end - played_;
    harness::Score stretch;
    // Only events inside [played_, end) are taken, moved to be relative to the stretch; once the
    // score is exhausted, stretches are silence.
    for (const harness::ScoreEvent& event : score_.Events()) {
      if (event.frame >= played_ && event.frame < end) {
        harness::ScoreEvent shifted = event;
        shifted.frame -= played_;
        stretch.AddEvent(shifted);
      }
    }
    stretch.Sort();
    // The write callback sends blocks to the WAV when one is open and accepts them otherwise.
    const bool ok = renderer_.Render(
        stretch, frames, tempo_,
        [this](const double* l, const double* r, int n) { return wav_ == nullptr || wav_->Write(l, r, n); });
    // The position and tick count advance even when rendering fails.
    played_ = end;
    ++ticks_;
    return ok;
  }

 private:
  harness::PluginHost& instance_;
  harness::OfflineRenderer renderer_;
  harness::Score score_;
  double rate_;
  double tempo_;
  int64_t played_ = 0;
  int64_t ticks_ = 0;
  int block_ = 0;
  bool started_ = false;
  std::unique_ptr<harness::WavWriter> wav_;
};

// Writes one tab-separated line per control: the rect as "left,top WxH", "-" for an empty page and
// for false flags, and the value in %.6g. Controls whose info cannot be read are skipped.
bool DumpControls(iplug::IEditorView& view, const std::string& path, std::string* error) {
  std::ofstream out(runtime::PathOf(path));
  out << "index\tclass\trect\tparameter\tpage\thidden\tgreyed\tvalue\ttext\ttooltip\n";
  for (int32_t i = 0; i < view.GetControlCount(); ++i) {
    iplug::EditorControlInfo c;
    if (!view.GetControlInfo(i, &c)) continue;
    char value[32];
    std::snprintf(value, sizeof value, "%.6g", c.value);
    std::string text = c.text;
    // Newlines and tabs in the text would break the one-line, tab-separated layout.
    for (char& ch : text)
      if (ch == '\n' || ch == '\t') ch = ' ';
    out << c.index << '\t' << c.className << '\t' << c.left << ',' << c.top << ' ' << (c.right - c.left)
        << 'x' << (c.bottom - c.top) << '\t' << c.parameter << '\t' << (c.page[0] != '\0' ? c.page : "-")
        << '\t' << (c.hidden ? "hidden" : "-") << '\t' << (c.greyed ? "greyed" : "-") << '\t' << value << '\t'
        << text << '\t' << c.tooltip << '\n';
  }
  // Closed before the check so that failures on the final flush are caught too.
  out.close();
  if (!out) *error = "cannot write '" + path + "'";
  return static_cast<bool>(out);
}

}  // namespace

// Registers the editor subcommand's options, bound to o, and returns it for the caller to test
// after parsing.
CLI::App* AddEditorCommand(CLI::App& app, EditorOptions& o) {
  CLI::App* editor =
      app.add_subcommand("editor", "Open the editor offscreen, run a script of events, write a PNG");
  editor->add_option("-o,--output", o.output, "PNG file to write (8-bit RGB)")->required();
  editor->add_option_function<std::string>(
      "--program", [&o](const std::string& value) { o.program = value; }, "Factory program: index or name");
  editor->add_option("--state", o.stateFile, "Component state to restore first");
  editor->add_option("--program-file", o.programFile, "Program text file to load first");
  editor->add_option("--set", o.settings, "PARAM=VALUE: index, key or name, normalised value; repeatable");
  editor->add_option("--page", o.page, "Page to show first")
      ->check(CLI::IsMember({"synth", "scope", "about"}));
  editor->add_option("--rate", o.rate, "Sample rate in Hz")
      ->check(CLI::Range(8000, 384000))
      ->capture_default_str();
  editor->add_option("--block", o.block, "Block size in frames")
      ->check(CLI::Range(1, 8192))
      ->capture_default_str();
  editor->add_option("--tempo", o.tempo, "Host tempo in BPM")
      ->check(CLI::Range(1.0, 999.0))
      ->capture_default_str();
  editor->add_option("--note", o.notes, "PITCH[:VELOCITY]@START[+LENGTH] for --play; repeatable");
  editor->add_option("--midi", o.midiFile, "Standard MIDI File for --play");
  editor->add_option("--workload", o.workload, "Measuring render for --play")
      ->check(CLI::IsMember(
          std::vector<std::string>(harness::kWorkloadNames.begin(), harness::kWorkloadNames.end())));
  editor->add_option("--wav", o.wav, "WAV file for the audio of --play");
  editor->add_option("--dump-controls", o.dumpControls, "File for the list of controls");
  editor->add_flag("--log", o.log, "Print every request and every failed file operation");
  editor->add_option("--save-state", o.saveState, "File for the component state at the end");
  editor->add_flag("--window", o.window, "After the script, show the editor in a window on $DISPLAY");
  editor
      ->add_option_function<double>(
          "--quit-after", [&o](double value) { o.quitAfter = value; },
          "Close the window after this many seconds")
      ->check(CLI::Range(0.0, kMaxWindowSeconds));
  // Each occurrence takes one value and take_all keeps every occurrence, so repeats accumulate;
  // their order across different options is rebuilt by CollectEditorScript.
  for (const char* name : kEventOptions)
    editor->add_option(name, "Event; repeatable")->expected(1)->take_all();
  for (const char* name : kAnswerOptions)
    editor->add_option(name, "Hook answer; repeatable")->expected(1)->take_all();
  editor->get_option("--click")->description("X,Y: a left click; repeatable");
  editor->get_option("--rclick")->description("X,Y: a right click; repeatable");
  editor->get_option("--dblclick")->description("X,Y: a double click; repeatable");
  editor->get_option("--drag")->description("X1,Y1:X2,Y2[:STEPS]: a left drag; repeatable");
  editor->get_option("--wheel")->description("X,Y:DELTA: a wheel turn; repeatable");
  editor->get_option("--move")->description("X,Y: the pointer moves there, no button held; repeatable");
  editor->get_option("--key")->description(
      "[ctrl+][shift+][alt+]KEY: a key press, KEY a name (Escape, Return, Tab, BackSpace, Delete, Left, "
      "Right, Up, Down, Home, End, Prior, Next, space) or one character; repeatable");
  editor->get_option("--text")->description("TEXT: typed, one key press per character; repeatable");
  editor->get_option("--play")->description(
      "SECONDS of the notes, MIDI file or workload, ticking 25 times a second");
  editor->get_option("--choose")
      ->description("INDEX|none: the next popup menu's answer; without one the menu opens in the editor");
  editor->get_option("--type")->description(
      "TEXT: the next text editor's answer; without one left the editor's own box opens");
  editor->get_option("--pick")->description(
      "PATH|none: the next file dialog's answer; without one left the editor's own dialog opens");
  editor->get_option("--web")->description("ok|fail: whether the next web page opens");
  return editor;
}

// parse_order lists an option once per occurrence, and a per-option counter picks its nth result.
// "--click 1,2 --key a --click 3,4" becomes click 1,2, key a, click 3,4.
void CollectEditorScript(CLI::App& command, EditorOptions& o) {
  std::map<const CLI::Option*, size_t> taken;
  for (const CLI::Option* option : command.parse_order()) {
    // Matched by the first long name, which for these options is their only name.
    const std::string name = "--" + option->get_lnames().front();
    bool scripted = false;
    for (const char* n : kEventOptions) scripted |= name == n;
    for (const char* n : kAnswerOptions) scripted |= name == n;
    if (!scripted) continue;
    const size_t index = taken[option]++;
    if (index < option->results().size()) o.script.emplace_back(name, option->results()[index]);
  }
}

int RunEditor(const EditorOptions& o, PluginFormat format, const std::string& pluginPath) {
  std::string error;
  auto opened = OpenPlugin(format, pluginPath, &error);
  if (!opened) return Fail(error);
  harness::PluginHost& instance = opened->Host();
  iplug::IEditorView* view = instance.EditorView();
  if (view == nullptr) return Fail("the plug-in has no editor");

  // The set-up and the script are checked before anything runs.
  std::optional<int> program;
  if (o.program) {
    program = FindProgram(instance, *o.program);
    if (!program) return Fail("unknown program '" + *o.program + "'");
  }
  std::vector<std::pair<int, double>> settings;
  for (const std::string& setting : o.settings) {
    const size_t equals = setting.find('=');
    // A setting without '=' gets no id and fails. The value must lie in [0,1], and the negated
    // range test also rejects NaN.
    const auto id =
        equals == std::string::npos ? std::nullopt : FindParameter(instance, setting.substr(0, equals));
    double value = 0.0;
    if (!id || !ParseDouble(setting.substr(equals + 1), &value) || !(value >= 0.0 && value <= 1.0))
      return Fail("bad --set '" + setting + "': expected PARAM=VALUE with a normalised value");
    settings.emplace_back(*id, value);
  }
  // This pass only checks each entry; the values parsed here are thrown away, and the replay below
  // parses them again.
  Answers answers;
  for (const auto& [name, text] : o.script) {
    int x = 0, y = 0, n = 0;
    double d = 0.0;
    bool ok = true;
    if (name == "--click" || name == "--rclick" || name == "--dblclick" || name == "--move")
      ok = ParsePoint(text, &x, &y);
    if (name == "--key") {
      int32_t key = 0, flags = 0;
      std::string typed;
      ok = ParseKey(text, &key, &typed, &flags);
    }
    if (name == "--drag") {
      const size_t a = text.find(':');
      const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
      // Both points go into the same x and y because only their validity matters here.
      // "10,10:50,50:4" is a drag in four steps, and STEPS must be 1 to 10000.
      ok = a != std::string::npos && ParsePoint(text.substr(0, a), &x, &y) &&
           ParsePoint(text.substr(a + 1, b == std::string::npos ? b : b - a - 1), &x, &y) &&
           (b == std::string::npos || (ParseInt(text.substr(b + 1), &n) && n >= 1 && n <= kMaxDragSteps));
    }
    if (name == "--wheel") {
      const size_t a = text.find(':');
      ok = a != std::string::npos && ParsePoint(text.substr(0, a), &x, &y) &&
           ParseDouble(text.substr(a + 1), &d);
    }
    if (name == "--play") ok = ParseDouble(text, &d) && d >= 0.0 && d <= kMaxPlaySeconds;
    if (name == "--choose") ok = text == "none" || (ParseInt(text, &n) && n >= 0);
    if (name == "--web") ok = text == "ok" || text == "fail";
    // Answers are queued only after they pass; --type and --pick accept any text.
    if (!ok) return Fail("bad " + name + " '" + text + "'");
    if (name == "--choose") answers.choose.push_back(text);
    if (name == "--type") answers.type.push_back(text);
    if (name == "--pick") answers.pick.push_back(text);
    if (name == "--web") answers.web.push_back(text);
  }

  // The timeline that --play renders.
  harness::Score score;
  double rate = o.rate;
  int block = o.block;
  double tempo = o.tempo;
  // A workload replaces the score and overrides the rate, block and tempo options.
  if (!o.workload.empty()) {
    const std::optional<harness::Workload> workload = harness::MakeWorkload(o.workload);
    if (!workload) return Fail("unknown workload '" + o.workload + "'");
    score = workload->score;
    rate = workload->sampleRate;
    block = workload->blockSize;
    tempo = workload->tempo;
  }
  // MIDI events and --note notes are added on top of any workload score, at the chosen rate.
  if (!o.midiFile.empty() && !harness::ReadMidiFile(o.midiFile, rate, &score, &error)) return Fail(error);
  for (const std::string& text : o.notes) {
    const auto note = ParseNoteSpec(text, kMaxPlaySeconds, &error);
    if (!note) return Fail(error);
    score.AddNote(std::llround(note->start * rate), std::llround(note->length * rate), note->pitch,
                  note->velocity);
  }
  score.Sort();

  Player player(instance, score, rate, tempo);
  // The instance is prepared before program, file, state and settings are applied, so those
  // changes reach a prepared but inactive instance.
  if (!player.Prepare(block)) return Fail("the plug-in refuses " + std::to_string(rate) + " Hz");
  if (!o.wav.empty() && !player.OpenWav(o.wav, &error)) return Fail(error);
  if (program) instance.SelectProgram(*program);
  if (!o.programFile.empty() && !LoadProgramFile(instance, o.programFile, &error)) return Fail(error);
  if (!o.stateFile.empty() && !RestoreStateFile(instance, o.stateFile, &error)) return Fail(error);
  // Settings come last, so they override the program, program file and restored state.
  for (const auto& [id, value] : settings) instance.SetParameter(id, value);

  // A kind of request whose answers are used up goes to the editor, as in a host: the text box is
  // then the editor's own, so is the file dialog (and a popup menu, whose hook leaves it to the
  // editor).
  const auto answerFromScript = [&] {
    iplug::EditorHooks hooks;
    hooks.context = &answers;
    hooks.popup = AnswerPopup;
    // The text and file hooks are dropped when their queue is empty, so the editor's own box or
    // dialog opens. Popup and web stay hooked, since their hooks handle an empty queue themselves.
    hooks.text = answers.type.empty() ? nullptr : AnswerText;
    hooks.file = answers.pick.empty() ? nullptr : AnswerFile;
    hooks.web = AnswerWeb;
    view->SetHooks(&hooks);
  };
  // Installed before Open, so requests made while the editor opens are answered by the script too.
  answerFromScript();
  view->Open();
  bool playing = false;
  // Audio advances only after the first --play, and from then on every tick also renders a
  // stretch.
  const auto tick = [&] {
    if (playing) player.Advance();
    view->Tick();
  };
  // No tab is clicked for "synth"; any other page gets a click at the centre of its tab.
  if (!o.page.empty() && o.page != "synth") {
    // Clicks the page's tab, once the editor has one.
    const int32_t tab = view->GetPageTab(o.page.c_str());
    if (tab < 0) return Fail("the editor has no tab for the " + o.page + " page");
    iplug::EditorControlInfo c;
    view->GetControlInfo(tab, &c);
    view->MouseDown((c.left + c.right) / 2, (c.top + c.bottom) / 2, iplug::kEditorMouseLeft);
    view->MouseUp((c.left + c.right) / 2, (c.top + c.bottom) / 2, iplug::kEditorMouseLeft);
    tick();
  }
  for (const auto& [name, text] : o.script) {
    // Reinstalled before each event, so the text and file hooks drop out once their answers run
    // out.
    answerFromScript();
    int x = 0, y = 0, x2 = 0, y2 = 0, steps = 1;
    double d = 0.0;
    if (name == "--click" || name == "--rclick") {
      ParsePoint(text, &x, &y);
      const int32_t button = name == "--click" ? iplug::kEditorMouseLeft : iplug::kEditorMouseRight;
      view->MouseDown(x, y, button);
      view->MouseUp(x, y, button);
    } else if (name == "--dblclick") {
      ParsePoint(text, &x, &y);
      view->MouseDown(x, y, iplug::kEditorMouseLeft);
      view->MouseUp(x, y, iplug::kEditorMouseLeft);
      view->MouseDoubleClick(x, y, iplug::kEditorMouseLeft);
      view->MouseUp(x, y, iplug::kEditorMouseLeft);
    } else if (name == "--drag") {
      const size_t a = text.find(':');
      const size_t b = text.find(':', a + 1);
      ParsePoint(text.substr(0, a), &x, &y);
      ParsePoint(text.substr(a + 1, b == std::string::npos ? b : b - a - 1), &x2, &y2);
      if (b != std::string::npos) ParseInt(text.substr(b + 1), &steps);
      view->MouseDown(x, y, iplug::kEditorMouseLeft);
      // Integer steps that land exactly on the end point: 0,0 to 10,0 in 3 steps moves to 3,0,
      // then 6,0, then 10,0.
      for (int s = 1; s <= steps; ++s)
        view->MouseMove(x + (x2 - x) * s / steps, y + (y2 - y) * s / steps, iplug::kEditorMouseLeft);
      view->MouseUp(x2, y2, iplug::kEditorMouseLeft);
    } else if (name == "--wheel") {
      const size_t a = text.find(':');
      ParsePoint(text.substr(0, a), &x, &y);
      ParseDouble(text.substr(a + 1), &d);
      view->MouseWheel(x, y, 0, d);
    } else if (name == "--move") {
      ParsePoint(text, &x, &y);
      view->MouseMove(x, y, 0);
    } else if (name == "--key") {
      int32_t key = 0, flags = 0;
      std::string typed;
      ParseKey(text, &key, &typed, &flags);
      view->KeyDown(key, typed.c_str(), flags);
    } else if (name == "--text") {
      // One key press per character, as typing makes them.
      for (size_t i = 0; i < text.size();) {
        size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        view->KeyDown(iplug::kEditorKeyText, text.substr(i, next - i).c_str(), 0);
        i = next;
      }
    } else if (name == "--play") {
      ParseDouble(text, &d);
      playing = true;
      // The loop runs ticks - 1 times and the shared tick after the branch adds one more: 2 s
      // gives 50 ticks, and even 0 s gives one.
      const int64_t ticks = std::llround(d * kTicksPerSecond);
      for (int64_t t = 1; t < ticks; ++t) tick();
    } else {
      // Skips the tick, since answer options are not events.
      continue;  // hook answers are taken by the requests
    }
    tick();
  }
  // A last tick, then a full repaint before the pixels are read.
  tick();
  view->PaintAll();
  if (o.window) {
    // In the window the editor answers as in a host: menus, dialogs and links are its own.
    view->SetHooks(nullptr);
    // Shown as a host shows it: the VST3 deliverable's "editor" view in a window of ours, or the VST2
    // deliverable's editor opened in one.
    auto* vst3Host = dynamic_cast<harness::HostedInstance*>(&instance);
    // Only a HostedInstance can create a view; otherwise the VST2 path is tried.
    v3_plugin_view** hostView = vst3Host != nullptr ? vst3Host->CreateView() : nullptr;
    bool shown = false;
    if (hostView != nullptr) {
      shown = ShowViewInWindow(hostView, o.quitAfter, &error);
      // The view reference is released once the window call has returned.
      v3_cpp_obj_unref(hostView);
    } else if (vst3Host != nullptr) {
      error = "the plug-in has no editor view";
    } else if (opened->vst2 != nullptr) {
      shown = ShowVst2EditorInWindow(*opened->vst2, o.quitAfter, &error);
    }
    if (!shown) return Fail(error);
    // One more tick after the window closes, before the PNG is taken.
    view->Tick();
  }
  if (o.log) {
    // Each log line is read into a 1024-byte buffer.
    char line[1024];
    for (int32_t i = 0; i < view->GetLogCount(); ++i)
      if (view->GetLogLine(i, line, sizeof line)) std::printf("log: %s\n", line);
  }
  if (!igraphics::WritePng(o.output, view->GetPixels(), view->GetWidth(), view->GetHeight()))
    return Fail("cannot write '" + o.output + "'");
  if (!o.dumpControls.empty() && !DumpControls(*view, o.dumpControls, &error)) return Fail(error);
  if (!player.CloseWav(&error)) return Fail(error);
  if (!o.saveState.empty() && !SaveStateFile(instance, o.saveState, &error)) return Fail(error);
  // The hooks point at answers, a local of this function, so they are removed before the view
  // closes.
  view->SetHooks(nullptr);
  view->Close();
  return 0;
}
