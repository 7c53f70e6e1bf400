#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// What the editor's controls hand the audio block. The plug-in holds a pointer to each, null until
// the control exists; the editor thread writes the single-word requests without the mutex and the
// audio block reads and clears them.

// The drawing surface of the distortion curve (and its signal preview): one point per pixel column,
// -1 at the top edge to +1 at the bottom edge, so the curve's values appear with their sign inverted.
struct CurveDrawing {
  explicit CurveDrawing(int width = 0) : points(static_cast<size_t>(width > 0 ? width : 0), 0.0) {}

  std::vector<double> points;
  std::atomic<bool> changed{false};  // set by a drawing gesture, cleared once applied
  int32_t displayMode = 0;           // 0 the distortion curve in front, 1 the dynamic shaper
};
