// The loopback HID bus: virtual devices in this process, and the program's handles on them.
#include "platform/hid_loopback.h"

#include "device_notify.h"
#include "hid_backend.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

namespace platform::io {

class LoopbackFile;

struct PendingRead {
  OVERLAPPED* overlapped;
  BYTE* buffer;
};

struct PendingWrite {
  const LoopbackFile* file;
  OVERLAPPED* overlapped;
  std::vector<BYTE> report;
};

struct LoopbackDeviceState {
  hid::LoopbackDeviceInfo info;
  bool plugged = true;
  std::deque<std::vector<BYTE>> toDevice;  // written, not yet taken by the device
  std::deque<PendingWrite> pendingWrites;  // written while toDevice was full, in order
  std::vector<LoopbackFile*> readers;
};

namespace {

// One lock for the whole bus; the device side waits on busChanged.
std::mutex busMutex;
std::condition_variable busChanged;

std::vector<std::shared_ptr<LoopbackDeviceState>>& PluggedDevices() {
  static auto* devices = new std::vector<std::shared_ptr<LoopbackDeviceState>>;
  return *devices;
}

template <typename Predicate>
bool WaitOnBus(std::unique_lock<std::mutex>& lock, DWORD timeoutMs, Predicate ready) {
  if (timeoutMs == hid::LoopbackDevice::INFINITE_WAIT) {
    busChanged.wait(lock, ready);
    return true;
  }
  return busChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

}  // namespace

// A handle's view of a loopback device. Every member is guarded by busMutex.
class LoopbackFile : public DeviceFile {
 public:
  LoopbackFile(std::shared_ptr<LoopbackDeviceState> device, DWORD access)
      : device_(std::move(device)), access_(access) {
    if ((access_ & GENERIC_READ) != 0) device_->readers.push_back(this);
  }
  ~LoopbackFile() override {
    if (!closed_) Close();
  }
  LoopbackFile(const LoopbackFile&) = delete;
  LoopbackFile& operator=(const LoopbackFile&) = delete;

  DWORD StartRead(BYTE* buffer, DWORD size, OVERLAPPED* overlapped) override {
    std::lock_guard lock(busMutex);
    if (DWORD error = Check(GENERIC_READ, size); error != ERROR_SUCCESS) return error;
    if (size < device_->info.reportLength) return ERROR_INVALID_PARAMETER;
    if (!inbox_.empty()) {
      Deliver(inbox_.front(), overlapped, buffer);
      inbox_.pop_front();
      busChanged.notify_all();
      return ERROR_SUCCESS;
    }
    reads_.push_back(PendingRead{overlapped, buffer});
    busChanged.notify_all();
    return ERROR_IO_PENDING;
  }

  DWORD StartWrite(const BYTE* data, DWORD size, OVERLAPPED* overlapped) override {
    std::lock_guard lock(busMutex);
    if (DWORD error = Check(GENERIC_WRITE, size); error != ERROR_SUCCESS) return error;
    if (size != device_->info.reportLength) return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> report(data, data + size);
    busChanged.notify_all();
    if (device_->pendingWrites.empty() && device_->toDevice.size() < device_->info.outputBuffers) {
      device_->toDevice.push_back(std::move(report));
      CompleteOverlapped(overlapped, ERROR_SUCCESS, size);
      return ERROR_SUCCESS;
    }
    device_->pendingWrites.push_back(PendingWrite{this, overlapped, std::move(report)});
    return ERROR_IO_PENDING;
  }

  void Cancel(const OVERLAPPED* overlapped) override {
    std::lock_guard lock(busMutex);
    EndMine(overlapped, ERROR_OPERATION_ABORTED);
  }

  void Close() override {
    std::lock_guard lock(busMutex);
    closed_ = true;
    EndMine(nullptr, ERROR_OPERATION_ABORTED);
    std::erase(device_->readers, this);
    inbox_.clear();
    busChanged.notify_all();
  }

  std::optional<HIDD_ATTRIBUTES> Attributes() const override {
    std::lock_guard lock(busMutex);
    if (!device_->plugged) return std::nullopt;
    const hid::LoopbackDeviceInfo& info = device_->info;
    return HIDD_ATTRIBUTES{sizeof(HIDD_ATTRIBUTES), info.vendorId, info.productId, info.versionNumber};
  }

  // Device side, under busMutex.
  bool HasRoom() const { return !reads_.empty() || inbox_.size() < device_->info.inputBuffers; }

  void Offer(const std::vector<BYTE>& report) {
    if (!reads_.empty()) {
      Deliver(report, reads_.front().overlapped, reads_.front().buffer);
      reads_.pop_front();
    } else {
      inbox_.push_back(report);
    }
  }

  void Unplugged() {
    for (const PendingRead& read : reads_) CompleteOverlapped(read.overlapped, ERROR_DEVICE_NOT_CONNECTED, 0);
    reads_.clear();
    inbox_.clear();
  }

 private:
  DWORD Check(DWORD neededAccess, DWORD size) const {
    if (closed_) return ERROR_INVALID_HANDLE;
    if ((access_ & neededAccess) == 0) return ERROR_ACCESS_DENIED;
    if (!device_->plugged) return ERROR_DEVICE_NOT_CONNECTED;
    if (size == 0) return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
  }

  static void Deliver(const std::vector<BYTE>& report, OVERLAPPED* overlapped, BYTE* buffer) {
    std::memcpy(buffer, report.data(), report.size());
    CompleteOverlapped(overlapped, ERROR_SUCCESS, static_cast<DWORD>(report.size()));
  }

