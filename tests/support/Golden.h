#pragma once

// Golden renders: the exact bits of a render, hashed block by block and held against the hashes
// stored in tests/data/golden/, so a change names the first block whose output differs.
// THWONK_REGENERATE_GOLDEN=1 in the environment writes the stored hashes anew instead (for a
// deliberate change of the sound).

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace golden {

// FNV-1a over the 64 bits of each value, lowest byte first.
struct BitHash {
  uint64_t h = 14695981039346656037ull;
  void Add(double x) {
    uint64_t bits = std::bit_cast<uint64_t>(x);
    for (int k = 0; k < 8; ++k) {
      h ^= bits & 0xFF;
      h *= 1099511628211ull;
      bits >>= 8;
    }
  }
  void Add(const double* x, int64_t n) {
    for (int64_t i = 0; i < n; ++i) Add(x[i]);
  }
};

// One hash per block of a render.
class BlockHashes {
 public:
  void Add(double x) { current.Add(x); }
  void Add(const double* x, int64_t n) { current.Add(x, n); }
  // Closes the block: what was added since the last one is its hash.
  void EndBlock() {
    blocks.push_back(current.h);
    current = BitHash{};
  }
  const std::vector<uint64_t>& Blocks() const { return blocks; }

 private:
  BitHash current;
  std::vector<uint64_t> blocks;
};

// The first block in which two renders differ, as text ("" when they agree).
std::string FirstDifference(const std::vector<uint64_t>& expected, const std::vector<uint64_t>& actual);

// Holds a render's block hashes against the stored file `name` (tests/data/golden/NAME.txt): "" when
// they agree, else the first block that changed. With the regenerate switch on it writes the file
// and returns "".
std::string Check(const std::string& name, const std::vector<uint64_t>& blocks);

}  // namespace golden
