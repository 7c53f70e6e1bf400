#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/record/ProgramKeys.h"
#include "engine/record/SynthParameters.h"
#include "plugin/ThwonkVorrim.h"
#include "tests/support/Measures.h"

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
  if (!measure::AllFinite(values, n)) __builtin_trap();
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
  RequireFinite(plug.effectChain.distortion.display);
  RequireFinite(plug.effectChain.distortion.audio);
}

// The block size the targets prepare their instances with.
inline constexpr int kRenderFrames = 64;

// Makes an instance ready to render, as a host does before its first block.
inline void PrepareToRender(ThwonkVorrim& plug) {
  plug.SetHostTempo(120.0);
  if (!plug.SetStreamFormat(44100.0, kRenderFrames)) __builtin_trap();
  plug.SetActive(true);
}

// What a loaded file or state sounds like: a short note through the whole instrument. The effect
// chain's output and the blocks handed to the host must hold only finite values; the output stage's
// clip alone would hide NaN and infinities inside the chain.
inline void RequireFiniteRender(ThwonkVorrim& plug) {
  static double left[kRenderFrames];
  static double right[kRenderFrames];
  double* outputs[2] = {left, right};
  plug.QueueHostMidi(0, 0x90, 48, 100);
  plug.QueueHostMidi(kRenderFrames / 2, 0x80, 48, 0);
  plug.ProcessBlock(outputs, 2, kRenderFrames);
  RequireFinite(left, kRenderFrames);
  RequireFinite(right, kRenderFrames);
  RequireFinite(plug.effectChain.effectOut.left, kRenderFrames);
  RequireFinite(plug.effectChain.effectOut.right, kRenderFrames);
}

}  // namespace FuzzSupport
