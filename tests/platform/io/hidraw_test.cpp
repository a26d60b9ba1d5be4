/*
 * Exercises the Linux hidraw side of the HID layer in three ways. The sysfs parsers and scan run
 * on literal input and on a fake tree built in the temp folder. Report I/O goes through the
 * Win32-style calls to a device on one end of a socket pair, while the test sends, receives or
 * hangs up on the other. Removal events are announced by hand and read back as window notices. The
 * backend's folders are process-wide state, so tests that point it at a fake tree call
 * UseHidrawBackend again at their end.
 */
#include "fd_hid_device.h"
#include "hidraw_sysfs.h"
#include "platform/hid_backend.h"
#include "udev_monitor.h"

#include "hid_test_support.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using platform::io::DescriptorUsesReportIds;
using platform::io::HidrawNodeName;
using platform::io::ParseHidId;

namespace {

// A report descriptor with one vendor-defined 64-byte input and output report, without
// report ids; and the same with report id 1.
const std::vector<BYTE> kPlainDescriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00,
                                            0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01,
                                            0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0};
const std::vector<BYTE> kNumberedDescriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01,
                                               0x75, 0x08, 0x95, 0x40, 0x09, 0x01, 0x81, 0x02, 0xC0};

// Name serves twice: as the entry under class/hidraw and as the tail of the HID device's folder
// name. Without BcdDevice no bcdDevice file is written, and the scan then reports version 0.
struct FakeNode {
  std::string Name;
  std::string Uevent;
  std::vector<BYTE> Descriptor;
  std::optional<std::string> BcdDevice;  // on the USB device two levels up
};

// Builds sysfs as the kernel lays it out: class/hidraw/hidrawN/device links to the HID
// device, which sits in a USB interface of a USB device.
class FakeSysfs {
 public:
  // The process id keeps test processes running side by side apart, and a leftover tree of the
  // same name is removed first. Two objects alive at once in one process would share the folder,
  // so a test holds one at a time.
  explicit FakeSysfs(const std::vector<FakeNode>& nodes) {
    RootDir = fs::temp_directory_path() / ("veltra-sysfs-" + std::to_string(::getpid()));
    fs::remove_all(RootDir);
    int index = 0;
    for (const FakeNode& node : nodes) {
      // The counter gives each node its own USB device, so one node's bcdDevice cannot be read for
      // another. The first node lands in devices/usb1/1-1/1-1:1.0, the second in
      // devices/usb1/1-2/1-2:1.0.
      fs::path usbDevice = RootDir / "devices" / "usb1" / ("1-" + std::to_string(++index));
      fs::path hidDevice = usbDevice / (usbDevice.filename().string() + ":1.0") / ("0003:XXXX." + node.Name);
      fs::create_directories(hidDevice);
      std::ofstream(hidDevice / "uevent") << node.Uevent;
      // The temporary stream is closed at the end of the statement, so the bytes are on file
      // before a scan can start.
      std::ofstream(hidDevice / "report_descriptor", std::ios::binary)
          .write(reinterpret_cast<const char*>(node.Descriptor.data()),
                 static_cast<std::streamsize>(node.Descriptor.size()));
      if (node.BcdDevice) std::ofstream(usbDevice / "bcdDevice") << *node.BcdDevice << "\n";
      fs::path classEntry = RootDir / "class" / "hidraw" / node.Name;
      fs::create_directories(classEntry);
      // The USB device is two levels above the link's target, not above the class entry, so the
      // scan has to follow this link before it goes up to bcdDevice.
      fs::create_directory_symlink(hidDevice, classEntry / "device");
    }
  }
  ~FakeSysfs() { fs::remove_all(RootDir); }
  const fs::path& Root() const { return RootDir; }

 private:
  fs::path RootDir;
};

