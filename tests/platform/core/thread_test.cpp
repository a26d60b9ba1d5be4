/*
 * Starts worker threads through AfxBeginThread and checks suspending, resuming, priorities, exit
 * codes, failures and who deletes the thread object. Most tests share one pattern: start a Worker
 * suspended, take over its thread object, resume it, wait for Started, ask it to stop, then delete
 * the object. The Worker lives on the test's stack and is used by the thread through a pointer, so
 * it has to outlast the thread.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// A worker in the manner of the link threads: it announces its start, then runs
// rounds until asked to stop, each round waiting on a wake event.
struct Worker {
  // Manual-reset, so it stays signalled and can be waited on or probed repeatedly.
  HANDLE Started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Auto-reset, so one SetEvent lets one round through. A signal given before the thread waits is
  // kept until it does.
  HANDLE Wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<bool> Stop{false};
  std::atomic<int> Rounds{0};
  std::atomic<DWORD> ThreadId{0};

  // The thread must be past its last use of both events by now.
  ~Worker() {
    CloseHandle(Started);
    CloseHandle(Wake);
  }

  static UINT Run(LPVOID parameter) {
    auto* self = static_cast<Worker*>(parameter);
    // Stored before Started is set, so whoever has waited for Started can read the id.
    self->ThreadId = GetCurrentThreadId();
    SetEvent(self->Started);
    while (!self->Stop) {
      WaitForSingleObject(self->Wake, INFINITE);
      ++self->Rounds;
    }
    // A value other than 0 and STILL_ACTIVE, so that reading the exit code proves it came from
    // here.
    return 42;
  }

  // Stop is set before the wake. The other way round, the thread could wake, still find Stop false
  // and wait again with no further signal to come.
  void RequestStop() {
    Stop = true;
    SetEvent(Wake);
  }
};

// Starts the thread suspended so that m_bAutoDelete can be cleared before it runs; a quick thread
// could otherwise delete the object while the test still uses it. The caller has to resume and
// delete it. Returns null if the start failed.
CWinThread* BeginKept(Worker& worker, int priority = THREAD_PRIORITY_NORMAL) {
  CWinThread* thread = AfxBeginThread(Worker::Run, &worker, priority, 0, CREATE_SUSPENDED);
  if (thread != nullptr) thread->m_bAutoDelete = FALSE;
  return thread;
}

}  // namespace

TEST(Threads, SuspendedThreadRunsOnlyAfterResume) {
  Worker worker;
  CWinThread* thread = BeginKept(worker);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(worker.Started, 50), WAIT_TIMEOUT);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);

  // ResumeThread returns the suspend count from before the call: 1 for the suspended thread, then
  // 0 once it runs.
  EXPECT_EQ(thread->ResumeThread(), 1u);
  EXPECT_EQ(WaitForSingleObject(worker.Started, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(thread->ResumeThread(), 0u) << "a running thread has no suspend count";

  worker.RequestStop();
  delete thread;
}

TEST(Threads, KeptThreadStopsOnRequestAndIsJoinedByAWait) {
  Worker worker;
  CWinThread* thread = BeginKept(worker);
  ASSERT_NE(thread, nullptr);
  ResumeThread(thread->m_hThread);
  WaitForSingleObject(worker.Started, INFINITE);
  EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 20), WAIT_TIMEOUT) << "still waiting on its event";

  worker.RequestStop();
  EXPECT_EQ(WaitForSingleObject(thread->m_hThread, INFINITE), WAIT_OBJECT_0);
  // The thread object converts to its handle, so it can be passed to the wait functions directly.
  EXPECT_EQ(WaitForSingleObject(*thread, 0), WAIT_OBJECT_0) << "an ended thread stays signalled";
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(*thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_TRUE(CloseHandle(thread->m_hThread)) << "closing the handle leaves the object alive";
  EXPECT_EQ(WaitForSingleObject(*thread, 0), WAIT_OBJECT_0);
  delete thread;
}

TEST(Threads, ThreadIdIsKnownAtCreationAndIsTheWorkersOwn) {
  Worker worker;
  CWinThread* thread = BeginKept(worker);
  ASSERT_NE(thread, nullptr);
  // The id is there while the thread is still suspended, and is later compared with the one the
  // thread itself has recorded.
  EXPECT_NE(thread->m_nThreadID, 0u);
  EXPECT_NE(thread->m_nThreadID, GetCurrentThreadId());
  thread->ResumeThread();
  WaitForSingleObject(worker.Started, INFINITE);
  EXPECT_EQ(worker.ThreadId, thread->m_nThreadID);
  worker.RequestStop();
  WaitForSingleObject(*thread, INFINITE);
  delete thread;
}

TEST(Threads, PrioritiesAreKeptEvenWithoutThePrivilegeToRaise) {
  struct Case {
    int Priority;
  };
  for (Case c : {Case{THREAD_PRIORITY_NORMAL}, Case{THREAD_PRIORITY_ABOVE_NORMAL},
                 Case{THREAD_PRIORITY_HIGHEST}, Case{THREAD_PRIORITY_TIME_CRITICAL},
                 Case{THREAD_PRIORITY_BELOW_NORMAL}, Case{THREAD_PRIORITY_IDLE}}) {
    SCOPED_TRACE(c.Priority);
    Worker worker;
    CWinThread* thread = BeginKept(worker, c.Priority);
    ASSERT_NE(thread, nullptr);
    // Read before the thread is resumed: the priority given at the start is already in force.
    // Further down it is changed while the thread runs.
    EXPECT_EQ(thread->GetThreadPriority(), c.Priority);
    thread->ResumeThread();
    WaitForSingleObject(worker.Started, INFINITE);
    EXPECT_TRUE(SetThreadPriority(*thread, THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(GetThreadPriority(*thread), THREAD_PRIORITY_ABOVE_NORMAL);
    worker.RequestStop();
    WaitForSingleObject(*thread, INFINITE);
    delete thread;
  }
}

TEST(Threads, InvalidStartsAndHandlesFail) {
  EXPECT_EQ(AfxBeginThread(nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  Worker worker;
  // The start is refused, so no thread uses the worker and there is nothing to stop.
  EXPECT_EQ(AfxBeginThread(Worker::Run, &worker, 7), nullptr) << "7 is no thread priority";

  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // An event is a real handle but not a thread, so the thread calls must check the kind of the
  // handle and not just that it exists. ResumeThread reports failure as -1 in a DWORD.
  EXPECT_EQ(ResumeThread(event), static_cast<DWORD>(-1));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeThread(event, &code));
  EXPECT_FALSE(SetThreadPriority(nullptr, THREAD_PRIORITY_NORMAL));
  CloseHandle(event);
}

TEST(Threads, DeletingANeverResumedThreadEndsItWithoutRunningIt) {
  Worker worker;
  CWinThread* thread = BeginKept(worker);
  ASSERT_NE(thread, nullptr);
  delete thread;
  // Started would have been signalled by the first steps of Run, so a wait of zero that times out
  // shows that Run never began.
  EXPECT_EQ(WaitForSingleObject(worker.Started, 0), WAIT_TIMEOUT);
}

TEST(Threads, AutoDeletedThreadRunsToItsEnd) {
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CWinThread* thread = AfxBeginThread(
      [](LPVOID parameter) -> UINT {
        SetEvent(static_cast<HANDLE>(parameter));
        return 0;
      },
      done);
  // The thread was not started suspended and deletes its object when it ends, perhaps already by
  // now, so the pointer is only compared and never followed.
  EXPECT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(done, INFINITE), WAIT_OBJECT_0);
  CloseHandle(done);
}

TEST(Threads, AWaiterMayCloseTheEventAWorkerSetAtOnce) {
  for (int round = 0; round < 200; ++round) {
    // Even rounds use a manual-reset event and odd rounds an auto-reset one, 100 of each.
    HANDLE done = CreateEventW(nullptr, round % 2 == 0, FALSE, nullptr);
    CWinThread* thread = AfxBeginThread(
        [](LPVOID parameter) -> UINT {
          SetEvent(static_cast<HANDLE>(parameter));
          return 0;
        },
        done, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(done, INFINITE), WAIT_OBJECT_0);
    // Closed as soon as the wait returns, when the worker may still be on its way out of SetEvent;
    // the many rounds give that overlap a chance to occur.
    CloseHandle(done);
    delete thread;
  }
}

TEST(Threads, AStartObserverSeesEveryThreadBeforeItRuns) {
  std::vector<platform::ThreadStart> starts;
  std::vector<bool> ranBeforeSeen;
  Worker suspended;
  Worker running;
  platform::SetThreadStartObserver([&](const platform::ThreadStart& start) {
    starts.push_back(start);
    // The cast holds because both threads started while the observer is set are given a Worker as
    // parameter.
    auto* worker = static_cast<Worker*>(start.Parameter);
    // A wait of zero only probes the event, and since Started is manual-reset the probe does not
    // use up the signal.
    ranBeforeSeen.push_back(WaitForSingleObject(worker->Started, 0) == WAIT_OBJECT_0);
  });
  CWinThread* first =
      AfxBeginThread(Worker::Run, &suspended, THREAD_PRIORITY_ABOVE_NORMAL, 0, CREATE_SUSPENDED);
  first->m_bAutoDelete = FALSE;
  CWinThread* second = AfxBeginThread(Worker::Run, &running, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  second->m_bAutoDelete = FALSE;
  second->ResumeThread();
  // Removes the observer, which refers to this test's local vectors and must not be called after
  // they are gone.
  platform::SetThreadStartObserver({});

  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].Thread, first);
  EXPECT_EQ(starts[0].Priority, THREAD_PRIORITY_ABOVE_NORMAL);
  EXPECT_EQ(starts[0].CreateFlags & CREATE_SUSPENDED, CREATE_SUSPENDED);
  EXPECT_EQ(starts[0].Proc, &Worker::Run);
  EXPECT_EQ(starts[1].Thread, second);
  EXPECT_EQ(starts[1].Priority, THREAD_PRIORITY_NORMAL);
  EXPECT_EQ(ranBeforeSeen, (std::vector<bool>{false, false}));

  WaitForSingleObject(running.Started, INFINITE);
  running.RequestStop();
  WaitForSingleObject(*second, INFINITE);
  delete second;
  // This thread was never resumed, so it needs no stop request before its object is deleted.
  delete first;
}
