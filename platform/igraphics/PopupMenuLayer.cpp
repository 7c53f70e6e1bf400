/*
 * Lays out an open popup menu next to its anchor, works out how many rows fit and whether it
 * scrolls, and turns mouse, wheel, key and tick events into a highlighted entry, a scroll position
 * and finally one answer. first_, rows_ and lit_ are the state every handler shares. EntryRect and
 * EntryAt map entries to pixels through them, while Light and Scroll change them and invalidate
 * the area. Whether the release of a press chooses depends on pressHeld_, openingPress_ and
 * moved_, which MouseDown, MouseDrag and MouseUp keep in step. Finish calls the answer at most
 * once.
 */
#include "platform/igraphics/PopupMenuLayer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/Text.h"
#include "platform/lice/Draw.h"

namespace igraphics {

namespace {

constexpr int kArrowRow = 14;
const ArgbColor kFrame(255, 112, 112, 112);
const ArgbColor kBackground(255, 240, 240, 240);
const ArgbColor kHighlight(255, 48, 112, 192);
const ArgbColor kSeparator(255, 160, 160, 160);
const ArgbColor kArrowInk(255, 64, 64, 64);
const ArgbColor kArrowSpent(255, 200, 200, 200);
const TextStyle kEntryText = TextStyle::Plain(13, ArgbColor(255, 0, 0, 0), TextStyle::kAlignLeft);
const ArgbColor kLitInk(255, 255, 255, 255);
const ArgbColor kDisabledInk(255, 150, 150, 150);

}  // namespace

PopupMenuLayer::PopupMenuLayer(IGraphics& graphics, const PopupMenuModel& menu, const PixelRect& anchor,
                               const PixelRect& bounds, bool pressHeld, int pressX, int pressY, Answer answer)
    : graphics_(graphics),
      menu_(menu),
      answer_(std::move(answer)),
      pressHeld_(pressHeld),
      openingPress_(pressHeld),
      pressX_(pressX),
      pressY_(pressY) {
  const int count = menu_.NItems();
  int textWidth = 0;
  for (int i = 0; i < count; ++i) {
    const std::string shown = menu_.ShownText(i);
    textWidth = std::max(textWidth, MeasureText(kEntryText, shown.c_str(), shown.size()));
  }
  // The widest shown text plus the check column and padding, at least the anchor's width, plus the
  // borders, capped at the bounds' width.
  width_ = std::min(std::max(textWidth + kCheckColumn + kRightPadding, anchor.W()) + 2 * kBorder, bounds.W());
  const int full = count * kRowHeight + 2 * kBorder;
  const int below = bounds.bottom - anchor.bottom;
  const int above = anchor.top - bounds.top;
  // The smallest useful scrolling menu: three rows, both arrow rows and the borders, 3*18 + 28 + 2
  // = 84 pixels.
  const int least = kMinimumRows * kRowHeight + 2 * kArrowRow + 2 * kBorder;
  // The room the menu takes: its top, the height it may use and whether it hangs from the bottom.
  int left = anchor.left;
  int top = anchor.bottom;
  int room = full;
  bool upward = false;
  // When the whole menu fits below, it keeps the top and room set above.
  if (full <= below) {
  } else if (full <= above) {
    upward = true;
  } else if (std::max(above, below) >= least) {
    upward = above > below;
    room = upward ? above : below;
  } else {
    // No room above or below: beside the anchor, as high as the editor allows.
    room = std::min(full, bounds.H());
    top = std::clamp(anchor.top, bounds.top, bounds.bottom - room);
    // To the right of the anchor when that fits inside the bounds, else to its left.
    left = anchor.right + width_ <= bounds.right ? anchor.right : anchor.left - width_;
  }
  rows_ = count;
  int height = full;
  if (room < full) {
    // This is the number of rows that fit between the arrow rows, at least one. E.g. room 100
    // gives (100 - 2 - 28) / 18 = 3 rows and a height of 84.
    rows_ = std::max(1, (room - 2 * kBorder - 2 * kArrowRow) / kRowHeight);
    height = rows_ * kRowHeight + 2 * kArrowRow + 2 * kBorder;
  }
  // Hanging upward needs the final height, so the top is set only now.
  if (upward) top = anchor.top - height;
  // The max keeps the clamp's upper limit no lower than its lower one.
  left = std::clamp(left, bounds.left, std::max(bounds.left, bounds.right - width_));
  area_ = PixelRect(left, top, left + width_, top + height);
  // The checked entry shows, as near the middle as the list allows.
  for (int i = 0; i < count && Scrolls(); ++i) {
    if ((menu_.GetItem(i).flags & PopupMenuModel::kChecked) != 0) {
      // E.g. checked entry 10, 4 rows, 20 entries: clamp(10 - 2, 0, 16) puts entry 8 first.
      first_ = std::clamp(i - rows_ / 2, 0, count - rows_);
      break;
    }
  }
}

PixelRect PopupMenuLayer::EntryRect(int index) const {
  // Entries outside the window that starts at first_ get an empty rectangle.
  if (index < first_ || index >= first_ + rows_ || index >= menu_.NItems()) return PixelRect();
  // Rows start below the upper arrow row only when the menu scrolls.
  const int top = area_.top + kBorder + (Scrolls() ? kArrowRow : 0) + (index - first_) * kRowHeight;
  return PixelRect(area_.left + kBorder, top, area_.right - kBorder, top + kRowHeight);
}

bool PopupMenuLayer::Choosable(int index) const {
  if (index < 0 || index >= menu_.NItems()) return false;
  const int flags = menu_.GetItem(index).flags;
  return (flags & (PopupMenuModel::kSeparator | PopupMenuModel::kDisabled | PopupMenuModel::kTitle)) == 0;
}

int PopupMenuLayer::EntryAt(int x, int y) const {
  for (int i = first_; i < first_ + rows_; ++i) {
    // A hit on a separator, title or disabled entry gives -1, as does a miss.
    if (EntryRect(i).Contains(x, y)) return Choosable(i) ? i : -1;
  }
  return -1;
}

int PopupMenuLayer::ArrowAt(int x, int y) const {
  if (!Scrolls() || x < area_.left || x >= area_.right) return 0;
  // The upper band includes the top border.
  if (y >= area_.top && y < area_.top + kBorder + kArrowRow) return -1;
  if (y >= area_.bottom - kBorder - kArrowRow && y < area_.bottom) return 1;
  return 0;
}

void PopupMenuLayer::Scroll(int rows) {
  // first_ stays between 0 and the entry count minus rows; nothing is redrawn when it does not
  // change, as at either end.
  const int first = std::clamp(first_ + rows, 0, std::max(0, menu_.NItems() - rows_));
  if (first == first_) return;
  first_ = first;
  graphics_.InvalidateArea(area_);
}

void PopupMenuLayer::Light(int index) {
  if (index == lit_) return;
  lit_ = index;
  // Moves the window so that a highlighted entry is shown; -1 clears the highlight without
  // scrolling.
  if (index >= 0 && index < first_) first_ = index;
  if (index >= first_ + rows_) first_ = index - rows_ + 1;
  graphics_.InvalidateArea(area_);
}

int PopupMenuLayer::NextChoosable(int index, int step) const {
  // Gives -1 when the walk leaves the list without finding a choosable entry.
  for (int i = index; i >= 0 && i < menu_.NItems(); i += step) {
    if (Choosable(i)) return i;
  }
  return -1;
}

void PopupMenuLayer::Follow(int x, int y) {
  arrow_ = ArrowAt(x, y);
  const int entry = EntryAt(x, y);
  // On a separator, an arrow row or the frame the highlight stays where it was.
  if (entry >= 0)
    Light(entry);
  else if (!area_.Contains(x, y))
    Light(-1);
}

void PopupMenuLayer::MouseDown(int x, int y, const MouseModifiers& mod) {
  (void)mod;
  // A press outside answers -1 at once.
  if (!area_.Contains(x, y)) {
    Finish(-1);
    return;
  }
  pressHeld_ = true;
  // A new press inside is no longer the opening one, so its release may choose even without
  // moving.
  openingPress_ = false;
  moved_ = false;
  pressX_ = x;
  pressY_ = y;
  const int arrow = ArrowAt(x, y);
  if (arrow != 0) Scroll(arrow);
  Follow(x, y);
}

void PopupMenuLayer::MouseDrag(int x, int y, const MouseModifiers& mod) {
  (void)mod;
  // A move of more than kStillPixels in either direction counts, e.g. 5 pixels; 4 does not.
  if (pressHeld_ && (std::abs(x - pressX_) > kStillPixels || std::abs(y - pressY_) > kStillPixels))
    moved_ = true;
  Follow(x, y);
}

void PopupMenuLayer::MouseUp(int x, int y, const MouseModifiers& mod) {
  (void)mod;
  const bool held = pressHeld_;
  pressHeld_ = false;
  const bool opening = openingPress_;
  openingPress_ = false;
  // A release with no press seen by this layer does nothing.
  if (!held) return;
  if (std::abs(x - pressX_) > kStillPixels || std::abs(y - pressY_) > kStillPixels) moved_ = true;
  // The release of the press that opened the menu chooses only after the pointer moved onto an entry.
  if (opening && !moved_) return;
  const int entry = EntryAt(x, y);
  // A release on no choosable entry leaves the menu open.
  if (entry >= 0) Finish(entry);
}

void PopupMenuLayer::MouseOver(int x, int y) { Follow(x, y); }

void PopupMenuLayer::MouseWheel(int x, int y, double delta) {
  // A positive delta scrolls three rows up, a negative one three down.
  const int rows = delta > 0.0 ? -kWheelRows : (delta < 0.0 ? kWheelRows : 0);
  Scroll(rows);
  Follow(x, y);
}

bool PopupMenuLayer::KeyDown(const KeyEvent& key) {
  int checked = -1;
  // The first checked choosable entry, where Up or Down starts when nothing is lit.
  for (int i = 0; i < menu_.NItems() && checked < 0; ++i) {
    if ((menu_.GetItem(i).flags & PopupMenuModel::kChecked) != 0 && Choosable(i)) checked = i;
  }
  const int count = menu_.NItems();
  switch (key.key) {
    case KeyEvent::kKeyEscape:
      Finish(-1);
      break;
    case KeyEvent::kKeyEnter:
      if (lit_ >= 0) Finish(lit_);
      break;
    case KeyEvent::kKeyDown: {
      const int next =
          lit_ < 0 ? (checked >= 0 ? checked : NextChoosable(first_, 1)) : NextChoosable(lit_ + 1, 1);
      if (next >= 0) Light(next);
      break;
    }
    case KeyEvent::kKeyUp: {
      const int next = lit_ < 0 ? (checked >= 0 ? checked : NextChoosable(first_ + rows_ - 1, -1))
                                : NextChoosable(lit_ - 1, -1);
      if (next >= 0) Light(next);
      break;
    }
    case KeyEvent::kKeyHome:
      // Gives Light(-1) when no entry is choosable, which clears the highlight.
      Light(NextChoosable(0, 1));
      break;
    case KeyEvent::kKeyEnd:
      Light(NextChoosable(count - 1, -1));
      break;
    case KeyEvent::kKeyPageDown: {
      // E.g. lit 2, 5 rows, 20 entries: search backward from entry 7 for the nearest choosable
      // one.
      const int from = std::min(std::max(lit_, first_) + rows_, count - 1);
      const int next = NextChoosable(from, -1);
      if (next >= 0) Light(next);
      break;
    }
    case KeyEvent::kKeyPageUp: {
      const int from = std::max((lit_ < 0 ? first_ : lit_) - rows_, 0);
      const int next = NextChoosable(from, 1);
      if (next >= 0) Light(next);
      break;
    }
    case KeyEvent::kKeyNone:
      // A space arrives as a key with no code and the text " ".
      if (key.text == " " && lit_ >= 0) Finish(lit_);
      break;
    default:
      break;
  }
  // While the menu is open no key reaches anything else.
  return true;
}

void PopupMenuLayer::Tick() {
  // The pointer resting on an arrow row scrolls a row a tick.
  if (arrow_ != 0) Scroll(arrow_);
}

void PopupMenuLayer::Finish(int chosen) {
  // finished_ makes any later call, such as Dismiss after a choice, do nothing.
  if (finished_) return;
  finished_ = true;
  if (answer_) answer_(chosen);
}

void PopupMenuLayer::Paint(IGraphics& graphics) {
  lice::Surface& surface = *graphics.GetDrawBitmap();
  // The surface's clip is saved so that each row's narrower clip can be undone.
  const lice::Box clip = surface.Clip();
  graphics.FillArea(kFrame, area_);
  const PixelRect inner(area_.left + kBorder, area_.top + kBorder, area_.right - kBorder,
                        area_.bottom - kBorder);
  graphics.FillArea(kBackground, inner);
  for (int i = first_; i < first_ + rows_ && i < menu_.NItems(); ++i) {
    const PixelRect row = EntryRect(i);
    const PopupMenuModel::Entry& entry = menu_.GetItem(i);
    if (menu_.IsSeparator(i)) {
      const int middle = row.top + kRowHeight / 2;
      graphics.FillArea(kSeparator, PixelRect(row.left + 4, middle, row.right - 4, middle + 1));
      continue;
    }
    const bool lit = i == lit_;
    if (lit) graphics.FillArea(kHighlight, row);
    TextStyle style = kEntryText;
    if (lit) style.colour = kLitInk;
    // Disabled ink wins over the highlight ink.
    if (!Choosable(i)) style.colour = kDisabledInk;
    const std::string shown = menu_.ShownText(i);
    // A text too long for the row is cut at its right edge.
    surface.SetClip(clip.Intersect(row.ToBox()));
    graphics.DrawTextInRect(
        style, shown.c_str(),
        PixelRect(row.left + kCheckColumn, row.top, row.right - kRightPadding / 2, row.bottom));
    if ((entry.flags & PopupMenuModel::kChecked) != 0) {
      // A check mark two pixels thick.
      const uint32_t ink = style.colour.Packed();
      const int x = row.left + 6;
      const int y = row.top + kRowHeight / 2;
      // Each stroke is drawn twice, one pixel lower the second time.
      for (int d = 0; d < 2; ++d) {
        LICE_DrawSegment(&surface, x, y - 1 + d, x + 3, y + 2 + d, ink, 1.0f, lice::kModeAlphaCopy, false);
        LICE_DrawSegment(&surface, x + 3, y + 2 + d, x + 9, y - 4 + d, ink, 1.0f, lice::kModeAlphaCopy,
                         false);
      }
    }
    surface.SetClip(clip);
  }
  if (!Scrolls()) return;
  // The arrow rows: dark while there is more to see that way.
  const int centre = (area_.left + area_.right) / 2;
  const int upY = area_.top + kBorder + kArrowRow / 2;
  const int downY = area_.bottom - kBorder - kArrowRow / 2;
  const ArgbColor up = first_ > 0 ? kArrowInk : kArrowSpent;
  // The down arrow is dark while entries remain below the window.
  const ArgbColor down = first_ + rows_ < menu_.NItems() ? kArrowInk : kArrowSpent;
  graphics.PaintTriangle(up, centre - 5, upY + 2, centre + 5, upY + 2, centre, upY - 3, nullptr);
  graphics.PaintTriangle(down, centre - 5, downY - 2, centre + 5, downY - 2, centre, downY + 3, nullptr);
}

}  // namespace igraphics