// HID_ID stands between two other lines, so the scan has to find it by its key and not by its
// position.
std::string Uevent(const char* hidId) {
  return std::string("DRIVER=hid-generic\nHID_ID=") + hidId + "\nHID_NAME=DSP\n";
}

}  // namespace

TEST(HidrawSysfs, HidIdLines) {
  struct Case {
    const char* Text;
    std::optional<std::pair<USHORT, USHORT>> Expected;
  };
  // Vendor and product are written with eight hex digits but kept in 16 bits: 00000483 gives
  // 0x0483, while 00010483 does not fit and the whole id is refused rather than cut. The bus
  // number in front may differ, as 0003 and 0005 show.
  const Case cases[] = {
      {"HID_ID=0003:00000483:00005750\n", std::make_pair<USHORT, USHORT>(0x0483, 0x5750)},
      {"DRIVER=x\nHID_ID=0005:0000045E:000002E0\nHID_NAME=y", std::make_pair<USHORT, USHORT>(0x045E, 0x02E0)},
      {"HID_ID=0003:00010483:00005750\n", std::nullopt},  // vendor beyond 16 bits
      {"HID_ID=0003:00000483\n", std::nullopt},
      {"HID_ID=0003:zz:00005750\n", std::nullopt},
      {"HID_NAME=no id\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ParseHidId(c.Text), c.Expected);
  }
}

TEST(HidrawSysfs, ReportIdsInDescriptors) {
  EXPECT_FALSE(DescriptorUsesReportIds(kPlainDescriptor));
  EXPECT_TRUE(DescriptorUsesReportIds(kNumberedDescriptor));
  // 0x85 inside the data of a long item or of a two-byte item is no report id.
  EXPECT_FALSE(DescriptorUsesReportIds(std::vector<BYTE>{0xFE, 0x02, 0x00, 0x85, 0x01}));
  // The low two bits of an item's first byte give its data size. For 0x26 that is two bytes, so
  // 0x85 and 0x01 are stepped over together.
  EXPECT_FALSE(DescriptorUsesReportIds(std::vector<BYTE>{0x26, 0x85, 0x01}));
  // 0x27 announces four data bytes and one follows; the walk must end there without reading past
  // the vector.
  EXPECT_FALSE(DescriptorUsesReportIds(std::vector<BYTE>{0x27, 0x01}));  // truncated
  EXPECT_FALSE(DescriptorUsesReportIds(std::vector<BYTE>{}));
}

TEST(HidrawSysfs, DevicePathsNameOnlyHidrawNodes) {
  struct Case {
    const wchar_t* Path;
    std::optional<std::string> Node;
  };
  // The prefix is matched without regard to case and the node name comes back in lower case. At
  // least one digit must follow and nothing after the digits, which keeps a path such as
  // hidraw3/../x from naming another file. U+0661 is a digit in Unicode but not in ASCII, so it is
  // refused too.
  const Case cases[] = {
      {L"\\\\?\\hid#hidraw3", "hidraw3"},         {L"\\\\?\\HID#HIDRAW12", "hidraw12"},
      {L"\\\\?\\hid#hidraw", std::nullopt},       {L"\\\\?\\hid#hidraw3/../x", std::nullopt},
      {L"\\\\?\\hid#mouse0", std::nullopt},       {L"/dev/hidraw0", std::nullopt},
      {L"\\\\?\\hid#hidraw\u0661", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.Path)));
    EXPECT_EQ(HidrawNodeName(c.Path), c.Node);
  }
  EXPECT_EQ(platform::io::HidrawDevicePath("hidraw3"), L"\\\\?\\hid#hidraw3");
}

