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

std::string ProgramName(vst3::IPluginInstance& instance, int index) {
  char name[256] = {};
  return instance.GetProgramName(index, name, sizeof name) ? name : "";
}

std::optional<int> FindProgram(vst3::IPluginInstance& instance, const std::string& text) {
  const int count = instance.GetProgramCount();
  if (IsWholeNumber(text)) return ParseIndex(text, count);
  for (int i = 0; i < count; ++i) {
    if (ProgramName(instance, i) == text) return i;
  }
  return std::nullopt;
}

std::optional<int> FindParameter(vst3::IPluginInstance& instance, const std::string& text) {
  const int count = instance.GetParameterCount();
  if (IsWholeNumber(text)) return ParseIndex(text, count);
  for (int i = 0; i < count; ++i) {
    vst3::ParameterInfo info;
    if (instance.GetParameterInfo(i, &info) && text == info.title) return i;
  }
  for (int i = 0; i < count; ++i) {
    const char* key = Quillfen::ProgramKeyName(i);
    if (key != nullptr && text == key) return i;
  }
  return std::nullopt;
}

std::string UnitName(vst3::IPluginInstance& instance, int32_t unitId) {
  if (unitId == vst3::UnitInfo::kRootUnitId) return "";
  for (int32_t i = 0; i < instance.GetUnitCount(); ++i) {
    vst3::UnitInfo unit;
    if (instance.GetUnitInfo(i, &unit) && unit.id == unitId) return unit.name;
  }
  return "";
}

std::string ValueText(vst3::IPluginInstance& instance, int32_t id, double normalized) {
  char text[128] = {};
  return instance.GetParamStringByValue(id, normalized, text, sizeof text) ? text : "";
}
