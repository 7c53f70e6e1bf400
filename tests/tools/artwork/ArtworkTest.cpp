// The artwork tool as the build runs it: the same bytes on every run, and a one-line refusal that
// names the image for a table it cannot draw from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "resources/ImageResources.h"

namespace {

// Folds the process id into the name, so test processes sharing TempDir do not overwrite each
// other's tables, folders or captured stderr.
std::string TempPath(const std::string& name) {
  return testing::TempDir() + "artwork-" + std::to_string(getpid()) + "-" + name;
}

// The tool's exit code (-1 when it did not exit normally) and everything it wrote to stderr.
struct ArtworkRun {
  int status = -1;
  std::string err;
};

// Runs the tool on a table into a fresh folder; what it printed on stderr comes back.
ArtworkRun Artwork(const std::string& table, const std::string& outDir,
                   const std::string& fonts = ARTWORK_FONTS) {
  const std::string errPath = TempPath("stderr.txt");
  // Paths are joined unquoted into a shell command, so they must be free of spaces and shell
  // characters; stderr goes to a file because std::system hands back only a status.
  const std::string command = std::string(ARTWORK_TOOL) + " --table " + table + " --fonts " + fonts +
                              " --out " + outDir + " --source " + outDir + "/Table.cpp 2>" + errPath;
  ArtworkRun run;
  const int status = std::system(command.c_str());
  // std::system returns a wait status; WEXITSTATUS gives the tool's own exit code only after a
  // normal exit, and any other ending becomes -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errPath);
  run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  return run;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Artwork, AnotherRunDrawsTheSameBytesAsTheBuild) {
  const std::string out = TempPath("again");
  // Removing any leftover folder means every file read below was written by this run.
  std::filesystem::remove_all(out);
  const ArtworkRun run = Artwork(ARTWORK_TABLE, out);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const resources::ImageResource& image : resources::AllImages()) {
    const std::string bytes = ReadFile(out + "/" + image.fileName);
    // Each image the tool draws must equal, byte for byte, the one resources::AllImages holds; the
    // image id names any that differ.
    EXPECT_TRUE(bytes == std::string(reinterpret_cast<const char*>(image.png), image.pngSize)) << image.id;
  }
  std::filesystem::remove_all(out);
}

TEST(Artwork, RefusesATableItCannotDrawFrom) {
  // One valid row; each case below adds to it or replaces it, so exactly one thing is wrong.
  const std::string good = "1000 | a.png | 48x20 | 2 | button | amber | both | ON\n";
  const struct {
    const char* what;
    std::string rows;
    std::string message;
  } cases[] = {
      {"duplicate id", good + "1000 | b.png | 48x20 | 2 | button | amber | both | ON\n",
       "artwork: image 1000 appears twice in the table\n"},
      {"one file, two sizes", good + "1001 | a.png | 48x20 | 3 | button | amber | both | ON\n",
       "artwork: image 1001 shares the file a.png with image 1000 but not its size, frames, kind or text\n"},
      {"unknown kind", "3000 | k.png | 30x30 | 128 | dial | amber | both |\n",
       "artwork: image 3000 has an unknown kind 'dial'\n"},
      {"bad size", "3000 | k.png | 30 | 128 | knob | amber | both |\n",
       "artwork: image 3000 has no frame size WxH\n"},
      {"unknown accent", "3000 | k.png | 30x30 | 128 | knob | pink | both |\n",
       "artwork: image 3000 has an unknown accent 'pink'\n"},
      {"missing column", "3000 | k.png | 30x30 | 128 | knob | amber\n",
       "artwork: image 3000 has 6 columns, not 8\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string table = TempPath("bad.table");
    // The table path is reused and rewritten for each case; its first line is a comment the reader
    // skips.
    std::ofstream(table) << "# a small table\n" << c.rows;
    const ArtworkRun run = Artwork(table, TempPath("bad"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
  }
  // A file it cannot write names the image too.
  const std::string table = TempPath("good.table");
  std::ofstream(table) << good;
  const std::string blocker = TempPath("blocker");
  // A plain file at the output path makes writing under it fail, so the message names image 1000,
  // the table's only row.
  std::ofstream(blocker) << "a file where the output folder should be";
  const ArtworkRun run = Artwork(table, blocker);
  EXPECT_EQ(run.status, 1);
  // rfind at position 0 is a starts-with test; the text after the prefix is not checked.
  EXPECT_EQ(run.err.rfind("artwork: image 1000 cannot be written to ", 0), 0u) << run.err;
  // A fonts folder that does not exist also ends in exit status 1; its message is not checked.
  EXPECT_EQ(Artwork(table, TempPath("nofonts"), "/nonexistent").status, 1);
}

}  // namespace
