// The program's command line: the device address it sets for the run, and what it refuses.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty argument list is no error: address and port stay at the build's constants.
TEST(CommandLine, WithoutArgumentsTheBuildsAddressIsKept) {
  const CommandLine line = ParseCommandLine({});
  EXPECT_TRUE(line.Error.empty());
  EXPECT_FALSE(line.HelpAsked);
  EXPECT_EQ(line.Link.TcpAddress, DEVICE_TCP_ADDRESS);
  EXPECT_EQ(line.Link.TcpPort, DEVICE_TCP_PORT);
}

// The value may follow as its own argument or after an equals sign, and a missing port falls back
// to DEVICE_TCP_PORT. Leading zeros are read as decimal and dropped: 001.020 becomes 1.20, where
// an octal reading would give 16 for 020.
TEST(CommandLine, TheDeviceAddressOptionSetsTheRunsAddress) {
  struct Case {
    std::vector<std::string> Args;
    const char* Host;
    std::uint16_t Port;
  };
  const Case cases[] = {
      {{"--device-address", "192.168.1.20"}, "192.168.1.20", DEVICE_TCP_PORT},
      {{"--device-address", "10.0.0.7:6001"}, "10.0.0.7", 6001},
      {{"--device-address=172.16.0.9:7000"}, "172.16.0.9", 7000},
      {{"--device-address=192.168.001.020"}, "192.168.1.20", DEVICE_TCP_PORT},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.Args);
    EXPECT_TRUE(line.Error.empty()) << c.Args[0] << ": " << line.Error;
    EXPECT_EQ(line.Link.TcpAddress, c.Host) << c.Args[0];
    EXPECT_EQ(line.Link.TcpPort, c.Port) << c.Args[0];
  }
}

// The rows cover a missing value, a number above 255, a host name, port 0, an empty value in both
// forms, a repeated option and unknown arguments. An option that merely starts with the known name
// is unknown too, and --help does not excuse a bad argument after it.
TEST(CommandLine, AMalformedCommandLineIsRefusedWithItsReason) {
  struct Case {
    std::vector<std::string> Args;
    // A piece of the message that names what is wrong.
    const char* Names;
  };
  const Case cases[] = {
      {{"--device-address"}, "needs a value"},
      {{"--device-address", "300.1.1.1"}, "\"300.1.1.1\" is not HOST[:PORT]"},
      {{"--device-address", "dsp.local"}, "\"dsp.local\" is not HOST[:PORT]"},
      {{"--device-address", "1.2.3.4:0"}, "\"1.2.3.4:0\" is not HOST[:PORT]"},
      {{"--device-address="}, "\"\" is not HOST[:PORT]"},
      {{"--device-address", ""}, "\"\" is not HOST[:PORT]"},
      {{"--device-address", "1.2.3.4", "--device-address", "5.6.7.8"}, "given twice"},
      {{"--device-addresses=1.2.3.4"}, "unknown argument \"--device-addresses=1.2.3.4\""},
      {{"1.2.3.4"}, "unknown argument \"1.2.3.4\""},
      {{"--help", "--verbose"}, "unknown argument \"--verbose\""},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.Args);
    EXPECT_NE(line.Error.find(c.Names), std::string::npos) << c.Args[0] << ": \"" << line.Error << "\"";
    EXPECT_EQ(line.Link.TcpAddress, DEVICE_TCP_ADDRESS) << "nothing of a refused line is used";
  }
}

// The quoted prefix is at most 32 bytes, and a shortened one is followed by the full byte count.
// For the long unknown option, the two dashes and 30 sevens make the 32, and 2 + 100000 gives
// 100002. Escape, newline and invalid bytes appear as \x codes, while a valid two-byte character
// stays as it is.
TEST(CommandLine, ARefusedValueIsQuotedByAShortPrefixWithItsControlBytesShown) {
  struct Case {
    std::vector<std::string> Args;
    // The whole message, as the program prints it after "veltra: ".
    std::string Message;
  };
  const std::string longValue(100000, '7');
  const Case cases[] = {
      {{"--device-address", longValue},
       "--device-address: \"" + std::string(32, '7') +
           "...\" (100000 bytes) is not HOST[:PORT]: HOST is four numbers 0..255 such as 192.168.1.20, "
           "PORT a number 1..65535"},
      {{"--" + longValue}, "unknown argument \"--" + std::string(30, '7') + "...\" (100002 bytes)"},
      {{"--device-address=1.2.3.4\x1b[2J"},
       "--device-address: \"1.2.3.4\\x1b[2J\" is not HOST[:PORT]: HOST is four numbers 0..255 such as "
       "192.168.1.20, PORT a number 1..65535"},
      {{"caf\xc3\xa9\n\xff"}, "unknown argument \"caf\xc3\xa9\\x0a\\xff\""},
      // The prefix ends before a character it would cut: 31 bytes and the two of the "é".
      {{std::string(31, 'a') + "\xc3\xa9" + std::string(10, 'b')},
       "unknown argument \"" + std::string(31, 'a') + "...\" (43 bytes)"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.Args);
    EXPECT_EQ(line.Error, c.Message);
    // Bounds the message whatever the argument's length, even for the 100000-byte value.
    EXPECT_LT(line.Error.size(), 200u);
  }
}

// Only the flag is checked here; the help text itself is not.
TEST(CommandLine, HelpIsAskedForWithItsLongOrShortName) {
  EXPECT_TRUE(ParseCommandLine({"--help"}).HelpAsked);
  EXPECT_TRUE(ParseCommandLine({"-h"}).HelpAsked);
}

}  // namespace
