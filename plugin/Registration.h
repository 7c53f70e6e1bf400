#pragma once

#include "ThwonkVersion.h"
#include "platform/iplug/IPlugBase.h"
#include "platform/vst3/Abi.h"

// What the plug-in tells its framework base and the host about itself.
inline constexpr char kEffectName[] = "ThwonkVorrim " THWONK_VERSION_TEXT " FREE";
inline constexpr char kMakerName[] = "Quillfen";
inline constexpr int32_t kPluginVersion =
    (THWONK_VERSION_MAJOR << 16) | (THWONK_VERSION_MINOR << 8) | THWONK_VERSION_PATCH;
inline constexpr int32_t kPluginUniqueId = iplug::FourCharCode('z', 'e', 'r', 'k');
inline constexpr int32_t kManufacturerId = iplug::FourCharCode('Q', 'u', 'l', 'f');
inline constexpr int kPresetCount = 128;

inline constexpr vst3::ClassId kPluginClassId = vst3::MakeClassId(
    0xF2AEE70D, 0x00DE4F4E, static_cast<uint32_t>(kManufacturerId), static_cast<uint32_t>(kPluginUniqueId));

inline constexpr char kClassCategory[] = "Audio Module Class";
inline constexpr char kClassSubCategories[] = "Instrument|Synth|Drum|Bass";
inline constexpr char kClassVersion[] = THWONK_VERSION_TEXT ".3627";
inline constexpr char kClassSdkVersion[] = "VST 3.6.9";

// The framework constants of the plug-in object in the given kind of deliverable.
iplug::PluginConfig MakePluginConfig(iplug::PluginApi api = iplug::PluginApi::kVst3);

// The one class of the VST3 deliverable: any number of instances, simple mode supported, the
// factory's vendor applying.
vst3::ClassInfo MakePluginClassInfo();
