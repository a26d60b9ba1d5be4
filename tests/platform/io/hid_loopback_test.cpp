/*
 * Drives the HID, device enumeration and device notification calls against in-memory loopback
 * devices, with each test acting as both the program and the device. The program side opens a
 * device path with CreateFileW and uses overlapped reads and writes; the device side answers with
 * SendReport, ReceiveReport and Unplug. An operation either completes at once or stays pending
 * until the other side acts, and its event and OVERLAPPED carry the outcome. The fixture switches
 * the process to the loopback backend before a device is plugged, and back to the hidraw backend
 * afterwards.
 */
#include "test_support/hid_loopback.h"
#include "platform/hid_backend.h"

#include "hid_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <thread>

using platform::hid::LoopbackDevice;
using platform::hid::LoopbackDeviceInfo;
using platform::hid::PlugLoopbackDevice;

namespace {

constexpr USHORT kVendor = 0x0483;
constexpr USHORT kProduct = 0x5750;
// Byte 0 is the report ID and 64 data bytes follow. Transfers must have this full length: the
// tests expect a 64-byte request to be refused.
constexpr DWORD kReport = 65;
using Report = std::array<BYTE, kReport>;

// Byte 0 stays zero as the report ID. The tests tell reports apart by the command at index 2.
Report MakeReport(BYTE command) {
  Report report{};
  report[1] = 1;
  report[2] = command;
  report[3] = command;
  return report;
}

// The outputBuffers value is how many writes the device holds before further ones stay pending.
// With 0 each write waits for ReceiveReport; with 1 the first completes at once and the second
// pends.
LoopbackDeviceInfo Info(const wchar_t* path, USHORT product = kProduct, size_t outputBuffers = 32) {
  LoopbackDeviceInfo info;
  info.Path = path;
  info.VendorId = kVendor;
  info.ProductId = product;
  info.VersionNumber = 0x0200;
  info.OutputBuffers = outputBuffers;
  return info;
}

// Both share flags are passed so that a test can hold separate read and write handles on one
// device. FILE_FLAG_OVERLAPPED means that each transfer on the handle needs an OVERLAPPED.
HANDLE Open(const std::wstring& path, DWORD access) {
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
}

// An OVERLAPPED with its own manual-reset event, created non-signalled.
struct Operation {
  Operation() { Overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  ~Operation() { CloseHandle(Overlapped.hEvent); }
  // A wait of 0 only polls. The event is manual-reset, so polling does not clear it and the check
  // can be repeated.
  bool Signalled() const { return WaitForSingleObject(Overlapped.hEvent, 0) == WAIT_OBJECT_0; }
  OVERLAPPED Overlapped{};
};

class LoopbackHid : public ::testing::Test {
 protected:
  void SetUp() override { platform::hid::UseLoopbackBackend(); }
  // Removal watching stays off in the backend that is put back, so later tests in the process run
  // without it.
  void TearDown() override { platform::hid::UseHidrawBackend({.WatchRemovals = false}); }
};

}  // namespace

TEST_F(LoopbackHid, EnumerationListsDevicesInPluggingOrderWithTheirAttributes) {
  auto first = PlugLoopbackDevice(Info(L"\\\\?\\hid#vid_0483&pid_5750#loop1"));
  auto second = PlugLoopbackDevice(Info(L"\\\\?\\hid#vid_0483&pid_5751#loop2", 0x5751));
  auto third = PlugLoopbackDevice(Info(L"\\\\?\\hid#vid_0483&pid_5752#loop3", 0x5752));
  ASSERT_TRUE(first && second && third);
  std::vector<FoundDevice> expected = {
      {first->Path(), kVendor, kProduct, 0x0200},
      {second->Path(), kVendor, 0x5751, 0x0200},
      {third->Path(), kVendor, 0x5752, 0x0200},
  };
  EXPECT_EQ(EnumerateHidDevices(), expected);
  second->Unplug();
  // Taking out the middle device shows that the remaining ones keep their order.
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(EnumerateHidDevices(), expected);
}

TEST_F(LoopbackHid, InterfaceDetailSizeQueryAndChecks) {
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop"));
  GUID hidGuid;
  HidD_GetHidGuid(&hidGuid);
  HDEVINFO set = SetupDiGetClassDevsW(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  ASSERT_NE(set, INVALID_HANDLE_VALUE);
  SP_DEVICE_INTERFACE_DATA data{};
  data.cbSize = sizeof(data);
  ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, 0, &data));
  EXPECT_EQ(data.InterfaceClassGuid, hidGuid);

