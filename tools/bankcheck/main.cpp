// bankcheck: listens to the factory bank by the numbers. Renders each program with a phrase that
// suits its kind and prints its loudness against its kind's median, the share of its samples held by
// the output limiter (for held programs also in a four-note chord at full velocity), its offset, and
// for drums how each note ends (how long it fades, its steepest fall within 35 ms, the thump after it);
// or, with --tone, how a program's top end at another rate differs from 44.1 kHz.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/record/ProgramKeys.h"
#include "tools/bankcheck/Listening.h"

namespace {

// Prints the message to standard error after the tool's name and returns 1, for main to return as
// its exit status.
int Fail(const std::string& message) {
  std::fprintf(stderr, "bankcheck: %s\n", message.c_str());
  return 1;
}

// "12,20-25" as program indices; false for any other text.
bool ParsePrograms(const std::string& text, int count, std::vector<int>* programs) {
  // A set both removes duplicates and sorts, so "3,1-3" gives 1, 2, 3.
  std::set<int> chosen;
  size_t at = 0;
  // The test uses <= so the item after the last comma is parsed. A trailing comma or empty text
  // yields an empty item, which fails. For example, "12,20-25" gives the items "12" and "20-25".
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    const size_t dash = item.find('-');
    int first = 0, last = 0;
    // Rejects an empty text and any trailing character, as in "7x". A leading '-' is taken as the
    // range dash and leaves an empty first number, so negative indices always fail.
    auto number = [](const std::string& s, int* value) {
      const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
      return !s.empty() && ec == std::errc() && end == s.data() + s.size();
    };
    if (dash == std::string::npos) {
      if (!number(item, &first)) return false;
      last = first;
    } else if (!number(item.substr(0, dash), &first) || !number(item.substr(dash + 1), &last)) {
      return false;
    }
    // Both ends must lie within the bank, and a reversed range such as "25-20" fails.
    if (first < 0 || last >= count || first > last) return false;
    for (int p = first; p <= last; ++p) chosen.insert(p);
    // After the last item, comma equals the text's size, so at moves past it and the loop ends.
    at = comma + 1;
  }
  programs->assign(chosen.begin(), chosen.end());
  return true;
}

// Amplitude in dB, so 0.001 gives -60. Zero gives -999 rather than the minus infinity of log10(0).
double Decibels(double value) { return value != 0.0 ? 20.0 * std::log10(std::fabs(value)) : -999.0; }

// The sort works on a copy. An even count averages the two middle values, so {1, 3, 5, 7} gives 4;
// an empty list gives 0.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  if (n == 0) return 0.0;
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

