#pragma once
// The painters of each kind of image. Each draws every frame of a row onto a canvas of the whole
// strip (frame width x frame height times frames, frames stacked from the top).

#include "tools/artwork/ArtworkTable.h"
#include "tools/artwork/Canvas.h"

namespace artwork {

// Draws the row's image by its kind; false for a kind no painter knows.
bool PaintImage(const ArtworkRow& row, Canvas& canvas);

void PaintKnob(const ArtworkRow& row, Canvas& canvas);
void PaintButton(const ArtworkRow& row, Canvas& canvas);
void PaintDisplay(const ArtworkRow& row, Canvas& canvas);
void PaintPageImage(const ArtworkRow& row, Canvas& canvas);
void PaintAboutImage(const ArtworkRow& row, Canvas& canvas);

// The panel's shared colours.
namespace palette {
inline const Rgb kPanel = Grey(40);  // the graphite of the panel
inline const Rgb kPanelDark = Grey(27);
inline const Rgb kWell = {0.055, 0.06, 0.07};  // where controls draw curves and traces
inline const Rgb kDisplay = {0.085, 0.09, 0.105};
inline const Rgb kLabelDim = Grey(150);
inline const Rgb kWhite = Grey(245);
}  // namespace palette

}  // namespace artwork
