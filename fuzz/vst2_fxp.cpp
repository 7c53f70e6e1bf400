// An FXP program file's bytes, read by the VST2 wrapper of one long-lived instance. A file that is
// refused must leave the state exactly as it was; whatever is taken must leave only finite values.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "platform/vst2/IPlugVST.h"
#include "plugin/ThwonkVorrim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ThwonkVorrim* plug = nullptr;
  static vst2::IPlugVST* wrapper = [] {
    auto owned = std::make_unique<ThwonkVorrim>(iplug::PluginApi::kVst2);
    plug = owned.get();
    return new vst2::IPlugVST(std::move(owned), nullptr);
  }();
  iplug::ChunkBuffer before;
  plug->SaveState(before);
  if (!wrapper->TakeProgramFile(data, static_cast<int64_t>(size))) {
    iplug::ChunkBuffer after;
    plug->SaveState(after);
    if (!(after == before)) __builtin_trap();
  }
  FuzzSupport::RequireFiniteSound(*plug);
  return 0;
}
