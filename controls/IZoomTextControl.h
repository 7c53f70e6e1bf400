#pragma once

#include "controls/PluginOperations.h"
#include "platform/igraphics/ITextControl.h"

// The scope's zoom percentage; its wheel zooms the scope, which rewrites the text.
class IZoomTextControl : public igraphics::ITextControl {
 public:
  IZoomTextControl(iplug::IPlugBase* plug, PluginOperations* plugin, const igraphics::PixelRect& rect,
                   const igraphics::TextStyle& style, const char* text);

  void MouseWheel(int x, int y, const igraphics::MouseModifiers* mod, double delta) override;
  bool TakesMouse() const override { return true; }

 private:
  PluginOperations* plugin;
};
