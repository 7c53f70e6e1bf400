/*
 * Resolves command-line text to program and parameter indices of a loaded instance and reads
 * display strings through harness::PluginHost. Text made only of digits is always treated as an
 * index and never as a name, so a program named "3" can only be reached as index 3.
 */
#include "tools/thwonk/InstanceQueries.h"

#include <charconv>

#include "engine/record/ProgramKeys.h"

namespace {

// The whole text must parse and lie in [0, count); overflow, trailing characters or out-of-range
// values give nothing. With count 8, "07" gives 7 and "8" gives nothing.
std::optional<int> ParseIndex(const std::string& text, int count) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [last, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || last != end || value < 0 || value >= count) return std::nullopt;
  return value;
}

bool IsWholeNumber(const std::string& text) {
  // Only digits count, so a sign or a space makes the text a name.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string ProgramName(harness::PluginHost& instance, int index) { return instance.GetProgramName(index); }

std::optional<int> FindProgram(harness::PluginHost& instance, const std::string& text) {
  const int count = instance.GetProgramCount();
  if (IsWholeNumber(text)) return ParseIndex(text, count);
  for (int i = 0; i < count; ++i) {
    if (ProgramName(instance, i) == text) return i;
  }
  return std::nullopt;
}

std::optional<int> FindParameter(harness::PluginHost& instance, const std::string& text) {
  const int count = instance.PluginParameterCount();
  if (IsWholeNumber(text)) return ParseIndex(text, count);
  for (int i = 0; i < count; ++i) {
    if (text == instance.ParameterName(i)) return i;
  }
  // Keys are tried only after no host name matched, so a host name wins over an equal key of
  // another index; a null key is skipped.
  for (int i = 0; i < count; ++i) {
    const char* key = Quillfen::ProgramKeyName(i);
    if (key != nullptr && text == key) return i;
  }
  return std::nullopt;
}

std::string ValueText(harness::PluginHost& instance, int32_t index, double normalized) {
  return instance.ParameterText(index, normalized);
}
