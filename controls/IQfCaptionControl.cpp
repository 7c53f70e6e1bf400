/*
 * Turns the bound parameter's normalised value into caption text at every paint: Paint reads the
 * value, Format renders it in the mode chosen at construction, and the base text control draws it.
 * Scale, offset and unit matter only to the two scaled modes, and the choice names only to the
 * tempo factor mode.
 */
#include "controls/IQfCaptionControl.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/ChoiceRounding.h"
#include "platform/iplug/IPlugBase.h"

IQfCaptionControl::IQfCaptionControl(iplug::IPlugBase* plug, const igraphics::PixelRect& rect, int paramIdx,
                                     const igraphics::TextStyle& style, int mode, double scale, double offset,
                                     std::string unit, std::span<const char* const> choiceNames)
    : igraphics::ICaptionControl(plug, rect, paramIdx, style, false),
      mode(mode),
      scale(scale),
      offset(offset),
      unit(std::move(unit)),
      choiceNames(choiceNames) {}

std::string IQfCaptionControl::Format(double v) const {
  char text[igraphics::ITextControl::kTextCapacity];
  switch (mode) {
    case kDecibels:
      // Zero or a negative value has no logarithm, so it shows -oo; for example, v = 0.5 gives 20
      // log10 0.5, about -6.0dB.
      if (v > 0.0) {
        std::snprintf(text, sizeof text, "%3.1fdB", 20.0 * std::log10(v));
      } else {
        std::snprintf(text, sizeof text, "-oodB");
      }
      break;
    case kPercent:
      std::snprintf(text, sizeof text, "%3.1f%%", 100.0 * v);
      break;
    case kSemitones:
      // The value spans two octaves around zero: v = 0.75 gives 24 x 0.75 - 12 = 6.000, 0 gives
      // -12 and 1 gives +12.
      std::snprintf(text, sizeof text, "%4.3f", 24.0 * v - 12.0);
      break;
    case kBipolar:
      std::snprintf(text, sizeof text, "%4.3f", 2.0 * v - 1.0);
      break;
    case kCentred:
      std::snprintf(text, sizeof text, "%4.3f", v - 0.5);
      break;
    case kScaled:
      std::snprintf(text, sizeof text, "%4.3f%s", v * scale + offset, unit.c_str());
      break;
    case kScaledOne:
      std::snprintf(text, sizeof text, "%4.1f%s", v * scale + offset, unit.c_str());
      break;
    case kTempoFactor: {
      // A value outside 0..1 shows the nearest end, no number the first.
      const int last = static_cast<int>(choiceNames.size()) - 1;
      const int index = Quillfen::RoundChoice(v, {last, Quillfen::ChoiceRounding::kClamped});
      // With no names, last is -1 and an empty text is written instead of indexing the empty span.
      std::snprintf(text, sizeof text, "%s", last >= 0 ? choiceNames[static_cast<size_t>(index)] : "");
      break;
    }
    default:
      // An unknown mode yields an empty caption.
      text[0] = '\0';
      break;
  }
  return text;
}

bool IQfCaptionControl::Paint(igraphics::IGraphics* graphics) {
  // The text is replaced only for a valid parameter index; otherwise the previous text is painted
  // again.
  if (plug_ != nullptr && paramIdx_ >= 0 && paramIdx_ < plug_->NParams()) {
    ReplaceText(Format(plug_->GetParam(paramIdx_)->Value()).c_str());
  }
  return igraphics::ITextControl::Paint(graphics);
}
