#include "engine/waveforms/SharedWaveTables.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/iplug/core/CriticalSection.h"

namespace Quillfen {

namespace {

constexpr size_t kCycleBytes = sizeof(double) * kFftSize;

struct Entry {
  size_t hash;
  // The copy of the cycle compared against, in the store its table was built into.
  const double* cycle;
  std::shared_ptr<const void> cycleMemory;
  std::weak_ptr<const WaveTable> table;
};

struct Cache {
  iplug::CriticalSection lock;
  std::vector<Entry> entries;
  std::vector<std::shared_ptr<const WaveTable>> latest;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

size_t HashOf(const double cycle[kFftSize]) {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(cycle), kCycleBytes));
}

std::shared_ptr<const WaveTable> Find(const Cache& cache, size_t hash, const double cycle[kFftSize]) {
  for (const Entry& e : cache.entries) {
    if (e.hash != hash || std::memcmp(e.cycle, cycle, kCycleBytes) != 0) continue;
    if (std::shared_ptr<const WaveTable> table = e.table.lock()) return table;
  }
  return nullptr;
}

}  // namespace

void SharedWaveTables(const double* const cycles[], int32_t count,
                      std::shared_ptr<const WaveTable> tables[]) {
  Cache& cache = TheCache();
  std::vector<size_t> hashes(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) hashes[i] = cycles[i] ? HashOf(cycles[i]) : 0;
  // Held while building too: two instances created at once build each table only once.
  iplug::CriticalSectionLock hold(cache.lock);
  std::erase_if(cache.entries, [](const Entry& e) { return e.table.expired(); });
  int32_t missing = 0;
  for (int32_t i = 0; i < count; ++i) {
    tables[i] = cycles[i] ? Find(cache, hashes[i], cycles[i]) : nullptr;
    if (cycles[i] && !tables[i]) missing += 1;
  }
  if (missing == 0) return;
  // Room for every missing table's levels and the copy of its cycle.
  WaveTableStore store(static_cast<size_t>(missing) * (WaveTable::kLevelsPerBuild + 1) * kFftSize);
  for (int32_t i = 0; i < count; ++i) {
    if (!cycles[i] || tables[i]) continue;
    // A cycle that comes twice in one call is built once.
    if ((tables[i] = Find(cache, hashes[i], cycles[i]))) continue;
    double* copy = store.Take(kFftSize);
    std::shared_ptr<const void> copyMemory = store.Memory();
    if (copy == nullptr) {
      auto own = std::make_unique_for_overwrite<double[]>(kFftSize);
      copy = own.get();
      copyMemory = std::move(own);
    }
    std::memcpy(copy, cycles[i], kCycleBytes);
    auto table = std::make_shared<WaveTable>();
    table->Build(copy, store);
    tables[i] = table;
    cache.entries.push_back(Entry{hashes[i], copy, std::move(copyMemory), table});
  }
}

void KeepLatestWaveTables(const std::shared_ptr<const WaveTable>* tables, int32_t count) {
  Cache& cache = TheCache();
  std::vector<std::shared_ptr<const WaveTable>> kept(tables, tables + std::max(count, 0));
  iplug::CriticalSectionLock hold(cache.lock);
  cache.latest.swap(kept);
  // The set kept before is released with `kept`, after the lock.
}

}  // namespace Quillfen
