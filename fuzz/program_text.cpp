// A program text file read into a fresh program, and the curve text it carries loaded into a
// distortion unit the way a program load does. The record and the curve must hold only finite values
// afterwards.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Distortion.h"
#include "fuzz/FuzzSupport.h"
#include "programs/SynthProgram.h"

using namespace Quillfen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const DistortionDataProvider provider;
  static FuzzSupport::BuiltDistortion unit(&provider);

  const FuzzSupport::ScratchFile file("program.txt", data, size);
  SynthProgram program;
  std::string curveText;
  if (!program.ReadTextFile(file.path, curveText)) __builtin_trap();  // the file is there
  FuzzSupport::RequireFinite(program.parameters);
  if (!curveText.empty()) unit.CurveFromText(curveText);
  FuzzSupport::RequireFinite(unit.CurrentCurve()->points.data, Distortion::kPointCount);
  return 0;
}
