#pragma once

#include <optional>
#include <string>

#include "harness/HostedInstance.h"

// What the tool reads from an instance through the host interface.

// The program with this index or name.
std::optional<int> FindProgram(harness::HostedInstance& instance, const std::string& text);
// The parameter with this index, host name or program key (key index i is parameter i).
std::optional<int> FindParameter(harness::HostedInstance& instance, const std::string& text);
std::string ProgramName(harness::HostedInstance& instance, int index);
// The name of the unit that holds a parameter; empty for the root.
std::string UnitName(harness::HostedInstance& instance, int32_t unitId);
// A normalised value as the instance shows it.
std::string ValueText(harness::HostedInstance& instance, int32_t id, double normalized);
