// A program text file, read into a fresh program and loaded as the live sound of one long-lived
// instance. Whatever the bytes, the program's record, the live record and the curves of both
// distortion units must hold only finite values afterwards, and so must a note rendered with it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "plugin/ThwonkVorrim.h"
#include "programs/SynthProgram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ThwonkVorrim& plug = []() -> ThwonkVorrim& {
    static ThwonkVorrim made;
    made.ApplyAllParameters();  // as a host's instance is before its first program load
    FuzzSupport::PrepareToRender(made);
    return made;
  }();

  const FuzzSupport::ScratchFile file("program.txt", data, size);
  Quillfen::SynthProgram program;
  std::string curveText;
  // The file is there, so both readers must take it.
  if (!program.ReadTextFile(file.path, curveText)) __builtin_trap();
  FuzzSupport::RequireFinite(program.parameters);
  if (!plug.LoadProgramFile(file.path)) __builtin_trap();
  FuzzSupport::RequireFiniteSound(plug);
  FuzzSupport::RequireFiniteRender(plug);
  return 0;
}
