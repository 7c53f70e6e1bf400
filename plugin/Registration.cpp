/*
 * Fills the framework configuration for one kind of deliverable from the parameter count, the
 * preset count and the identity constants of Registration.h.
 */
#include "plugin/Registration.h"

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
  // Chunks carry what SaveState writes and RestoreState reads back.
  config.stateChunks = true;
  config.instrument = true;
  config.api = api;
  return config;
}
