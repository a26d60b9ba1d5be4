// The loopback HID bus: virtual devices in this process, and the program's handles on them.
#include "test_support/hid_loopback.h"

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

// No size is kept, because StartRead has already checked that the buffer holds a whole report.
struct PendingRead {
  OVERLAPPED* Overlapped;
  BYTE* Buffer;
};

// Pending writes of all handles share one queue per device; File tells EndMine which belong to the
// handle being cancelled or closed.
struct PendingWrite {
  const LoopbackFile* File;
  OVERLAPPED* Overlapped;
  std::vector<BYTE> Report;
};

// Shared by the LoopbackDevice, the list of plugged devices and the open files, so it outlives an
// unplug while a handle remains. Readers holds plain pointers: a file enters in its constructor
// and must leave in Close before it is destroyed.
struct LoopbackDeviceState {
  hid::LoopbackDeviceInfo Info;
  bool Plugged = true;
  std::deque<std::vector<BYTE>> ToDevice;  // written, not yet taken by the device
  std::deque<PendingWrite> PendingWrites;  // written while toDevice was full, in order
  std::vector<LoopbackFile*> Readers;
};

namespace {

// One lock for the whole bus; the device side waits on busChanged.
std::mutex BusMutex;
std::condition_variable BusChanged;

std::vector<std::shared_ptr<LoopbackDeviceState>>& PluggedDevices() {
  static auto* devices = new std::vector<std::shared_ptr<LoopbackDeviceState>>;
  return *devices;
}

template <typename Predicate>
bool WaitOnBus(std::unique_lock<std::mutex>& lock, DWORD timeoutMs, Predicate ready) {
  // The wait releases the lock and takes it again before returning. The result tells whether ready
  // held, so only a timed wait can yield false.
  if (timeoutMs == hid::LoopbackDevice::INFINITE_WAIT) {
    BusChanged.wait(lock, ready);
    return true;
  }
  return BusChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

}  // namespace

// A handle's view of a loopback device. Every member is guarded by busMutex.
class LoopbackFile : public DeviceFile {
 public:
  LoopbackFile(std::shared_ptr<LoopbackDeviceState> device, DWORD access)
      : Device(std::move(device)), Access(access) {
    // Takes no lock, because Open creates the file while holding BusMutex. Only handles with read
    // access become readers, so a write-only handle never holds up SendReport.
    if ((Access & GENERIC_READ) != 0) Device->Readers.push_back(this);
  }
  ~LoopbackFile() override {
    // Close takes BusMutex, so the last reference to a file must not be dropped while that lock is
    // held.
    if (!Closed) Close();
  }
  LoopbackFile(const LoopbackFile&) = delete;
  LoopbackFile& operator=(const LoopbackFile&) = delete;

  DWORD StartRead(BYTE* buffer, DWORD size, OVERLAPPED* overlapped) override {
    std::lock_guard lock(BusMutex);
    if (DWORD error = Check(GENERIC_READ, size); error != ERROR_SUCCESS) return error;
    if (size < Device->Info.ReportLength) return ERROR_INVALID_PARAMETER;
    // Reads and Inbox are never both filled: a read waits only when Inbox is empty, and Offer
    // stores a report only when no read waits.
    if (!Inbox.empty()) {
      Deliver(Inbox.front(), overlapped, buffer);
      Inbox.pop_front();
      BusChanged.notify_all();
      return ERROR_SUCCESS;
    }
    Reads.push_back(PendingRead{overlapped, buffer});
    // A waiting read counts as room, so a sender blocked on a full reader may now go on.
    BusChanged.notify_all();
    return ERROR_IO_PENDING;
  }

  DWORD StartWrite(const BYTE* data, DWORD size, OVERLAPPED* overlapped) override {
    std::lock_guard lock(BusMutex);
    if (DWORD error = Check(GENERIC_WRITE, size); error != ERROR_SUCCESS) return error;
    if (size != Device->Info.ReportLength) return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> report(data, data + size);
    // Notifying before the queues change is fine: a woken thread cannot look at them until this
    // function releases the lock.
    BusChanged.notify_all();
    // A write also pends behind older pending writes, which keeps the order. With OutputBuffers 2,
    // two writes complete at once and the third waits; with 0, each one waits for the device.
    if (Device->PendingWrites.empty() && Device->ToDevice.size() < Device->Info.OutputBuffers) {
      Device->ToDevice.push_back(std::move(report));
      CompleteOverlapped(overlapped, ERROR_SUCCESS, size);
      return ERROR_SUCCESS;
    }
    Device->PendingWrites.push_back(PendingWrite{this, overlapped, std::move(report)});
    return ERROR_IO_PENDING;
  }

  void Cancel(const OVERLAPPED* overlapped) override {
    std::lock_guard lock(BusMutex);
    EndMine(overlapped, ERROR_OPERATION_ABORTED);
  }