TEST(HidrawSysfs, EnumerationIsInNodeOrderWithIdentityAndReportIds) {
  // The nodes are listed out of order on purpose. hidraw2 has no HID_ID line and is left out, so
  // three of the four remain. The text 0101 is read as hex and becomes version 0x0101.
  FakeSysfs sysfs({
      {"hidraw10", Uevent("0003:00000483:00005751"), kNumberedDescriptor, "0101"},
      {"hidraw2", "HID_NAME=broken\n", kPlainDescriptor, "0100"},
      {"hidraw0", Uevent("0003:00000483:00005750"), kPlainDescriptor, "0200"},
      {"hidraw1", Uevent("0005:0000045E:000002E0"), kPlainDescriptor, std::nullopt},
  });
  std::vector<platform::io::HidrawNode> nodes = platform::io::ScanHidrawNodes(sysfs.Root());
  // An ASSERT, because the loop below indexes the three expected entries by the size of the
  // result.
  ASSERT_EQ(nodes.size(), 3u);
  struct Expected {
    const char* Name;
    USHORT Vendor, Product, Version;
    bool Numbered;
  };
  const Expected expected[] = {
      {"hidraw0", 0x0483, 0x5750, 0x0200, false},
      {"hidraw1", 0x045E, 0x02E0, 0, false},
      {"hidraw10", 0x0483, 0x5751, 0x0101, true},
  };
  for (size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(nodes[i].Name, expected[i].Name);
    EXPECT_EQ(nodes[i].Attributes.VendorID, expected[i].Vendor);
    EXPECT_EQ(nodes[i].Attributes.ProductID, expected[i].Product);
    EXPECT_EQ(nodes[i].Attributes.VersionNumber, expected[i].Version);
    EXPECT_EQ(nodes[i].NumberedReports, expected[i].Numbered);
  }
}

TEST(HidrawSysfs, TheProgramsSearchSeesTheFakeTree) {
  FakeSysfs sysfs({
      {"hidraw1", Uevent("0003:00000483:00005750"), kPlainDescriptor, "0200"},
      {"hidraw0", Uevent("0003:0000046D:0000C52B"), kPlainDescriptor, "1201"},
  });
  // From here on the program's own search and CreateFileW look below the fake tree.
  platform::hid::UseHidrawBackend({sysfs.Root(), sysfs.Root() / "dev", /*watchRemovals=*/false});
  std::vector<FoundDevice> expected = {
      {L"\\\\?\\hid#hidraw0", 0x046D, 0xC52B, 0x1201},
      {L"\\\\?\\hid#hidraw1", 0x0483, 0x5750, 0x0200},
  };
  EXPECT_EQ(EnumerateHidDevices(), expected);
  // No device node exists under the fake /dev: opening for I/O fails cleanly.
  HANDLE reader = CreateFileW(L"\\\\?\\hid#hidraw1", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  EXPECT_EQ(reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // An access of 0 asks for no I/O, yet the open still fails, since hidraw7 is not in the tree.
  EXPECT_EQ(CreateFileW(L"\\\\?\\hid#hidraw7", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  // Leaves the fake tree before its destructor deletes it; later tests would otherwise search a
  // folder that is gone.
  platform::hid::UseHidrawBackend({.WatchRemovals = false});
}

namespace {

// A HID device over one end of a packet socket pair; the test plays the device on the other.
class DescriptorDevice : public ::testing::Test {
 protected:
  // SOCK_SEQPACKET keeps message boundaries, so one send is one report, as with a hidraw node. A
  // failed ASSERT in here ends Open but not the calling test. The fixture closes just the peer end
  // itself; the other descriptor is handed to the device.
  void Open(bool numberedReports) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends), 0);
    Peer = ends[1];
    HIDD_ATTRIBUTES attributes{sizeof(HIDD_ATTRIBUTES), 0x0483, 0x5750, 0x0200};
    auto device = std::make_shared<platform::io::FdHidDevice>(ends[0], GENERIC_READ | GENERIC_WRITE,
                                                              attributes, numberedReports);
    Handle = new platform::io::FileHandle(device, /*overlapped=*/true);
    // A manual-reset event, so it stays signalled after a completion however late the test waits
    // for it.
    Event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Overlapped.hEvent = Event;
  }
  void TearDown() override {
    // The handle goes first, so an operation still pending ends while its event exists. Tests that
    // close the handle themselves set it to null.
    if (Handle != nullptr) CloseHandle(Handle);
    if (Event != nullptr) CloseHandle(Event);
    if (Peer >= 0) ::close(Peer);
  }
  void ClosePeer() {
    ::close(Peer);
    // Keeps TearDown from closing the same number again, which could by then belong to another
    // descriptor.
    Peer = -1;
  }

  int Peer = -1;
  HANDLE Handle = nullptr;
  HANDLE Event = nullptr;
  // Shared by all operations of a test, so one must have finished before the next is started.
  OVERLAPPED Overlapped{};
};

}  // namespace

TEST_F(DescriptorDevice, PendingReadGetsReportIdZeroInFront) {
  Open(/*numberedReports=*/false);
  std::array<BYTE, 65> buffer{};
  // A marker that differs from 0, so the check below proves that the read itself wrote the id
  // byte.
  buffer[0] = 0xEE;
  ASSERT_FALSE(ReadFile(Handle, buffer.data(), 65, nullptr, &Overlapped));
  ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
  std::array<BYTE, 64> report{};
  report[0] = 0x02;
  report[1] = 0x81;
  ASSERT_EQ(::send(Peer, report.data(), report.size(), 0), 64);
  DWORD bytes = 0;
  ASSERT_TRUE(GetOverlappedResult(Handle, &Overlapped, &bytes, TRUE));
  // 64 bytes from the device plus the id 0 in front.
  EXPECT_EQ(bytes, 65u);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], 0x02);
  EXPECT_EQ(buffer[2], 0x81);
}

