#pragma once

#include <optional>
#include <string>

#include "platform/vst3/ModuleInterface.h"

// What the tool reads from an instance through the module interface.

// The program with this index or name.
std::optional<int> FindProgram(vst3::IPluginInstance& instance, const std::string& text);
// The parameter with this index, host name or program key (key index i is parameter i).
std::optional<int> FindParameter(vst3::IPluginInstance& instance, const std::string& text);
std::string ProgramName(vst3::IPluginInstance& instance, int index);
// The name of the unit that holds a parameter; empty for the root.
std::string UnitName(vst3::IPluginInstance& instance, int32_t unitId);
// A normalised value as the instance shows it.
std::string ValueText(vst3::IPluginInstance& instance, int32_t id, double normalized);