  void Close() override {
    std::lock_guard lock(BusMutex);
    Closed = true;
    EndMine(nullptr, ERROR_OPERATION_ABORTED);
    std::erase(Device->Readers, this);
    Inbox.clear();
    // This handle may have been the full reader that SendReport was waiting for.
    BusChanged.notify_all();
  }

  std::optional<HIDD_ATTRIBUTES> Attributes() const override {
    std::lock_guard lock(BusMutex);
    if (!Device->Plugged) return std::nullopt;
    const hid::LoopbackDeviceInfo& info = Device->Info;
    return HIDD_ATTRIBUTES{sizeof(HIDD_ATTRIBUTES), info.VendorId, info.ProductId, info.VersionNumber};
  }

  // Device side, under busMutex.
  bool HasRoom() const { return !Reads.empty() || Inbox.size() < Device->Info.InputBuffers; }

  // The sender must have seen HasRoom first, as the limit on Inbox is not checked here. With
  // InputBuffers 2 and no read waiting, the third report has to wait until a read empties a place.
  void Offer(const std::vector<BYTE>& report) {
    if (!Reads.empty()) {
      Deliver(report, Reads.front().Overlapped, Reads.front().Buffer);
      Reads.pop_front();
    } else {
      Inbox.push_back(report);
    }
  }

  // Ends only what this handle holds; pending writes lie in the device state and are ended by
  // Unplug.
  void Unplugged() {
    for (const PendingRead& read : Reads) CompleteOverlapped(read.Overlapped, ERROR_DEVICE_NOT_CONNECTED, 0);
    Reads.clear();
    Inbox.clear();
  }

 private:
  DWORD Check(DWORD neededAccess, DWORD size) const {
    if (Closed) return ERROR_INVALID_HANDLE;
    if ((Access & neededAccess) == 0) return ERROR_ACCESS_DENIED;
    if (!Device->Plugged) return ERROR_DEVICE_NOT_CONNECTED;
    if (size == 0) return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
  }

  static void Deliver(const std::vector<BYTE>& report, OVERLAPPED* overlapped, BYTE* buffer) {
    // The copy fits: SendReport accepts only reports of ReportLength, and StartRead refuses
    // smaller buffers.
    std::memcpy(buffer, report.data(), report.size());
    CompleteOverlapped(overlapped, ERROR_SUCCESS, static_cast<DWORD>(report.size()));
  }

  // Ends this handle's pending operations on overlapped (all when null).
  void EndMine(const OVERLAPPED* overlapped, DWORD error) {
    auto matches = [overlapped](OVERLAPPED* candidate) {
      return overlapped == nullptr || candidate == overlapped;
    };
    // The predicate runs once for each element, so completing the operation inside it happens
    // exactly once.
    std::erase_if(Reads, [&](const PendingRead& read) {
      if (!matches(read.Overlapped)) return false;
      CompleteOverlapped(read.Overlapped, error, 0);
      return true;
    });
    std::erase_if(Device->PendingWrites, [&](const PendingWrite& write) {
      if (write.File != this || !matches(write.Overlapped)) return false;
      CompleteOverlapped(write.Overlapped, error, 0);
      return true;
    });
  }

  std::shared_ptr<LoopbackDeviceState> Device;
  DWORD Access;
  bool Closed = false;
  std::deque<std::vector<BYTE>> Inbox;
  std::deque<PendingRead> Reads;
};

namespace {

class LoopbackBackend : public HidBackend {
 public:
  std::vector<HidInterface> Enumerate() override {
    std::lock_guard lock(BusMutex);
    std::vector<HidInterface> interfaces;
    for (const auto& device : PluggedDevices()) {
      const hid::LoopbackDeviceInfo& info = device->Info;
      interfaces.push_back(HidInterface{info.Path, HIDD_ATTRIBUTES{sizeof(HIDD_ATTRIBUTES), info.VendorId,
                                                                   info.ProductId, info.VersionNumber}});
    }
    return interfaces;
  }

