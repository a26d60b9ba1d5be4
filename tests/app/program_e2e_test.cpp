// The program itself (app/veltra) started with a command line: a device address of the command
// line is where it looks for its device over TCP, here the simulated device on a port of its own;
// a malformed one ends it at start with a message.
#include "dspsim/device_state.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "protocol/device_settings.h"
#include "test_patience.h"

#include "program_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

TEST(VeltraProgram, ItLooksForItsDeviceAtTheAddressOfItsCommandLine) {
  dspsim::Simulator simulator(dspsim::FactoryState("VD2-DSP12", "V1.00"));
  dspsim::TcpServer server(simulator, {.Port = 0});
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  ASSERT_NE(server.Port(), DEVICE_TCP_PORT) << "a port the build's address does not name";
  Program program({"--device-address", "127.0.0.1:" + std::to_string(server.Port())});
  const auto deadline = std::chrono::steady_clock::now() + TestPatience();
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