TEST_F(DescriptorDevice, NumberedReportsAreReadAsTheyCome) {
  Open(/*numberedReports=*/true);
  std::array<BYTE, 65> report{};
  report[0] = 0x01;
  report[64] = 0x7F;
  // Sent before the read starts, so the read finishes at once and fills in the byte count
  // directly. The packet already begins with its id, and 65 bytes in must be 65 bytes out with
  // nothing added.
  ASSERT_EQ(::send(Peer, report.data(), report.size(), 0), 65);
  std::array<BYTE, 65> buffer{};
  DWORD bytes = 0;
  ASSERT_TRUE(ReadFile(Handle, buffer.data(), 65, &bytes, &Overlapped));
  EXPECT_EQ(bytes, 65u);
  EXPECT_EQ(buffer, report);
}

TEST_F(DescriptorDevice, WriteGoesOutWholeAndCompletes) {
  Open(false);
  std::array<BYTE, 65> report{};
  report[1] = 2;
  report[2] = 0x01;
  report[3] = 0x8A;
  report[4] = 0x8B;
  // report[0] stays 0, the id for devices without numbered reports, and goes out with the rest.
  BOOL atOnce = WriteFile(Handle, report.data(), 65, nullptr, &Overlapped);
  EXPECT_TRUE(atOnce || GetLastError() == ERROR_IO_PENDING);
  DWORD bytes = 0;
  ASSERT_TRUE(GetOverlappedResult(Handle, &Overlapped, &bytes, TRUE));
  EXPECT_EQ(bytes, 65u);
  // Larger than the report, so a packet that is too long shows up as a count above 65.
  std::array<BYTE, 100> received{};
  ASSERT_EQ(::recv(Peer, received.data(), received.size(), 0), 65);
  EXPECT_TRUE(std::equal(report.begin(), report.end(), received.begin()));
}

