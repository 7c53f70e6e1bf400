// A program or bank chunk as a VST2 host hands it back (the first byte chooses which, the rest is
// the chunk), set through the effect's set-chunk call on one long-lived instance. A chunk that is
// refused must leave the state exactly as it was; whatever is taken must leave only finite values.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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
  if (size < 1) return 0;
  iplug::ChunkBuffer before;
  plug->SaveState(before);
  std::vector<uint8_t> chunk(data + 1, data + size);
  vst2::Effect* effect = wrapper->GetEffect();
  const intptr_t taken =
      effect->control(effect, static_cast<VST_EFFECT_OPCODE>(vst2::kEffSetChunk), data[0] & 1,
                      static_cast<intptr_t>(chunk.size()), chunk.data(), 0.0f);
  if (taken == 0) {
    iplug::ChunkBuffer after;
    plug->SaveState(after);
    if (!(after == before)) __builtin_trap();
  }
  FuzzSupport::RequireFiniteSound(*plug);
  return 0;
}
