/*
 * Turns one line of text into an action on a simulator and returns the text that answers it.
 * RunControlCommand trims the line, splits off its first word, and takes the rest as a fault rule
 * or a dump path. Nothing is kept here between two lines; lasting effects are in the simulator,
 * behind the targets' function, or in the dump file. Failures come back as text starting with
 * "error: ".
 */
#include "dspsim/control.h"

#include <cstdio>

namespace dspsim {

const char kControlHelp[] =
    "commands (one a line on standard input):\n"
    "  fault <action> [cmd=HH] [index=N] [count=N] [ms=N]\n"
    "        actions: drop, corrupt, truncate, badlength, delay, close, stall, pause, pad, ignore;\n"
    "        count=0 acts on every match\n"
    "  clear            remove every fault; answer again after a stall, or carry out what came\n"
    "                   during a pause\n"
    "  close            close the TCP connection\n"

    "  dump [path]      write the state as JSON\n"
    "  help\n";

namespace {

// The close counts as part of the write, since buffered text may fail to reach the file only then.
// It comes before ok in the last test so that a short write still closes the file.
bool WriteText(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && ok;
}

std::string Act(const std::function<void()>& action, const char* done, const char* off) {
  if (!action) return off;
  action();
  return done;
}

}  // namespace

std::string RunControlCommand(std::string_view line, Simulator& simulator, const ControlTargets& targets) {
  const size_t start = line.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return "";
  line = line.substr(start, line.find_last_not_of(" \t\r\n") - start + 1);
  const std::string_view word = line.substr(0, line.find(' '));
  // A line of one word has no rest, and substr one past its end would throw. "dump out.json" gives
  // the word "dump" and the rest from position 5.
  const std::string_view rest = word.size() < line.size() ? line.substr(word.size() + 1) : std::string_view{};

  if (word == "fault") {
    std::string error;
    const std::optional<FaultRule> rule = ParseFaultRule(rest, error);
    if (!rule) return "error: " + error;
    simulator.AddFault(*rule);
    return "armed " + DescribeFaultRule(*rule);
  }
  if (word == "clear") {
    simulator.ClearFaults();
    return "faults cleared";
  }
  if (word == "close") return Act(targets.CloseTcp, "closing the connection", "error: TCP is off");
  if (word == "dump") {
    const std::string path = rest.empty() ? targets.DumpPath : std::string(rest);
    const std::string json = simulator.DumpJson();
    if (path.empty()) return json;
    return WriteText(path, json) ? "state written to " + path : "error: cannot write " + path;
  }
  if (word == "help") return kControlHelp;
  return "error: unknown command '" + std::string(word) + "' (try help)";
}

}  // namespace dspsim
