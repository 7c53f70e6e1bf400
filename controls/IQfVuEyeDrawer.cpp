/*
 * Draws one eye of a level meter as a triangle whose red brightness follows the envelope
 * follower's left or right level. The idle tick lets the plug-in decay the meters while it is not
 * processing audio.
 */
#include "controls/IQfVuEyeDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/igraphics/IGraphics.h"

IQfVuEyeDrawer::IQfVuEyeDrawer(iplug::IPlugBase* plug, PluginOperations* plugin,
                               const igraphics::PixelRect& rect, const Quillfen::EnvFollower* meter,
                               bool leftEye, const igraphics::DrawBlend& blend)
    : igraphics::IControl(plug, rect, -1, blend), plugin(plugin), meter(meter), leftEye(leftEye) {}

bool IQfVuEyeDrawer::Paint(igraphics::IGraphics* graphics) {
  double level = 0.0;
  if (meter != nullptr)
    level = (leftEye ? meter->levelLeft : meter->levelRight).load(std::memory_order_relaxed);
  // A level that is no number shows dark; one beyond full scale shows full red.
  const double shown = std::isnan(level) ? 0.0 : std::min(std::fabs(level), 1.0);
  // For example, level 0.5 gives red 127; alpha stays at 255.
  const igraphics::ArgbColor colour(255, static_cast<int>(shown * 255.0), 0, 0);
  const igraphics::PixelRect& r = rect_;
  // The left eye has its right angle at the bottom left and the right eye at the bottom right, so
  // the pair mirrors.
  if (leftEye)
    return graphics->PaintTriangle(colour, r.left, r.top, r.left, r.bottom, r.right, r.bottom, &blend_);
  return graphics->PaintTriangle(colour, r.left, r.bottom, r.right, r.bottom, r.right, r.top, &blend_);
}

void IQfVuEyeDrawer::IdleTick() {
  if (plugin != nullptr && !plugin->IsProcessing()) plugin->DecayMeters();
}
