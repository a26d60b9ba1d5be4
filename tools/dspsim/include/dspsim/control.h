// Text commands that steer a running simulator: arm and clear faults, drop the connection, dump
// the state. The program reads them from its standard input, one a line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "dspsim/simulator.h"

namespace dspsim {

// The transport actions a command may ask for; an empty function means the transport is off.
struct ControlTargets {
  std::function<void()> CloseTcp;
  // Where "dump" without a path writes; empty means the reply itself.
  std::string DumpPath;
};

// Runs one command line and gives the text to answer with.
std::string RunControlCommand(std::string_view line, Simulator& simulator, const ControlTargets& targets);

extern const char kControlHelp[];

}  // namespace dspsim
