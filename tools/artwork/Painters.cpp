/*
 * Sends a row to the painter for its kind by testing the kind string against fixed groups in
 * order; any other kind that IsKnownKind accepts goes to the about-page painter, and only a kind
 * matching none of these returns false.
 */
#include "tools/artwork/Painters.h"

namespace artwork {

bool PaintImage(const ArtworkRow& row, Canvas& canvas) {
  const std::string& kind = row.kind;
  if (kind == "knob" || kind == "steps")
    PaintKnob(row, canvas);
  else if (kind == "button" || kind == "tab")
    PaintButton(row, canvas);
  else if (kind == "display" || kind == "wave" || kind == "slider" || kind == "handle")
    PaintDisplay(row, canvas);
  else if (kind == "background" || kind == "panel" || kind == "title")
    PaintPageImage(row, canvas);
  else if (IsKnownKind(kind))
    PaintAboutImage(row, canvas);
  else
    return false;
  return true;
}

}  // namespace artwork
