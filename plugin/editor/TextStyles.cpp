#include "plugin/editor/TextStyles.h"

#include <array>
#include <cstddef>

namespace {

using Align = igraphics::TextStyle::Align;

// Alpha, red, green, blue.
struct Colour {
  int a, r, g, b;
};

struct StyleRow {
  int size;
  Colour colour;
  Align align;
};

constexpr Colour kWhite{255, 255, 255, 255};

// One row per style: the caption first (it also stands for kNone), then the other names in
// StyleRef order, the oscillator styles with one row per oscillator.
constexpr std::array kStyleRows{
    StyleRow{13, kWhite, Align::kAlignCentre},                // caption
    StyleRow{13, kWhite, Align::kAlignCentre},                // label
    StyleRow{13, kWhite, Align::kAlignLeft},                  // left
    StyleRow{13, kWhite, Align::kAlignRight},                 // right
    StyleRow{13, {255, 255, 250, 250}, Align::kAlignCentre},  // menu
    StyleRow{13, {177, 0, 32, 64}, Align::kAlignLeft},        // oscillator numbers 1, 2, 3
    StyleRow{13, {177, 0, 64, 64}, Align::kAlignLeft},
    StyleRow{13, {177, 0, 64, 32}, Align::kAlignLeft},
    StyleRow{13, {255, 160, 225, 255}, Align::kAlignCentre},  // oscillator texts 1, 2, 3
    StyleRow{13, {255, 160, 255, 255}, Align::kAlignCentre},
    StyleRow{13, {255, 160, 255, 225}, Align::kAlignCentre},
    StyleRow{13, kWhite, Align::kAlignLeft},  // information line, first and second part
    StyleRow{13, kWhite, Align::kAlignLeft},
    StyleRow{14, kWhite, Align::kAlignCentre},  // scope page
};

size_t RowOf(StyleRef style, int oscillator) {
  const size_t n = static_cast<size_t>(oscillator - 1) % 3;
  switch (style) {
    case StyleRef::kLabel:
      return 1;
    case StyleRef::kLeft:
      return 2;
    case StyleRef::kRight:
      return 3;
    case StyleRef::kMenu:
      return 4;
    case StyleRef::kOscNumber:
      return 5 + n;
    case StyleRef::kOscText:
      return 8 + n;
    case StyleRef::kInfo0:
      return 11;
    case StyleRef::kInfo1:
      return 12;
    case StyleRef::kScope:
      return 13;
    default:
      return 0;
  }
}

}  // namespace

const igraphics::TextStyle& TextStyleOf(StyleRef style, int oscillator) {
  static const std::array<igraphics::TextStyle, kStyleRows.size()> styles = [] {
    std::array<igraphics::TextStyle, kStyleRows.size()> made;
    for (size_t i = 0; i < kStyleRows.size(); ++i) {
      const StyleRow& row = kStyleRows[i];
      const Colour& c = row.colour;
      made[i] = igraphics::TextStyle::Plain(row.size, {c.a, c.r, c.g, c.b}, row.align);
    }
    return made;
  }();
  return styles[RowOf(style, oscillator)];
}
