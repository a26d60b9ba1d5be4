// The private X server of the tests and benchmarks.
#include "xvfb_server.h"

#include "test_patience.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

bool AcceptsConnections(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace

// A program that dies without stopping its server takes the server with it: a crashed test's
// server would otherwise hold the test runner's output open, and the runner would wait for it.
TEST(XvfbServer, EndsWithAProgramThatDiesWithoutStoppingIt) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not available";
  int names[2];
  ASSERT_EQ(pipe(names), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    close(names[0]);
    // Never stopped: the program ends as a crashed one does, without its destructors.
    auto* server = new XvfbServer;
    if (!server->Start()) _exit(1);
    const std::string line = server->Name() + "\n";
    _exit(write(names[1], line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1);
  }
  close(names[1]);
  std::string name;
  char c;
  while (read(names[0], &c, 1) == 1 && c != '\n') name += c;
  close(names[0]);
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  ASSERT_FALSE(name.empty()) << "the server did not start";

  const auto deadline = std::chrono::steady_clock::now() + TestPatience();
  while (AcceptsConnections(name) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(AcceptsConnections(name)) << "the server on " << name << " outlived its program";
}
