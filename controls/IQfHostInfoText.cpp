#include "controls/IQfHostInfoText.h"

#include <cstdio>

#include "platform/iplug/IPlugBase.h"

IQfHostInfoText::IQfHostInfoText(iplug::IPlugBase* plug, const igraphics::PixelRect& rect,
                                 const igraphics::TextStyle& style, const char* text)
    : igraphics::ITextControl(plug, rect, style, text) {}

void IQfHostInfoText::UpdateText(double sampleRate, double tempo, int blockSize) {
  char text[kTextCapacity];
  std::snprintf(text, sizeof text, "HOST SAMPLE RATE: %7.2f Hz    TEMPO: %7.3f BPM    BLOCKSIZE: %d samples",
                sampleRate, tempo, blockSize);
  // An unchanged line is neither written nor repainted; the comparison allocates nothing, since the
  // paint calls it.
  SetText(text);
}

bool IQfHostInfoText::Paint(igraphics::IGraphics* graphics) {
  if (plug_ != nullptr) UpdateText(plug_->GetSampleRate(), plug_->GetHostTempo(), plug_->GetBlockSize());
  return igraphics::ITextControl::Paint(graphics);
}
