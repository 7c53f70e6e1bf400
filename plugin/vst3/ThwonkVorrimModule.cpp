// The VST3 deliverable's module: one plug-in class registered with the module's one factory.
#include <memory>
#include <mutex>

#include "platform/igraphics/Images.h"
#include "platform/vst3/FactorySettings.h"
#include "platform/vst3/ModuleEntry.h"
#include "plugin/EditorFiles.h"
#include "plugin/ThwonkVorrim.h"
#include "plugin/vst3/ClassRegistration.h"
#include "resources/ImageResources.h"

namespace {

// The maker's link addresses where the bundle sets them; the plug-in's own otherwise.
void ApplyWebPageSettings(ThwonkVorrim& plug) {
  WebPage product = plug.Editor().productWebPage;
  WebPage social = plug.Editor().socialWebPage;
#ifdef THWONK_PRODUCT_WEB_PAGE
  product.address = THWONK_PRODUCT_WEB_PAGE;
#endif
#ifdef THWONK_PRODUCT_WEB_PAGE_FALLBACK
  product.fallbackAddress = THWONK_PRODUCT_WEB_PAGE_FALLBACK;
#endif
#ifdef THWONK_SOCIAL_WEB_PAGE
  social.address = THWONK_SOCIAL_WEB_PAGE;
#endif
#ifdef THWONK_SOCIAL_WEB_PAGE_FALLBACK
  social.fallbackAddress = THWONK_SOCIAL_WEB_PAGE_FALLBACK;
#endif
  plug.SetWebPages(product, social);
}

// Hands the editor the images this deliverable carries, once per process.
void RegisterDeliverableImages() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int id : resources::Vst3ImageIds()) {
      if (const resources::ImageResource* image = resources::FindImage(id))
        igraphics::RegisterImageResource(image->id, image->fileName, image->frames, image->png,
                                         image->pngSize);
    }
  });
}

// Constructs the plug-in under the process-wide creation lock; null when no object was made.
vst3::PluginInstance* CreatePluginInstance(void* context) {
  (void)context;
  RegisterDeliverableImages();
  vst3::PluginInstance* instance = vst3::CreateWrappedInstance<ThwonkVorrim>(iplug::PluginApi::kVst3);
  if (instance == nullptr) return nullptr;
  try {
    auto& plug = static_cast<ThwonkVorrim&>(instance->Plug());
    ApplyWebPageSettings(plug);
    instance->SetEditorFiles(std::make_shared<EditorFiles>(plug));
  } catch (...) {
    // Nothing may cross the module boundary but a null result.
    instance->Unref();
    return nullptr;
  }
  return instance;
}

v3_plugin_factory** GetThwonkVorrimFactory() {
  // Filled once per process; the compiler makes first use thread-safe.
  static const vst3::FactoryInfo factoryInfo = vst3::MakeFactoryInfo(kMakerName);
  static const vst3::ClassInfo classInfo = MakePluginClassInfo();
  return vst3::GetOrCreateFactory(factoryInfo, classInfo, CreatePluginInstance);
}

}  // namespace

THWONK_VST3_MODULE_EXPORTS(GetThwonkVorrimFactory)
