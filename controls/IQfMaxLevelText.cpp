/*
 * Shows the plug-in's maximum peak in decibels. Each paint reads the peak and picks red above 1.0
 * or the level colour otherwise. It then formats the text into a stack buffer and passes it to
 * SetText before the base class draws.
 */
#include "controls/IQfMaxLevelText.h"

#include <cmath>
#include <cstdio>

namespace {

const igraphics::ArgbColor kOverColour{255, 255, 0, 0};
const igraphics::ArgbColor kLevelColour{255, 128, 255, 0};

}  // namespace

IQfMaxLevelText::IQfMaxLevelText(iplug::IPlugBase* plug, PluginOperations* plugin,
                                 const igraphics::PixelRect& rect, const igraphics::TextStyle& style,
                                 const char* text)
    : igraphics::ITextControl(plug, rect, style, text), plugin(plugin) {}

void IQfMaxLevelText::FormatInto(double m, char (&text)[kFormatCapacity]) {
  // A peak that is no number shows as none.
  if (!(m > 0.0)) {
    std::snprintf(text, sizeof text, "MAXIMUM AUDIO LEVEL: -oo dB");
    return;
  }
  // For example, m = 0.5 gives 20·log10(0.5), about -6.021 dB. The cast to float rounds the value
  // before it is printed.
  std::snprintf(text, sizeof text, "MAXIMUM AUDIO LEVEL: %7.3f dB",
                static_cast<double>(static_cast<float>(20.0 * std::log10(m))));
}

std::string IQfMaxLevelText::Format(double m) {
  char text[kFormatCapacity];
  FormatInto(m, text);
  return text;
}

bool IQfMaxLevelText::Paint(igraphics::IGraphics* graphics) {
  // Without a plug-in the peak reads 0 and shows as -oo dB.
  const double m = plugin != nullptr ? plugin->MaxPeak() : 0.0;
  style_.colour = m > 1.0 ? kOverColour : kLevelColour;
  // Formatted and compared without allocating: the paint runs on every tick that repaints it.
  char text[kFormatCapacity];
  FormatInto(m, text);
  SetText(text);
  return igraphics::ITextControl::Paint(graphics);
}