  DWORD required = 0;
  // The size query is meant to fail: it has no buffer to fill, but still reports the size needed
  // through the required argument.
  EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &required, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // The size is the fixed part before DevicePath plus the path and its terminator. The path here
  // has 12 characters, so 13 WCHARs are counted.
  EXPECT_EQ(required, offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) +
                          (device->Path().size() + 1) * sizeof(WCHAR));

  // Elements of max_align_t give the structure suitable alignment, and the extra one covers the
  // division's remainder. With 16-byte elements, a required size of 56 gives 3 + 1 elements, or 64
  // bytes.
  std::vector<std::max_align_t> storage(required / sizeof(std::max_align_t) + 1);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
  // The cbSize field holds the size of the fixed structure, not of the buffer; the buffer size is
  // passed as a separate argument.
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
  // One byte too few must be refused just like no buffer at all.
  EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailW(set, &data, detail, required - 1, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  detail->cbSize = 1;
  EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailW(set, &data, detail, required, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
  ASSERT_TRUE(SetupDiGetDeviceInterfaceDetailW(set, &data, detail, required, nullptr, nullptr));
  EXPECT_EQ(std::wstring(detail->DevicePath), device->Path());

  // With a single device plugged, index 1 is already past the end. This error is how an
  // enumeration loop learns that it is done.
  EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, 1, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
  data.cbSize = 3;
  EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, 0, &data));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
}

