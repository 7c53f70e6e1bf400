#pragma once

#include <span>
#include <string>

#include "platform/igraphics/ITextControl.h"

// The value caption under a knob: the bound parameter's value in one of eight forms. It takes no
// mouse (its value prompt stays off).
class IQfCaptionControl : public igraphics::ICaptionControl {
 public:
  enum Mode {
    kDecibels = 0,    // "%3.1fdB" of 20 log10(v), "-oodB" at 0
    kPercent = 1,     // "%3.1f%%" of 100 v
    kSemitones = 2,   // "%4.3f" of 24 v - 12
    kBipolar = 3,     // "%4.3f" of 2 v - 1
    kCentred = 4,     // "%4.3f" of v - 0.5
    kScaled = 5,      // "%4.3f" of v x scale + offset, then the unit
    kScaledOne = 6,   // "%4.1f" of v x scale + offset, then the unit
    kTempoFactor = 7  // the choice's name ("off", "1/16x" .. "16.0x"), the nearest end outside
  };

  // choiceNames: the parameter's choice names, which the tempo factor form shows.
  IQfCaptionControl(iplug::IPlugBase* plug, const igraphics::PixelRect& rect, int paramIdx,
                    const igraphics::TextStyle& style, int mode, double scale = 1.0, double offset = 0.0,
                    std::string unit = "", std::span<const char* const> choiceNames = {});

  bool Paint(igraphics::IGraphics* graphics) override;

  // The text for value v in this caption's mode.
  std::string Format(double v) const;

 private:
  int mode;
  double scale;
  double offset;
  std::string unit;
  std::span<const char* const> choiceNames;
};
