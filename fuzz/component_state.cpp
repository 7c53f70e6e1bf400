// The component state as a host hands it back: the state chunk (value count, the drawn curve, every
// parameter value) and the bypass flag, restored into one long-lived instance. Whatever the bytes,
// the live record and the curves of both distortion units must hold only finite values afterwards.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/vst3/MemoryStream.h"
#include "platform/vst3/PluginInstance.h"
#include "plugin/ThwonkVorrim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ThwonkVorrim* plug = nullptr;
  static vst3::PluginInstance* instance = [] {
    auto owned = std::make_unique<ThwonkVorrim>();
    plug = owned.get();
    auto* made = new vst3::PluginInstance(std::move(owned));
    made->SetupProcessing(44100.0, 512);
    return made;
  }();

  vst3::MemoryStream stream(std::vector<uint8_t>(data, data + size));
  instance->SetState(stream);
  FuzzSupport::RequireFiniteSound(*plug);
  return 0;
}
