// The VST2 deliverable's entry: the host calls VSTPluginMain (or main, its older name) once per
// instance and receives the effect record.
#include <memory>
#include <mutex>

#include "platform/igraphics/Images.h"
#include "platform/iplug/core/CriticalSection.h"
#include "platform/vst2/IPlugVST.h"
#include "plugin/EditorFiles.h"
#include "plugin/ThwonkVorrim.h"
#include "resources/ImageResources.h"

namespace {

// Hands the editor the images this deliverable carries, once per process.
void RegisterDeliverableImages() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int id : resources::Vst2ImageIds()) {
      if (const resources::ImageResource* image = resources::FindImage(id))
        igraphics::RegisterImageResource(image->id, image->fileName, image->frames, image->png,
                                         image->pngSize);
    }
  });
}

// The process-wide lock around plug-in construction, made on first use.
iplug::CriticalSection& CreationLock() {
  static iplug::CriticalSection lock;
  return lock;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) vst2::Effect* VSTPluginMain(vst2::HostCallback host) {
  try {
    RegisterDeliverableImages();
    iplug::CriticalSectionLock lock(CreationLock());
    auto plug = std::make_unique<ThwonkVorrim>(iplug::PluginApi::kVst2);
    ThwonkVorrim& thwonk = *plug;
    // Presets still free take the name "Empty" and the current state (none with the factory bank).
    iplug::ChunkBuffer state;
    thwonk.SaveState(state);
    while (thwonk.AddPresetFromChunk("Empty", state)) {
    }
    auto files = std::make_shared<EditorFiles>(thwonk);
    auto* instance = new vst2::IPlugVST(std::move(plug), host);
    instance->SetEditorFiles(std::move(files));
    return instance->GetEffect();
  } catch (...) {
    // Nothing may cross the module boundary but a null result.
    return nullptr;
  }
}

// The entry's older name. C++ gives no function of this signature the name main, so the symbol
// takes it through an assembler label.
extern "C" __attribute__((visibility("default"))) vst2::Effect* OlderEntry(vst2::HostCallback host) __asm__(
    "main");
extern "C" vst2::Effect* OlderEntry(vst2::HostCallback host) { return VSTPluginMain(host); }
