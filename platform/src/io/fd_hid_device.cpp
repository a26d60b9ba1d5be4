/*
 * Turns a non-blocking descriptor into a device with pending reads and writes. StartRead and
 * StartWrite queue operations and wake the worker through an eventfd; the worker polls, does the
 * I/O and completes the operations in queue order. Mutex guards the queues and the Closed, Gone
 * and Stopping flags, and is dropped only while the worker polls or writes. Once the device is
 * found gone, what is queued fails and new operations are refused.
 */
#include "fd_hid_device.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::io {

namespace {

constexpr size_t kLargestReport = 4096;

// The three excluded errors only mean "try again later", so the operation stays queued.
bool MeansGone(int error) {
  return error != EAGAIN && error != EWOULDBLOCK && error != EINTR;
}

// The errors of a write to a device that is no longer there.
bool MeansRemoved(int error) {
  return error == ENODEV || error == EIO || error == EPIPE || error == ESHUTDOWN || error == ECONNRESET;
}

}  // namespace

FdHidDevice::FdHidDevice(int fd, DWORD access, HIDD_ATTRIBUTES attributes, bool numberedReports)
    : Fd(fd),
      WakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      Access(access),
      DeviceAttributes(attributes),
      NumberedReports(numberedReports),
      Scratch(kLargestReport) {
  // Started last, in the body, because Run uses the queues, flags and Scratch at once.
  Worker = std::thread([this] { Run(); });
}

FdHidDevice::~FdHidDevice() {
  {
    std::lock_guard lock(Mutex);
    Stopping = true;
  }
  // The order matters: the worker may sit in poll without a timeout, so it must be woken before
  // the join. Only after the join can Close abort what is left and the descriptors be closed, as
  // nothing polls them any more.
  Wake();
  Worker.join();
  Close();
  ::close(Fd);
  if (WakeFd >= 0) ::close(WakeFd);
}

void FdHidDevice::Wake() {
  if (WakeFd < 0) return;
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(WakeFd, &one, sizeof(one));
}

DWORD FdHidDevice::Check(DWORD neededAccess, DWORD size) const {
  // The order decides which error wins: a closed handle reports ERROR_INVALID_HANDLE even if the
  // device has gone too.
  if (Closed) return ERROR_INVALID_HANDLE;
  if ((Access & neededAccess) == 0) return ERROR_ACCESS_DENIED;
  if (Gone) return ERROR_DEVICE_NOT_CONNECTED;
  if (size == 0) return ERROR_INVALID_PARAMETER;
  return ERROR_SUCCESS;
}

DWORD FdHidDevice::ReadReport(BYTE* buffer, DWORD size, DWORD* bytes) {
  // Reads into Scratch, not the caller's buffer, so that a report longer than the buffer is cut
  // rather than left half read.
  ssize_t got = ::read(Fd, Scratch.data(), Scratch.size());
  if (got < 0 && !MeansGone(errno)) return ERROR_IO_PENDING;
  if (got <= 0) {
    DeviceGone();
    return ERROR_DEVICE_NOT_CONNECTED;
  }
  // Without numbered reports, a 64-byte report and a 65-byte buffer give offset 1, 64 bytes copied
  // and *bytes 65; a 33-byte buffer gets 32 and *bytes 33. The size must be at least 1, which
  // Check ensures.
  DWORD offset = NumberedReports ? 0 : 1;
  if (offset == 1) buffer[0] = 0;
  DWORD copied = std::min<DWORD>(size - offset, static_cast<DWORD>(got));
  std::memcpy(buffer + offset, Scratch.data(), copied);
  *bytes = copied + offset;
  return ERROR_SUCCESS;
}

void FdHidDevice::DeviceGone() {
  Gone = true;
  for (const Read& read : Reads) CompleteOverlapped(read.Overlapped, ERROR_DEVICE_NOT_CONNECTED, 0);
  for (const Write& write : Writes) CompleteOverlapped(write.Overlapped, ERROR_DEVICE_NOT_CONNECTED, 0);
  Reads.clear();
  Writes.clear();
}

DWORD FdHidDevice::StartRead(BYTE* buffer, DWORD size, OVERLAPPED* overlapped) {
  std::lock_guard lock(Mutex);
  if (DWORD error = Check(GENERIC_READ, size); error != ERROR_SUCCESS) return error;
  // Reading at once is allowed only with no older read waiting; otherwise this one would take a
  // report out of turn.
  if (Reads.empty()) {
    DWORD bytes = 0;
    DWORD result = ReadReport(buffer, size, &bytes);
    if (result == ERROR_SUCCESS) CompleteOverlapped(overlapped, ERROR_SUCCESS, bytes);
    if (result != ERROR_IO_PENDING) return result;
  }
  Reads.push_back(Read{overlapped, buffer, size});
  Wake();
  return ERROR_IO_PENDING;
}

