#pragma once

#include <cstddef>

#include "platform/igraphics/Types.h"
#include "platform/lice/Surface.h"

namespace igraphics {

// The editor's text: one face (the sans-serif built into the deliverable, metric-compatible with
// the font the styles name), loaded once per process, glyphs rendered one bit deep and cached per
// size. A style's size is the height of the font's cell (ascent plus descent), as the platform's
// font height counts it; the em is smaller (2048/2288 of it for this face). Every call is safe from
// any thread.

// False when the built-in face could not be loaded; then no text is drawn.
bool TextAvailable();

// The width of one line by the summed advances of its characters (no kerning).
int MeasureText(const TextStyle& style, const char* text, std::size_t length);
// The height of one line of the style.
int LineHeight(const TextStyle& style);

// The area a text occupies: rect widened downward by one line height per line feed, and sideways
// where a line is wider than rect.
PixelRect TextArea(const TextStyle& style, const char* text, const PixelRect& rect);

// The pixels DrawText would set for text in rect, before any clipping: the smallest rectangle
// holding them, empty for a text without ink.
PixelRect TextInk(const TextStyle& style, const char* text, const PixelRect& rect);

// Draws text in rect: left, centred (integer halves) or right by the style's alignment, the first
// line centred on its line box, each line feed one line lower; clipped to TextArea and the surface's
// clip. Each glyph pixel blends the colour by its alpha times factor. False when nothing could be
// drawn because the face is missing.
bool DrawText(lice::Surface& surface, const TextStyle& style, const char* text, const PixelRect& rect,
              double factor);

// The built-in font's licence text.
const char* FontLicence();

}  // namespace igraphics
