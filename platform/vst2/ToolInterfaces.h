#pragma once

#include <cstdint>

#include "platform/iplug/EditorView.h"
#include "platform/iplug/IEditorFiles.h"
#include "platform/vst2/Abi.h"

namespace vst2 {

// The magic of the program and bank chunks' 8-byte header, and the version that marks a chunk
// with the header.
inline constexpr int32_t kChunkMagic = 0x70666674;
inline constexpr int32_t kChunkVersion = 0x00010000;

// The vendor-specific call that hands our own tools the interfaces the editor offers them (index
// kToolsIndex, value kToolsValue; the result is a ToolInterfaces pointer, or 0). Real hosts never
// send it.
inline constexpr int32_t kToolsIndex = FourCharCode('Q', 'u', 'l', 'f');
inline constexpr intptr_t kToolsValue = FourCharCode('t', 'o', 'o', 'l');

struct ToolInterfaces {
  // The editor's file operations (program files, FXP program files included, and the curve export).
  iplug::IEditorFiles* files = nullptr;
  // The plug-in's editor, for tools that drive it offscreen; null without one.
  iplug::IEditorView* editor = nullptr;
};

}  // namespace vst2
