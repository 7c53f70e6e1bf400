#pragma once

#include "controls/PluginOperations.h"
#include "engine/effects/EnvFollower.h"
#include "platform/igraphics/IControl.h"

// One eye of the about page: a triangle whose red brightness shows the left or right output level.
// While no audio block runs, its idle tick lets the levels fall.
class IQfVuEyeDrawer : public igraphics::IControl {
 public:
  IQfVuEyeDrawer(iplug::IPlugBase* plug, PluginOperations* plugin, const igraphics::PixelRect& rect,
                 const Quillfen::EnvFollower* meter, bool leftEye,
                 const igraphics::DrawBlend& blend = igraphics::DrawBlend(igraphics::DrawBlend::kBlendNone,
                                                                          1.0f));

  bool Paint(igraphics::IGraphics* graphics) override;
  void IdleTick() override;
  bool TakesMouse() const override { return false; }

 private:
  PluginOperations* plugin;
  const Quillfen::EnvFollower* meter;
  bool leftEye;
};
