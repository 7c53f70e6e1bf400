#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/igraphics/EditorLayer.h"

namespace igraphics {

// A one-line text box the editor draws over a control: typing inserts at the cursor, Backspace,
// Delete, Left, Right, Home and End edit and move, Enter accepts and Escape or a press outside the
// box cancels. The text never grows past its limit of characters.
class TextEntryLayer final : public EditorLayer {
 public:
  static constexpr int kMinimumWidth = 40;
  static constexpr int kInset = 2;

  // The entered text, or nothing when cancelled; once, as the box closes.
  using Answer = std::function<void(bool entered, const std::string& text)>;

  TextEntryLayer(const TextStyle& style, const PixelRect& rect, const PixelRect& bounds, std::string initial,
                 int limit, Answer answer);

  PixelRect Area() const override { return area_; }
  bool Opaque() const override { return true; }
  void Paint(IGraphics& graphics) override;
  void MouseDown(int x, int y, const MouseModifiers& mod) override;
  bool KeyDown(const KeyEvent& key) override;
  void Dismiss() override { Finish(false); }

  void SetGraphics(IGraphics* graphics) { graphics_ = graphics; }
  void SetAnswer(Answer answer) { answer_ = std::move(answer); }
  const std::string& Text() const { return text_; }
  // The cursor's place, in bytes from the start.
  size_t Cursor() const { return cursor_; }

 private:
  // The byte where the character before or after the cursor starts.
  size_t Previous(size_t at) const;
  size_t Next(size_t at) const;
  int Characters() const;
  // How far the text is moved left so that the cursor shows.
  int Shift() const;
  void Changed();
  void Finish(bool entered);

  IGraphics* graphics_ = nullptr;
  TextStyle style_;
  PixelRect area_;
  std::string text_;
  size_t cursor_ = 0;
  int limit_ = 0;
  Answer answer_;
  bool finished_ = false;
};

}  // namespace igraphics
