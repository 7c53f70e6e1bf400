#pragma once

#include <string>

#include "platform/igraphics/IControl.h"
#include "platform/iplug/core/SharedText.h"

namespace igraphics {

// Draws its text, when not empty, in its style and rectangle. SetText may come from any thread
// without allocating or blocking (writers of one control serialised); the paint draws the last
// whole text it could read.
class ITextControl : public IControl {
 public:
  static constexpr int kTextCapacity = 256;

  ITextControl(iplug::IPlugBase* plug, const PixelRect& rect, const TextStyle& style, const char* text = "");

  bool Paint(IGraphics* graphics) override;
  bool TakesMouse() const override { return false; }
  // The rectangle widened downward by the text's line feeds.
  PixelRect DrawArea() const override;

  // Replaces the text and marks the control changed, when the text differs from the current one.
  void SetText(const char* text);
  // Replaces the text without marking the control (a paint that composes its own text).
  void ReplaceText(const char* text) { text_.Write(text); }
  // The current text (a consistent copy).
  std::string GetText() const;
  std::string DescribeText() const override { return GetText(); }

  TextStyle& Style() { return style_; }
  const TextStyle& Style() const { return style_; }

 protected:
  // Reads the current text into the paint's copy; keeps the last copy while a write is under way.
  const char* PaintText();

  TextStyle style_;

 private:
  iplug::SharedText<kTextCapacity> text_;
  char paintText_[kTextCapacity] = {};
  PixelRect paintedArea_{};  // where the last paint drew (editor thread)
};

// A text control bound to a parameter: shows the parameter's plain value with its display precision
// and, when shown, a blank and the parameter's label. It takes no mouse (its value prompt is off).
class ICaptionControl : public ITextControl {
 public:
  ICaptionControl(iplug::IPlugBase* plug, const PixelRect& rect, int paramIdx, const TextStyle& style,
                  bool showParamLabel = true);

  bool Paint(IGraphics* graphics) override;

 private:
  bool showParamLabel_;
};

}  // namespace igraphics