TEST_F(LoopbackHid, OtherInterfaceClassesHaveNoDevices) {
  // A device is plugged so that the empty result can only come from the class GUID, not from a
  // lack of devices.
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop"));
  GUID other{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  HDEVINFO set = SetupDiGetClassDevsW(&other, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  SP_DEVICE_INTERFACE_DATA data{};
  data.cbSize = sizeof(data);
  EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &other, 0, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
  SetupDiDestroyDeviceInfoList(set);
  // Without DIGCF_DEVICEINTERFACE the call itself fails, instead of returning a set with nothing
  // in it.
  EXPECT_EQ(SetupDiGetClassDevsW(&other, nullptr, nullptr, DIGCF_PRESENT), INVALID_HANDLE_VALUE);
}

TEST_F(LoopbackHid, PendingReadCompletesWithTheDevicesReport) {
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop"));
  HANDLE reader = Open(device->Path(), GENERIC_READ);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  Operation read;
  Report buffer{};
  // No report is waiting, so the read stays pending and keeps using the buffer and the OVERLAPPED
  // until the device sends one.
  EXPECT_FALSE(ReadFile(reader, buffer.data(), kReport, nullptr, &read.Overlapped));
  EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
  EXPECT_FALSE(read.Signalled());
  DWORD bytes = 0;
  // FALSE asks for the state without waiting, so an unfinished read is reported as
  // ERROR_IO_INCOMPLETE.
  EXPECT_FALSE(GetOverlappedResult(reader, &read.Overlapped, &bytes, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);

  Report sent = MakeReport(0x8A);
  ASSERT_TRUE(device->SendReport(sent));
  EXPECT_EQ(WaitForSingleObject(read.Overlapped.hEvent, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetOverlappedResult(reader, &read.Overlapped, &bytes, TRUE));
  EXPECT_EQ(bytes, kReport);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer, sent);
  CloseHandle(reader);
}

TEST_F(LoopbackHid, ReadOfAWaitingReportCompletesAtOnceAndSetsTheEvent) {
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop"));
  HANDLE reader = Open(device->Path(), GENERIC_READ);
  // The reader is opened first because reports are kept per open handle; with no reader they would
  // be dropped.
  ASSERT_TRUE(device->SendReport(MakeReport(1)));
  ASSERT_TRUE(device->SendReport(MakeReport(2)));
  for (BYTE expected : {1, 2}) {
    // A fresh Operation for each pass starts with a clear event, so a signalled one must come from
    // this read.
    Operation read;
    Report buffer{};
    DWORD bytes = 0;
    ASSERT_TRUE(ReadFile(reader, buffer.data(), kReport, &bytes, &read.Overlapped));
    EXPECT_EQ(bytes, kReport);
    EXPECT_EQ(buffer[2], expected);
    EXPECT_TRUE(read.Signalled());
  }
  CloseHandle(reader);
}

TEST_F(LoopbackHid, WriteCompletesAtOnceWhileTheDeviceHasRoom) {
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop"));
  HANDLE writer = Open(device->Path(), GENERIC_WRITE);
  Operation write;
  // The event starts out set, so the check below shows that a write completed at once leaves it
  // signalled even when it was signalled before.
  SetEvent(write.Overlapped.hEvent);
  Report report = MakeReport(0x11);
  DWORD bytes = 0;
  ASSERT_TRUE(WriteFile(writer, report.data(), kReport, &bytes, &write.Overlapped));
  EXPECT_EQ(bytes, kReport);
  EXPECT_TRUE(write.Signalled());
  auto received = device->ReceiveReport(0);
  ASSERT_TRUE(received);
  EXPECT_TRUE(std::equal(received->begin(), received->end(), report.begin(), report.end()));
  CloseHandle(writer);
}

TEST_F(LoopbackHid, PendingWriteResetsItsEventAndSetsItOnceWhenTheDeviceTakesIt) {
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop", kProduct, /*outputBuffers=*/0));
  HANDLE writer = Open(device->Path(), GENERIC_WRITE);
  Operation write;
  SetEvent(write.Overlapped.hEvent);  // left over from an earlier write
  Report report = MakeReport(0x12);
  // With no output buffers the write has to wait for the device, and starting it must clear the
  // stale signal; otherwise a waiter would take the write for finished.
  EXPECT_FALSE(WriteFile(writer, report.data(), kReport, nullptr, &write.Overlapped));
  EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
  EXPECT_FALSE(write.Signalled());

  // The device taking the report is what completes the write, so the event is already set when
  // ReceiveReport returns.
  ASSERT_TRUE(device->ReceiveReport(0));
  EXPECT_TRUE(write.Signalled());
  DWORD bytes = 0;
  ASSERT_TRUE(GetOverlappedResult(writer, &write.Overlapped, &bytes, TRUE));
  EXPECT_EQ(bytes, kReport);
  // Clearing the event by hand makes a second completion visible: the next receive finds no report
  // and must leave the event alone.
  ResetEvent(write.Overlapped.hEvent);
  EXPECT_FALSE(device->ReceiveReport(0));
  EXPECT_FALSE(write.Signalled());
  CloseHandle(writer);
}

TEST_F(LoopbackHid, WritesReachTheDeviceInOrderAcrossPendingAndBufferedOnes) {
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop", kProduct, /*outputBuffers=*/1));
  HANDLE writer = Open(device->Path(), GENERIC_WRITE);
  std::array<Operation, 3> writes;
  std::array<Report, 3> reports = {MakeReport(1), MakeReport(2), MakeReport(3)};
  // The single output buffer takes the first write, and the other two stay pending behind it.
  // Receiving must still give 1, 2, 3 and complete all three writes.
  EXPECT_TRUE(WriteFile(writer, reports[0].data(), kReport, nullptr, &writes[0].Overlapped));
  EXPECT_FALSE(WriteFile(writer, reports[1].data(), kReport, nullptr, &writes[1].Overlapped));
  EXPECT_FALSE(WriteFile(writer, reports[2].data(), kReport, nullptr, &writes[2].Overlapped));
  for (BYTE expected : {1, 2, 3}) {
    auto received = device->ReceiveReport(0);
    ASSERT_TRUE(received);
    EXPECT_EQ((*received)[2], expected);
  }
  for (Operation& write : writes) EXPECT_TRUE(write.Signalled());
  CloseHandle(writer);
}

TEST_F(LoopbackHid, UnplugEndsPendingIoAndNotifiesRegisteredWindowsWithThePath) {
  DeviceChangeWindows windows;
  HWND mainWindow = windows.Create();
  HWND otherClassWindow = windows.Create();
  HWND unregisteredWindow = windows.Create();
  DEV_BROADCAST_DEVICEINTERFACE_W filter = HidFilter();
  HDEVNOTIFY registration = RegisterDeviceNotificationW(mainWindow, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  ASSERT_NE(registration, nullptr);
  DEV_BROADCAST_DEVICEINTERFACE_W otherClass = filter;
  // Flipping one bit gives a valid but different interface class, so this window must not hear
  // about the HID device.
  otherClass.dbcc_classguid.Data1 ^= 1;
  HDEVNOTIFY otherRegistration =
      RegisterDeviceNotificationW(otherClassWindow, &otherClass, DEVICE_NOTIFY_WINDOW_HANDLE);
  HDEVNOTIFY dropped = RegisterDeviceNotificationW(unregisteredWindow, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  // The registration is dropped before the device goes, so the third window must get nothing
  // either.
  ASSERT_TRUE(UnregisterDeviceNotification(dropped));

  // Zero output buffers keep the write below pending, so that the removal has both a read and a
  // write to end.
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#vid_0483&pid_5750#loop", kProduct, 0));
  HANDLE reader = Open(device->Path(), GENERIC_READ);
  HANDLE writer = Open(device->Path(), GENERIC_WRITE);
  Operation read;
  Operation write;
  Report buffer{};
  Report report = MakeReport(3);
  ASSERT_FALSE(ReadFile(reader, buffer.data(), kReport, nullptr, &read.Overlapped));
  ASSERT_FALSE(WriteFile(writer, report.data(), kReport, nullptr, &write.Overlapped));

  // The outcome is the same whether this thread starts waiting before or after the removal,
  // because a finished operation keeps its result in the OVERLAPPED. The count starts at 1 so that
  // the 0 checked below must have been written by the call.
  std::thread reading([&] {
    DWORD bytes = 1;
    EXPECT_FALSE(GetOverlappedResult(reader, &read.Overlapped, &bytes, TRUE));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(bytes, 0u);
  });
  device->Unplug();
  reading.join();
  EXPECT_TRUE(write.Signalled());
  EXPECT_FALSE(GetOverlappedResult(writer, &write.Overlapped, nullptr, TRUE));
  EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);

  // Of the three windows only the one still registered for the HID class is notified, and just
  // once.
  std::vector<DeviceChangeWindows::Notice> expected = {{mainWindow, DBT_DEVICEREMOVECOMPLETE,
                                                        DBT_DEVTYP_DEVICEINTERFACE,
                                                        L"\\\\?\\hid#vid_0483&pid_5750#loop"}};
  EXPECT_EQ(windows.Notices(), expected);

  // The handles stay open after the removal, but new requests on them fail at once rather than
  // pend.
  EXPECT_FALSE(ReadFile(reader, buffer.data(), kReport, nullptr, &read.Overlapped));
  EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
  HIDD_ATTRIBUTES attributes{};
  EXPECT_FALSE(HidD_GetAttributes(reader, &attributes));
  EXPECT_FALSE(device->SendReport(report));
  CloseHandle(reader);
  CloseHandle(writer);
  UnregisterDeviceNotification(registration);
  UnregisterDeviceNotification(otherRegistration);
}

TEST_F(LoopbackHid, RemovalSeenOnAnotherThreadIsHandledOnTheWindowsThread) {
  DeviceChangeWindows windows;
  HWND window = windows.Create();
  DEV_BROADCAST_DEVICEINTERFACE_W filter = HidFilter();
  HDEVNOTIFY registration = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop"));
  std::thread unplugging([&] {
    // The window belongs to the test's main thread, so this call blocks until that thread handles
    // messages.
    device->Unplug();  // returns once the window's thread has handled the message
    PostMessageW(window, WM_USER, 0, 0);
  });
  // The loop has to run before the join: joining first would leave each thread waiting for the
  // other. Since WM_USER is posted only after Unplug returns, it ends the loop once the removal
  // has been handled.
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_USER) DispatchMessageW(&msg);
  unplugging.join();
  ASSERT_EQ(windows.Notices().size(), 1u);
  EXPECT_EQ(windows.Notices()[0].Window, window);
  EXPECT_EQ(windows.Notices()[0].Name, device->Path());
  UnregisterDeviceNotification(registration);
}

TEST_F(LoopbackHid, TwoReadHandlesEachGetEveryReport) {
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop"));
  HANDLE first = Open(device->Path(), GENERIC_READ);
  HANDLE second = Open(L"\\\\?\\HID#LOOP", GENERIC_READ);  // letter case does not matter
  HANDLE writer = Open(device->Path(), GENERIC_WRITE);
  ASSERT_NE(second, INVALID_HANDLE_VALUE);
  EXPECT_EQ(device->ReaderCount(), 2u);
  Operation pending;
  Report firstBuffer{};
  // Only the first handle has a read pending. The one report sent must complete it and also be
  // kept for the second handle, whose later read then finishes at once.
  ASSERT_FALSE(ReadFile(first, firstBuffer.data(), kReport, nullptr, &pending.Overlapped));
  ASSERT_TRUE(device->SendReport(MakeReport(7)));
  DWORD bytes = 0;
  ASSERT_TRUE(GetOverlappedResult(first, &pending.Overlapped, &bytes, TRUE));
  EXPECT_EQ(firstBuffer[2], 7);
  Operation atOnce;
  Report secondBuffer{};
  ASSERT_TRUE(ReadFile(second, secondBuffer.data(), kReport, &bytes, &atOnce.Overlapped));
  EXPECT_EQ(secondBuffer[2], 7);

  // Rights belong to the handle, not the device: the write handle cannot read and the read handle
  // cannot write, although both are open on the same device.
  Operation denied;
  EXPECT_FALSE(ReadFile(writer, secondBuffer.data(), kReport, nullptr, &denied.Overlapped));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(WriteFile(first, secondBuffer.data(), kReport, nullptr, &denied.Overlapped));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(first);
  CloseHandle(second);
  CloseHandle(writer);
  // Only handles opened for reading are counted, which is why the writer did not show in the count
  // of 2 above.
  EXPECT_EQ(device->ReaderCount(), 0u);
}

TEST_F(LoopbackHid, CancelIoEndsAPendingReadFromAnotherThreadAndLosesNoReport) {
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop"));
  HANDLE reader = Open(device->Path(), GENERIC_READ);
  Operation read;
  Report buffer{};
  ASSERT_FALSE(ReadFile(reader, buffer.data(), kReport, nullptr, &read.Overlapped));
  // The read was started on the main thread. On Windows, CancelIo ends only the calling thread's
  // own requests, whereas here it must also end one issued by another thread.
  std::thread([reader] { EXPECT_TRUE(CancelIo(reader)); }).join();
  EXPECT_TRUE(read.Signalled());
  EXPECT_FALSE(GetOverlappedResult(reader, &read.Overlapped, nullptr, TRUE));
  EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);

  // The cancelled read must not swallow this report; it has to be there for the next read on the
  // same handle.
  ASSERT_TRUE(device->SendReport(MakeReport(9)));
  Operation next;
  DWORD bytes = 0;
  ASSERT_TRUE(ReadFile(reader, buffer.data(), kReport, &bytes, &next.Overlapped));
  EXPECT_EQ(buffer[2], 9);
  CloseHandle(reader);
}

TEST_F(LoopbackHid, ClosingAHandleEndsItsPendingRead) {
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop"));
  HANDLE reader = Open(device->Path(), GENERIC_READ);
  Operation read;
  Report buffer{};
  ASSERT_FALSE(ReadFile(reader, buffer.data(), kReport, nullptr, &read.Overlapped));
  // Closing completes the pending read as aborted, so a waiter is released. The result can still
  // be fetched from the OVERLAPPED with the closed handle value.
  CloseHandle(reader);
  EXPECT_TRUE(read.Signalled());
  EXPECT_FALSE(GetOverlappedResult(reader, &read.Overlapped, nullptr, TRUE));
  EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
  // The closed handle is refused, not used.
  EXPECT_FALSE(ReadFile(reader, buffer.data(), kReport, nullptr, &read.Overlapped));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(device->ReaderCount(), 0u);
}

TEST_F(LoopbackHid, SynchronousHandleWaitsForTheReport) {
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop"));
  // Without FILE_FLAG_OVERLAPPED the handle is synchronous: ReadFile takes no OVERLAPPED and
  // returns only when it has a report.
  HANDLE reader = CreateFileW(device->Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  std::atomic<DWORD> bytes{0};
  Report buffer{};
  std::thread reading([&] {
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(reader, buffer.data(), kReport, &got, nullptr));
    bytes = got;
  });
  // Either order of the two threads works: the report wakes a read already waiting, or is kept for
  // the open handle until the read starts. The buffer is looked at only after the join.
  ASSERT_TRUE(device->SendReport(MakeReport(5)));
  reading.join();
  EXPECT_EQ(bytes.load(), kReport);
  EXPECT_EQ(buffer[2], 5);
  CloseHandle(reader);
}

TEST_F(LoopbackHid, DeviceSideWaitsWhileTheProgramsBuffersAreFull) {
  LoopbackDeviceInfo info = Info(L"\\\\?\\hid#loop");
  info.InputBuffers = 1;
  auto device = PlugLoopbackDevice(info);
  HANDLE reader = Open(device->Path(), GENERIC_READ);
  // The 0 means no waiting for room. The first report fills the single input buffer, the second is
  // refused, and after one read it fits.
  EXPECT_TRUE(device->SendReport(MakeReport(1), 0));
  EXPECT_FALSE(device->SendReport(MakeReport(2), 0));
  Operation read;
  Report buffer{};
  ASSERT_TRUE(ReadFile(reader, buffer.data(), kReport, nullptr, &read.Overlapped));
  EXPECT_TRUE(device->SendReport(MakeReport(2), 0));
  CloseHandle(reader);
  // Nobody reads: reports go nowhere and the device is not held up.
  EXPECT_TRUE(device->SendReport(MakeReport(3), 0));
}

TEST_F(LoopbackHid, BadRequestsFailCleanly) {
  auto device = PlugLoopbackDevice(Info(L"\\\\?\\hid#loop"));
  HANDLE handle = Open(device->Path(), GENERIC_READ | GENERIC_WRITE);
  Operation operation;
  Report buffer{};
  HANDLE event = operation.Overlapped.hEvent;
  // The cases share this one OVERLAPPED. A refused call must not leave it marked as in use, or the
  // valid read after the loop could not start.
  OVERLAPPED* overlapped = &operation.Overlapped;
  struct Case {
    const char* What;
    std::function<BOOL()> Call;
    DWORD Error;
  };
  const Case cases[] = {
      {"short read buffer", [&] { return ReadFile(handle, buffer.data(), 64, nullptr, overlapped); },
       ERROR_INVALID_PARAMETER},
      {"short report", [&] { return WriteFile(handle, buffer.data(), 64, nullptr, overlapped); },
       ERROR_INVALID_PARAMETER},
      {"no OVERLAPPED", [&] { return ReadFile(handle, buffer.data(), kReport, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"no buffer", [&] { return ReadFile(handle, nullptr, kReport, nullptr, overlapped); },
       ERROR_INVALID_PARAMETER},
      {"null handle", [&] { return ReadFile(nullptr, buffer.data(), kReport, nullptr, overlapped); },
       ERROR_INVALID_HANDLE},
      {"event as file", [&] { return ReadFile(event, buffer.data(), kReport, nullptr, overlapped); },
       ERROR_INVALID_HANDLE},
      {"attributes of an event", [&] { return BOOL{HidD_GetAttributes(event, nullptr)}; },
       ERROR_INVALID_HANDLE},
      {"cancel on an event", [&] { return CancelIo(event); }, ERROR_INVALID_HANDLE},
      {"result without OVERLAPPED", [&] { return GetOverlappedResult(handle, nullptr, nullptr, TRUE); },
       ERROR_INVALID_PARAMETER},
  };
  // The error is read straight after the call, before another call on this thread can replace it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_FALSE(c.Call());
    EXPECT_EQ(GetLastError(), c.Error);
  }
  // An OVERLAPPED still in use by a pending read cannot start a second operation.
  ASSERT_FALSE(ReadFile(handle, buffer.data(), kReport, nullptr, overlapped));
  ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
  // A separate buffer makes sure that it is the OVERLAPPED in use, not the buffer, that gets the
  // request refused.
  Report other{};
  EXPECT_FALSE(ReadFile(handle, other.data(), kReport, nullptr, overlapped));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(WriteFile(handle, other.data(), kReport, nullptr, overlapped));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The refused attempts must leave the first read intact, so it still completes with this report.
  ASSERT_TRUE(device->SendReport(MakeReport(4)));
  EXPECT_TRUE(GetOverlappedResult(handle, overlapped, nullptr, TRUE));
  EXPECT_EQ(buffer[2], 4);
  CloseHandle(handle);

  EXPECT_EQ(Open(L"\\\\?\\hid#nothing-there", GENERIC_READ), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(PlugLoopbackDevice(Info(L"\\\\?\\HID#Loop")), nullptr);  // taken, letter case aside
  EXPECT_EQ(PlugLoopbackDevice(Info(L"not-a-device-path")), nullptr);
  // The device side is held to the full report length as well: 10 bytes are not 65.
  EXPECT_FALSE(device->SendReport(std::vector<BYTE>(10)));
  EXPECT_EQ(RegisterDeviceNotificationW(nullptr, nullptr, 0), nullptr);
  // The address of a local buffer stands for a handle that no registration returned; it must be
  // refused.
  EXPECT_FALSE(UnregisterDeviceNotification(&buffer));
}

TEST_F(LoopbackHid, AReaderInTheLinksMannerLosesNoReportOfABurst) {
  LoopbackDeviceInfo info = Info(L"\\\\?\\hid#loop");
  info.InputBuffers = 4;  // far fewer than the burst, so the device side has to wait
  auto device = PlugLoopbackDevice(info);
  HANDLE reader = Open(device->Path(), GENERIC_READ);
  // The values 0 to 74 fit in a BYTE, so each report in the burst has its own number and a loss,
  // repeat or swap would show.
  constexpr int kBurst = 75;
  std::vector<BYTE> received;
  // Only this thread touches the received list until the join, so no lock is needed. A failed read
  // or result ends the loop, and the size check after the join then reports the shortfall.
  std::thread reading([&] {
    Operation read;
    Report buffer{};
    while (received.size() < kBurst) {
      ResetEvent(read.Overlapped.hEvent);
      // Success and ERROR_IO_PENDING take the same path, because a read that completes at once
      // also sets the event; the wait below then returns immediately.
      if (!ReadFile(reader, buffer.data(), kReport, nullptr, &read.Overlapped) &&
          GetLastError() != ERROR_IO_PENDING)
        break;
      WaitForSingleObject(read.Overlapped.hEvent, INFINITE);
      DWORD bytes = 0;
      if (!GetOverlappedResult(reader, &read.Overlapped, &bytes, TRUE)) break;
      if (bytes == kReport) received.push_back(buffer[2]);
    }
  });
  // With 4 input buffers, a send has to wait for the reader when they are full, so the reading
  // thread must already be running.
  for (int i = 0; i < kBurst; ++i) ASSERT_TRUE(device->SendReport(MakeReport(static_cast<BYTE>(i))));
  reading.join();
  ASSERT_EQ(received.size(), static_cast<size_t>(kBurst));
  for (int i = 0; i < kBurst; ++i) EXPECT_EQ(received[i], i);
  CloseHandle(reader);
}