TEST_F(DescriptorDevice, RemovalFailsThePendingReadAndLaterIo) {
  Open(false);
  std::array<BYTE, 65> buffer{};
  ASSERT_FALSE(ReadFile(Handle, buffer.data(), 65, nullptr, &Overlapped));
  // Closing the peer plays the unplugged device. The read must already be pending, so that the end
  // reaches a waiting operation and not a new one.
  ClosePeer();
  EXPECT_FALSE(GetOverlappedResult(Handle, &Overlapped, nullptr, TRUE));
  EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
  // Once removal has been seen, a new write is refused at the call and never becomes pending.
  EXPECT_FALSE(WriteFile(Handle, buffer.data(), 65, nullptr, &Overlapped));
  EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
  HIDD_ATTRIBUTES attributes{};
  EXPECT_FALSE(HidD_GetAttributes(Handle, &attributes));
}

TEST_F(DescriptorDevice, CancelEndsAPendingReadAndTheNextReadGetsTheReport) {
  Open(false);
  std::array<BYTE, 65> buffer{};
  ASSERT_FALSE(ReadFile(Handle, buffer.data(), 65, nullptr, &Overlapped));
  ASSERT_TRUE(CancelIo(Handle));
  EXPECT_FALSE(GetOverlappedResult(Handle, &Overlapped, nullptr, TRUE));
  EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
  std::array<BYTE, 64> report{};
  report[0] = 0x42;
  // Sent after the cancelled read has ended, so the report must go to the next read and not be
  // lost to the old one.
  ASSERT_EQ(::send(Peer, report.data(), report.size(), 0), 64);
  BOOL atOnce = ReadFile(Handle, buffer.data(), 65, nullptr, &Overlapped);
  EXPECT_TRUE(atOnce || GetLastError() == ERROR_IO_PENDING);
  ASSERT_TRUE(GetOverlappedResult(Handle, &Overlapped, nullptr, TRUE));
  EXPECT_EQ(buffer[1], 0x42);
}

TEST_F(DescriptorDevice, ClosingWhileAnotherThreadWaitsEndsTheWait) {
  Open(false);
  std::array<BYTE, 65> buffer{};
  ASSERT_FALSE(ReadFile(Handle, buffer.data(), 65, nullptr, &Overlapped));
  std::thread waiter([this] {
    EXPECT_FALSE(GetOverlappedResult(Handle, &Overlapped, nullptr, TRUE));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
  });
  // The read is still pending when the handle closes, and it must end as aborted so that the
  // waiter returns and can be joined.
  CloseHandle(Handle);
  waiter.join();
  // Cleared after the join, because the waiter reads this member; null then tells TearDown that
  // the handle is closed.
  Handle = nullptr;
}

TEST(HidrawRemovals, AnnounceTheEnumeratedPathToRegisteredWindows) {
  FakeSysfs sysfs({{"hidraw3", Uevent("0003:00000483:00005750"), kPlainDescriptor, "0200"}});
  platform::hid::UseHidrawBackend({sysfs.Root(), sysfs.Root() / "dev", /*watchRemovals=*/false});
  std::vector<FoundDevice> found = EnumerateHidDevices();
  ASSERT_EQ(found.size(), 1u);

  DeviceChangeWindows windows;
  HWND window = windows.Create();
  DEV_BROADCAST_DEVICEINTERFACE_W filter = HidFilter();
  HDEVNOTIFY registration = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  // Of the four events just the removal of hidraw3 may reach the window: adding and changing are
  // no removals, and ../hidraw3 is not a node name.
  platform::io::AnnounceHidrawEvent("add", "hidraw4");
  platform::io::AnnounceHidrawEvent("change", "hidraw3");
  platform::io::AnnounceHidrawEvent("remove", "hidraw3");
  platform::io::AnnounceHidrawEvent("remove", "../hidraw3");
  // The notice must carry the very path that the enumeration returned, so that a receiver can
  // match it to its device by comparing text.
  std::vector<DeviceChangeWindows::Notice> expected = {
      {window, DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, found[0].Path}};
  EXPECT_EQ(windows.Notices(), expected);
  UnregisterDeviceNotification(registration);
  platform::hid::UseHidrawBackend({.WatchRemovals = false});
}
