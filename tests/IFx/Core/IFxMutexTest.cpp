/*
 * Checks that the mutex counts the holds of one thread, that its guard gives back exactly its own
 * hold, and that it keeps two threads' updates apart. The first two tests ask a second thread
 * whether the lock is free. The holder itself cannot tell, because a recursive lock lets it in
 * again.
 */
#include "IFx/Core/IFxMutex.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Whether another thread could take the lock at this moment.
bool FreeForOtherThreads(IFxMutex& mutex)
{
  bool taken = false;
  std::thread probe([&] {
    taken = mutex.TryEnter();
    if (taken) mutex.Leave();
  });
  probe.join();
  return taken;
}

TEST(IFxMutex, IsRecursiveAndHeldUntilTheLastLeave)
{
  IFxMutex mutex;
  mutex.Enter();
  mutex.Enter();  // a second take on the same thread must not deadlock
  // A successful TryEnter counts as a third hold, so the two Leaves below bring the count from 3
  // to 1.
  EXPECT_TRUE(mutex.TryEnter());
  mutex.Leave();
  mutex.Leave();
  EXPECT_FALSE(FreeForOtherThreads(mutex)) << "one Enter is still outstanding";
  mutex.Leave();
  EXPECT_TRUE(FreeForOtherThreads(mutex));
}

TEST(IFxMutex, GuardReleasesOnEveryExitAndNests)
{
  IFxMutex mutex;
  bool heldAfterInnerScope = false;
  auto run = [&](bool leaveEarly) {
    IFxMutexGuard outer(mutex);
    {
      IFxMutexGuard inner(mutex);
      if (leaveEarly) return;
    }
    heldAfterInnerScope = !FreeForOtherThreads(mutex);
  };
  run(true);
  EXPECT_TRUE(FreeForOtherThreads(mutex)) << "an early return left the lock taken";
  run(false);
  EXPECT_TRUE(heldAfterInnerScope) << "the inner guard released the outer one's hold";
  EXPECT_TRUE(FreeForOtherThreads(mutex));
}

TEST(IFxMutex, SerialisesThreads)
{
  IFxMutex mutex;
  long counter = 0;  // deliberately unsynchronised apart from the lock
  constexpr int kRounds = 20000;
  auto work = [&] {
    for (int i = 0; i < kRounds; ++i)
    {
      IFxMutexGuard lock(mutex);
      // Without the lock both threads could read the same value and lose an increment, ending
      // below 40000.
      counter = counter + 1;
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 2L * kRounds);
}

}  // namespace
