// Worker threads in the framework's manner: AfxBeginThread starts a thread object that
// may be created suspended, resumed later, waited on like any kernel object and kept
// after its end when automatic deletion is switched off.
#pragma once

#include "platform/sync.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using AFX_THREADPROC = UINT (*)(LPVOID parameter);

// Thread priorities, relative to the process. On Linux they map to nice values; a
// priority the process may not take (raising needs a privilege) is kept as the
// requested value but left without effect.
constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD STILL_ACTIVE = 259;

// The object of one worker thread. It is the thread's kernel object too: a wait on it
// (WaitForSingleObject on the object or on m_hThread) ends when the thread has ended.
//
// With m_bAutoDelete TRUE (the default) the object deletes itself when the thread
// ends, so the creator must not touch it afterwards; a creator that keeps the object
// starts the thread suspended, sets m_bAutoDelete to FALSE, resumes it, and deletes
// the object after waiting for its end. CloseHandle on the object does nothing: the
// object owns its handle.
class CWinThread : public platform::KernelObject {
 public:
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;
  // Waits for the thread's end. A thread that never was resumed ends without
  // running its function.
  ~CWinThread() override;

  operator HANDLE() { return this; }

  // Lowers the suspend count; the thread starts running when it reaches 0.
  // Returns the count before the call (0 for a running thread).
  DWORD ResumeThread();
  BOOL SetThreadPriority(int priority);
  int GetThreadPriority() const;

  bool Wait(DWORD milliseconds) override;
  bool Close() override;

  HANDLE m_hThread;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;

 private:
  friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD, LPSECURITY_ATTRIBUTES);
  friend BOOL GetExitCodeThread(HANDLE, LPDWORD);

  CWinThread(AFX_THREADPROC proc, LPVOID parameter, int priority, DWORD suspendCount);
  void Main();
  void ApplyPriority();

  AFX_THREADPROC Proc;
  LPVOID Parameter;
  mutable std::mutex Mutex;
  std::condition_variable Changed;
  int Priority;
  DWORD SuspendCount;
  int BaseNice = 0;
  bool Started = false;     // the thread has recorded its id
  bool HandedOver = false;  // AfxBeginThread is done with the object
  bool Abandoned = false;   // destroyed before it was resumed: end without running
  bool Ended = false;
  DWORD ExitCode = STILL_ACTIVE;
  std::thread Thread;
};

// Starts proc(parameter) on a new thread at the given priority; with CREATE_SUSPENDED
// in createFlags the thread waits for ResumeThread. The stack size and the security
// attributes are not used. Returns nullptr when no thread can be made.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID parameter, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0,
                           LPSECURITY_ATTRIBUTES security = nullptr);

// The same operations on a thread's handle. They fail with ERROR_INVALID_HANDLE on a
// handle that is not a thread.
DWORD ResumeThread(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// STILL_ACTIVE while the thread runs, then the value its function returned.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

// The calling thread's id, unique among the live threads of the process.
DWORD GetCurrentThreadId();

namespace platform {

// What a test sees of each thread AfxBeginThread made, on the creating thread, before
// AfxBeginThread returns; the thread has not run its function yet.
struct ThreadStart {
  CWinThread* Thread;
  AFX_THREADPROC Proc;
  LPVOID Parameter;
  int Priority;
  DWORD CreateFlags;
};
using ThreadStartObserver = std::function<void(const ThreadStart& start)>;
// Installs the observer (empty: none). Install it before the threads are started.
void SetThreadStartObserver(ThreadStartObserver observer);

}  // namespace platform
