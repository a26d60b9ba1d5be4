// The program itself (app/veltra) started with a command line: a device address of the command
// line is where it looks for its device over TCP, here the simulated device on a port of its own;
// a malformed one ends it at start with a message.
#include "dspsim/device_state.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "protocol/device_settings.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// The program run headless (no DISPLAY) with a home of its own; its standard error is readable.
class Program {
 public:
  explicit Program(std::vector<std::string> args) {
    Home =
        std::filesystem::temp_directory_path() / ("veltra-program-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Home);
    args.insert(args.begin(), VELTRA_PROGRAM);
    int err[2];
    if (::pipe(err) != 0) return;
    Pid = ::fork();
    if (Pid == 0) {
      ::dup2(err[1], STDERR_FILENO);
      ::unsetenv("DISPLAY");
      ::setenv("HOME", Home.c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", (Home / "config").c_str(), 1);
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(err[1]);
    ErrFd = err[0];
  }
  ~Program() {
    if (Pid > 0) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
    }
    if (ErrFd >= 0) ::close(ErrFd);
    std::filesystem::remove_all(Home);
  }

  // The exit code once the program has ended by itself (-1: it did not end in 20 s, or by a signal).
  int Wait() {
    for (int i = 0; i < 2000; ++i) {
      int status = 0;
      if (::waitpid(Pid, &status, WNOHANG) == Pid) {
        Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  // What the program wrote to its standard error, up to its end.
  std::string Errors() {
    std::string text;
    char buffer[1024];
    for (;;) {
      pollfd fd = {ErrFd, POLLIN, 0};
      if (::poll(&fd, 1, 10000) != 1) return text;
      const ssize_t n = ::read(ErrFd, buffer, sizeof buffer);
      if (n <= 0) return text;
      text.append(buffer, static_cast<size_t>(n));
    }
  }

  bool Running() const { return Pid > 0 && ::kill(Pid, 0) == 0; }

 private:
  pid_t Pid = -1;
  int ErrFd = -1;
  std::filesystem::path Home;
};

TEST(VeltraProgram, ItLooksForItsDeviceAtTheAddressOfItsCommandLine) {
  dspsim::Simulator simulator(dspsim::FactoryState("VD2-DSP12", "V1.00"));
  dspsim::TcpServer server(simulator, {.Port = 0});
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  ASSERT_NE(server.Port(), DEVICE_TCP_PORT) << "a port the build's address does not name";
  Program program({"--device-address", "127.0.0.1:" + std::to_string(server.Port())});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!server.Connected() && program.Running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(server.Connected());
  EXPECT_TRUE(program.Running());
}

TEST(VeltraProgram, AMalformedDeviceAddressEndsItAtStartWithAMessage) {
  Program program({"--device-address", "192.168.1"});
  EXPECT_EQ(program.Wait(), 2);
  const std::string errors = program.Errors();
  EXPECT_NE(errors.find("veltra: --device-address: \"192.168.1\" is not HOST[:PORT]"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("usage: veltra [--device-address HOST[:PORT]]"), std::string::npos) << errors;
}

TEST(VeltraProgram, AVeryLongValueIsQuotedByItsStartOnly) {
  Program program({"--device-address", std::string(100000, '9')});
  EXPECT_EQ(program.Wait(), 2);
  const std::string errors = program.Errors();
  EXPECT_NE(errors.find("veltra: --device-address: \"" + std::string(32, '9') +
                        "...\" (100000 bytes) is not HOST[:PORT]"),
            std::string::npos)
      << errors.substr(0, 300);
  EXPECT_LT(errors.size(), 1000u);
}

}  // namespace
