#include "plugin/Registration.h"

#include <algorithm>
#include <cstdio>

#include "plugin/ParameterTable.h"

iplug::PluginConfig MakePluginConfig(iplug::PluginApi api) {
  iplug::PluginConfig config;
  config.parameterCount = kParameterCount;
  config.presetCount = kPresetCount;
  config.channelIO = "0-1 0-2";
  config.effectName = kEffectName;
  config.productName = "";
  config.makerName = kMakerName;
  config.version = kPluginVersion;
  config.uniqueId = kPluginUniqueId;
  config.manufacturerId = kManufacturerId;
  config.latency = 0;
  config.midiInput = true;
  config.stateChunks = true;
  config.instrument = true;
  config.api = api;
  return config;
}

vst3::ClassInfo MakePluginClassInfo() {
  vst3::ClassInfo info{};
  std::copy(kPluginClassId.begin(), kPluginClassId.end(), info.class_id);
  info.cardinality = vst3::kManyInstances;
  std::snprintf(info.category, sizeof info.category, "%s", kClassCategory);
  std::snprintf(info.name, sizeof info.name, "%s", kEffectName);
  info.class_flags = V3_SIMPLE_MODE;
  std::snprintf(info.sub_categories, sizeof info.sub_categories, "%s", kClassSubCategories);
  std::snprintf(info.version, sizeof info.version, "%s", kClassVersion);
  std::snprintf(info.sdk_version, sizeof info.sdk_version, "%s", kClassSdkVersion);
  return info;
}
