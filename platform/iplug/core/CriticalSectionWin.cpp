/*
 * Backs CriticalSection with a Windows CRITICAL_SECTION constructed in place in the object's byte
 * storage. Enter, TryEnter and Leave map one to one onto the system calls.
 */
#include <windows.h>

#include <new>

#include "platform/iplug/core/CriticalSection.h"

namespace iplug {

namespace {

CRITICAL_SECTION* Native(unsigned char* storage) {
  return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage));
}

}  // namespace

CriticalSection::CriticalSection() {
  static_assert(sizeof(CRITICAL_SECTION) <= kNativeBytes && alignof(CRITICAL_SECTION) <= 8);
  InitializeCriticalSection(new (native_) CRITICAL_SECTION);
}

CriticalSection::~CriticalSection() { DeleteCriticalSection(Native(native_)); }

void CriticalSection::Enter() { EnterCriticalSection(Native(native_)); }

// The call returns nonzero when the section is taken, which includes the case where this thread
// already owns it.
bool CriticalSection::TryEnter() { return TryEnterCriticalSection(Native(native_)) != FALSE; }

void CriticalSection::Leave() { LeaveCriticalSection(Native(native_)); }

}  // namespace iplug