  // Ends this handle's pending operations on overlapped (all when null).
  void EndMine(const OVERLAPPED* overlapped, DWORD error) {
    auto matches = [overlapped](OVERLAPPED* candidate) {
      return overlapped == nullptr || candidate == overlapped;
    };
    std::erase_if(reads_, [&](const PendingRead& read) {
      if (!matches(read.overlapped)) return false;
      CompleteOverlapped(read.overlapped, error, 0);
      return true;
    });
    std::erase_if(device_->pendingWrites, [&](const PendingWrite& write) {
      if (write.file != this || !matches(write.overlapped)) return false;
      CompleteOverlapped(write.overlapped, error, 0);
      return true;
    });
  }

  std::shared_ptr<LoopbackDeviceState> device_;
  DWORD access_;
  bool closed_ = false;
  std::deque<std::vector<BYTE>> inbox_;
  std::deque<PendingRead> reads_;
};

namespace {

class LoopbackBackend : public HidBackend {
 public:
  std::vector<HidInterface> Enumerate() override {
    std::lock_guard lock(busMutex);
    std::vector<HidInterface> interfaces;
    for (const auto& device : PluggedDevices()) {
      const hid::LoopbackDeviceInfo& info = device->info;
      interfaces.push_back(HidInterface{info.path, HIDD_ATTRIBUTES{sizeof(HIDD_ATTRIBUTES), info.vendorId,
                                                                   info.productId, info.versionNumber}});
    }
    return interfaces;
  }

  std::shared_ptr<DeviceFile> Open(std::wstring_view path, DWORD access, DWORD* error) override {
    std::lock_guard lock(busMutex);
    for (const auto& device : PluggedDevices())
      if (SameDevicePath(device->info.path, path)) return std::make_shared<LoopbackFile>(device, access);
    *error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
};

}  // namespace

std::shared_ptr<HidBackend> MakeLoopbackBackend() {
  return std::make_shared<LoopbackBackend>();
}

}  // namespace platform::io

namespace platform::hid {

using io::busChanged;
using io::busMutex;

LoopbackDevice::LoopbackDevice(std::shared_ptr<io::LoopbackDeviceState> state) : state_(std::move(state)) {}

LoopbackDevice::~LoopbackDevice() {
  Unplug();
}

const std::wstring& LoopbackDevice::Path() const {
  return state_->info.path;
}

bool LoopbackDevice::IsPlugged() const {
  std::lock_guard lock(busMutex);
  return state_->plugged;
}

size_t LoopbackDevice::ReaderCount() const {
  std::lock_guard lock(busMutex);
  return state_->readers.size();
}

bool LoopbackDevice::SendReport(std::span<const BYTE> report, DWORD timeoutMs) {
  if (report.size() != state_->info.reportLength) return false;
  std::unique_lock lock(busMutex);
  auto ready = [this] {
    return !state_->plugged || std::all_of(state_->readers.begin(), state_->readers.end(),
                                           [](const io::LoopbackFile* reader) { return reader->HasRoom(); });
  };
  if (!io::WaitOnBus(lock, timeoutMs, ready) || !state_->plugged) return false;
  std::vector<BYTE> copy(report.begin(), report.end());
  for (io::LoopbackFile* reader : state_->readers) reader->Offer(copy);
  return true;
}

std::optional<std::vector<BYTE>> LoopbackDevice::ReceiveReport(DWORD timeoutMs) {
  std::unique_lock lock(busMutex);
  auto ready = [this] {
    return !state_->plugged || !state_->toDevice.empty() || !state_->pendingWrites.empty();
  };
  if (!io::WaitOnBus(lock, timeoutMs, ready) || !state_->plugged) return std::nullopt;
  std::vector<BYTE> report;
  if (!state_->toDevice.empty()) {
    report = std::move(state_->toDevice.front());
    state_->toDevice.pop_front();
  } else {
    io::PendingWrite& write = state_->pendingWrites.front();
    report = std::move(write.report);
    io::CompleteOverlapped(write.overlapped, ERROR_SUCCESS, static_cast<DWORD>(report.size()));
    state_->pendingWrites.pop_front();
  }
  // Writes that pended move up into the room this made.
  while (!state_->pendingWrites.empty() && state_->toDevice.size() < state_->info.outputBuffers) {
    io::PendingWrite& write = state_->pendingWrites.front();
    io::CompleteOverlapped(write.overlapped, ERROR_SUCCESS, static_cast<DWORD>(write.report.size()));
    state_->toDevice.push_back(std::move(write.report));
    state_->pendingWrites.pop_front();
  }
  return report;
}

void LoopbackDevice::Unplug() {
  {
    std::lock_guard lock(busMutex);
    if (!state_->plugged) return;
    state_->plugged = false;
    for (io::LoopbackFile* reader : state_->readers) reader->Unplugged();
    for (const io::PendingWrite& write : state_->pendingWrites)
      io::CompleteOverlapped(write.overlapped, ERROR_DEVICE_NOT_CONNECTED, 0);
    state_->pendingWrites.clear();
    state_->toDevice.clear();
    std::erase(io::PluggedDevices(), state_);
    busChanged.notify_all();
  }
  io::NotifyDeviceRemoved(io::HidInterfaceClass(), state_->info.path);
}

std::unique_ptr<LoopbackDevice> PlugLoopbackDevice(const LoopbackDeviceInfo& info) {
  if (info.path.rfind(L"\\\\?\\", 0) != 0 || info.path.size() <= 4 || info.reportLength == 0) return nullptr;
  std::lock_guard lock(busMutex);
  for (const auto& device : io::PluggedDevices())
    if (io::SameDevicePath(device->info.path, info.path)) return nullptr;
  auto state = std::make_shared<io::LoopbackDeviceState>();
  state->info = info;
  io::PluggedDevices().push_back(state);
  return std::make_unique<LoopbackDevice>(state);
}

}  // namespace platform::hid
