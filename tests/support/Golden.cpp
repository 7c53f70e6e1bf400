/*
 * Check compares a render's block hashes with a stored golden file, or rewrites that file when
 * regeneration is switched on. Read parses the file into hashes indexed by block. FirstDifference
 * then reports the first block whose hash differs, or a difference in block count. Every function
 * here returns text, and the empty string means the render and the stored hashes agree.
 */
#include "tests/support/Golden.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace golden {
namespace {

// The file is named after the render inside the THWONK_GOLDEN_DIR directory, so the render "x"
// maps to THWONK_GOLDEN_DIR/x.txt.
std::string PathOf(const std::string& name) { return std::string(THWONK_GOLDEN_DIR) + "/" + name + ".txt"; }

bool Regenerating() {
  const char* value = std::getenv("THWONK_REGENERATE_GOLDEN");
  // Regeneration stays off when the variable is unset, empty or "0"; any other value, such as "1"
  // or even "no", turns it on.
  return value != nullptr && std::strcmp(value, "") != 0 && std::strcmp(value, "0") != 0;
}

std::string Hex(uint64_t h) {
  char text[24];
  // The format gives 16 zero-padded hex digits after "0x": 255 becomes "0x00000000000000ff", which
  // is 18 characters plus the terminator and fits in 24.
  std::snprintf(text, sizeof text, "0x%016" PRIx64, h);
  return text;
}

// The file: a comment line, then "BLOCK HASH" on each line.
bool Read(const std::string& path, std::vector<uint64_t>& blocks) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    size_t block = 0;
    std::string hash;
    // Each block number must equal the count read so far, so the lines must run 0, 1, 2 in order
    // with no gap. One malformed or misnumbered line fails the whole read. Base 16 in strtoull
    // accepts the "0x" prefix that Write puts there.
    if (!(fields >> block >> hash) || block != blocks.size()) return false;
    blocks.push_back(std::strtoull(hash.c_str(), nullptr, 16));
  }
  return true;
}

bool Write(const std::string& path, const std::string& name, const std::vector<uint64_t>& blocks) {
  // Binary: the same line ends from every platform's build.
  std::ofstream out(path, std::ios::binary);
  out << "# " << name << ": FNV-1a of each block's output bits (block, hash)\n";
  for (size_t b = 0; b < blocks.size(); ++b) out << b << ' ' << Hex(blocks[b]) << '\n';
  return static_cast<bool>(out);
}

}  // namespace

std::string FirstDifference(const std::vector<uint64_t>& expected, const std::vector<uint64_t>& actual) {
  for (size_t b = 0; b < expected.size() && b < actual.size(); ++b) {
    if (expected[b] != actual[b]) {
      return "block " + std::to_string(b) + " of " + std::to_string(expected.size()) + " changed first (" +
             Hex(expected[b]) + " expected, " + Hex(actual[b]) + " rendered)";
    }
  }
  // A length mismatch is reported only when every shared block agrees. For example, 3 expected and
  // 2 rendered gives "2 blocks rendered, 3 expected".
  if (expected.size() != actual.size())
    return std::to_string(actual.size()) + " blocks rendered, " + std::to_string(expected.size()) +
           " expected";
  return "";
}

std::string Check(const std::string& name, const std::vector<uint64_t>& blocks) {
  const std::string path = PathOf(name);
  // While regenerating, no comparison is made; the result says only whether the write succeeded.
  if (Regenerating()) return Write(path, name, blocks) ? "" : "cannot write " + path;
  std::vector<uint64_t> expected;
  if (!Read(path, expected)) return "cannot read the golden hashes " + path;
  const std::string difference = FirstDifference(expected, blocks);
  return difference.empty() ? "" : name + ": " + difference;
}

}  // namespace golden
