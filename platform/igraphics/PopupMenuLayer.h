#pragma once

#include <functional>
#include <utility>

#include "platform/igraphics/EditorLayer.h"
#include "platform/igraphics/PopupMenuModel.h"

namespace igraphics {

// An open popup menu drawn by the editor, used as in every desktop toolkit: a click opens it and
// leaves it open, a second click on an entry chooses it; a press dragged onto an entry and released
// there chooses it too, while the release of the opening press chooses nothing unless the pointer
// moved; a press outside or Escape closes it with nothing chosen; the arrow keys, Home, End and the
// page keys move the highlight and Enter (or space) chooses. It opens beside its anchor (below, else
// above, else the larger side, else beside it), so never under the pointer that opened it; a menu
// taller than the room scrolls (wheel, keys, or the pointer resting on an arrow row) and opens
// scrolled to its checked entry.
class PopupMenuLayer final : public EditorLayer {
 public:
  static constexpr int kRowHeight = 18;
  static constexpr int kCheckColumn = 22;
  static constexpr int kRightPadding = 14;
  static constexpr int kBorder = 1;
  // Fewer rows than this on either side of the anchor: the menu opens beside it instead.
  static constexpr int kMinimumRows = 3;
  // A press that moves no farther than this in either direction has not moved.
  static constexpr int kStillPixels = 4;
  static constexpr int kWheelRows = 3;

  // Answers with the chosen entry (counted with separators), or -1 for none, once, as it closes.
  using Answer = std::function<void(int chosen)>;

  // bounds: the editor's area. pressHeld: the press that opens the menu is still down at
  // (pressX, pressY).
  PopupMenuLayer(IGraphics& graphics, const PopupMenuModel& menu, const PixelRect& anchor,
                 const PixelRect& bounds, bool pressHeld, int pressX, int pressY, Answer answer);

  void SetAnswer(Answer answer) { answer_ = std::move(answer); }

  PixelRect Area() const override { return area_; }
  bool Opaque() const override { return true; }
  void Paint(IGraphics& graphics) override;
  void MouseDown(int x, int y, const MouseModifiers& mod) override;
  void MouseUp(int x, int y, const MouseModifiers& mod) override;
  void MouseDrag(int x, int y, const MouseModifiers& mod) override;
  void MouseOver(int x, int y) override;
  void MouseWheel(int x, int y, double delta) override;
  bool KeyDown(const KeyEvent& key) override;
  void Tick() override;
  void Dismiss() override { Finish(-1); }

  const PopupMenuModel& Menu() const { return menu_; }
  // The first entry shown, how many are shown, the highlighted one (-1 for none).
  int FirstShown() const { return first_; }
  int RowsShown() const { return rows_; }
  int Lit() const { return lit_; }
  bool Scrolls() const { return rows_ < menu_.NItems(); }
  // Where an entry shows, empty when it is scrolled out of view.
  PixelRect EntryRect(int index) const;

 private:
  bool Choosable(int index) const;
  int EntryAt(int x, int y) const;
  // -1 on the upper arrow row, +1 on the lower one, else 0.
  int ArrowAt(int x, int y) const;
  void Scroll(int rows);
  void Light(int index);
  // The next choosable entry from index in steps of step (±1), or index itself when there is none.
  int NextChoosable(int index, int step) const;
  void Follow(int x, int y);
  void Finish(int chosen);

  IGraphics& graphics_;
  PopupMenuModel menu_;
  Answer answer_;
  PixelRect area_;
  int width_ = 0;
  int first_ = 0;
  int rows_ = 0;
  int lit_ = -1;
  int arrow_ = 0;  // the arrow row the pointer rests on
  bool pressHeld_ = false;
  bool openingPress_ = false;
  bool moved_ = false;
  int pressX_ = 0;
  int pressY_ = 0;
  bool finished_ = false;
};

}  // namespace igraphics
