/*
 * Edits a UTF-8 string in a one-line box. The constructor cuts the initial text to the character
 * limit, places the cursor at its end and fits the box inside bounds. MouseDown, KeyDown and Paint
 * then work on text_ and cursor_, a byte offset that Previous and Next step from one character
 * start to the next. Each press inside the box and each key calls Changed, which invalidates the
 * area through graphics_; that stays null until SetGraphics. Finish hands the answer on at most
 * once, guarded by finished_.
 */
#include "platform/igraphics/TextEntryLayer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/Text.h"

namespace igraphics {

namespace {

// A UTF-8 continuation byte has the form 10xxxxxx, so bytes that are not continuations each start
// one character.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

TextEntryLayer::TextEntryLayer(const TextStyle& style, const PixelRect& rect, const PixelRect& bounds,
                               std::string initial, int limit, Answer answer)
    : style_(style), text_(std::move(initial)), limit_(std::max(limit, 0)), answer_(std::move(answer)) {
  style_.colour = style.entryText;
  style_.align = TextStyle::kAlignLeft;
  // Cut to the limit at a character's start.
  while (Characters() > limit_) text_.erase(Previous(text_.size()));
  cursor_ = text_.size();
  // Each size is raised to its minimum and then capped by bounds, so bounds.right - w never lies
  // left of bounds.left and the clamps below get a valid range.
  const int w = std::min(std::max(rect.W(), kMinimumWidth), bounds.W());
  const int h = std::min(std::max(rect.H(), LineHeight(style_) + 2 * kInset), bounds.H());
  // Moves the box into bounds without resizing it: bounds 0..300, w 100 and rect.left 250 give
  // left 200.
  const int left = std::clamp(rect.left, bounds.left, bounds.right - w);
  const int top = std::clamp(rect.top, bounds.top, bounds.bottom - h);
  area_ = PixelRect(left, top, left + w, top + h);
}

// Steps back one byte, then back over continuation bytes to the lead byte; at 0 it stays at 0.
size_t TextEntryLayer::Previous(size_t at) const {
  if (at == 0) return 0;
  --at;
  while (at > 0 && Continuation(text_[at])) --at;
  return at;
}

size_t TextEntryLayer::Next(size_t at) const {
  if (at >= text_.size()) return text_.size();
  ++at;
  while (at < text_.size() && Continuation(text_[at])) ++at;
  return at;
}

int TextEntryLayer::Characters() const {
  return static_cast<int>(std::count_if(text_.begin(), text_.end(), [](char c) { return !Continuation(c); }));
}

// With 150 pixels before the cursor, a width of 100 and kInset 2, the visible room is 94 and the
// shift 56, so the cursor lands 4 pixels inside the right edge.
int TextEntryLayer::Shift() const {
  const int before = MeasureText(style_, text_.c_str(), cursor_);
  return std::max(0, before - (area_.W() - 2 * kInset - 2));
}

void TextEntryLayer::Changed() {
  if (graphics_ != nullptr) graphics_->InvalidateArea(area_);
}

void TextEntryLayer::Finish(bool entered) {
  if (finished_) return;
  finished_ = true;
  if (answer_) answer_(entered, text_);
}

void TextEntryLayer::MouseDown(int x, int y, const MouseModifiers& mod) {
  (void)mod;
  if (!area_.Contains(x, y)) {
    Finish(false);
    return;
  }
  // The cursor goes to the character boundary nearest the press.
  const int target = x - area_.left - kInset + Shift();
  size_t best = 0;
  int bestDistance = std::abs(target);
  // Ties keep the earlier boundary. The break below is needed because Next at the end returns the
  // end again.
  for (size_t at = Next(0); at <= text_.size(); at = Next(at)) {
    const int distance = std::abs(MeasureText(style_, text_.c_str(), at) - target);
    if (distance < bestDistance) {
      best = at;
      bestDistance = distance;
    }
    if (at == text_.size()) break;
  }
  cursor_ = best;
  Changed();
}

bool TextEntryLayer::KeyDown(const KeyEvent& key) {
  switch (key.key) {
    case KeyEvent::kKeyEscape:
      Finish(false);
      return true;
    case KeyEvent::kKeyEnter:
      Finish(true);
      return true;
    case KeyEvent::kKeyBackspace:
      if (cursor_ > 0) {
        const size_t from = Previous(cursor_);
        text_.erase(from, cursor_ - from);
        cursor_ = from;
      }
      break;
    case KeyEvent::kKeyDelete:
      text_.erase(cursor_, Next(cursor_) - cursor_);
      break;
    case KeyEvent::kKeyLeft:
      cursor_ = Previous(cursor_);
      break;
    case KeyEvent::kKeyRight:
      cursor_ = Next(cursor_);
      break;
    case KeyEvent::kKeyHome:
      cursor_ = 0;
      break;
    case KeyEvent::kKeyEnd:
      cursor_ = text_.size();
      break;
    case KeyEvent::kKeyNone:
      // Text is inserted only while the count is below the limit.
      if (!key.text.empty() && Characters() < limit_) {
        text_.insert(cursor_, key.text);
        cursor_ += key.text.size();
      }
      break;
    default:
      break;
  }
  // Unused keys also repaint, and every key is reported as used.
  Changed();
  // While the box is open no key reaches anything else.
  return true;
}

void TextEntryLayer::Paint(IGraphics& graphics) {
  graphics.FillArea(
      ArgbColor(255, style_.entryBackground.red, style_.entryBackground.green, style_.entryBackground.blue),
      area_);
  const int shift = Shift();
  // Only the left edge moves with the shift; the text is left-aligned, so it starts there.
  const PixelRect line(area_.left + kInset - shift, area_.top, area_.right, area_.bottom);
  graphics.DrawTextInRect(style_, text_.c_str(), line);
  const int x = line.left + MeasureText(style_, text_.c_str(), cursor_);
  const ArgbColor ink(255, style_.colour.red, style_.colour.green, style_.colour.blue);
  graphics.FillArea(ink, PixelRect(x, area_.top + kInset, x + 1, area_.bottom - kInset));
}

}  // namespace igraphics
