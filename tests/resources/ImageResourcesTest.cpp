// The embedded images: every id with the frame size and frame count the layout expects, the shared
// file of the pitch and tune knobs, the deliverables' id lists, and what the pictures must hold
// (transparent eye windows in the logo, knob and button frames that differ).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "resources/ImageResources.h"

namespace {

// One group of ids that share a frame width, a frame height and a frame count.
struct Expected {
  std::vector<int> ids;
  int width, height, frames;
};

// Frame width x frame height and frame count of every id, as the editor layout places them.
const std::vector<Expected> kExpected = {
    {{3000, 3001, 3004, 3018, 3028, 3029, 3035, 3037, 3038, 3041, 3040, 3042, 10007, 10008}, 30, 30, 128},
    {{3002, 3003, 3006, 3007, 3012, 3014, 3016, 3026, 3043, 3046, 3048}, 35, 35, 128},
    {{3005, 3020, 3034, 3039, 3045, 3051}, 40, 40, 128},
    {{3022, 3052}, 50, 50, 128},
    {{3009}, 40, 40, 3},
    {{3019}, 30, 30, 3},
    {{3027, 3036}, 30, 30, 10},
    {{3030}, 30, 30, 5},
    {{3044}, 35, 35, 7},
    {{3049}, 40, 40, 2},
    {{1000, 1001, 1004, 1008, 1012, 1013, 1018, 1019, 1021, 1023, 1028, 1029, 1030, 1031, 1032, 5003},
     48,
     20,
     2},
    {{1025, 5000}, 48, 20, 3},
    {{1002}, 84, 30, 2},
    {{1009}, 84, 35, 2},
    {{1005, 1014, 1015, 1016, 1022, 1034}, 64, 25, 2},
    {{1010}, 64, 25, 3},
    {{1017}, 60, 20, 2},
    {{5005, 5009, 10017}, 20, 20, 2},
    {{5002, 5008}, 25, 25, 2},
    {{10014, 10015, 10016}, 85, 25, 2},
    {{2001}, 151, 151, 1},
    {{2002}, 141, 60, 1},
    {{2003}, 135, 20, 1},
    {{2005}, 226, 20, 1},
    {{2006}, 62, 20, 1},
    {{2007, 2014}, 140, 65, 1},
    {{2008, 2009, 2010}, 125, 60, 1},
    {{2011}, 220, 80, 1},
    {{2012}, 185, 20, 1},
    {{2013}, 820, 60, 1},
    {{2015}, 77, 20, 1},
    {{2016}, 1040, 360, 1},
    {{2017}, 110, 30, 1},
    {{4000}, 104, 14, 1},
    {{4001}, 82, 14, 1},
    {{4002}, 14, 14, 1},
    {{10001}, 400, 50, 1},
    {{10002}, 740, 120, 1},
    {{10004}, 740, 450, 1},
    {{10005}, 300, 51, 1},
    {{10006, 10009}, 100, 100, 1},
    {{10010}, 1220, 835, 1},
    {{10011}, 1120, 780, 1},
    {{10018}, 100, 64, 1},
    {{10019}, 125, 77, 1},
    {{10020}, 60, 30, 1},
};

// A decoded image: RGBA, 8 bits per channel.
struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // Rows are packed at 4 bytes per pixel: pixel (2, 1) of a 30-wide image starts at byte (1 × 30 +
  // 2) × 4 = 128. Element [3] of the result is alpha.
  const unsigned char* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// On any decode failure the result has width 0 and height 0, so the size checks that follow fail
// instead of reading pixels.
Pixels Decode(const resources::ImageResource& image) {
  png_image png;
  // libpng's simplified API needs a zeroed png_image with its version set before the read begins.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  Pixels pixels;
  if (!png_image_begin_read_from_memory(&png, image.png, image.pngSize)) return pixels;
  // The format is set after the header is read and before PNG_IMAGE_SIZE, so the buffer is sized
  // for 4 bytes per pixel whatever the file's own format.
  png.format = PNG_FORMAT_RGBA;
  pixels.rgba.resize(PNG_IMAGE_SIZE(png));
  // A stride of 0 means packed rows; no background and no colormap are passed.
  if (!png_image_finish_read(&png, nullptr, pixels.rgba.data(), 0, nullptr)) return {};
  pixels.width = static_cast<int>(png.width);
  pixels.height = static_cast<int>(png.height);
  return pixels;
}

// Frames are stacked top to bottom, so frame a is the contiguous byte run of width × frameHeight ×
// 4 bytes starting at a times that size; a 30 × 30 frame is 3600 bytes. Both a and b must be below
// the frame count.
bool FramesEqual(const Pixels& pixels, int frameHeight, int a, int b) {
  const size_t bytes = static_cast<size_t>(pixels.width) * frameHeight * 4;
  return std::equal(pixels.rgba.begin() + a * bytes, pixels.rgba.begin() + (a + 1) * bytes,
                    pixels.rgba.begin() + b * bytes);
}

TEST(ImageResources, EveryIdHasItsFrameSizeAndFrameCount) {
  std::vector<int> listed;
  for (const Expected& expected : kExpected) {
    for (int id : expected.ids) {
      SCOPED_TRACE(id);
      listed.push_back(id);
      const resources::ImageResource* image = resources::FindImage(id);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->id, id);
      EXPECT_EQ(image->frames, expected.frames);
      const Pixels pixels = Decode(*image);
      EXPECT_EQ(pixels.width, expected.width);
      // Each image is one vertical strip, so its height is the frame height times the frame count.
      EXPECT_EQ(pixels.height, expected.height * expected.frames);
    }
  }
  // Nothing beyond the list, in id order, with no id twice.
  std::sort(listed.begin(), listed.end());
  std::vector<int> embedded;
  for (const resources::ImageResource& image : resources::AllImages()) embedded.push_back(image.id);
  // Equality with the sorted list holds only if AllImages runs in ascending id order.
  EXPECT_EQ(embedded, listed);
  // 3008 lies among the 3000s ids but is not embedded.
  EXPECT_EQ(resources::FindImage(3008), nullptr);
  EXPECT_EQ(resources::FindImage(-1), nullptr);
}

