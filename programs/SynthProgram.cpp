/*
 * Builds the default program by writing a short table of member-pointer overrides over the
 * record's defaults, and reaches the record by key index through KeyFieldOf. The key names sit in
 * one function-local static table that every program shares, and FindKeyIndex and KeyName search
 * it linearly. MakeChunkValues lays out a preset chunk as the unit's curve for the program's
 * distortion type followed by every key's value. The text-file methods hand the program to
 * ProgramTextFile, which reads values through GetValue and stores numbers through SetValue.
 */
#include "programs/SynthProgram.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DspHelpers.h"
#include "engine/effects/Distortion.h"
#include "engine/effects/DistortionType.h"
#include "programs/ProgramTextFile.h"

namespace Quillfen {

namespace {

// One override of the default program: a pointer to a member of SynthParameters and the value
// written there, so the table names fields rather than key indices.
struct ProgramDefault {
  double SynthParameters::*field;
  double value;
};

// Where the default program "Basic Bass Drum" differs from the record's defaults: three detuned
// oscillators at a third of full level under a short, strong pitch sweep.
constexpr ProgramDefault kBasicBassDrumDefaults[] = {
    {&SynthParameters::Osc2OnOff, 1.0},
    {&SynthParameters::Osc3OnOff, 1.0},
    {&SynthParameters::OscVolume1, 0.3},
    {&SynthParameters::OscVolume2, 0.3},
    {&SynthParameters::OscVolume3, 0.3},
    {&SynthParameters::OscModFrequency1, 0.05},
    {&SynthParameters::OscModFrequency2, 0.05},
    {&SynthParameters::OscModFrequency3, 0.05},
    {&SynthParameters::OscFreq2, 0.55},
    {&SynthParameters::OscFreq3, 0.45},
    {&SynthParameters::OscFilterType2Right, 0.25},
    {&SynthParameters::PitchAmount, 0.4},
    {&SynthParameters::PitchDuration, 0.15},
    {&SynthParameters::PitchPower, 0.7},
    {&SynthParameters::UnisonDetune, 0.0},
};

}  // namespace

SynthProgram::SynthProgram() {
  parameters.SetDefaults();
  // SetDefaults has to run first, so the overrides replace only the fields they name and every
  // other field keeps the record's default.
  for (const ProgramDefault& d : kBasicBassDrumDefaults) parameters.*d.field = d.value;
  name = "Basic Bass Drum";
}

const std::vector<ProgramKey>& SynthProgram::Keys() const {
  // The same for every program: made once per process, so that programs copy only their values.
  static const std::vector<ProgramKey> table = [] {
    std::vector<ProgramKey> keys;
    keys.reserve(kProgramKeyCount);
    for (int32_t i = 0; i < kProgramKeyCount; ++i) keys.emplace_back(i, ProgramKeyName(i));
    return keys;
  }();
  return table;
}

std::array<double, SynthProgram::kChunkValueCount> SynthProgram::MakeChunkValues(
    const Distortion& unit) const {
  std::array<double, kChunkValueCount> values{};
  // A NaN type reads as type 0 rather than reaching an undefined conversion.
  const int32_t type = ChoiceIndex(GetValue(kDistortionTypeKey), kDistortionTypeCount);
  // When the unit has no curve for the type, the first kPointCount entries keep the zeros the
  // array started with; reserved keys 140..158 also come out as 0.0 through GetValue.
  if (const double* curve = unit.SourceCurveForType(type))
    std::copy(curve, curve + Distortion::kPointCount, values.begin());
  for (int32_t i = 0; i < kProgramKeyCount; ++i)
    values[static_cast<size_t>(Distortion::kPointCount + i)] = GetValue(i);
  return values;
}

double SynthProgram::GetValue(int32_t index) const {
  const double* field = KeyFieldOf(parameters, index);
  return field ? *field : 0.0;
}

void SynthProgram::SetValue(int32_t index, double value) {
  double* field = KeyFieldOf(parameters, index);
  if (!field || std::isnan(value)) return;
  // Example: 1.5 stored on key 80 becomes 1.259, on any other key 1.0, and -0.2 becomes 0.0 on
  // every key.
  const double upper = index == kBassLayerAmountKey ? kBassLayerAmountMax : 1.0;
  *field = std::clamp(value, 0.0, upper);
}

int32_t SynthProgram::FindKeyIndex(std::string_view text) const {
  for (const ProgramKey& key : Keys())
    if (key.name == text) return key.index;
  return kNoProgramKey;
}

std::string_view SynthProgram::KeyName(int32_t index) const {
  // The view points into the static table, so it stays valid for the rest of the process rather
  // than for this program's lifetime.
  for (const ProgramKey& key : Keys())
    if (key.index == index) return key.name;
  return {};
}

bool SynthProgram::WriteTextFile(const std::string& path, std::string_view curveText,
                                 std::string_view waveText) const {
  return ProgramTextFile::Write(*this, path, curveText, waveText);
}

bool SynthProgram::ReadTextFile(const std::string& path, std::string& curveText) {
  return ProgramTextFile::Read(*this, path, curveText);
}

}  // namespace Quillfen
