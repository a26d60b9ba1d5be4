// The USB side of the link against the simulated device on the loopback HID bus, and against
// raw loopback devices that send what a faulty device might.
#include "dspsim/hid_endpoint.h"
#include "link/device_commands.h"
#include "link/link_rings.h"
#include "link_e2e_fixture.h"
#include "platform/devicenotify.h"
#include "platform/thread.h"
#include "platform/thread_language.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "test_support/hid_loopback.h"

#include <algorithm>
#include <cstddef>
#include <cwctype>
#include <memory>

namespace link_e2e {
namespace {

// Path keeps its default, so tests can call this again to learn which path HidPathName() should
// report.
dspsim::HidEndpointOptions DeviceOptions() {
  dspsim::HidEndpointOptions options;
  options.VendorId = HID_VENDOR_ID;
  options.ProductId = HID_PRODUCT_ID;
  options.UpgradeProductId = HID_UPGRADE_PRODUCT_ID;
  // Back to back: the reader and the dispatcher must keep up without losing a report.
  options.FrameGapMs = 0;
  return options;
}

// Plugs in a device with no simulator behind it. It answers nothing by itself: the test sends its
// reports and takes the ones the link writes.
std::unique_ptr<platform::hid::LoopbackDevice> PlugRawDevice(const wchar_t* path, USHORT product) {
  platform::hid::LoopbackDeviceInfo info;
  info.Path = path;
  info.VendorId = HID_VENDOR_ID;
  info.ProductId = product;
  return platform::hid::PlugLoopbackDevice(info);
}

// A report as the device sends it: report id, length, payload, sum.
std::vector<BYTE> Report(const std::vector<BYTE>& payload) {
  // Report id, length and sum take three bytes, so the payload may hold at most kUsbReportSize -
  // 3. The bytes after the sum stay zero.
  std::vector<BYTE> report(kUsbReportSize, 0);
  report[1] = static_cast<BYTE>(payload.size());
  std::copy(payload.begin(), payload.end(), report.begin() + 2);
  report[2 + payload.size()] = PayloadSum(payload);
  return report;
}

// Builds a device info reply with a valid layout: three leading bytes, 14 id characters, then
// three bytes with the current slot in the middle, at offset 18. The id must have at least 14
// characters, as in "DS6-1.00.00001". The slot is not limited here, so a test can send one that is
// out of range.
std::vector<BYTE> DeviceInfo(const char* id, BYTE current) {
  std::vector<BYTE> p = {CMD_GET_INFO, kDeviceInfoTag, 1};
  for (int i = 0; i < 14; ++i) p.push_back(static_cast<BYTE>(id[i]));
  p.insert(p.end(), {3, current, 0});
  return p;
}

// The name is filled to its full size with 'n', so the reply has the complete length and a test
// can tell replies apart by the output number alone.
std::vector<BYTE> ChannelName(int output) {
  std::vector<BYTE> p = {CMD_READ_IMAGE, static_cast<BYTE>(output)};
  p.resize(2 + kDeviceNameSize, 'n');
  return p;
}

// A language id holds the sublanguage above the ten bits of the primary language: 2 x 1024 + 4 =
// 2052.
constexpr LANGID kChinese = 2052;

class UsbLinkTest : public LinkE2eTest {};

TEST_F(UsbLinkTest, ThreadsStartSuspendedInOrderWithTheirPriorities) {
  struct Start {
    AFX_THREADPROC Proc;
    int Priority;
    DWORD Flags;
    bool operator==(const Start&) const = default;
  };
  std::vector<Start> starts;
  // The observer sees each thread as StartLink() creates it, which records the order of the starts
  // as well as their settings.
  platform::SetThreadStartObserver([&](const platform::ThreadStart& s) {
    starts.push_back({s.Proc, s.Priority, s.CreateFlags});
  });
  StartLink(kNoTcpDevice);
  // The observer refers to the local vector, so it is removed before that vector goes out of
  // scope.
  platform::SetThreadStartObserver({});
  const std::vector<Start> expected = {
      {TcpConnectThread, THREAD_PRIORITY_NORMAL, CREATE_SUSPENDED},
      {TcpRecvThread, THREAD_PRIORITY_NORMAL, CREATE_SUSPENDED},
      {TcpDispatchThread, THREAD_PRIORITY_NORMAL, CREATE_SUSPENDED},
      {TcpSendThread, THREAD_PRIORITY_NORMAL, CREATE_SUSPENDED},
      {UsbWriteDoneThread, THREAD_PRIORITY_NORMAL, CREATE_SUSPENDED},
      {UsbReadThread, THREAD_PRIORITY_NORMAL, CREATE_SUSPENDED},
      {UsbSendThread, THREAD_PRIORITY_NORMAL, CREATE_SUSPENDED},
      {UsbDispatchThread, THREAD_PRIORITY_ABOVE_NORMAL, CREATE_SUSPENDED},
      {UsbEnumThread, THREAD_PRIORITY_ABOVE_NORMAL, CREATE_SUSPENDED},
  };
  // Comparing the whole vectors also fails on a missing, extra or reordered start.
  EXPECT_TRUE(starts == expected);
}

TEST_F(UsbLinkTest, FindsOpensIdentifiesAndReadsAWholeImageSentBackToBack) {
  dspsim::Simulator simulator(PatternedDevice("DSA-2.10.00017"));
  dspsim::HidEndpoint endpoint(simulator, DeviceOptions());
  ASSERT_TRUE(endpoint.Plug());
  StartLink(kNoTcpDevice);

  // The block arrives after the identification and the image, so this one wait covers all the
  // checks that follow.
  ASSERT_TRUE(PollUntil([&] { return static_cast<int>(Host.BlocksRead.size()) == 1; }));
  EXPECT_EQ(HidPathName(), DeviceOptions().Path);
  EXPECT_EQ(Host.Identified, 1);
  EXPECT_EQ(Model.ModelCode, DeviceModel::kTen);
  const auto id = Model.DeviceIdText.Get();
  EXPECT_EQ(std::string(id.begin(), id.end()), "DSA-2.10.00017");
  ASSERT_EQ(static_cast<int>(Host.ImagesRead.size()), 1);
  const auto device = simulator.State();
  EXPECT_TRUE(std::equal(device.Image.begin(), device.Image.end(), Host.ImagesRead[0].begin()))
      << "every one of the 75 packets reached the image when the decode was asked for";
  EXPECT_TRUE(std::equal(device.Block.begin(), device.Block.end(), Host.BlocksRead[0].begin()));
  // After a complete read the shadow copy has to agree with the image byte for byte.
  EXPECT_EQ(ParamImageShadow, ParamImage);
  // Progress is counted in thousandths, so 1000 means the read has finished.
  EXPECT_EQ(ProgressPermille, 1000u);
  EXPECT_EQ(LinkClient.GetTcpState(), TcpClient::kNone);
}

TEST_F(UsbLinkTest, ModelCodeFollowsTheThirdCharacterOfTheIdText) {
  struct Case {
    const char* Id;
    int Model;
  };
  StartLink(kNoTcpDevice);
  // The match depends on case: "DSA" gives 3, while "DSa" gives 2, the same as "DSC".
  for (const Case& c : {Case{"DS6-1.00.00001", 0}, Case{"DS8-1.00.00002", 1}, Case{"DSC-1.00.00003", 2},
                        Case{"DSA-1.00.00004", 3}, Case{"DSG-1.00.00005", 4}, Case{"DSa-1.00.00006", 2}}) {
    SCOPED_TRACE(c.Id);
    dspsim::Simulator simulator(PatternedDevice(c.Id));
    dspsim::HidEndpoint endpoint(simulator, DeviceOptions());
    ASSERT_TRUE(endpoint.Plug());
    ASSERT_TRUE(PollUntil([] { return DeviceIdentified.load() == 1; }));
    EXPECT_EQ(static_cast<int>(Model.ModelCode.load()), c.Model);
    endpoint.Unplug();
    // The old link must be down before the next pass, or the wait for DeviceIdentified could
    // succeed on the device that was just pulled out.
    ASSERT_TRUE(WaitFor([] { return UsbConnected.load() == 0; }));
    // A value that belongs to no model is put in, so the next pass cannot succeed on the code left
    // by this one.
    Model.ModelCode = static_cast<DeviceModel>(-1);
  }
}

TEST_F(UsbLinkTest, RemovalClosesTheLinkAndClearsTheStateUntilTheDeviceIsBack) {
  dspsim::Simulator simulator(PatternedDevice("DS6-1.00.00001"));
  dspsim::HidEndpoint endpoint(simulator, DeviceOptions());
  ASSERT_TRUE(endpoint.Plug());
  StartLink(kNoTcpDevice);
  ASSERT_TRUE(PollUntil([] { return DeviceIdentified.load() == 1 && MediaVersionReceived.load() == 1; }));
  // A read stopped at a quarter. The connect-time read may already have left 1000 here, so without
  // this value the check after the removal would prove nothing.
  ProgressPermille = 250;

  endpoint.Unplug();
  EXPECT_EQ(UsbConnected, 0) << "the removal notice arrives while the device is pulled out";
  EXPECT_FALSE(HasHidHandles());
  EXPECT_EQ(HidPathName(), L"");
  EXPECT_EQ(DeviceIdentified, 0);
  EXPECT_EQ(MediaVersionReceived, 0);
  EXPECT_EQ(ProgressPermille, 1000u) << "an open progress dialog closes";

  ASSERT_TRUE(endpoint.Plug());
  ASSERT_TRUE(PollUntil([] { return DeviceIdentified.load() == 1; })) << "found again by the search";
  EXPECT_EQ(Host.Identified, 2);
}

// A removal broadcast as the platform builds it: the header, then the zero-terminated name.
class RemovalNotice {
 public:
  RemovalNotice(const std::wstring& name, DWORD type) {
    // The structure already declares one character of the name, so the size is counted from the
    // start of that field. A five-character name takes 28 + 6 x 2 = 40 bytes, terminator included.
    const std::size_t size =
        offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + (name.size() + 1) * sizeof(WCHAR);
    // Dividing and adding one gives room for every size, even one that is not a multiple of four:
    // 42 bytes take 42 / 4 + 1 = 11 elements, or 44 bytes. DWORD elements give the header its
    // alignment, and the zero fill supplies the terminator that the copy below leaves out.
    Storage.resize(size / sizeof(DWORD) + 1, 0);
    auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(Storage.data());
    broadcast->dbcc_size = static_cast<DWORD>(size);
    broadcast->dbcc_devicetype = type;
    WCHAR* text = broadcast->dbcc_name;
    std::copy(name.begin(), name.end(), text);
  }
  // The address points into this object, so the notice must outlive the call that receives it.
  LPARAM Data() { return reinterpret_cast<LPARAM>(Storage.data()); }

