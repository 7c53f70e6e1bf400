#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Quillfen {

// Results of a pure function remembered by the sample index since a note started. An entry keeps the
// inputs it was computed from next to its outputs, and a lookup uses it only when every input has the
// same bits, so a remembered result is always the one the function gives. A note that repeats an
// earlier one sample for sample (same pitch, velocity and settings) finds its values there; anything
// else computes and takes the entry over.
//
// The entries are allocated when the stream is prepared and never in the audio block; indices past
// them are not remembered. The allocation is zeroed lazily by the system, so only the pages that
// notes reach are ever touched.
template <int32_t In, int32_t Out>
class IndexMemo {
 public:
  // Room for `seconds` of indices at `rate`, at most kMaxEntries; forgets everything.
  void Prepare(double rate, double seconds) {
    const double wanted = std::isfinite(rate) && rate > 0.0 ? std::ceil(rate * seconds) : 0.0;
    const size_t n = static_cast<size_t>(std::min(wanted, static_cast<double>(kMaxEntries)));
    if (n != size) {
      entries.reset(n > 0 ? static_cast<Entry*>(std::calloc(n, sizeof(Entry))) : nullptr);
      size = entries != nullptr ? n : 0;
    }
    Forget();
  }

  // Every entry stops counting, without touching them.
  void Forget() {
    if (++generation != 0) return;
    // The tag wrapped around (after 2^64 calls): only then are the entries cleared.
    for (size_t i = 0; i < size; ++i) entries[i].tag = 0;
    generation = 1;
  }

  // The outputs remembered at `index` for exactly these inputs, or null.
  [[gnu::always_inline]] const double* Find(uint32_t index, const double (&in)[In]) const {
    if (index >= size) return nullptr;
    const Entry& e = entries[index];
    bool same = e.tag == generation;
    for (int32_t k = 0; k < In; ++k) same = same && e.in[k] == std::bit_cast<uint64_t>(in[k]);
    return same ? e.out : nullptr;
  }

  // Remembers the outputs for these inputs at `index` (nothing past the entries).
  [[gnu::always_inline]] void Store(uint32_t index, const double (&in)[In], const double (&out)[Out]) {
    if (index >= size) return;
    Entry& e = entries[index];
    e.tag = generation;
    for (int32_t k = 0; k < In; ++k) e.in[k] = std::bit_cast<uint64_t>(in[k]);
    for (int32_t k = 0; k < Out; ++k) e.out[k] = out[k];
  }

  size_t Size() const { return size; }
  // Whether the entry at `index` holds a result (for whichever inputs).
  bool Holds(uint32_t index) const { return index < size && entries[index].tag == generation; }

  // An upper bound on the entries whatever the rate.
  static constexpr size_t kMaxEntries = size_t{1} << 17;

 private:
  struct Entry {
    uint64_t tag;  // the generation it was stored in; 0 never counts
    uint64_t in[In];
    double out[Out];
  };
  struct Free {
    void operator()(Entry* p) const { std::free(p); }
  };
  std::unique_ptr<Entry[], Free> entries;
  size_t size = 0;
  uint64_t generation = 1;
};

}  // namespace Quillfen