TEST(ImageResources, PitchAndTuneKnobsShareOneFile) {
  const resources::ImageResource* pitch = resources::FindImage(3038);
  const resources::ImageResource* tune = resources::FindImage(3041);
  ASSERT_NE(pitch, nullptr);
  ASSERT_NE(tune, nullptr);
  EXPECT_STREQ(pitch->fileName, "knobs/QF_Osc_Pitch_Tune_Knob_30px.png");
  EXPECT_STREQ(tune->fileName, pitch->fileName);
  EXPECT_EQ(tune->png, pitch->png);
  EXPECT_EQ(tune->pngSize, pitch->pngSize);
  // Every other file name belongs to one id only.
  std::vector<std::string> names;
  for (const resources::ImageResource& image : resources::AllImages()) names.emplace_back(image.fileName);
  std::sort(names.begin(), names.end());
  // After sorting, unique keeps one name fewer than there are images, so exactly one extra copy of
  // a name exists: the shared knob file.
  EXPECT_EQ(std::unique(names.begin(), names.end()) - names.begin(), static_cast<long>(names.size()) - 1);
}

TEST(ImageResources, EachDeliverableListsItsOwnBadges) {
  const auto has = [](std::span<const int> ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  const std::span<const int> vst3 = resources::Vst3ImageIds();
  const std::span<const int> vst2 = resources::Vst2ImageIds();
  EXPECT_EQ(vst3.size(), 105u);
  EXPECT_EQ(vst2.size(), 104u);
  EXPECT_TRUE(has(vst3, 10018) && has(vst3, 10020) && !has(vst3, 10019));
  EXPECT_TRUE(has(vst2, 10019) && !has(vst2, 10018) && !has(vst2, 10020));
  for (std::span<const int> ids : {vst3, vst2}) {
    // Each list must be sorted and may name only embedded ids.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (int id : ids) EXPECT_NE(resources::FindImage(id), nullptr) << id;
  }
}

TEST(ImageResources, LogoEyeWindowsAreFullyTransparent) {
  const resources::ImageResource* logo = resources::FindImage(10004);
  ASSERT_NE(logo, nullptr);
  const Pixels pixels = Decode(*logo);
  ASSERT_EQ(pixels.width, 740);
  // Each eye window is 88 × 44 pixels starting at row 159, with left edges at 242 and 409, and
  // every alpha byte inside must be 0.
  for (int left : {242, 409}) {
    int opaque = 0;
    for (int y = 159; y < 159 + 44; ++y)
      for (int x = left; x < left + 88; ++x) opaque += pixels.At(x, y)[3] != 0;
    EXPECT_EQ(opaque, 0) << "eye window at " << left;
  }
  // The logo itself is drawn round them.
  EXPECT_NE(pixels.At(242 + 44, 159 - 6)[3], 0);
}

TEST(ImageResources, EveryFrameDiffersFromTheOneBefore) {
  for (const resources::ImageResource& image : resources::AllImages()) {
    // A single-frame image has no neighbour to compare.
    if (image.frames < 2) continue;
    SCOPED_TRACE(image.id);
    const Pixels pixels = Decode(image);
    ASSERT_GT(pixels.height, 0);
    // Integer division; the first test checks that the height is an exact multiple of the frame
    // count.
    const int frameHeight = pixels.height / image.frames;
    for (int frame = 1; frame < image.frames; ++frame)
      EXPECT_FALSE(FramesEqual(pixels, frameHeight, frame - 1, frame)) << frame;
  }
}

}  // namespace
