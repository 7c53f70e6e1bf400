#pragma once

#include <cstdint>
#include <memory>

#include "engine/waveforms/FftInPlace.h"
#include "engine/waveforms/WaveTable.h"

namespace Quillfen {

// The band-limited tables of `count` cycles, shared read-only across the process: every caller that
// asks for the same cycle (compared bit for bit) while its table is alive gets the one built first.
// A null cycle gives a null table. The tables missing are built together, into one store. A table
// lives while any provider holds it, and the tables of the latest complete set stay alive after it,
// so that an instance created after another one was deleted still finds them.
void SharedWaveTables(const double* const cycles[], int32_t count, std::shared_ptr<const WaveTable> tables[]);

// Keeps `count` tables alive in place of the set kept before.
void KeepLatestWaveTables(const std::shared_ptr<const WaveTable>* tables, int32_t count);

}  // namespace Quillfen
