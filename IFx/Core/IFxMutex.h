#pragma once

#include "IFx/Core/IFxConfig.h"

#if IFX_LOCK_CRITICAL_SECTION
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <pthread.h>
#endif

// The plug-in lock: one per instance, recursive, so that a locked call (a state restore, a
// processed block) can call operations that take it again on the same thread.
// Windows: a critical section; elsewhere a pthread mutex created recursive.
class IFxMutex
{
public:
  IFxMutex();
  ~IFxMutex();
  IFxMutex(const IFxMutex&) = delete;
  IFxMutex& operator=(const IFxMutex&) = delete;

  // [any thread] Blocks until the lock is held by the calling thread (again, when it already is).
  void Enter();
  // [any thread] Takes the lock only when no other thread holds it; true when taken.
  bool TryEnter();
  // [any thread] The holding thread gives back one Enter/TryEnter.
  void Leave();

private:
#if IFX_LOCK_CRITICAL_SECTION
  CRITICAL_SECTION mSection;
#else
  pthread_mutex_t mMutex;
#endif
};

// Holds an IFxMutex for the enclosing scope and releases it on every exit.
class IFxMutexGuard
{
public:
  explicit IFxMutexGuard(IFxMutex& mutex) : mMutex(mutex) { mMutex.Enter(); }
  ~IFxMutexGuard() { mMutex.Leave(); }
  IFxMutexGuard(const IFxMutexGuard&) = delete;
  IFxMutexGuard& operator=(const IFxMutexGuard&) = delete;

private:
  IFxMutex& mMutex;
};
