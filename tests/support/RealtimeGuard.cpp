/*
 * Replaces the C library's allocation and locking functions for the whole program with versions
 * that count and then forward to the real ones. Counting happens only on a thread where a guard is
 * alive, so other threads do not disturb the result. The counters only grow; each guard remembers
 * their values at its start and reports the difference. In a sanitizer build nothing is replaced
 * and the counts stay at zero, so ask counts() before relying on them.
 */
#include "support/RealtimeGuard.h"
#include "support/UnderSanitizer.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

#include <cstdlib>

#if ! defined (ZURE_UNDER_SANITIZER)
 #define ZURE_COUNTS_ALLOCATIONS 1
#endif

#if ZURE_COUNTS_ALLOCATIONS
// The C library's own entry points are called directly here, without dlsym, which may itself
// allocate and would then call back into these replacements.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}
#endif

namespace
{
// Plain thread-locals of trivial type: reading them never allocates.
thread_local bool guardActive = false;
thread_local std::size_t allocationCount = 0;
thread_local std::size_t freeCount = 0;
thread_local std::size_t lockCount = 0;

template <typename Function>
Function nextSymbol (const char* name) noexcept
{
    // RTLD_NEXT searches the libraries loaded after this one, so it finds the real function and
    // not the replacement of the same name.
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

inline void countAllocation() noexcept
{
    if (guardActive)
        ++allocationCount;
}

inline void countLock() noexcept
{
    if (guardActive)
        ++lockCount;
}
} // namespace

#if ZURE_COUNTS_ALLOCATIONS
extern "C"
{
    void* malloc (size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    // A resize counts as one allocation, even when it shrinks or keeps the block in place, and
    // never as a free.
    void* realloc (void* pointer, size_t size)
    {
        countAllocation();
        return __libc_realloc (pointer, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    // This function reports failure through its return value, so the null check is turned into an
    // error code.
    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        countAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12; // ENOMEM
    }

    void free (void* pointer)
    {
        // Freeing null does nothing, so it is not counted.
        if (pointer != nullptr && guardActive)
            ++freeCount;
        __libc_free (pointer);
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        // The lookup happens once, on the first call; later calls reuse the pointer.
        static auto real = nextSymbol<int (*) (pthread_mutex_t*)> ("pthread_mutex_lock");
        countLock();
        return real (mutex);
    }

    // An attempt counts whether or not it gets the mutex.
    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        static auto real = nextSymbol<int (*) (pthread_mutex_t*)> ("pthread_mutex_trylock");
        countLock();
        return real (mutex);
    }

    int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
    {
        static auto real = nextSymbol<int (*) (pthread_rwlock_t*)> ("pthread_rwlock_rdlock");
        countLock();
        return real (lock);
    }

    int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
    {
        static auto real = nextSymbol<int (*) (pthread_rwlock_t*)> ("pthread_rwlock_wrlock");
        countLock();
        return real (lock);
    }

    int pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
    {
        static auto real = nextSymbol<int (*) (pthread_cond_t*, pthread_mutex_t*)> ("pthread_cond_wait");
        countLock();
        return real (condition, mutex);
    }

    // Counted even when the semaphore is available and the call returns at once.
    int sem_wait (sem_t* semaphore)
    {
        static auto real = nextSymbol<int (*) (sem_t*)> ("sem_wait");
        countLock();
        return real (semaphore);
    }
}
#endif

// With the counter at 5 when the guard starts and 8 later, allocations() gives 3. What an inner
// guard sees is also part of the outer guard's count.
RealtimeGuard::RealtimeGuard() noexcept
    : allocationsAtStart (allocationCount), freesAtStart (freeCount), locksAtStart (lockCount), wasActive (guardActive)
{
    guardActive = true;
}

RealtimeGuard::~RealtimeGuard() noexcept
{
    // Restoring the earlier flag instead of clearing it keeps an outer guard counting after an
    // inner one ends. Guards must end on the thread that made them, in reverse order.
    guardActive = wasActive;
}

bool RealtimeGuard::counts() noexcept
{
   #if ZURE_COUNTS_ALLOCATIONS
    return true;
   #else
    return false;
   #endif
}

// The counters belong to the calling thread, so these results mean something only on the guard's
// own thread.
std::size_t RealtimeGuard::allocations() const noexcept { return allocationCount - allocationsAtStart; }
std::size_t RealtimeGuard::frees() const noexcept { return freeCount - freesAtStart; }
std::size_t RealtimeGuard::locks() const noexcept { return lockCount - locksAtStart; }
