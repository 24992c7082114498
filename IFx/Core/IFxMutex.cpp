/*
 * Maps the plug-in lock onto the primitive selected at compile time, and in both branches a thread
 * that holds the lock can enter it again.
 */
#include "IFx/Core/IFxMutex.h"

#if IFX_LOCK_CRITICAL_SECTION

IFxMutex::IFxMutex() { InitializeCriticalSection(&mSection); }
IFxMutex::~IFxMutex() { DeleteCriticalSection(&mSection); }
void IFxMutex::Enter() { EnterCriticalSection(&mSection); }
bool IFxMutex::TryEnter() { return TryEnterCriticalSection(&mSection) != 0; }
void IFxMutex::Leave() { LeaveCriticalSection(&mSection); }

#else

IFxMutex::IFxMutex()
{
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // Must come before pthread_mutex_init reads the attributes; a default mutex could deadlock on a
  // nested Enter.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mMutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

IFxMutex::~IFxMutex() { pthread_mutex_destroy(&mMutex); }
void IFxMutex::Enter() { pthread_mutex_lock(&mMutex); }
bool IFxMutex::TryEnter() { return pthread_mutex_trylock(&mMutex) == 0; }
void IFxMutex::Leave() { pthread_mutex_unlock(&mMutex); }

#endif
