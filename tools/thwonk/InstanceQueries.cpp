#include "tools/thwonk/InstanceQueries.h"

#include <charconv>

#include "programs/record/ProgramKeys.h"

namespace {

std::optional<int> ParseIndex(const std::string& text, int count) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [last, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || last != end || value < 0 || value >= count) return std::nullopt;
  return value;
}

bool IsWholeNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string ProgramName(harness::HostedInstance& instance, int index) {
  return instance.GetProgramName(index);
}

std::optional<int> FindProgram(harness::HostedInstance& instance, const std::string& text) {
  const int count = instance.GetProgramCount();
  if (IsWholeNumber(text)) return ParseIndex(text, count);
  for (int i = 0; i < count; ++i) {
    if (ProgramName(instance, i) == text) return i;
  }
  return std::nullopt;
}

std::optional<int> FindParameter(harness::HostedInstance& instance, const std::string& text) {
  const int count = instance.PluginParameterCount();
  if (IsWholeNumber(text)) return ParseIndex(text, count);
  for (int i = 0; i < count; ++i) {
    harness::ParameterInfo info;
    if (instance.GetParameterInfo(i, &info) && text == info.title) return i;
  }
  for (int i = 0; i < count; ++i) {
    const char* key = Quillfen::ProgramKeyName(i);
    if (key != nullptr && text == key) return i;
  }
  return std::nullopt;
}

std::string UnitName(harness::HostedInstance& instance, int32_t unitId) {
  if (unitId == 0) return "";  // the root unit
  for (int32_t i = 0; i < instance.GetUnitCount(); ++i) {
    harness::UnitInfo unit;
    if (instance.GetUnitInfo(i, &unit) && unit.id == unitId) return unit.name;
  }
  return "";
}

std::string ValueText(harness::HostedInstance& instance, int32_t id, double normalized) {
  std::string text;
  return instance.GetParamStringByValue(static_cast<v3_param_id>(id), normalized, &text) ? text : "";
}
