// The program's command line. It takes one option:
//   --device-address HOST[:PORT]   (or --device-address=HOST[:PORT])
// the device's TCP address for this run in place of the one the build set (link/device_address.h
// says what HOST and PORT may be), and --help. Anything else is refused with a message, before
// any window opens.
#pragma once

#include "link/link_host.h"

#include <string>
#include <vector>

struct CommandLine {
  // The link's settings for this run: the build's, with the address of the command line.
  LinkSettings Link;
  bool HelpAsked = false;
  // Why the command line is refused; empty when it is taken.
  std::string Error;
};

// The command line of the arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// What --help prints.
extern const char* const kCommandLineUsage;
