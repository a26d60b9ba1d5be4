// The device's TCP address as a person writes it: what is taken, in what form it reaches the
// link, and what is refused.
#include "link/device_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint16_t kBuildPort = 6000;

TEST(DeviceAddress, AHostAndAPortAreTakenInTheirPlainForm) {
  struct Case {
    const char* Text;
    const char* Host;
    std::uint16_t Port;
  };
  const Case cases[] = {
      {"192.168.1.20", "192.168.1.20", kBuildPort},
      {"10.0.0.7:6001", "10.0.0.7", 6001},
      {"127.0.0.1:1", "127.0.0.1", 1},
      {"1.2.3.4:65535", "1.2.3.4", 65535},
      {"255.255.255.254:80", "255.255.255.254", 80},
      {"0.0.0.1", "0.0.0.1", kBuildPort},
      // Zeros in front are decimal digits, never octal: the link gets the plain numbers.
      {"192.168.001.020:06000", "192.168.1.20", 6000},
      {"010.0.0.1", "10.0.0.1", kBuildPort},
  };
  for (const Case& c : cases) {
    const std::optional<DeviceAddress> address = ParseDeviceAddress(c.Text, kBuildPort);
    ASSERT_TRUE(address.has_value()) << c.Text;
    EXPECT_EQ(address->Host, c.Host) << c.Text;
    EXPECT_EQ(address->Port, c.Port) << c.Text;
  }
}

TEST(DeviceAddress, AnythingElseIsRefused) {
  const char* const refused[] = {
      "",
      ":6000",
      "1.2.3",
      "1.2.3.4.5",
      "1..3.4",
      ".1.2.3",
      "1.2.3.",
      "256.1.1.1",
      "1.2.3.1000",
      "1.2.3.4:",
      "1.2.3.4:0",
      "1.2.3.4:65536",
      "1.2.3.4:600000",
      "1.2.3.4:60a",
      "1.2.3.4:+80",
      "1.2.3.4:-1",
      "1.2.3.4:6000:1",
      "+1.2.3.4",
      "-1.2.3.4",
      " 1.2.3.4",
      "1.2.3.4 ",
      "1.2.3.4\n",
      "0x7f.0.0.1",
      "127.1",
      "2130706433",
      "localhost",
      "dsp.car.local:6000",
      "[::1]:6000",
      "::1",
      "0.0.0.0",
      "255.255.255.255",
      "0001.2.3.4",
      "1.2.3.4:0000006000",
      "111.111.111.111:65535x",
  };
  for (const char* text : refused) EXPECT_FALSE(ParseDeviceAddress(text, kBuildPort).has_value()) << text;
  EXPECT_FALSE(ParseDeviceAddress(std::string("1.2.3.4\0:80", 11), kBuildPort).has_value()) << "a NUL inside";
}

}  // namespace
