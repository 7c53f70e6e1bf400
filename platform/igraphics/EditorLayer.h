#pragma once

#include <string>

#include "platform/igraphics/Types.h"

namespace igraphics {

class IGraphics;

// Something the editor draws over its controls inside its own surface: an open popup menu, a
// dialog, a short notice. A layer is part of the editor's event handling, never a loop of its own:
// while a modal layer is open it takes every mouse event and key press (wherever the pointer is) and
// the controls under it take none, yet they keep ticking and repainting. The editor owns its layers;
// a layer closes itself with IGraphics::CloseLayer and asks for repaints with
// IGraphics::InvalidateArea.
class EditorLayer {
 public:
  virtual ~EditorLayer() = default;

  // The part of the editor the layer covers, in editor coordinates.
  virtual PixelRect Area() const = 0;
  // Whether its area is covered whole by opaque pixels, so a repaint within it needs nothing below.
  virtual bool Opaque() const { return false; }
  // Whether it takes the mouse and the keys; a layer that does not lets them reach what lies below.
  virtual bool Modal() const { return true; }
  // Draws onto the editor's surface, clipped to what is repainted.
  virtual void Paint(IGraphics& graphics) = 0;

  // Mouse events in editor coordinates (a drag or a release may lie outside the editor). A press
  // that was held when the layer opened ends with a release here too.
  virtual void MouseDown(int x, int y, const MouseModifiers& mod) { (void)x, (void)y, (void)mod; }
  virtual void MouseUp(int x, int y, const MouseModifiers& mod) { (void)x, (void)y, (void)mod; }
  virtual void MouseDrag(int x, int y, const MouseModifiers& mod) { (void)x, (void)y, (void)mod; }
  // The second press of a double click; by default one more press.
  virtual void MouseDoubleClick(int x, int y, const MouseModifiers& mod) { MouseDown(x, y, mod); }
  // The pointer moved with no button held.
  virtual void MouseOver(int x, int y) { (void)x, (void)y; }
  virtual void MouseWheel(int x, int y, double delta) { (void)x, (void)y, (void)delta; }
  // True when the key was used.
  virtual bool KeyDown(const KeyEvent& key) {
    (void)key;
    return false;
  }
  // The clipboard's text that the layer asked the window for (IGraphics::RequestClipboardText).
  virtual void ClipboardText(const std::string& text) { (void)text; }
  // Every editor timer tick.
  virtual void Tick() {}
  // The editor closes the layer without an answer (the window goes, the editor closes).
  virtual void Dismiss() {}
};

}  // namespace igraphics
