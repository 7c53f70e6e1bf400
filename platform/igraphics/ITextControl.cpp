/*
 * Text controls keep their string in a buffer whose Read can fail while a write is under way, and
 * each reader copes in its own way. GetText retries and gives up with an empty string. Painting
 * reuses the last good copy, and DrawArea measures that copy too. Paint records the area it drew
 * so that a later, shorter text also clears the old pixels. ICaptionControl rebuilds its text from
 * its parameter on each paint.
 */
#include "platform/igraphics/ITextControl.h"

#include <cstdio>
#include <cstring>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/Text.h"
#include "platform/iplug/IPlugBase.h"

namespace igraphics {

ITextControl::ITextControl(iplug::IPlugBase* plug, const PixelRect& rect, const TextStyle& style,
                           const char* text)
    : IControl(plug, rect), style_(style) {
  text_.Write(text);
  // This seeds the paint copy, so the first paint has text even if a read fails.
  text_.Read(paintText_);
}

void ITextControl::SetText(const char* text) {
  // Compared as it would be stored (cut to the buffer): an unchanged text is neither written nor
  // repainted.
  char next[kTextCapacity] = {};
  for (int i = 0; text != nullptr && i < kTextCapacity - 1 && text[i] != '\0'; ++i) next[i] = text[i];
  char current[kTextCapacity];
  if (text_.Read(current) >= 0 && std::strcmp(current, next) == 0) return;
  text_.Write(next);
  MarkChanged(false);
}

std::string ITextControl::GetText() const {
  char copy[kTextCapacity];
  // This retries a read that failed during a write. After 64 failures it returns an empty string.
  for (int attempt = 0; attempt < 64; ++attempt) {
    if (text_.Read(copy) >= 0) return copy;
  }
  return {};
}

const char* ITextControl::PaintText() {
  char copy[kTextCapacity];
  // On a failed read the previous copy stays and is painted again.
  if (text_.Read(copy) >= 0) std::copy(copy, copy + kTextCapacity, paintText_);
  return paintText_;
}

PixelRect ITextControl::DrawArea() const {
  char copy[kTextCapacity];
  // While a write is under way the paint's copy stands for the text. A shorter text must also clear
  // what the last paint drew beyond it.
  const PixelRect area = TextArea(style_, text_.Read(copy) >= 0 ? copy : paintText_, rect_);
  // A width of zero means nothing has been painted yet, so only the new area counts.
  return paintedArea_.W() > 0 ? area.Union(paintedArea_) : area;
}

bool ITextControl::Paint(IGraphics* graphics) {
  const char* text = PaintText();
  // This is recorded before the empty check, so an emptied text still updates what DrawArea unions
  // with.
  paintedArea_ = TextArea(style_, text, rect_);
  if (*text == '\0') return true;
  return graphics->DrawTextInRect(style_, text, rect_);
}

ICaptionControl::ICaptionControl(iplug::IPlugBase* plug, const PixelRect& rect, int paramIdx,
                                 const TextStyle& style, bool showParamLabel)
    : ITextControl(plug, rect, style), showParamLabel_(showParamLabel) {
  paramIdx_ = paramIdx;
}

bool ICaptionControl::Paint(IGraphics* graphics) {
  if (plug_ != nullptr && paramIdx_ >= 0 && paramIdx_ < plug_->NParams()) {
    const iplug::AutomationParam* param = plug_->GetParam(paramIdx_);
    char text[kTextCapacity];
    const char* label = param->GetLabel();
    const bool withLabel = showParamLabel_ && label != nullptr && *label != '\0';
    // Precision 2, value 0.5 and label "dB" give "0.50 dB". With no label the text is "0.50", with
    // no trailing space.
    std::snprintf(text, sizeof text, "%.*f%s%s", param->GetDisplayPrecision(), param->Value(),
                  withLabel ? " " : "", withLabel ? label : "");
    ReplaceText(text);
  }
  return ITextControl::Paint(graphics);
}

}  // namespace igraphics
