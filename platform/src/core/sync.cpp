/*
 * Implements waitable handles as heap objects built on a mutex and a condition variable. The free
 * functions check the handle, record failures in a per-thread error code and forward to the
 * object, so WaitForSingleObject and CloseHandle work through the same two methods whatever the
 * kind of object.
 */
#include "platform/sync.h"

#include <chrono>
#include <thread>

namespace {
thread_local DWORD LastError = ERROR_SUCCESS;
}

DWORD GetLastError() {
  return LastError;
}
void SetLastError(DWORD code) {
  LastError = code;
}

namespace platform {

bool KernelObject::Wait(DWORD) {
  return false;
}

bool KernelObject::Close() {
  // The object frees itself here, so it must have come from new, and its handle is dead
  // afterwards.
  delete this;
  return true;
}

Event::Event(bool manualReset, bool initialState) : ManualReset(manualReset), Signalled(initialState) {}

// Notifies under the lock: a waiter released by this call may close the event as soon
// as it runs, so Set must be done with the event before the waiter can get the lock.
void Event::Set() {
  std::lock_guard lock(Mutex);
  Signalled = true;
  if (ManualReset)
    Changed.notify_all();
  else
    Changed.notify_one();
}

void Event::Reset() {
  std::lock_guard lock(Mutex);
  Signalled = false;
}

bool Event::IsSet() const {
  std::lock_guard lock(Mutex);
  return Signalled;
}

bool Event::Wait(DWORD milliseconds) {
  std::unique_lock lock(Mutex);
  // Tested before blocking and after each wake-up, so spurious wake-ups don't count and an event
  // already set succeeds even with a timeout of 0.
  auto ready = [this] { return Signalled; };
  if (milliseconds == INFINITE)
    Changed.wait(lock, ready);
  else if (!Changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ready))
    return false;
  // An auto-reset event is consumed under the lock that saw it set, so no second waiter can pass
  // on the same signal.
  if (!ManualReset) Signalled = false;
  return true;
}

}  // namespace platform

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR) {
  return new platform::Event(manualReset != FALSE, initialState != FALSE);
}

static platform::Event* AsEvent(HANDLE object) {
  // INVALID_HANDLE_VALUE points at no object, so it must be ruled out before dynamic_cast reads
  // the type; a handle of another kind gives null.
  if (object == nullptr || object == INVALID_HANDLE_VALUE) return nullptr;
  return dynamic_cast<platform::Event*>(object);
}

BOOL SetEvent(HANDLE event) {
  platform::Event* e = AsEvent(event);
  if (e == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  e->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  platform::Event* e = AsEvent(event);
  if (e == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  e->Reset();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  if (object == nullptr || object == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->Wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE object) {
  if (object == nullptr || object == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return object->Close() ? TRUE : FALSE;
}

// Sleep and GetTickCount read the layer clock: see clock.cpp.

void InitializeCriticalSection(CRITICAL_SECTION*) {}
void DeleteCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* section) {
  section->Mutex.lock();
}
void LeaveCriticalSection(CRITICAL_SECTION* section) {
  section->Mutex.unlock();
}
