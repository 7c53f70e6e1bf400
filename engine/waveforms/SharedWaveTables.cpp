#include "engine/waveforms/SharedWaveTables.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/iplug/core/CriticalSection.h"

namespace Quillfen {

namespace {

struct Entry {
  size_t hash;
  std::vector<double> cycle;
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
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(cycle), sizeof(double) * kFftSize));
}

}  // namespace

std::shared_ptr<const WaveTable> SharedWaveTable(const double cycle[kFftSize]) {
  Cache& cache = TheCache();
  const size_t hash = HashOf(cycle);
  // Held while building too: two instances created at once build each table only once.
  iplug::CriticalSectionLock hold(cache.lock);
  std::erase_if(cache.entries, [](const Entry& e) { return e.table.expired(); });
  for (const Entry& e : cache.entries) {
    if (e.hash != hash || std::memcmp(e.cycle.data(), cycle, sizeof(double) * kFftSize) != 0) continue;
    if (std::shared_ptr<const WaveTable> table = e.table.lock()) return table;
  }
  auto table = std::make_shared<WaveTable>();
  table->Build(cycle);
  cache.entries.push_back(Entry{hash, std::vector<double>(cycle, cycle + kFftSize), table});
  return table;
}

void KeepLatestWaveTables(const std::shared_ptr<const WaveTable>* tables, int32_t count) {
  Cache& cache = TheCache();
  std::vector<std::shared_ptr<const WaveTable>> kept(tables, tables + std::max(count, 0));
  iplug::CriticalSectionLock hold(cache.lock);
  cache.latest.swap(kept);
  // The set kept before is released with `kept`, after the lock.
}

}  // namespace Quillfen
