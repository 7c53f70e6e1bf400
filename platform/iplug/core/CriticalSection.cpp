/*
 * Backs the re-entrant lock with a recursive POSIX mutex; each Enter or successful TryEnter needs
 * one Leave.
 */
#include "platform/iplug/core/CriticalSection.h"

namespace iplug {

CriticalSection::CriticalSection() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mutex_, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

CriticalSection::~CriticalSection() { pthread_mutex_destroy(&mutex_); }

void CriticalSection::Enter() { pthread_mutex_lock(&mutex_); }

// Returns at once: true only when the lock was taken, re-entry included.
bool CriticalSection::TryEnter() { return pthread_mutex_trylock(&mutex_) == 0; }

void CriticalSection::Leave() { pthread_mutex_unlock(&mutex_); }

}  // namespace iplug