DWORD FdHidDevice::StartWrite(const BYTE* data, DWORD size, OVERLAPPED* overlapped) {
  std::lock_guard lock(Mutex);
  if (DWORD error = Check(GENERIC_WRITE, size); error != ERROR_SUCCESS) return error;
  // hidraw may hold a write until the device has taken it, so the worker always writes.
  Writes.push_back(Write{overlapped, std::vector<BYTE>(data, data + size)});
  Wake();
  return ERROR_IO_PENDING;
}

void FdHidDevice::Cancel(const OVERLAPPED* overlapped) {
  std::lock_guard lock(Mutex);
  // An operation the worker has already taken off the queue to write is not found here; the worker
  // completes it itself.
  auto cancel = [overlapped](auto& queue) {
    std::erase_if(queue, [overlapped](const auto& operation) {
      if (overlapped != nullptr && operation.Overlapped != overlapped) return false;
      CompleteOverlapped(operation.Overlapped, ERROR_OPERATION_ABORTED, 0);
      return true;
    });
  };
  cancel(Reads);
  cancel(Writes);
}

void FdHidDevice::Close() {
  Cancel(nullptr);
  std::lock_guard lock(Mutex);
  Closed = true;
}

std::optional<HIDD_ATTRIBUTES> FdHidDevice::Attributes() const {
  std::lock_guard lock(Mutex);
  if (Gone) return std::nullopt;
  return DeviceAttributes;
}

void FdHidDevice::Run() {
  // A write to a device whose other end has gone must fail, not raise SIGPIPE.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  // Blocked for this thread alone; the write then returns EPIPE, which MeansRemoved recognises.
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  std::unique_lock lock(Mutex);
  while (!Stopping) {
    short events = 0;
    if (!Gone && !Reads.empty()) events |= POLLIN;
    if (!Gone && !Writes.empty()) events |= POLLOUT;
    lock.unlock();
    pollfd fds[2] = {{WakeFd, POLLIN, 0}, {Fd, events, 0}};
    // With nothing to do on the device, only the eventfd is polled: poll reports hangups even when
    // unasked, and a gone device would make this loop spin.
    int ready = ::poll(fds, events != 0 ? 2 : 1, -1);
    lock.lock();
    if (ready < 0) continue;
    if ((fds[0].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] ssize_t ignored = ::read(WakeFd, &count, sizeof(count));
    }
    // Gone may have been set by StartRead while the lock was released for poll.
    if (events == 0 || Gone) continue;
    short revents = fds[1].revents;
    // Reading comes before the hangup test, so reports still buffered are delivered before the
    // device counts as gone.
    if ((revents & POLLIN) != 0 && !Reads.empty()) {
      Read read = Reads.front();
      DWORD bytes = 0;
      if (ReadReport(read.Buffer, read.Size, &bytes) == ERROR_SUCCESS) {
        Reads.pop_front();
        CompleteOverlapped(read.Overlapped, ERROR_SUCCESS, bytes);
      }
    } else if ((revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      DeviceGone();
    }
    if (Gone || (revents & POLLOUT) == 0 || (revents & (POLLHUP | POLLERR)) != 0 || Writes.empty()) continue;
    // Moved out of the queue because Cancel may change the queue while the lock is released for
    // the write.
    Write write = std::move(Writes.front());
    Writes.pop_front();
    lock.unlock();
    ssize_t written = ::write(Fd, write.Data.data(), write.Data.size());
    // Saved before locking, which could change errno.
    int error = errno;
    lock.lock();
    if (written < 0 && !MeansGone(error)) {
      // Back to the front, so that it stays ahead of later writes.
      Writes.push_front(std::move(write));
    } else if (written < 0 && MeansRemoved(error)) {
      // DeviceGone completes only queued operations, and this one has left the queue.
      CompleteOverlapped(write.Overlapped, ERROR_DEVICE_NOT_CONNECTED, 0);
      DeviceGone();
    } else if (written < 0) {
      CompleteOverlapped(write.Overlapped, ERROR_GEN_FAILURE, 0);
    } else if (static_cast<size_t>(written) != write.Data.size()) {
      CompleteOverlapped(write.Overlapped, ERROR_GEN_FAILURE, static_cast<DWORD>(written));
    } else {
      CompleteOverlapped(write.Overlapped, ERROR_SUCCESS, static_cast<DWORD>(written));
    }
  }
}

}  // namespace platform::io
