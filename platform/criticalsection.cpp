/*
 * Keeps a recursive pthread mutex inside the caller's own bytes, so a section must be initialized
 * before any other call, stay at its address while in use and be deleted last.
 */
#include "platform/criticalsection.h"

#include <new>
#include <pthread.h>

namespace quillomard::platform
{

namespace
{

// A platform with a larger or more strictly aligned mutex fails to compile here instead of
// overrunning the storage.
static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::opaque));
static_assert(alignof(pthread_mutex_t) <= alignof(CRITICAL_SECTION));

pthread_mutex_t* Mutex(CRITICAL_SECTION& section)
{
    return reinterpret_cast<pthread_mutex_t*>(section.opaque);
}

} // namespace

void InitializeCriticalSection(CRITICAL_SECTION& section)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    // Built in place without heap memory, so deleting has nothing to free.
    pthread_mutex_init(new (section.opaque) pthread_mutex_t, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

void DeleteCriticalSection(CRITICAL_SECTION& section)
{
    pthread_mutex_destroy(Mutex(section));
}

void EnterCriticalSection(CRITICAL_SECTION& section)
{
    pthread_mutex_lock(Mutex(section));
}

bool TryEnterCriticalSection(CRITICAL_SECTION& section)
{
    // For the owning thread this succeeds and adds a level that needs its own leave.
    return pthread_mutex_trylock(Mutex(section)) == 0;
}

void LeaveCriticalSection(CRITICAL_SECTION& section)
{
    // A recursive mutex refuses (EPERM) an unlock by a thread that does not own it.
    pthread_mutex_unlock(Mutex(section));
}

} // namespace quillomard::platform
