#include "programs/ProgramTextFile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/core/ChoiceRounding.h"
#include "engine/core/NumberText.h"
#include "engine/effects/DistortionType.h"
#include "engine/effects/FilterUnit.h"
#include "engine/waveforms/WaveformProvider.h"
#include "programs/SynthProgram.h"
#include "programs/WholeFile.h"

namespace Quillfen {
namespace ProgramTextFile {

namespace {

// No list has it: the entry of a NaN or of a step beyond int32 where a key reads its value as it is.
constexpr int32_t kNoEntry = -1;
constexpr ChoiceRule kWaveformList{kWaveformCount - 1, ChoiceRounding::kUnlimited, kNoEntry};

// A key whose value the file carries as the name of an entry of its list.
struct NamedKey {
  int32_t key;
  ChoiceRule rule;  // rule.steps is the list's last index: value = index / steps
  const char* (*nameOf)(int32_t index);
  int32_t (*indexOf)(std::string_view name);
};

const NamedKey kNamedKeys[] = {
    {kOscWaveformKeys[0], kWaveformList, &WaveformProvider::WaveformName, &WaveformProvider::WaveformIndex},
    {kOscWaveformKeys[1], kWaveformList, &WaveformProvider::WaveformName, &WaveformProvider::WaveformIndex},
    {kOscWaveformKeys[2], kWaveformList, &WaveformProvider::WaveformName, &WaveformProvider::WaveformIndex},
    {kDistortionTypeKey,
     {kDistortionTypeCount - 1, ChoiceRounding::kClamped},
     &DistortionTypeName,
     &DistortionTypeFromName},
    {kFilterMode1Key,
     {FilterUnit::kType1Count - 1, ChoiceRounding::kUnlimited, kNoEntry},
     &FilterUnit::Filter1TypeName,
     &FilterUnit::Filter1TypeFromName},
    {kFilterMode2Key,
     {FilterUnit::kType2Count - 1, ChoiceRounding::kUnlimited, kNoEntry},
     &FilterUnit::Filter2TypeName,
     &FilterUnit::Filter2TypeFromName},
};

const NamedKey* NamedKeyOf(int32_t key) {
  for (const NamedKey& named : kNamedKeys)
    if (named.key == key) return &named;
  return nullptr;
}

int32_t ListIndex(const NamedKey& named, double v) { return RoundChoice(v, named.rule); }

void AppendLine(std::string& text, std::string_view key, std::string_view value) {
  text.append(key).append(" = ").append(value).append(";\n");
}

// A line break in a name would end the name line early and let the rest of the name pass for a
// setting line.
std::string NameForWriting(std::string name) {
  std::replace(name.begin(), name.end(), '\n', ' ');
  std::replace(name.begin(), name.end(), '\r', ' ');
  return name;
}

}  // namespace

std::optional<Setting> SplitLine(std::string_view line) {
  const size_t g = line.find('=');
  const size_t h = line.find(';');
  if (g == std::string_view::npos || h == std::string_view::npos || g < 3 || h <= g + 2) return std::nullopt;
  return Setting{line.substr(0, g - 1), line.substr(g + 2, h - (g + 2))};
}

std::optional<std::string_view> CurveTextOf(std::string_view line) {
  const size_t g = line.find('=');
  const size_t h = line.find(';');
  if (g == std::string_view::npos || h == std::string_view::npos || h <= g + 2) return std::nullopt;
  return line.substr(g + 2, h - (g + 2));
}

double ReadNumber(std::string_view text) {
  // The C locale's decimal point, whatever locale the host has set for the process, and the same
  // bits from every C runtime.
  const double v = ReadNumberPrefix(text);
  return std::isnan(v) ? 0.0 : v;
}

std::string FormatNumber(double v) {
  // to_chars with a precision writes exactly what printf's %g writes in the C locale.
  char number[32];
  const auto result = std::to_chars(number, number + sizeof number, v, std::chars_format::general, 6);
  return std::string(number, result.ptr);
}

std::string ValueText(const SynthProgram& program, int32_t key) {
  const double v = program.GetValue(key);
  if (const NamedKey* named = NamedKeyOf(key)) return named->nameOf(ListIndex(*named, v));
  return FormatNumber(v);
}

void StoreValue(SynthProgram& program, int32_t key, std::string_view value) {
  const NamedKey* named = NamedKeyOf(key);
  if (named == nullptr) {
    program.SetValue(key, ReadNumber(value));
    return;
  }
  if (double* field = KeyFieldOf(program.parameters, key))
    *field = static_cast<double>(named->indexOf(value)) / named->rule.steps;
}

std::string Text(const SynthProgram& program, std::string_view curveText, std::string_view waveText) {
  std::string text;
  text.reserve(8192 + curveText.size() + waveText.size());
  AppendLine(text, "Name", NameForWriting(program.name));
  for (int32_t key = 0; key < kProgramKeyCount; ++key)
    AppendLine(text, program.KeyName(key), ValueText(program, key));
  AppendLine(text, kDistortionCurveDataKey, curveText);
  AppendLine(text, kOscWaveDataKey, waveText);
  return text;
}

bool Write(const SynthProgram& program, const std::string& path, std::string_view curveText,
           std::string_view waveText) {
  return WriteWholeFile(path, Text(program, curveText, waveText));
}

std::string_view CutName(std::string_view name) {
  if (name.size() <= kMaxNameLength) return name;
  size_t cut = kMaxNameLength;
  // A byte 10xxxxxx continues the character before it: the cut moves back to where that one starts.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

bool Read(SynthProgram& program, const std::string& path, std::string& curveText) {
  // A folder, which opens for reading on this platform, and a file past the bound are refused before
  // anything changes.
  std::string text;
  if (!ReadWholeFile(path, kMaxFileBytes, &text)) return false;
  // A "\r" before the "\n" stays at the end of the line, behind its ";", so both line ends read alike.
  bool nameLine = true;
  for (size_t start = 0; start < text.size();) {
    size_t stop = text.find('\n', start);
    if (stop == std::string::npos) stop = text.size();
    const std::string_view line(text.data() + start, stop - start);
    start = stop + 1;
    if (nameLine) {
      nameLine = false;
      if (const auto setting = SplitLine(line)) program.name = std::string(CutName(setting->value));
      continue;
    }
    if (line.find(kDistortionCurveDataKey) != std::string::npos) {
      if (const auto curve = CurveTextOf(line)) {
        curveText = std::string(*curve);
        continue;
      }
    }
    if (const auto setting = SplitLine(line))
      StoreValue(program, program.FindKeyIndex(setting->key), setting->value);
  }
  return true;
}

}  // namespace ProgramTextFile
}  // namespace Quillfen
