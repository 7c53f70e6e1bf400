/*
 * Reads the artwork table line by line, skips blank lines and '#' comment lines, and turns each
 * row of eight '|'-separated columns into an ArtworkRow, stopping at the first problem with a
 * one-line message. Each row's id is read first, so any later message can name it; the other
 * columns are then checked in order, and the first one that fails gives the message. Once every
 * row is read, the rows are sorted by id, so duplicates sit side by side, and rows that share a
 * file name must agree on size, frames, kind and text.
 */
#include "tools/artwork/ArtworkTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <string_view>

namespace artwork {
namespace {

// The kinds IsKnownKind accepts, matched exactly and case-sensitively.
constexpr std::array kKinds{"knob",   "steps",  "button",     "tab",   "display", "wave",
                            "slider", "handle", "background", "panel", "title",   "logo",
                            "team",   "globe",  "bubble",     "badge", "info"};

// An accent name paired with its colour, looked up by ParseAccent.
struct NamedAccent {
  const char* name;
  Rgb colour;
};
// The accent of each area of the panel, for value arcs and lit buttons.
constexpr std::array kAccents{
    NamedAccent{"cyan", {0.18, 0.80, 0.95}},   NamedAccent{"amber", {1.00, 0.70, 0.20}},
    NamedAccent{"violet", {0.66, 0.45, 1.00}}, NamedAccent{"orange", {1.00, 0.42, 0.18}},
    NamedAccent{"green", {0.35, 0.90, 0.45}},  NamedAccent{"steel", {0.70, 0.78, 0.88}},
};

// Strips spaces, tabs and carriage returns from both ends, so a table saved with CRLF line endings
// reads the same.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view s, int& value) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars alone accepts a numeric prefix; requiring it to end at the string's end rejects
  // '30x' or '12abc', and a leading '+' or space fails too.
  return ec == std::errc() && end == s.data() + s.size();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes a named accent or '#rrggbb' hex, with each pair scaled to 0..1: '#FF8000' gives 1.0, about
// 0.502 and 0.
bool ParseAccent(std::string_view s, Rgb& colour) {
  for (const NamedAccent& accent : kAccents) {
    if (s == accent.name) {
      colour = accent.colour;
      return true;
    }
  }
  if (s.size() != 7 || s[0] != '#') return false;
  double channels[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = (hi * 16 + lo) / 255.0;
  }
  colour = {channels[0], channels[1], channels[2]};
  return true;
}

// Splits at the first 'x', with spaces allowed round either number; '30' has no 'x' and fails, and
// '30x0' fails on its zero height.
bool ParseSize(std::string_view s, int& width, int& height) {
  const size_t x = s.find('x');
  return x != std::string_view::npos && ParseInt(Trim(s.substr(0, x)), width) &&
         ParseInt(Trim(s.substr(x + 1)), height) && width > 0 && height > 0;
}

// The row's fields, or a message naming what is wrong with it.
bool ParseRow(std::string_view line, ArtworkRow& row, std::string& problem) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t bar = line.find('|', start);
    // The last field runs to the end of the line and counts even when empty, so a row ending in
    // '|' has 8 columns and empty text.
    fields.push_back(Trim(line.substr(start, bar == std::string_view::npos ? bar : bar - start)));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (fields.size() != 8) {
    problem = "has " + std::to_string(fields.size()) + " columns, not 8";
    return false;
  }
  // The id in fields[0] was already parsed by the caller and is not checked again here.
  if (fields[1].empty())
    problem = "has no file name";
  else if (!ParseSize(fields[2], row.width, row.height))
    problem = "has no frame size WxH";
  else if (!ParseInt(fields[3], row.frames) || row.frames < 1)
    problem = "has no frame count";
  else if (!IsKnownKind(std::string(fields[4])))
    problem = "has an unknown kind '" + std::string(fields[4]) + "'";
  else if (!ParseAccent(fields[5], row.accent))
    problem = "has an unknown accent '" + std::string(fields[5]) + "'";
  else if (fields[6] != "both" && fields[6] != "vst3" && fields[6] != "vst2")
    problem = "names no deliverable (both, vst3 or vst2)";
  // problem stays empty when every check passed; the caller passes in a fresh string.
  if (!problem.empty()) return false;
  row.fileName = fields[1];
  row.kind = fields[4];
  // 'both' sets both flags; 'vst2' clears only vst3, and 'vst3' clears only vst2.
  row.vst3 = fields[6] != "vst2";
  row.vst2 = fields[6] != "vst3";
  row.text = fields[7];
  return true;
}

}  // namespace

bool IsKnownKind(const std::string& kind) {
  return std::find(kKinds.begin(), kKinds.end(), kind) != kKinds.end();
}

bool ReadArtworkTable(const std::string& path, std::vector<ArtworkRow>& rows, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the table " + path;
    return false;
  }
  rows.clear();
  std::map<std::string, const ArtworkRow*> byFile;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') continue;
    ArtworkRow row;
    // The id is parsed before the rest of the row so a bad row can be named by id; with no id, the
    // message gives the line number instead, counting comment and blank lines.
    const std::string_view idField = Trim(text.substr(0, text.find('|')));
    if (!ParseInt(idField, row.id)) {
      error = path + ":" + std::to_string(number) + ": no image id";
      return false;
    }
    std::string problem;
    if (!ParseRow(text, row, problem)) {
      error = "image " + std::to_string(row.id) + " " + problem;
      return false;
    }
    rows.push_back(row);
  }
  // Sorting puts equal ids next to each other, so one pass finds duplicates.
  std::sort(rows.begin(), rows.end(), [](const ArtworkRow& a, const ArtworkRow& b) { return a.id < b.id; });
  for (size_t i = 0; i < rows.size(); ++i) {
    const ArtworkRow& row = rows[i];
    if (i > 0 && rows[i - 1].id == row.id) {
      error = "image " + std::to_string(row.id) + " appears twice in the table";
      return false;
    }
    // byFile points into rows, which is no longer resized; the lowest id of each file name is the
    // row the later ones are compared with.
    const auto [it, first] = byFile.emplace(row.fileName, &row);
    const ArtworkRow& other = *it->second;
    // Accent and the deliverable flags may differ between rows that share a file.
    if (!first && (other.width != row.width || other.height != row.height || other.frames != row.frames ||
                   other.kind != row.kind || other.text != row.text)) {
      error = "image " + std::to_string(row.id) + " shares the file " + row.fileName + " with image " +
              std::to_string(other.id) + " but not its size, frames, kind or text";
      return false;
    }
  }
  return true;
}

}  // namespace artwork
