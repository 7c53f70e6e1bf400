/*
 * Holds the class id that the fake module copies into its registered class.
 */
#pragma once

#include "platform/iplug/IPlugBase.h"
#include "platform/vst3/Abi.h"

/* Made of four parts, the last two given as four-character codes. */
inline constexpr vst3::ClassId kFakeClassId = vst3::MakeClassId(
    0x12345678, 0x9ABCDEF0, iplug::FourCharCode('T', 'e', 's', 't'), iplug::FourCharCode('f', 'a', 'k', 'e'));