 private:
  std::vector<DWORD> Storage;
};

TEST_F(UsbLinkTest, OnlyTheRemovalOfTheOpenDeviceClosesTheLink) {
  auto device = PlugRawDevice(L"\\\\?\\hid#vid_1209&pid_0001#removal", HID_PRODUCT_ID);
  ASSERT_NE(device, nullptr);
  StartLink(kNoTcpDevice);
  ASSERT_TRUE(WaitFor([] { return UsbConnected.load() == 1; }));
  // Windows device paths do not depend on case, so a notice may spell the open device's path
  // differently from the way the search found it.
  std::wstring upper = device->Path();
  std::transform(upper.begin(), upper.end(), upper.begin(), [](wchar_t c) { return std::towupper(c); });

  struct Case {
    const char* What;
    WPARAM Event;
    std::wstring Name;
    DWORD Type;
    bool Closes;
  };
  // The one case that closes the link comes last, because the others check that it is still up.
  // Each of the first three differs from a real removal in one respect only: the name, the event
  // or the device type.
  const std::vector<Case> cases = {
      {"another device", DBT_DEVICEREMOVECOMPLETE, L"\\\\?\\hid#vid_1209&pid_0001#other",
       DBT_DEVTYP_DEVICEINTERFACE, false},
      {"an arrival", DBT_DEVICEARRIVAL, device->Path(), DBT_DEVTYP_DEVICEINTERFACE, false},
      {"not an interface", DBT_DEVICEREMOVECOMPLETE, device->Path(), 2, false},
      {"its path in capitals", DBT_DEVICEREMOVECOMPLETE, upper, DBT_DEVTYP_DEVICEINTERFACE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    RemovalNotice notice(c.Name, c.Type);
    EXPECT_EQ(HandleUsbDeviceChange(c.Event, notice.Data()), c.Closes);
    // After the closing notice the search may already have found the device again.
    if (!c.Closes) {
      EXPECT_EQ(UsbConnected, 1);
    }
  }
  // A notice without data must be turned away before its header is read.
  EXPECT_FALSE(HandleUsbDeviceChange(DBT_DEVICEREMOVECOMPLETE, 0));
}

TEST_F(UsbLinkTest, AnUnknownProductOfTheVendorIsShownOnceAndClosesTheProgram) {
  // The stranger is plugged in first and has the right vendor, so the search has to get past it to
  // reach the real device.
  auto stranger = PlugRawDevice(L"\\\\?\\hid#vid_1209&pid_7777#stranger", 0x7777);
  dspsim::Simulator simulator(PatternedDevice("DS6-1.00.00001"));
  dspsim::HidEndpoint endpoint(simulator, DeviceOptions());
  ASSERT_TRUE(endpoint.Plug());
  StartLink(kNoTcpDevice);

  ASSERT_TRUE(WaitFor([] { return UsbConnected.load() == 1; })) << "the pass goes on to the real device";
  EXPECT_EQ(HidPathName(), DeviceOptions().Path);
  EXPECT_EQ(ShownAlerts(), std::vector<std::wstring>{L"USBD_PID_FS"});
  EXPECT_EQ(Host.CloseRequests, 1);

  endpoint.Unplug();
  // The stranger is still plugged in, so the new search meets it again and would show a second box
  // if nothing remembered the first.
  ASSERT_TRUE(endpoint.Plug());
  ASSERT_TRUE(WaitFor([] { return UsbConnected.load() == 1; }));
  EXPECT_EQ(ShownAlerts().size(), 1u) << "the program is closing: the box is not shown again";
}

TEST_F(UsbLinkTest, TheUpgradeProductIsOpenedAndAnnouncedWithTheRingsKept) {
  const std::vector<BYTE> waiting = {CMD_UPGRADE_START};
  // The flag is raised just while the command is queued, so that it goes to the USB side. It is
  // lowered again before the start, because the search looks for a device only while none is open.
  UsbConnected = 1;
  ASSERT_TRUE(QueueCommand(waiting));
  UsbConnected = 0;
  auto loader = PlugRawDevice(L"\\\\?\\hid#vid_1209&pid_0002#loader", HID_UPGRADE_PRODUCT_ID);
  StartLink(kNoTcpDevice);

  ASSERT_TRUE(WaitFor([] { return UsbConnected.load() == 1; }));
  ASSERT_TRUE(WaitFor([&] { return Host.UpgradeDeviceOpenings == 1; }));
  const auto written = loader->ReceiveReport(10000);
  ASSERT_TRUE(written.has_value()) << "the report queued before the opening is still sent";
  // The payload starts at byte 2, after the report id and the length.
  EXPECT_EQ((*written)[2], CMD_UPGRADE_START);
}

TEST_F(UsbLinkTest, TheFirstKnownDeviceInEnumerationOrderIsTaken) {
  auto first = PlugRawDevice(L"\\\\?\\hid#vid_1209&pid_0001#first", HID_PRODUCT_ID);
  auto second = PlugRawDevice(L"\\\\?\\hid#vid_1209&pid_0001#second", HID_PRODUCT_ID);
  StartLink(kNoTcpDevice);
  ASSERT_TRUE(WaitFor([] { return UsbConnected.load() == 1; }));
  EXPECT_EQ(HidPathName(), first->Path());
  // Having no reader shows that the second device was never opened for reading, not merely that
  // its path was not reported.
  EXPECT_EQ(second->ReaderCount(), 0u);
}

TEST_F(UsbLinkTest, ARemovalDuringAPendingWriteEndsItAndTheNextDeviceIsWritten) {
  platform::hid::LoopbackDeviceInfo info;
  info.Path = L"\\\\?\\hid#vid_1209&pid_0001#stalled";
  info.VendorId = HID_VENDOR_ID;
  info.ProductId = HID_PRODUCT_ID;
  info.OutputBuffers = 0;  // every write waits until the device takes the report
  auto stalled = platform::hid::PlugLoopbackDevice(info);
  StartLink(kNoTcpDevice);
  ASSERT_TRUE(WaitFor([] { return UsbConnected.load() == 1; }));
  ASSERT_TRUE(RequestDeviceInfo());
  ASSERT_TRUE(WaitFor([] { return UsbWritePending.load() == 1; }));

  stalled->Unplug();
  // If the flag stayed at 1, the next device would seem to have a write under way before anything
  // had been sent to it.
  ASSERT_TRUE(WaitFor([] { return UsbWritePending.load() == 0; })) << "the failed completion clears the flag";

  auto next = PlugRawDevice(L"\\\\?\\hid#vid_1209&pid_0001#next", HID_PRODUCT_ID);
  ASSERT_TRUE(WaitFor([] { return UsbConnected.load() == 1; }));
  ASSERT_TRUE(RequestDeviceInfo());
  const auto written = next->ReceiveReport(10000);
  ASSERT_TRUE(written.has_value());
  // Report id 0, length 2, payload 01 8A, and the sum 01 + 8A = 8B.
  EXPECT_EQ(std::vector<BYTE>(written->begin(), written->begin() + 5),
            (std::vector<BYTE>{0x00, 0x02, 0x01, 0x8A, 0x8B}));
}

TEST_F(UsbLinkTest, MalformedReportsAreDroppedAndCurModeStaysInsideTheSlots) {
  auto device = PlugRawDevice(L"\\\\?\\hid#vid_1209&pid_0001#faulty", HID_PRODUCT_ID);
  StartLink(kNoTcpDevice);
  ASSERT_TRUE(WaitFor([] { return UsbConnected.load() == 1; }));
  BeginImageRead();
  // The background differs from the 0x11 that fills the short packets, so a single 0x11 in the
  // image would show that one of them was copied.
  ParamImage.fill(0x55);

  // Both short packets go through Report(), so their length byte and sum are right. Only a check
  // of the data size against the packet number can reject them.
  std::vector<BYTE> shortPacket = {CMD_IMAGE_PACKET, 3};
  shortPacket.resize(2 + 31, 0x11);
  std::vector<BYTE> shortLast = {CMD_IMAGE_PACKET, 74};
  shortLast.resize(2 + 2, 0x11);
  auto badSum = Report(ChannelName(1));
  // The byte is flipped after Report() has worked out the sum, so the two no longer agree.
  badSum[2 + 22] ^= 0xFF;
  auto zeroLength = Report(ChannelName(2));
  zeroLength[1] = 0;
  auto overLength = Report(ChannelName(3));
  // A length of 63 would put the sum at index 2 + 63 = 65, so the length has to be checked before
  // the sum is looked up.
  overLength[1] = 63;
  // The good name reply goes last. Reports are handled in order, so once its name is recorded all
  // the earlier ones have been dealt with and the checks need no delay.
  const std::vector<std::vector<BYTE>> reports = {
      Report(shortPacket),
      Report(shortLast),
      badSum,
      zeroLength,
      overLength,
      Report(DeviceInfo("DS6-1.00.00001", 7)),
      Report(ChannelName(5)),
  };
  for (const auto& report : reports) ASSERT_TRUE(device->SendReport(report, 10000));

  ASSERT_TRUE(WaitFor([&] { return !Host.ChannelNames.empty(); }));
  EXPECT_EQ(Host.ChannelNames, std::vector<int>{5}) << "only the good name reply was dispatched";
  EXPECT_EQ(std::count(ParamImage.begin(), ParamImage.end(), 0x11), 0) << "short packets copy nothing";
  EXPECT_EQ(static_cast<int>(Host.ImagesRead.size()), 0);
  EXPECT_EQ(Model.CurMode, 0) << "slot 7 would index past the seven mode names";
  // The bad slot number does not spoil the rest of the reply: the device is still identified, and
  // CurMode keeps its earlier value.
  EXPECT_EQ(Host.Identified, 1);
}

TEST_F(UsbLinkTest, TheSaveConfirmationDoesNotHoldUpTheDispatcher) {
  dspsim::Simulator simulator(PatternedDevice("DS6-1.00.00001"));
  dspsim::HidEndpoint endpoint(simulator, DeviceOptions());
  ASSERT_TRUE(endpoint.Plug());
  platform::Event boxClosed(true, false);
  std::atomic<bool> boxOpen{false};
  std::atomic<LANGID> boxLanguage{0};
  // Takes the place of a box that stays open until the user closes it. It blocks until the test
  // sets the event, so it must run neither on the test's thread nor on the dispatcher's.
  Host.OnSaveConfirmed = [&] {
    // The UI language belongs to a thread, so it is read here, on the thread that would show the
    // box.
    boxLanguage = GetThreadUILanguage();
    boxOpen = true;
    boxClosed.Wait(INFINITE);
    boxOpen = false;
  };
  Settings.UiLanguage = kChinese;
  StartLink(kNoTcpDevice);
  ASSERT_TRUE(PollUntil([] { return DeviceIdentified.load() == 1; }));
  ASSERT_TRUE(QueueCommand(BuildSaveMode(2).View()));
  ASSERT_TRUE(WaitFor([&] { return boxOpen.load(); }));

  // The connect-time read went before the store; this read's replies come after the box opened.
  const int blocksBefore = static_cast<int>(Host.BlocksRead.size());
  ASSERT_TRUE(RequestParamImage(FALSE));
  EXPECT_TRUE(WaitFor([&] { return static_cast<int>(Host.BlocksRead.size()) == blocksBefore + 1; }))
      << "replies are dispatched while the box is open";
  // The box still being open shows that the block arrived during the wait and not after it.
  EXPECT_TRUE(boxOpen);
  boxClosed.Set();
  // The callback uses locals of this test by reference, so the test waits until it is past the
  // event before going on.
  ASSERT_TRUE(WaitFor([&] { return !boxOpen.load(); }));
  EXPECT_EQ(Host.SaveConfirmations, 1);
  EXPECT_EQ(boxLanguage, kChinese) << "the box's text is loaded in the UI language";
}

TEST_F(UsbLinkTest, CloseJoinsAllNineThreadsWhileADispatcherIsInsideASentMessage) {
  dspsim::Simulator simulator(PatternedDevice("DS6-1.00.00001"));
  dspsim::HidEndpoint endpoint(simulator, DeviceOptions());
  ASSERT_TRUE(endpoint.Plug());
  std::vector<HANDLE> started;
  platform::SetThreadStartObserver([&](const platform::ThreadStart& s) { started.push_back(s.Thread); });
  StartLink(kNoTcpDevice);
  platform::SetThreadStartObserver({});
  ASSERT_TRUE(PollUntil([] { return DeviceIdentified.load() == 1; }));
  // The window no longer handles its messages: the dispatcher's image message waits in it.
  ASSERT_TRUE(PollUntil([&] { return Host.InsideImageRead.load(); }, false));

  StopLink();
  EXPECT_EQ(Host.ImagesRead.size(), 1u) << "the close answered the sent message while it waited";
  // Threads may be joined in another order than they were started, so both lists are sorted and
  // only the set of handles is compared.
  std::sort(started.begin(), started.end());
  std::sort(Host.Joined.begin(), Host.Joined.end());
  EXPECT_EQ(Host.Joined, started) << "every thread that was started was waited for";
  EXPECT_EQ(started.size(), 9u);
  EXPECT_FALSE(HasHidHandles());
  EXPECT_EQ(UsbConnected, 0);
}

}  // namespace
}  // namespace link_e2e
