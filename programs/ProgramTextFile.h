#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillfen {

class SynthProgram;

// The program text file: one program as text, a "key = value;" line per setting. The writer always
// writes the whole file in one order; the reader takes lines in any order, skips what it does not know
// and leaves every key the file does not set as the program had it.
namespace ProgramTextFile {

// Names are cut to this many bytes on reading, at a character boundary.
inline constexpr size_t kMaxNameLength = 32;

// A program file is about 66 KB; a larger file is refused before anything changes, since the load
// reads it while the audio block waits.
inline constexpr size_t kMaxFileBytes = size_t{1} << 20;

// The first kMaxNameLength bytes of a name, cut back to the last whole UTF-8 character.
std::string_view CutName(std::string_view name);

// A line split at its first "=" and first ";": one character is dropped on each side of "=" (the
// writer's blanks), and the value ends before the ";".
struct Setting {
  std::string_view key;
  std::string_view value;
};

// The setting of a usable line: its first "=" at 3 or later and its first ";" more than two characters
// after it. Nothing for any other line.
std::optional<Setting> SplitLine(std::string_view line);

// The curve text of a line that carries one: from two after its first "=" up to its first ";", when
// that ";" lies more than two characters after the "=". The key before "=" is not checked.
std::optional<std::string_view> CurveTextOf(std::string_view line);

// The longest prefix that reads as a number, read like atof in the C locale whatever the host's
// locale: leading blanks skipped, decimal or hexadecimal, inf and overflow as infinities. 0.0 when
// there is none, and for a NaN, which no limit could order.
double ReadNumber(std::string_view text);

// The number as printf's %g writes it in the C locale (six significant digits).
std::string FormatNumber(double v);

// The text a key line carries for key index 0..158: a name for the three waveforms, the distortion
// type and the two filter modes, the %g number otherwise.
std::string ValueText(const SynthProgram& program, int32_t key);

// Stores the value text of a key line: names straight into their fields, numbers through SetValue.
// An index that names no key changes nothing.
void StoreValue(SynthProgram& program, int32_t key, std::string_view value);

// The whole file's text.
std::string Text(const SynthProgram& program, std::string_view curveText, std::string_view waveText);

// False when the path is empty or the file could not be written in full; an existing file is then
// left as it was (WriteWholeFile).
bool Write(const SynthProgram& program, const std::string& path, std::string_view curveText,
           std::string_view waveText);
bool Read(SynthProgram& program, const std::string& path, std::string& curveText);

}  // namespace ProgramTextFile

}  // namespace Quillfen
