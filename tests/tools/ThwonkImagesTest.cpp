// thwonk images on the instrument's own deliverable: what its editor holds, written out and drawn.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "tests/tools/ToolRun.h"

namespace {

struct Listed {
  int id;
  std::string file, size;
  int frames;
};

// Only lines whose four fields all parse in order become rows, so header or malformed lines are
// dropped without error; extra trailing fields are ignored.
std::vector<Listed> ParseListing(const std::string& out) {
  std::vector<Listed> rows;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    Listed row;
    std::istringstream fields(line);
    if (fields >> row.id >> row.file >> row.size >> row.frames) rows.push_back(row);
  }
  return rows;
}

// The size of a PNG file, "WxH", or empty when it does not read.
std::string PngFileSize(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // Only the header is read here, so the width and height are known without decoding pixels.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return "";
  const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
  png_image_free(&image);
  return size;
}

TEST(ThwonkImages, ListsWritesAndDrawsWhatTheDeliverableHolds) {
  const ToolRun list = Thwonk("images", false);
  ASSERT_EQ(list.status, 0) << list.err;
  const std::vector<Listed> rows = ParseListing(list.out);
  ASSERT_EQ(rows.size(), 105u) << list.out;
  std::set<int> ids;
  for (const Listed& row : rows) ids.insert(row.id);
  // Ids are not contiguous: 10019 is absent between 10018 and 10020.
  EXPECT_TRUE(ids.count(10018) && ids.count(10020) && !ids.count(10019));
  // The surrounding spaces make the id and path match as whole fields, not as parts of longer
  // ones.
  EXPECT_NE(list.out.find(" 3038  knobs/QF_Osc_Pitch_Tune_Knob_30px.png "), std::string::npos) << list.out;

  const std::string folder = Out("extract");
  std::filesystem::remove_all(folder);
  const ToolRun extract = Thwonk("images --extract " + folder, false);
  ASSERT_EQ(extract.status, 0) << extract.err;
  EXPECT_EQ(extract.out, "104 files written to " + folder + "\n");
  for (const Listed& row : rows) {
    SCOPED_TRACE(row.id);
    const size_t x = row.size.find('x');
    // The extracted file stacks every frame vertically: a listed size "30x30" with 61 frames
    // expects a PNG of "30x1830".
    const int height = std::stoi(row.size.substr(x + 1)) * row.frames;
    EXPECT_EQ(PngFileSize(folder + "/" + row.file), row.size.substr(0, x) + "x" + std::to_string(height));
  }
  std::filesystem::remove_all(folder);

  const std::string sheet = Out("sheet.png");
  const ToolRun draw = Thwonk("images --sheet " + sheet, false);
  ASSERT_EQ(draw.status, 0) << draw.err;
  // rfind at position 0 tests a prefix, so only the sheet's width is fixed and its height may
  // vary.
  EXPECT_EQ(PngFileSize(sheet).rfind("1800x", 0), 0u);
  std::filesystem::remove(sheet);
}

// Without the flag the fake bundle is loaded; lacking an editor, the tool exits 1 with exactly one
// stderr line.
TEST(ThwonkImages, APlugInWithoutAnEditorIsRefusedInOneLine) {
  const ToolRun run = Thwonk("images");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "thwonk: the plug-in has no editor\n");
}

}  // namespace
