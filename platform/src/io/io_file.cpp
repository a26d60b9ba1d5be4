#include "io_file.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace platform::io {

namespace {

struct LiveHandle {
  std::shared_ptr<DeviceFile> File;
  bool Overlapped;
};

std::mutex HandlesMutex;
std::unordered_map<const KernelObject*, LiveHandle>& LiveHandles() {
  static auto* handles = new std::unordered_map<const KernelObject*, LiveHandle>;
  return *handles;
}

// Operations without an event are waited for on this.
std::mutex CompletionMutex;
std::condition_variable Completed;

constexpr ULONG_PTR kPending = ~ULONG_PTR{0};

}  // namespace

FileHandle::FileHandle(std::shared_ptr<DeviceFile> file, bool overlapped) : File(std::move(file)) {
  std::lock_guard lock(HandlesMutex);
  LiveHandles()[this] = LiveHandle{File, overlapped};
}

FileHandle::~FileHandle() {
  {
    std::lock_guard lock(HandlesMutex);
    LiveHandles().erase(this);
  }
  File->Close();
}

std::shared_ptr<DeviceFile> FileHandle::Find(HANDLE handle, bool* overlapped) {
  std::lock_guard lock(HandlesMutex);
  auto found = LiveHandles().find(handle);
  if (found == LiveHandles().end()) return nullptr;
  if (overlapped != nullptr) *overlapped = found->second.Overlapped;
  return found->second.File;
}

void BeginOverlapped(OVERLAPPED* overlapped) {
  std::atomic_ref(overlapped->InternalHigh).store(0, std::memory_order_relaxed);
  std::atomic_ref(overlapped->Internal).store(kPending, std::memory_order_release);
  if (overlapped->hEvent != nullptr) ResetEvent(overlapped->hEvent);
}

void CompleteOverlapped(OVERLAPPED* overlapped, DWORD error, DWORD bytes) {
  {
    // The event is set before the lock is left, so whoever sees the operation done (also by
    // polling) knows the layer no longer touches its event.
    std::lock_guard lock(CompletionMutex);
    std::atomic_ref(overlapped->InternalHigh).store(bytes, std::memory_order_relaxed);
    std::atomic_ref(overlapped->Internal).store(error, std::memory_order_release);
    if (overlapped->hEvent != nullptr) SetEvent(overlapped->hEvent);
  }
  Completed.notify_all();
}

bool IsPending(OVERLAPPED* overlapped) {
  std::lock_guard lock(CompletionMutex);
  return std::atomic_ref(overlapped->Internal).load(std::memory_order_acquire) == kPending;
}

void WaitForCompletion(OVERLAPPED* overlapped) {
  // The event may also be set by someone else while the operation still runs.
  if (overlapped->hEvent != nullptr && IsPending(overlapped))
    WaitForSingleObject(overlapped->hEvent, INFINITE);
  std::unique_lock lock(CompletionMutex);
  Completed.wait(lock, [overlapped] {
    return std::atomic_ref(overlapped->Internal).load(std::memory_order_acquire) != kPending;
  });
}

}  // namespace platform::io
