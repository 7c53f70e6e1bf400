#pragma once

#include <optional>
#include <string>

#include "harness/PluginHost.h"

// What the tool reads from an instance through the host interface.

// The program with this index or name.
std::optional<int> FindProgram(harness::PluginHost& instance, const std::string& text);
// The parameter with this index, host name or program key (key index i is parameter i).
std::optional<int> FindParameter(harness::PluginHost& instance, const std::string& text);
std::string ProgramName(harness::PluginHost& instance, int index);
// A normalised value as the instance shows it.
std::string ValueText(harness::PluginHost& instance, int32_t index, double normalized);
