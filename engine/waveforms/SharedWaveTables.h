#pragma once

#include <cstdint>
#include <memory>

#include "engine/waveforms/FftInPlace.h"
#include "engine/waveforms/WaveTable.h"

namespace Quillfen {

// The band-limited table of a cycle, shared read-only across the process: every caller that asks
// for the same cycle (compared bit for bit) while the table is alive gets the one built first. A
// table lives while any provider holds it, and the tables of the latest complete set stay alive
// after it, so that an instance created after another one was deleted still finds them.
std::shared_ptr<const WaveTable> SharedWaveTable(const double cycle[kFftSize]);

// Keeps `count` tables alive in place of the set kept before.
void KeepLatestWaveTables(const std::shared_ptr<const WaveTable>* tables, int32_t count);

}  // namespace Quillfen
