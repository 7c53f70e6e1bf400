// The component state as a host hands it back: the state chunk (value count, the drawn curve, every
// parameter value) and the bypass flag, restored into one long-lived instance through the
// component's set-state call and a host stream. Whatever the bytes, the live record and the curves
// of both distortion units must hold only finite values afterwards, and so must a note rendered with it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/vst3/HostObjects.h"
#include "platform/vst3/PluginInstance.h"
#include "plugin/ThwonkVorrim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ThwonkVorrim* plug = nullptr;
  static v3_component** component = [] {
    auto owned = std::make_unique<ThwonkVorrim>();
    plug = owned.get();
    FuzzSupport::PrepareToRender(*plug);
    v3_component** made = (new vst3::PluginInstance(std::move(owned)))->Component();
    void* processor = nullptr;
    vst3::QueryInterface(made, v3_audio_processor_iid, &processor);
    auto** audio = static_cast<v3_audio_processor**>(processor);
    v3_process_setup setup{V3_REALTIME, V3_SAMPLE_64, FuzzSupport::kRenderFrames, 44100.0};
    v3_cpp_obj(audio)->setup_processing(audio, &setup);
    v3_cpp_obj_unref(audio);
    return made;
  }();

  vst3::MemoryStream stream(std::vector<uint8_t>(data, data + size));
  v3_cpp_obj(component)->set_state(component, stream.Interface());
  FuzzSupport::RequireFiniteSound(*plug);
  FuzzSupport::RequireFiniteRender(*plug);
  return 0;
}
