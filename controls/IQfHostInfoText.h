#pragma once

#include "platform/igraphics/ITextControl.h"

// The host information line: sample rate, tempo and block size.
class IQfHostInfoText : public igraphics::ITextControl {
 public:
  IQfHostInfoText(iplug::IPlugBase* plug, const igraphics::PixelRect& rect, const igraphics::TextStyle& style,
                  const char* text = "");

  // Follows the framework's sample rate, the host's tempo and the block size, then draws.
  bool Paint(igraphics::IGraphics* graphics) override;
  // Formats the line; marks the control when it changed.
  void UpdateText(double sampleRate, double tempo, int blockSize);
};