int CheckBank(Player& player, const std::vector<int>& programs, double sampleRate, bool tsv) {
  std::vector<ProgramReport> reports;
  for (int program : programs) {
    const auto report = Listen(player, program, sampleRate);
    // The first program that cannot be measured stops the whole check, and nothing is printed.
    if (!report) return Fail(player.Error());
    reports.push_back(*report);
  }
  std::map<Kind, std::vector<double>> byKind;
  for (const ProgramReport& r : reports)
    if (std::isfinite(r.loudness)) byKind[r.role.kind].push_back(r.loudness);
  std::map<Kind, double> medians;
  for (const auto& [kind, values] : byKind) medians[kind] = Median(values);

  if (tsv) {
    std::printf(
        "program\tkind\tquieter\tlufs\tvs_median\tceiling_pct\tchord_ceiling_pct\tdc_dbfs\tfall_ms\t"
        "steepest_db\tthump_db\tlow_pct\tbody\tname\n");
  } else {
    std::printf("loudness against the median of the measured programs of each kind");
    for (const auto& [kind, median] : medians) std::printf("; %s %.1f LUFS", KindName(kind), median);
    std::printf("\n%4s %-6s %7s %6s %7s %7s %8s %6s %6s %6s %6s %5s  %s\n", "prog", "kind", "LUFS", "vsKind",
                "ceil%", "chord%", "DC dBFS", "fallms", "fall35", "thump", "low%", "body", "name");
  }
  for (const ProgramReport& r : reports) {
    // operator[] returns 0 for a kind with no finite loudness, so vs is then the loudness itself.
    const double vs = r.loudness - medians[r.role.kind];
    const char* kind = KindName(r.role.kind);
    if (tsv) {
      std::printf("%d\t%s\t%d\t%.2f\t%.2f\t%.3f\t%.3f\t%.1f\t%.3f\t%.2f\t%.1f\t%.3f\t%.3f\t%s\n", r.program,
                  kind, r.role.quieterByDesign ? 1 : 0, r.loudness, vs, 100.0 * r.ceilingShare,
                  100.0 * r.chordCeilingShare, Decibels(r.dcOffset), 1000.0 * r.ending.fall,
                  r.ending.steepestFall, Decibels(r.ending.thump), 100.0 * r.ending.lowShare, r.shortNoteBody,
                  r.name.c_str());
    } else if (r.role.struck) {
      // Struck rows fill the ending columns and leave the chord column blank, since
      // chordCeilingShare is measured only for held programs.
      std::printf("%4d %-6s %7.1f %+6.1f %7.2f %7s %8.1f %6.0f %6.1f %6.1f %6.2f %5.2f  %s%s\n", r.program,
                  kind, r.loudness, vs, 100.0 * r.ceilingShare, "", Decibels(r.dcOffset),
                  1000.0 * r.ending.fall, r.ending.steepestFall, Decibels(r.ending.thump),
                  100.0 * r.ending.lowShare, r.shortNoteBody, r.name.c_str(),
                  r.role.quieterByDesign ? " (quieter by design)" : "");
    } else {
      // Held rows leave the five ending columns blank.
      std::printf("%4d %-6s %7.1f %+6.1f %7.2f %7.2f %8.1f %6s %6s %6s %6s %5s  %s%s\n", r.program, kind,
                  r.loudness, vs, 100.0 * r.ceilingShare, 100.0 * r.chordCeilingShare, Decibels(r.dcOffset),
                  "", "", "", "", "", r.name.c_str(), r.role.quieterByDesign ? " (quieter by design)" : "");
    }
  }
  return 0;
}

