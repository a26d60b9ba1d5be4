// Kernel objects, events, waits, critical sections and the thread-safe clock helpers.
//
// A HANDLE points at a kernel object. Events and threads are waitable; files and
// devices of the io module are kernel objects too, so that CloseHandle serves all.
#pragma once

#include "platform/wintypes.h"

#include <condition_variable>
#include <mutex>

namespace platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Blocks until the object is signalled or the time runs out; true when signalled.
  // An auto-reset object is reset by the wait that sees it signalled.
  virtual bool Wait(DWORD milliseconds);
  // Called by CloseHandle. Most objects are destroyed here; an object that owns its
  // own handle (a thread object) keeps living. False when the handle cannot be closed.
  virtual bool Close();
};

// A manual- or auto-reset event.
class Event : public KernelObject {
 public:
  Event(bool manualReset, bool initialState);
  void Set();
  void Reset();
  bool IsSet() const;
  bool Wait(DWORD milliseconds) override;

 private:
  mutable std::mutex Mutex;
  std::condition_variable Changed;
  bool ManualReset;
  bool Signalled;
};

}  // namespace platform

using HANDLE = platform::KernelObject*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

// Returns nullptr only when the object cannot be made; the name is ignored.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
// Closes the handle (KernelObject::Close). The caller makes sure no other thread still uses it.
BOOL CloseHandle(HANDLE object);

void Sleep(DWORD milliseconds);
// Milliseconds of the monotonic clock.
DWORD GetTickCount();

// A recursive lock, as the framework's critical section is.
struct CRITICAL_SECTION {
  std::recursive_mutex Mutex;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
