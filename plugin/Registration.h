#pragma once

#include "ThwonkVersion.h"
#include "platform/iplug/IPlugBase.h"

// What the plug-in tells its framework base and the host about itself.
inline constexpr char kEffectName[] = "ThwonkVorrim " THWONK_VERSION_TEXT " FREE";
inline constexpr char kMakerName[] = "Quillfen";
inline constexpr int32_t kPluginVersion =
    (THWONK_VERSION_MAJOR << 16) | (THWONK_VERSION_MINOR << 8) | THWONK_VERSION_PATCH;
inline constexpr int32_t kPluginUniqueId = iplug::FourCharCode('z', 'e', 'r', 'k');
inline constexpr int32_t kManufacturerId = iplug::FourCharCode('Q', 'u', 'l', 'f');
inline constexpr int kPresetCount = 128;

// The framework constants of the plug-in object in the given kind of deliverable.
iplug::PluginConfig MakePluginConfig(iplug::PluginApi api = iplug::PluginApi::kVst3);
