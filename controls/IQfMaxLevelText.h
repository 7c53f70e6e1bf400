#pragma once

#include "controls/PluginOperations.h"
#include "platform/igraphics/ITextControl.h"

// The maximum output level since the last reset, in decibels; red above full scale.
class IQfMaxLevelText : public igraphics::ITextControl {
 public:
  IQfMaxLevelText(iplug::IPlugBase* plug, PluginOperations* plugin, const igraphics::PixelRect& rect,
                  const igraphics::TextStyle& style, const char* text);

  // Brings the text and colour up to the peaks (marking the control when the text changes), then
  // draws.
  bool Paint(igraphics::IGraphics* graphics) override;

  // The text for the peak m.
  static constexpr int kFormatCapacity = 64;
  static void FormatInto(double m, char (&text)[kFormatCapacity]);
  static std::string Format(double m);

 private:
  PluginOperations* plugin;
};
