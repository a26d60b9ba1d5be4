/*
 * Runs each CWinThread on a std::thread whose Main waits at a gate before it calls the thread
 * procedure. AfxBeginThread creates the object, waits until Main has recorded its id, tells the
 * observer and then opens the gate; a suspended thread also waits for ResumeThread. The object's
 * mutex and condition variable guard and announce these changes of state, and the handle functions
 * check the handle before using the object.
 */
#include "platform/thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

namespace {

bool IsThreadPriority(int priority) {
  return priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL ||
         (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST);
}

// The nice value for a priority relative to the process's own nice value: two nice
// steps per priority level, the extremes to the ends of the nice range.
int NiceFor(int priority, int baseNice) {
  if (priority == THREAD_PRIORITY_IDLE) return 19;
  if (priority == THREAD_PRIORITY_TIME_CRITICAL) return -20;
  // A higher priority means a lower nice value: from base 0, priority 2 gives -4; from base 18,
  // priority -2 would give 22 and is clamped to 19.
  return std::clamp(baseNice - 2 * priority, -20, 19);
}

std::mutex ObserverMutex;
platform::ThreadStartObserver Observer;

void NotifyStart(const platform::ThreadStart& start) {
  // The observer is copied under the lock and called without it, so it can replace itself through
  // SetThreadStartObserver without deadlock.
  platform::ThreadStartObserver current;
  {
    std::lock_guard lock(ObserverMutex);
    current = Observer;
  }
  if (current) current(start);
}

CWinThread* AsThread(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  return dynamic_cast<CWinThread*>(handle);
}

}  // namespace

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID parameter, int priority, DWORD suspendCount)
    : m_hThread(this), Proc(proc), Parameter(parameter), Priority(priority), SuspendCount(suspendCount) {}

CWinThread::~CWinThread() {
  {
    std::lock_guard lock(Mutex);
    // A suspended thread is still waiting in Main, so joining it would hang; Abandoned lets it
    // leave without calling Proc.
    if (!Ended && SuspendCount > 0) {
      Abandoned = true;
      Changed.notify_all();
    }
  }
  if (!Thread.joinable()) return;
  // A thread can't join itself, so an object destroyed from its own thread is detached.
  if (Thread.get_id() == std::this_thread::get_id())
    Thread.detach();
  else
    Thread.join();
}

void CWinThread::Main() {
  {
    std::unique_lock lock(Mutex);
    m_nThreadID = GetCurrentThreadId();
    // -1 is also a valid nice value, so only errno tells a failed getpriority apart.
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    BaseNice = errno == 0 ? nice : 0;
    ApplyPriority();
    Started = true;
    Changed.notify_all();
    // Two conditions must hold: AfxBeginThread is done with the object, and the thread is either
    // resumed or being abandoned.
    Changed.wait(lock, [this] { return HandedOver && (SuspendCount == 0 || Abandoned); });
    if (Abandoned) {
      Ended = true;
      ExitCode = 0;
      Changed.notify_all();
      return;
    }
  }
  // Called without the lock, so other threads can wait on the object or change its priority
  // meanwhile.
  UINT code = Proc(Parameter);
  bool autoDelete;
  {
    std::lock_guard lock(Mutex);
    ExitCode = code;
    Ended = true;
    autoDelete = m_bAutoDelete != FALSE;
    Changed.notify_all();
  }
  if (autoDelete) {
    // Once detached the thread isn't joinable, so the destructor leaves it alone. Pointers to an
    // auto-deleting object are dead from here on.
    Thread.detach();
    delete this;
  }
}

// Best effort: raising the priority needs a privilege the process may lack; the
// requested value is kept either way.
void CWinThread::ApplyPriority() {
  // On Linux nice values belong to threads, so a thread id here changes this thread alone.
  setpriority(PRIO_PROCESS, static_cast<id_t>(m_nThreadID), NiceFor(Priority, BaseNice));
}

DWORD CWinThread::ResumeThread() {
  std::lock_guard lock(Mutex);
  if (SuspendCount == 0) return 0;
  // The result is the count before the decrement, so 1 means that this call let the thread go.
  DWORD before = SuspendCount--;
  if (SuspendCount == 0) Changed.notify_all();
  return before;
}

BOOL CWinThread::SetThreadPriority(int priority) {
  if (!IsThreadPriority(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(Mutex);
  Priority = priority;
  // Before the start there is no thread id to apply it to, and Main applies the stored value
  // itself; after the end the id may belong to another thread.
  if (Started && !Ended) ApplyPriority();
  return TRUE;
}

int CWinThread::GetThreadPriority() const {
  std::lock_guard lock(Mutex);
  return Priority;
}

bool CWinThread::Wait(DWORD milliseconds) {
  std::unique_lock lock(Mutex);
  auto ended = [this] { return Ended; };
  if (milliseconds == INFINITE) {
    Changed.wait(lock, ended);
    return true;
  }
  return Changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ended);
}

bool CWinThread::Close() {
  // Closing the handle doesn't free the object: Main does that when auto-delete is on, and
  // otherwise the holder must delete it.
  return true;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID parameter, int priority, UINT, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES) {
  if (proc == nullptr || !IsThreadPriority(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD suspendCount = (createFlags & CREATE_SUSPENDED) != 0 ? 1 : 0;
  auto* object = new CWinThread(proc, parameter, priority, suspendCount);
  // The new thread records its id, then waits until this call is done with the object,
  // so that it cannot end and delete itself while the object is still being set up.
  std::unique_lock lock(object->Mutex);
  try {
    object->Thread = std::thread([object] { object->Main(); });
  } catch (const std::system_error&) {
    // The destructor locks this mutex too, so deleting the object with the lock held would
    // deadlock.
    lock.unlock();
    delete object;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  object->Changed.wait(lock, [object] { return object->Started; });
  // Unlocked so that the observer can call methods of the object; the procedure still can't start,
  // because HandedOver is false.
  lock.unlock();
  NotifyStart({object, proc, parameter, priority, createFlags});
  lock.lock();
  object->HandedOver = true;
  object->Changed.notify_all();
  return object;
}

DWORD ResumeThread(HANDLE thread) {
  CWinThread* object = AsThread(thread);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  return object->ResumeThread();
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  CWinThread* object = AsThread(thread);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return object->SetThreadPriority(priority);
}

int GetThreadPriority(HANDLE thread) {
  CWinThread* object = AsThread(thread);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return THREAD_PRIORITY_ERROR_RETURN;
  }
  return object->GetThreadPriority();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  CWinThread* object = AsThread(thread);
  if (object == nullptr || exitCode == nullptr) {
    SetLastError(object == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(object->Mutex);
  *exitCode = object->ExitCode;
  return TRUE;
}

DWORD GetCurrentThreadId() {
  return static_cast<DWORD>(gettid());
}

namespace platform {

void SetThreadStartObserver(ThreadStartObserver newObserver) {
  std::lock_guard lock(ObserverMutex);
  Observer = std::move(newObserver);
}

}  // namespace platform
