// The module of a fake deliverable: one class, made by the creation function under the creation
// lock, registered with the module's one factory.
#include <algorithm>

#include "platform/vst3/FactorySettings.h"
#include "platform/vst3/ModuleEntry.h"
#include "tests/platform/fake/FakePlugin.h"
#include "tests/platform/vst3/module/FakeModuleIds.h"

namespace {

vst3::PluginInstance* CreatePluginInstance(void* context) {
  (void)context;
  return vst3::CreateWrappedInstance<FakePlugin>();
}

v3_plugin_factory** MakeFactory() {
  static const vst3::FactoryInfo factoryInfo = vst3::MakeFactoryInfo("Tests");
  static const vst3::ClassInfo classInfo = [] {
    vst3::ClassInfo info{};
    std::copy(kFakeClassId.begin(), kFakeClassId.end(), info.class_id);
    info.cardinality = vst3::kManyInstances;
    std::snprintf(info.category, sizeof info.category, "%s", "Audio Module Class");
    std::snprintf(info.name, sizeof info.name, "%s", "Fake Synth");
    info.class_flags = V3_SIMPLE_MODE;
    std::snprintf(info.sub_categories, sizeof info.sub_categories, "%s", "Instrument|Synth");
    std::snprintf(info.version, sizeof info.version, "%s", "1.0.0");
    return info;
  }();
  return vst3::GetOrCreateFactory(factoryInfo, classInfo, CreatePluginInstance);
}

}  // namespace

THWONK_VST3_MODULE_EXPORTS(MakeFactory)
