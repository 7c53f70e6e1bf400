/*
 * Describes the plug-in's one VST3 class. MakePluginClassInfo zero-fills a ClassInfo, copies in
 * the class id built from two fixed words plus the manufacturer and plug-in ids, and writes the
 * text fields from the constants below.
 */
#pragma once

#include <algorithm>
#include <cstdio>

#include "platform/vst3/Abi.h"
#include "plugin/Registration.h"

// The one class the VST3 deliverable registers with its factory.
inline constexpr vst3::ClassId kPluginClassId = vst3::MakeClassId(
    0xF2AEE70D, 0x00DE4F4E, static_cast<uint32_t>(kManufacturerId), static_cast<uint32_t>(kPluginUniqueId));

inline constexpr char kClassCategory[] = "Audio Module Class";
inline constexpr char kClassSubCategories[] = "Instrument|Synth|Drum|Bass";
inline constexpr char kClassVersion[] = THWONK_VERSION_FULL_TEXT;
inline constexpr char kClassSdkVersion[] = "VST 3.6.9";

// Any number of instances, simple mode supported, the factory's vendor applying.
inline vst3::ClassInfo MakePluginClassInfo() {
  vst3::ClassInfo info{};
  std::copy(kPluginClassId.begin(), kPluginClassId.end(), info.class_id);
  info.cardinality = vst3::kManyInstances;
  // snprintf with "%s" writes at most the field's size, terminator included, so a longer string is
  // cut short instead of running past the field.
  std::snprintf(info.category, sizeof info.category, "%s", kClassCategory);
  std::snprintf(info.name, sizeof info.name, "%s", kEffectName);
  info.class_flags = V3_SIMPLE_MODE;
  std::snprintf(info.sub_categories, sizeof info.sub_categories, "%s", kClassSubCategories);
  std::snprintf(info.version, sizeof info.version, "%s", kClassVersion);
  std::snprintf(info.sdk_version, sizeof info.sdk_version, "%s", kClassSdkVersion);
  return info;
}
