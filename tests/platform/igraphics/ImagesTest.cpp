/*
 * Checks PNG decoding and the image cache. Decoding is tested with images built by the PNG
 * fixtures in several colour types, depths and interlacings. Broken input must give an empty
 * image. Image resources registered by id are tested to read only their header when loaded and to
 * decode their pixels once per file name, on first use. A missing id gives an empty bitmap and a
 * log line.
 */
#include <gtest/gtest.h>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/Images.h"
#include "tests/platform/igraphics/PngFixtures.h"

namespace {

using pngfixtures::Spec;

// Pixels come back as 0xAARRGGBB, so opaque red reads 0xFFFF0000 and grey 0x80 at alpha 0x80 reads
// 0x80808080 in every variant.
TEST(PngDecoding, EveryColourTypeDepthAndInterlacingGivesTheSamePixels) {
  // Each fixture holds the pixels {opaque red, half-transparent grey 0x80}.
  Spec rgba;
  rgba.width = 2;
  rgba.height = 1;
  rgba.rows = {{255, 0, 0, 255, 128, 128, 128, 128}};
  Spec palette;
  palette.width = 2;
  palette.height = 1;
  palette.colorType = PNG_COLOR_TYPE_PALETTE;
  palette.palette = {{255, 0, 0}, {128, 128, 128}};
  palette.paletteAlpha = {255, 128};
  palette.rows = {{0, 1}};
  // For example 255 * 257 = 65535 is written as the bytes 255, 255, and 128 * 257 = 32896 as 128,
  // 128.
  Spec deep = rgba;  // 16 bits per channel, each value v as v * 257
  deep.bitDepth = 16;
  deep.rows = {{255, 255, 0, 0, 0, 0, 255, 255, 128, 128, 128, 128, 128, 128, 128, 128}};
  // A 9 x 9 checkerboard, red where x + y is even, so pixel 0 at (0, 0) is red and pixel 1 at (1,
  // 0) is grey, as in the other fixtures.
  Spec interlaced = rgba;
  interlaced.width = 9;
  interlaced.height = 9;
  interlaced.interlaced = true;
  interlaced.rows.clear();
  for (int y = 0; y < 9; ++y) {
    std::vector<unsigned char> row;
    for (int x = 0; x < 9; ++x) {
      const bool red = (x + y) % 2 == 0;
      row.insert(row.end(),
                 {static_cast<unsigned char>(red ? 255 : 128), static_cast<unsigned char>(red ? 0 : 128),
                  static_cast<unsigned char>(red ? 0 : 128), static_cast<unsigned char>(red ? 255 : 128)});
    }
    interlaced.rows.push_back(row);
  }
  for (const Spec* spec : {&rgba, &palette, &deep, &interlaced}) {
    const std::vector<unsigned char> bytes = pngfixtures::Write(*spec);
    lice::Image image;
    ASSERT_TRUE(igraphics::DecodePng(bytes.data(), bytes.size(), &image));
    ASSERT_EQ(image.width, spec->width);
    EXPECT_EQ(image.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(image.pixels[1], 0x80808080u);
  }
  // Grey 200 with alpha 64 spreads the grey to all three colour bytes: 0x40 alpha, then 0xC8 for
  // each of red, green and blue.
  Spec greyAlpha;
  greyAlpha.width = 1;
  greyAlpha.height = 1;
  greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
  greyAlpha.rows = {{200, 64}};
  const std::vector<unsigned char> bytes = pngfixtures::Write(greyAlpha);
  lice::Image image;
  ASSERT_TRUE(igraphics::DecodePng(bytes.data(), bytes.size(), &image));
  EXPECT_EQ(image.pixels[0], 0x40C8C8C8u);
}

TEST(PngDecoding, CorruptTruncatedOrOversizedDataGivesAnEmptyImage) {
  const std::vector<unsigned char> good = pngfixtures::Rgba(2, 2, {1, 2, 3, 4});
  // Drops the last 20 bytes, so the header still reads but the image data is cut short.
  const std::vector<unsigned char> truncated(good.begin(), good.end() - 20);
  const std::vector<unsigned char> corrupt = [&good] {
    std::vector<unsigned char> bytes = good;
    // Flips every bit of the middle byte.
    bytes[bytes.size() / 2] ^= 0xFF;
    return bytes;
  }();
  // The test expects a row 20000 pixels wide to be refused as too large, even though the data
  // itself is well formed.
  Spec huge;
  huge.width = 20000;
  huge.height = 1;
  huge.colorType = PNG_COLOR_TYPE_GRAY;
  huge.rows = {std::vector<unsigned char>(20000, 7)};
  const std::vector<unsigned char> oversized = pngfixtures::Write(huge);
  const std::vector<unsigned char> garbage(100, 0x42);
  for (const std::vector<unsigned char>* bytes : {&truncated, &corrupt, &oversized, &garbage}) {
    lice::Image image;
    EXPECT_FALSE(igraphics::DecodePng(bytes->data(), bytes->size(), &image));
    EXPECT_TRUE(image.Empty());
  }
  // A header that reads but data that does not decode: the handle has a size and draws nothing.
  igraphics::RegisterImageResource(901, "truncated.png", 1, truncated.data(), truncated.size());
  const igraphics::BitmapHandle handle = igraphics::LoadImageResource(901, "truncated.png", 1);
  // The size comes from the header alone, so the failure only shows when the pixels are asked for.
  EXPECT_EQ(handle.width, 2);
  EXPECT_TRUE(handle.Pixels().Empty());
}

TEST(ImageCache, DecodesLazilyOncePerFileNameAndRecordsMissingIds) {
  // Static, so the bytes live for the whole run rather than ending with this test.
  static const std::vector<unsigned char> png =
      pngfixtures::Rgba(3, 4, std::vector<uint32_t>(12, 0xFF00FF00u));
  // Two ids share one file name, so both should share one decoded image.
  igraphics::RegisterImageResource(3038, "knobs/shared.png", 2, png.data(), png.size());
  igraphics::RegisterImageResource(3041, "knobs/shared.png", 2, png.data(), png.size());
  const int before = igraphics::DecodedImageCount();
  const igraphics::BitmapHandle a = igraphics::LoadImageResource(3038, "knobs/shared.png", 2);
  const igraphics::BitmapHandle b = igraphics::LoadImageResource(3041, "knobs/shared.png", 2);
  EXPECT_EQ(a.width, 3);
  EXPECT_EQ(a.height, 4);
  EXPECT_EQ(a.frames, 2);
  // Loading reads only the header; nothing is decoded until Pixels() is called.
  EXPECT_EQ(igraphics::DecodedImageCount(), before);  // the header only
  EXPECT_EQ(a.image, b.image);
  EXPECT_EQ(a.Pixels().pixels[0], 0xFF00FF00u);
  EXPECT_EQ(&a.Pixels(), &b.Pixels());
  EXPECT_EQ(igraphics::DecodedImageCount(), before + 1);

  // An editor with no plug-in is enough here, since the missing id only has to be reported in its
  // log.
  igraphics::IGraphics graphics(nullptr, 10, 10, 25);
  EXPECT_TRUE(graphics.LoadBitmapResource(4999, "nowhere.png", 1).Empty());
  ASSERT_EQ(graphics.LogLines().size(), 1u);
  EXPECT_NE(graphics.LogLines()[0].find("4999"), std::string::npos);
}

}  // namespace
