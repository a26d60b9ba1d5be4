// The connection label and picture of the main window in a real window under Xvfb, against the
// simulator program (tools/dspsim) over TCP: "Disconnect" while no device is there, "Connected"
// once the simulator is up and its connection made, and "Disconnect" again at the first status
// tick after the link went down, within a second of the simulator's end.
#include "link/link_presence.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/x11_display.h"
#include "resources/resource_ids.h"
#include "ui/window_messages.h"

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Xlib last: its macros would clash with the layer's names.
#include "../platform/display/xvfb_display.h"

namespace main_window_test {
namespace {

// A TCP port free on 127.0.0.1 just now.
std::uint16_t FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  std::uint16_t port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

// The simulator program serving TCP on the port until End.
class SimulatorProgram {
 public:
  explicit SimulatorProgram(std::uint16_t port) {
    int out[2];
    if (::pipe(out) != 0) return;
    Pid = ::fork();
    if (Pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      const std::string portText = std::to_string(port);
      ::execl(DSPSIM_PROGRAM, DSPSIM_PROGRAM, "--tcp-port", portText.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    OutFd = out[0];
  }
  ~SimulatorProgram() {
    End();
    if (OutFd >= 0) ::close(OutFd);
  }

  // The first line the program prints, once it is ready; empty when it printed none in 10 s.
  std::string ReadyLine() {
    std::string line;
    char c;
    while (true) {
      pollfd fd = {OutFd, POLLIN, 0};
      if (::poll(&fd, 1, 10000) != 1 || ::read(OutFd, &c, 1) != 1 || c == '\n') return line;
      line.push_back(c);
    }
  }

  // Ends the program as its user does (SIGTERM) and waits until it has gone.
  void End() {
    if (Pid <= 0) return;
    ::kill(Pid, SIGTERM);
    ::waitpid(Pid, nullptr, 0);
    Pid = -1;
  }

 private:
  pid_t Pid = -1;
  int OutFd = -1;
};

std::vector<std::uint32_t> Pixels(HWND control) {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  platform::ReadWindowPixels(control, &pixels, &width, &height);
  return pixels;
}

using ConnectionStatusXvfb = MainWindowTest;

TEST_F(ConnectionStatusXvfb, ATcpDeviceShowsConnectedAndItsEndShowsDisconnectAtTheNextStatusTick) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not available";
  XvfbServer* server = nullptr;
  ASSERT_TRUE(UseXvfbDisplay({1920, 1200, 96}, server));

  const std::uint16_t port = FreePort();
  ASSERT_NE(port, 0);
  Model.ModelCode = DeviceModel::kTwelve;
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(port));
  dlg.ShowStartupDialog = false;
  dlg.Patience = std::chrono::seconds(40);
  std::unique_ptr<SimulatorProgram> simulator;
  std::string ready;
  enum class Stage { kNoDevice, kConnecting, kConnected, kEnded } stage = Stage::kNoDevice;
  const auto label = [&] {
    return platform::test::WindowText(platform::test::FindChild(dlg, kConnectionLabelId));
  };
  const auto picture = [&] { return Pixels(platform::test::FindChild(dlg, kUsbPictureId)); };
  CString labelWithoutDevice, labelConnected, labelEnded;
  std::vector<std::uint32_t> pictureWithoutDevice, pictureConnected, pictureEnded;
  // Status ticks that began with no link up and still showed the link up afterwards.
  int lateTicks = 0;
  bool downBeforeTick = false;
  dlg.BeforeTick = [&](UINT_PTR id) {
    if (id == TIMER_STATUS) downBeforeTick = !LinkUp();
  };
  // Status ticks after the simulator ended that still showed "Connected".
  int ticksConnectedAfterEnd = 0;
  bool simulatorEnded = false;
  dlg.AfterTick = [&](UINT_PTR id) {
    if (id != TIMER_STATUS) return;
    if (stage == Stage::kEnded && downBeforeTick && label() != L"Disconnect") ++lateTicks;
    if (simulatorEnded && label() == L"Connected") ++ticksConnectedAfterEnd;
  };
  int scriptRuns = 0;
  dlg.Script = [&] {
    switch (stage) {
      case Stage::kNoDevice:
        // A few status ticks (300 ms) without a device: what the window shows then.
        if (++scriptRuns < 50) return false;
        labelWithoutDevice = label();
        pictureWithoutDevice = picture();
        simulator = std::make_unique<SimulatorProgram>(port);
        ready = simulator->ReadyLine();
        stage = Stage::kConnecting;
        return ready.empty();
      case Stage::kConnecting:
        // Connected and read: the window shows the device's settings.
        if (dlg.BlocksDecoded == 0 || label() != L"Connected") return false;
        labelConnected = label();
        pictureConnected = picture();
        simulator->End();
        simulatorEnded = true;
        stage = Stage::kConnected;
        return false;
      case Stage::kConnected:
        if (LinkUp()) return false;
        stage = Stage::kEnded;
        return false;
      case Stage::kEnded:
        if (label() != L"Disconnect") return false;
        labelEnded = label();
        pictureEnded = picture();
        return true;
    }
    return true;
  };
  dlg.DoModal();
  simulator.reset();
  platform::SetDisplay(nullptr);
  EXPECT_FALSE(dlg.TimedOut);
  ASSERT_EQ(ready.rfind("dspsim ready", 0), 0u) << ready;
  EXPECT_EQ(labelWithoutDevice, L"Disconnect");
  EXPECT_EQ(labelConnected, L"Connected");
  EXPECT_EQ(labelEnded, L"Disconnect");
  ASSERT_FALSE(pictureWithoutDevice.empty());
  EXPECT_NE(pictureConnected, pictureWithoutDevice) << "the picture shows the link";
  EXPECT_EQ(pictureEnded, pictureWithoutDevice) << "and its end";
  EXPECT_EQ(lateTicks, 0) << "the first status tick after the link went down shows it";
  // The link sees the connection's end at once; a status tick runs every 300 ms.
  EXPECT_LE(ticksConnectedAfterEnd, 3) << "\"Disconnect\" within a second of the simulator's end";
}

}  // namespace
}  // namespace main_window_test