  std::shared_ptr<DeviceFile> Open(std::wstring_view path, DWORD access, DWORD* error) override {
    std::lock_guard lock(BusMutex);
    // Unplug takes a device off this list, so an unplugged one cannot be opened, while older
    // handles keep its state.
    for (const auto& device : PluggedDevices())
      if (SameDevicePath(device->Info.Path, path)) return std::make_shared<LoopbackFile>(device, access);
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

using io::BusChanged;
using io::BusMutex;

LoopbackDevice::LoopbackDevice(std::shared_ptr<io::LoopbackDeviceState> state) : State(std::move(state)) {}

LoopbackDevice::~LoopbackDevice() {
  // Destroying the device object counts as pulling the plug; after an explicit Unplug this does
  // nothing.
  Unplug();
}

const std::wstring& LoopbackDevice::Path() const {
  return State->Info.Path;
}

bool LoopbackDevice::IsPlugged() const {
  std::lock_guard lock(BusMutex);
  return State->Plugged;
}

size_t LoopbackDevice::ReaderCount() const {
  std::lock_guard lock(BusMutex);
  return State->Readers.size();
}

bool LoopbackDevice::SendReport(std::span<const BYTE> report, DWORD timeoutMs) {
  // Info is not changed after plugging in, so it can be read without the lock.
  if (report.size() != State->Info.ReportLength) return false;
  std::unique_lock lock(BusMutex);
  auto ready = [this] {
    // Waits for room at every reader, so a report reaches all of them or none. Being unplugged
    // also ends the wait. With no readers the test holds at once, and the report is dropped with a
    // result of true.
    return !State->Plugged || std::all_of(State->Readers.begin(), State->Readers.end(),
                                          [](const io::LoopbackFile* reader) { return reader->HasRoom(); });
  };
  if (!io::WaitOnBus(lock, timeoutMs, ready) || !State->Plugged) return false;
  std::vector<BYTE> copy(report.begin(), report.end());
  for (io::LoopbackFile* reader : State->Readers) reader->Offer(copy);
  return true;
}

std::optional<std::vector<BYTE>> LoopbackDevice::ReceiveReport(DWORD timeoutMs) {
  std::unique_lock lock(BusMutex);
  auto ready = [this] {
    return !State->Plugged || !State->ToDevice.empty() || !State->PendingWrites.empty();
  };
  if (!io::WaitOnBus(lock, timeoutMs, ready) || !State->Plugged) return std::nullopt;
  std::vector<BYTE> report;
  if (!State->ToDevice.empty()) {
    report = std::move(State->ToDevice.front());
    State->ToDevice.pop_front();
  } else {
    // Reached only when ToDevice is empty while a write pends, as with OutputBuffers 0: the report
    // goes straight from the writer to the device, and its write completes now.
    io::PendingWrite& write = State->PendingWrites.front();
    report = std::move(write.Report);
    io::CompleteOverlapped(write.Overlapped, ERROR_SUCCESS, static_cast<DWORD>(report.size()));
    State->PendingWrites.pop_front();
  }
  // Writes that pended move up into the room this made.
  while (!State->PendingWrites.empty() && State->ToDevice.size() < State->Info.OutputBuffers) {
    io::PendingWrite& write = State->PendingWrites.front();
    // Completed before the move, which empties Report and would make the size 0. With
    // OutputBuffers 2, taking one of two stored reports lets the oldest pending write in.
    io::CompleteOverlapped(write.Overlapped, ERROR_SUCCESS, static_cast<DWORD>(write.Report.size()));
    State->ToDevice.push_back(std::move(write.Report));
    State->PendingWrites.pop_front();
  }
  return report;
}

void LoopbackDevice::Unplug() {
  {
    std::lock_guard lock(BusMutex);
    // Makes a second call harmless: operations are failed and windows told only once.
    if (!State->Plugged) return;
    State->Plugged = false;
    for (io::LoopbackFile* reader : State->Readers) reader->Unplugged();
    for (const io::PendingWrite& write : State->PendingWrites)
      io::CompleteOverlapped(write.Overlapped, ERROR_DEVICE_NOT_CONNECTED, 0);
    State->PendingWrites.clear();
    State->ToDevice.clear();
    std::erase(io::PluggedDevices(), State);
    // Wakes threads in SendReport and ReceiveReport, which then see Plugged false and give up.
    BusChanged.notify_all();
  }
  // Sent after the lock is released, since delivery may wait for a window's thread, and that
  // thread may itself need BusMutex. By now Enumerate no longer lists the device.
  io::NotifyDeviceRemoved(io::HidInterfaceClass(), State->Info.Path);
}

std::unique_ptr<LoopbackDevice> PlugLoopbackDevice(const LoopbackDeviceInfo& info) {
  // The prefix is what makes CreateFileW send the path to a backend. It is 4 characters long, so a
  // path of 4 or fewer has no name after it.
  if (info.Path.rfind(L"\\\\?\\", 0) != 0 || info.Path.size() <= 4 || info.ReportLength == 0) return nullptr;
  std::lock_guard lock(BusMutex);
  // Checked under the same lock as the insertion, so two devices cannot take one path, not even in
  // different case.
  for (const auto& device : io::PluggedDevices())
    if (io::SameDevicePath(device->Info.Path, info.Path)) return nullptr;
  auto state = std::make_shared<io::LoopbackDeviceState>();
  state->Info = info;
  io::PluggedDevices().push_back(state);
  return std::make_unique<LoopbackDevice>(state);
}

}  // namespace platform::hid