int CheckTone(Player& player, const std::vector<int>& programs, const std::vector<double>& rates, bool saw,
              bool everyBand, bool tsv) {
  if (tsv) {
    std::printf("program\trate\tworst_db\tcentre_hz\tname\n");
  } else {
    std::printf("%-24s", "program");
    for (double rate : rates) std::printf("  %14.0f Hz", rate);
    std::printf("\n");
  }
  struct Row {
    std::string label;
    std::string name;
    int program;
    std::vector<Setting> settings;
  };
  std::vector<Row> rows;
  for (int program : programs) {
    const auto name = player.ProgramName(program);
    if (!name) return Fail(player.Error());
    rows.push_back({std::to_string(program) + " " + *name, *name, program, {}});
  }
  // The sine program with its first oscillator switched to the sawtooth: a plain saw.
  constexpr int kSineProgram = 127;
  constexpr int kOscWaveform1 = 1;
  // Added only when no --programs were given, since main passes programText.empty() as saw.
  if (saw) rows.push_back({"plain saw", "plain saw", kSineProgram, {{kOscWaveform1, 1.0 / 40.0}}});
  for (const Row& row : rows) {
    if (!tsv) std::printf("%-24.24s", row.label.c_str());
    for (double rate : rates) {
      const auto d = CompareTone(player, row.program, row.settings, rate);
      if (!d) return Fail(player.Error());
      if (tsv) {
        // The plain saw has no program of its own: -1.
        std::printf("%d\t%.0f\t%.2f\t%.0f\t%s\n", row.settings.empty() ? row.program : -1, rate, d->decibels,
                    d->centre, row.name.c_str());
        continue;
      }
      std::printf("  %+5.2f dB %5.0f", d->decibels, d->centre);
      // Here band.level holds the band's difference in dB, as CompareTone stores it.
      if (everyBand) {
        std::printf("\n   ");
        for (const harness::BandLevel& band : d->bands) std::printf(" %.0f:%+.1f", band.centre, band.level);
        // Starts a new line padded to the label column, so the next rate's figures line up.
        std::printf("\n%-24s", "");
      }
    }
    if (!tsv) std::printf("\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Listens to the factory bank by the numbers.", "bankcheck");
  std::string pluginPath = THWONK_DEFAULT_PLUGIN;
  std::string programText;
  double rate = 44100.0;
  bool tsv = false;
  bool tone = false;
  bool everyBand = false;
  std::vector<std::string> settingTexts;
  app.add_option("--plugin", pluginPath, "Plug-in bundle (NAME.vst3) or module file to load")
      ->capture_default_str();
  app.add_option("--programs", programText, "Programs to check, as 12,20-25 (default: the whole bank)");
  // Rates outside 8 kHz to 384 kHz are rejected by CLI11 before any program is played.
  app.add_option("--rate", rate, "Sample rate of the check")
      ->check(CLI::Range(8000.0, 384000.0))
      ->capture_default_str();
  app.add_flag("--tsv", tsv,
               "Tab-separated values with a header line (with --tone: one row a program and rate)");
  app.add_flag("--tone", tone,
               "The largest third-octave difference from 500 Hz to 16 kHz at 48 and 96 kHz against 44.1 kHz "
               "(default programs: 0, 75, 94, 103 and a plain saw)");
  app.add_flag("--bands", everyBand, "With --tone: the difference in every band");
  app.add_option("--set", settingTexts,
                 "KEY=VALUE: a program key and its normalised value for every take; repeatable");
  // On --help or an argument error, CLI11_PARSE returns from main with CLI11's exit code.
  CLI11_PARSE(app, argc, argv);

  std::vector<Setting> settings;
  for (const std::string& text : settingTexts) {
    const size_t equals = text.find('=');
    int id = -1;
    // A key matches only when its whole name equals the text before '='; the terminator test at
    // equals stops a longer name that begins with the same text from matching. If several names
    // match, the last index wins.
    for (int k = 0; equals != std::string::npos && k < Quillfen::kRecordKeyCount; ++k)
      if (text.compare(0, equals, Quillfen::ProgramKeyName(k)) == 0 &&
          Quillfen::ProgramKeyName(k)[equals] == 0)
        id = k;
    double value = 0.0;
    const char* end = text.data() + text.size();
    // Without '=', parsing is forced to fail so the setting is rejected below.
    const auto parsed = equals == std::string::npos ? std::from_chars_result{end, std::errc::invalid_argument}
                                                    : std::from_chars(text.data() + equals + 1, end, value);
    // The value must be a finite number from 0 to 1 with nothing after it. The negated range test
    // also rejects NaN, which from_chars can parse.
    if (id < 0 || parsed.ec != std::errc() || parsed.ptr != end || !(value >= 0.0 && value <= 1.0))
      return Fail("bad --set '" + text + "': expected a program key, '=' and a value from 0 to 1");
    settings.push_back({id, value});
  }
  Player player(pluginPath, settings);
  const int count = player.ProgramCount();
  // A count of 0 means the bundle failed to open, or it has no programs; both stop here.
  if (count == 0) return Fail(player.Error());
  std::vector<int> programs;
  if (programText.empty()) {
    if (tone) {
      programs = {0, 75, 94, 103};
    } else {
      for (int p = 0; p < count; ++p) programs.push_back(p);
    }
  } else if (!ParsePrograms(programText, count, &programs)) {
    return Fail("bad --programs '" + programText + "': indices or ranges from 0 to " +
                std::to_string(count - 1));
  }
  if (tone)
    return CheckTone(player, programs, {48000.0, 96000.0}, programText.empty(), everyBand && !tsv, tsv);
  return CheckBank(player, programs, rate, tsv);
}
