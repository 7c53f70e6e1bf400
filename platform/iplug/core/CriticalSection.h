#pragma once

#include <cstddef>

namespace iplug {

// A re-entrant lock: the thread that holds it may enter again (a parameter change that sets
// further parameters, tempo sync from inside the audio block) and must leave as often as it entered.
class CriticalSection {
 public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter();
  bool TryEnter();
  void Leave();

 private:
  // The platform's lock lives here (a recursive pthread mutex, a Windows critical section); each
  // platform's file checks that it fits.
  static constexpr size_t kNativeBytes = 64;
  alignas(8) unsigned char native_[kNativeBytes];
};

// Holds a critical section for the lifetime of a scope.
class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CriticalSection& section) : section_(section) { section_.Enter(); }
  ~CriticalSectionLock() { section_.Leave(); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  CriticalSection& section_;
};

}  // namespace iplug
