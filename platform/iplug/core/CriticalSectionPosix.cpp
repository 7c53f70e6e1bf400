/*
 * Backs CriticalSection with a recursive POSIX mutex built in place inside the object's own byte
 * storage. The constructor creates and initialises it, the destructor destroys it, and every other
 * member reaches it through Native.
 */
#include <pthread.h>

#include <new>

#include "platform/iplug/core/CriticalSection.h"

namespace iplug {

namespace {

pthread_mutex_t* Native(unsigned char* storage) {
  // std::launder gives a usable pointer to the mutex that placement new created in the byte array.
  return std::launder(reinterpret_cast<pthread_mutex_t*>(storage));
}

}  // namespace

CriticalSection::CriticalSection() {
  static_assert(sizeof(pthread_mutex_t) <= kNativeBytes && alignof(pthread_mutex_t) <= 8);
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // With the recursive type, the thread holding the lock may call Enter or TryEnter again; each
  // entry then needs its own Leave.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(new (native_) pthread_mutex_t, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

CriticalSection::~CriticalSection() { pthread_mutex_destroy(Native(native_)); }

void CriticalSection::Enter() { pthread_mutex_lock(Native(native_)); }

bool CriticalSection::TryEnter() { return pthread_mutex_trylock(Native(native_)) == 0; }

void CriticalSection::Leave() { pthread_mutex_unlock(Native(native_)); }

}  // namespace iplug
