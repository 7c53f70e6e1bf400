#include "plugin/Registration.h"

#include <cstdio>

#include "plugin/ParameterTable.h"

iplug::PluginConfig MakePluginConfig() {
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
  config.api = iplug::PluginApi::kVst3;
  return config;
}

vst3::ClassInfo MakePluginClassInfo() {
  vst3::ClassInfo info;
  info.cid = kPluginClassId;
  info.cardinality = vst3::ClassInfo::kManyInstances;
  std::snprintf(info.category, sizeof info.category, "%s", kClassCategory);
  std::snprintf(info.name, sizeof info.name, "%s", kEffectName);
  info.classFlags = vst3::ClassInfo::kSimpleModeSupported;
  std::snprintf(info.subCategories, sizeof info.subCategories, "%s", kClassSubCategories);
  std::snprintf(info.version, sizeof info.version, "%s", kClassVersion);
  std::snprintf(info.sdkVersion, sizeof info.sdkVersion, "%s", kClassSdkVersion);
  return info;
}
