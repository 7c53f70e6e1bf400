// Every white text of the editor stands out from what lies beneath it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/igraphics/Images.h"
#include "plugin/ThwonkVorrim.h"
#include "resources/ImageResources.h"

namespace {

// Takes the 8-bit channel at `shift`, scales it to 0..1 and linearises it with the sRGB curve.
// Values up to 0.03928 are divided by 12.92, and brighter ones follow the 2.4 power curve, so 255
// gives 1.0 and 0 gives 0.0.
double Channel(uint32_t pixel, int shift) {
  const double c = ((pixel >> shift) & 0xFFu) / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance of the mean colour of the rectangle's pixels.
double MeanLuminance(const uint32_t* pixels, int width, const igraphics::PixelRect& r) {
  double sum[3] = {0, 0, 0};
  int count = 0;
  // Top and left are clamped at 0 and right at the editor width, so only the columns inside the
  // editor are averaged.
  for (int y = std::max(r.top, 0); y < r.bottom; ++y) {
    for (int x = std::max(r.left, 0); x < std::min(r.right, width); ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      // c = 0, 1, 2 reads shifts 16, 8 and 0 (red, green, blue), and the top byte is ignored.
      for (int c = 0; c < 3; ++c) sum[c] += (p >> (16 - 8 * c)) & 0xFFu;
      ++count;
    }
  }
  // An empty rectangle counts as black.
  if (count == 0) return 0.0;
  // Channels are averaged, truncated and repacked first, so this is the luminance of the mean
  // colour, not the mean of per-pixel luminances.
  const uint32_t mean = (static_cast<uint32_t>(sum[0] / count) << 16) |
                        (static_cast<uint32_t>(sum[1] / count) << 8) | static_cast<uint32_t>(sum[2] / count);
  return 0.2126 * Channel(mean, 16) + 0.7152 * Channel(mean, 8) + 0.0722 * Channel(mean, 0);
}

// Image resources are registered before the plug-in is built, so the painted panels carry their
// images.
TEST(Legibility, WhiteTextsContrastWithTheirBackground) {
  for (int id : resources::Vst3ImageIds()) {
    if (const resources::ImageResource* image = resources::FindImage(id))
      igraphics::RegisterImageResource(image->id, image->fileName, image->frames, image->png, image->pngSize);
  }
  ThwonkVorrim plug;
  plug.ApplyAllParameters();
  igraphics::IGraphics& g = *plug.Editor().graphics;
  const std::vector<int32_t>* pages[] = {&plug.Editor().synthPageControls, &plug.Editor().scopePageControls,
                                         &plug.Editor().aboutPageControls};
  for (int page = 0; page < 3; ++page) {
    if (page == 0) plug.ShowSynthPage();
    if (page == 1) plug.ShowScopePage();
    if (page == 2) plug.ShowAboutPage();
    std::vector<igraphics::ITextControl*> texts;
    for (int32_t index : *pages[page]) {
      auto* text = dynamic_cast<igraphics::ITextControl*>(g.GetControl(index));
      const igraphics::ArgbColor white{255, 255, 255, 255};
      // Only controls whose style colour packs equal to opaque white are checked.
      if (text != nullptr && text->Style().colour.Packed() == white.Packed()) texts.push_back(text);
    }
    // Each of the three pages must hold at least one white text.
    ASSERT_FALSE(texts.empty()) << page;
    // The background alone.
    for (igraphics::ITextControl* text : texts) text->SetHidden(true);
    g.PaintAll();
    const uint32_t* pixels = g.GetPixels();
    // The images are there: the panels under the texts are not black.
    double brightest = 0.0;
    for (igraphics::ITextControl* text : texts) {
      const double background = MeanLuminance(pixels, ThwonkVorrim::kEditorWidth, text->GetRECT());
      brightest = std::max(brightest, background);
      // White has luminance 1.0, so the ratio is 1.05 / (L + 0.05). Passing 4.5 needs L at most
      // about 0.183. For example, L = 0.18 gives 1.05 / 0.23 ≈ 4.57.
      const double contrast = 1.05 / (background + 0.05);
      const igraphics::PixelRect& r = text->GetRECT();
      EXPECT_GE(contrast, 4.5) << "page " << page << " text at " << r.left << "," << r.top << " \""
                               << text->GetText() << "\"";
    }
    // Guards against an all-black paint, which would pass every contrast check.
    EXPECT_GT(brightest, 0.005) << page;
    for (igraphics::ITextControl* text : texts) text->SetHidden(false);
  }
}

}  // namespace
