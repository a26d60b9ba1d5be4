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

bool MeansGone(int error) {
  return error != EAGAIN && error != EWOULDBLOCK && error != EINTR;
}

// The errors of a write to a device that is no longer there.
bool MeansRemoved(int error) {
  return error == ENODEV || error == EIO || error == EPIPE || error == ESHUTDOWN || error == ECONNRESET;
}

}  // namespace

FdHidDevice::FdHidDevice(int fd, DWORD access, HIDD_ATTRIBUTES attributes, bool numberedReports)
    : fd_(fd),
      wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      access_(access),
      attributes_(attributes),
      numberedReports_(numberedReports),
      scratch_(kLargestReport) {
  worker_ = std::thread([this] { Run(); });
}

FdHidDevice::~FdHidDevice() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake();
  worker_.join();
  Close();
  ::close(fd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void FdHidDevice::Wake() {
  if (wakeFd_ < 0) return;
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(wakeFd_, &one, sizeof(one));
}

DWORD FdHidDevice::Check(DWORD neededAccess, DWORD size) const {
  if (closed_) return ERROR_INVALID_HANDLE;
  if ((access_ & neededAccess) == 0) return ERROR_ACCESS_DENIED;
  if (gone_) return ERROR_DEVICE_NOT_CONNECTED;
  if (size == 0) return ERROR_INVALID_PARAMETER;
  return ERROR_SUCCESS;
}

DWORD FdHidDevice::ReadReport(BYTE* buffer, DWORD size, DWORD* bytes) {
  ssize_t got = ::read(fd_, scratch_.data(), scratch_.size());
  if (got < 0 && !MeansGone(errno)) return ERROR_IO_PENDING;
  if (got <= 0) {
    DeviceGone();
    return ERROR_DEVICE_NOT_CONNECTED;
  }
  DWORD offset = numberedReports_ ? 0 : 1;
  if (offset == 1) buffer[0] = 0;
  DWORD copied = std::min<DWORD>(size - offset, static_cast<DWORD>(got));
  std::memcpy(buffer + offset, scratch_.data(), copied);
  *bytes = copied + offset;
  return ERROR_SUCCESS;
}

void FdHidDevice::DeviceGone() {
  gone_ = true;
  for (const Read& read : reads_) CompleteOverlapped(read.overlapped, ERROR_DEVICE_NOT_CONNECTED, 0);
  for (const Write& write : writes_) CompleteOverlapped(write.overlapped, ERROR_DEVICE_NOT_CONNECTED, 0);
  reads_.clear();
  writes_.clear();
}

DWORD FdHidDevice::StartRead(BYTE* buffer, DWORD size, OVERLAPPED* overlapped) {
  std::lock_guard lock(mutex_);
  if (DWORD error = Check(GENERIC_READ, size); error != ERROR_SUCCESS) return error;
  if (reads_.empty()) {
    DWORD bytes = 0;
    DWORD result = ReadReport(buffer, size, &bytes);
    if (result == ERROR_SUCCESS) CompleteOverlapped(overlapped, ERROR_SUCCESS, bytes);
    if (result != ERROR_IO_PENDING) return result;
  }
  reads_.push_back(Read{overlapped, buffer, size});
  Wake();
  return ERROR_IO_PENDING;
}

DWORD FdHidDevice::StartWrite(const BYTE* data, DWORD size, OVERLAPPED* overlapped) {
  std::lock_guard lock(mutex_);
  if (DWORD error = Check(GENERIC_WRITE, size); error != ERROR_SUCCESS) return error;
  // hidraw may hold a write until the device has taken it, so the worker always writes.
  writes_.push_back(Write{overlapped, std::vector<BYTE>(data, data + size)});
  Wake();
  return ERROR_IO_PENDING;
}

void FdHidDevice::Cancel(const OVERLAPPED* overlapped) {
  std::lock_guard lock(mutex_);
  auto cancel = [overlapped](auto& queue) {
    std::erase_if(queue, [overlapped](const auto& operation) {
      if (overlapped != nullptr && operation.overlapped != overlapped) return false;
      CompleteOverlapped(operation.overlapped, ERROR_OPERATION_ABORTED, 0);
      return true;
    });
  };
  cancel(reads_);
  cancel(writes_);
}

void FdHidDevice::Close() {
  Cancel(nullptr);
  std::lock_guard lock(mutex_);
  closed_ = true;
}

std::optional<HIDD_ATTRIBUTES> FdHidDevice::Attributes() const {
  std::lock_guard lock(mutex_);
  if (gone_) return std::nullopt;
  return attributes_;
}

void FdHidDevice::Run() {
  // A write to a device whose other end has gone must fail, not raise SIGPIPE.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    short events = 0;
    if (!gone_ && !reads_.empty()) events |= POLLIN;
    if (!gone_ && !writes_.empty()) events |= POLLOUT;
    lock.unlock();
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd_, events, 0}};
    int ready = ::poll(fds, events != 0 ? 2 : 1, -1);
    lock.lock();
    if (ready < 0) continue;
    if ((fds[0].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] ssize_t ignored = ::read(wakeFd_, &count, sizeof(count));
    }
    if (events == 0 || gone_) continue;
    short revents = fds[1].revents;
    if ((revents & POLLIN) != 0 && !reads_.empty()) {
      Read read = reads_.front();
      DWORD bytes = 0;
      if (ReadReport(read.buffer, read.size, &bytes) == ERROR_SUCCESS) {
        reads_.pop_front();
        CompleteOverlapped(read.overlapped, ERROR_SUCCESS, bytes);
      }
    } else if ((revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      DeviceGone();
    }
    if (gone_ || (revents & POLLOUT) == 0 || (revents & (POLLHUP | POLLERR)) != 0 || writes_.empty())
      continue;
    Write write = std::move(writes_.front());
    writes_.pop_front();
    lock.unlock();
    ssize_t written = ::write(fd_, write.data.data(), write.data.size());
    int error = errno;
    lock.lock();
    if (written < 0 && !MeansGone(error)) {
      writes_.push_front(std::move(write));
    } else if (written < 0 && MeansRemoved(error)) {
      CompleteOverlapped(write.overlapped, ERROR_DEVICE_NOT_CONNECTED, 0);
      DeviceGone();
    } else if (written < 0) {
      CompleteOverlapped(write.overlapped, ERROR_GEN_FAILURE, 0);
    } else if (static_cast<size_t>(written) != write.data.size()) {
      CompleteOverlapped(write.overlapped, ERROR_GEN_FAILURE, static_cast<DWORD>(written));
    } else {
      CompleteOverlapped(write.overlapped, ERROR_SUCCESS, static_cast<DWORD>(written));
    }
  }
}

}  // namespace platform::io
