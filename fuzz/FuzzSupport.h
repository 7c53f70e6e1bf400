#pragma once

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "plugin/ThwonkVorrim.h"
#include "programs/record/ProgramKeys.h"
#include "programs/record/SynthParameters.h"

// What the fuzz targets share: a scratch file for the readers that take a path and the checks that stop the
// run at the first value that is not finite.
namespace FuzzSupport {

// A path in the temporary folder that is this process's own, so parallel runs do not meet.
inline std::string ScratchPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("thwonk-fuzz-" + std::to_string(getpid()) + "-" + name))
      .string();
}

// The input as a file for as long as one run of the target needs it. A file that cannot be written
// traps, since the run would otherwise test nothing.
class ScratchFile {
 public:
  ScratchFile(const std::string& name, const uint8_t* data, size_t size) : path(ScratchPath(name)) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) __builtin_trap();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) __builtin_trap();
    if (std::fclose(file) != 0) __builtin_trap();
  }
  ~ScratchFile() { std::remove(path.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string path;
};

// A crash libFuzzer records with its input, like any sanitizer report.
inline void RequireFinite(const double* values, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!std::isfinite(values[i])) __builtin_trap();
}

// Every key field of the record and the derived transpose factor.
inline void RequireFinite(const Quillfen::SynthParameters& record) {
  for (const Quillfen::KeyField& key : Quillfen::kKeyFields) RequireFinite(&(record.*key.field), 1);
  RequireFinite(&record.transposeFactor, 1);
}

// The current curve of a section's distortion unit; a unit without one traps too.
inline void RequireFinite(const Quillfen::DistortionSection& section) {
  const Quillfen::TransferCurve* curve = section.distortion.CurrentCurve();
  if (curve == nullptr) __builtin_trap();
  RequireFinite(curve->points.data, static_cast<size_t>(curve->count));
}

// What a loaded file or state reaches in the instrument: the live record and both units' curves.
inline void RequireFiniteSound(const ThwonkVorrim& plug) {
  RequireFinite(plug.liveParameters);
  RequireFinite(plug.distortion.display);
  RequireFinite(plug.distortion.audio);
}

}  // namespace FuzzSupport
