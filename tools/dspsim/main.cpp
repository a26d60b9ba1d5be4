// dspsim: plays the DSP on this machine so the tuning program can be run and tested without one.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "dspsim/control.h"
#include "dspsim/simulator.h"
#include "dspsim/state_file.h"
#include "dspsim/tcp_server.h"
#include "protocol/device_settings.h"

namespace {

// A printf format whose one %u takes DEVICE_TCP_PORT in main, so a literal percent sign added here
// would have to be doubled.
constexpr char kUsage[] =
    "usage: dspsim [options]\n"
    "Plays the DSP's side of the device link on 127.0.0.1 until it is stopped (Ctrl+C or SIGTERM).\n"
    "\n"
    "options:\n"
    "  --tcp-port N          serve TCP on 127.0.0.1:N (default %u, the program's port; 0 picks a free one)\n"

    "  --device-id TEXT      device ID text, at most 14 bytes; its third character picks the model:\n"
    "                        '6' six outputs, '8' model 1, 'A' ten outputs, 'G' model 4, other twelve\n"
    "                        (default VD2-DSP12)\n"
    "  --media-version TEXT  media-processor version text, at most 11 bytes (default V1.00)\n"
    "  --alt-inputs          play the hardware variant with the other input layout (flag 0x40)\n"
    "  --frame-gap-ms N      pause between two reply frames (default 0)\n"
    "  --log PATH            log every frame in and out, one line each ('-' for standard error)\n"
    "  --dump PATH           write the state as JSON there on 'dump' and at exit\n"
    "  --state PATH          keep the settings in this file from one run to the next\n"
    "  --fault RULE          arm a fault from the start (may be repeated), e.g. \"drop cmd=04 index=3\"\n"
    "  --help                show this text\n"
    "\n";

// An option left out keeps its default here. An empty path turns its feature off: no log, no state
// file, no dump at exit.
struct Options {
  uint16_t TcpPort = DEVICE_TCP_PORT;
  std::string DeviceId = "VD2-DSP12";
  std::string MediaVersion = "V1.00";
  uint8_t HardwareFlags = 0;
  uint32_t FrameGapMs = 0;
  std::string LogPath;
  std::string DumpPath;
  std::string StatePath;
  std::vector<dspsim::FaultRule> Faults;
};

// Accepts the text only when all of it is one number. from_chars stops at the first character it
// cannot use, so "80x" leaves ptr short of end and fails. A number too large for the type fails
// through ec: 70000 is refused for the 16-bit port.
template <typename Number>
bool ParseNumber(const char* text, Number& value) {
  const char* end = text + std::strlen(text);
  const auto [ptr, ec] = std::from_chars(text, end, value);
  return ec == std::errc() && ptr == end && ptr != text;
}

// Returns the options, or nothing after printing why they are not usable.
std::optional<Options> ParseOptions(int argc, char** argv, bool& help) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i onto the value it returns, so the loop does not take that value for an option;
    // nullptr when the option is the last argument.
    const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (arg == "--help" || arg == "-h") {
      help = true;
      return options;
    } else if (arg == "--alt-inputs") {
      options.HardwareFlags = dspsim::kAltInputLayoutFlag;
      continue;
    }
    v = value();
    if (v == nullptr) {
      std::fprintf(stderr, "dspsim: %s needs a value (see --help)\n", arg.c_str());
      return std::nullopt;
    }
    bool ok = true;
    if (arg == "--tcp-port") {
      ok = ParseNumber(v, options.TcpPort);
    } else if (arg == "--device-id") {
      options.DeviceId = v;
      ok = options.DeviceId.size() <= dspsim::wire::kDeviceIdSize;
    } else if (arg == "--media-version") {
      options.MediaVersion = v;
      ok = options.MediaVersion.size() <= dspsim::wire::kMediaVersionSize;
    } else if (arg == "--frame-gap-ms") {
      ok = ParseNumber(v, options.FrameGapMs);
    } else if (arg == "--log") {
      options.LogPath = v;
    } else if (arg == "--dump") {
      options.DumpPath = v;
    } else if (arg == "--state") {
      options.StatePath = v;
    } else if (arg == "--fault") {
      std::string error;
      const auto rule = dspsim::ParseFaultRule(v, error);
      if (!rule) {
        std::fprintf(stderr, "dspsim: --fault %s: %s\n", v, error.c_str());
        return std::nullopt;
      }
      options.Faults.push_back(*rule);
    } else {
      std::fprintf(stderr, "dspsim: unknown option %s (see --help)\n", arg.c_str());
      return std::nullopt;
    }
    if (!ok) {
      std::fprintf(stderr, "dspsim: bad value for %s: %s\n", arg.c_str(), v);
      return std::nullopt;
    }
  }
  return options;
}

// Makes SIGINT and SIGTERM readable from a descriptor that poll can wait on. They must be blocked,
// or their default action would end the process first. A new thread inherits this mask, so the
// call has to come before the TCP server starts its thread.
int SignalFd() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signalfd(-1, &signals, SFD_CLOEXEC);
}

// Runs control commands from standard input until a signal asks the program to stop.
void ServeUntilStopped(int signalFd, dspsim::Simulator& simulator, const dspsim::ControlTargets& targets) {
  bool stdinOpen = true;
  std::string line;
  for (;;) {
    pollfd fds[2] = {{signalFd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    // Standard input is left out once it has ended, since its end would make poll return at once
    // every time. An interrupted call simply goes round again.
    if (::poll(fds, stdinOpen ? 2 : 1, -1) < 0) continue;
    if (fds[0].revents & POLLIN) return;
    if (!stdinOpen || !(fds[1].revents & (POLLIN | POLLHUP))) continue;
    char buffer[1024];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // The end of the input only ends the commands; the device is served on until a signal comes.
    if (n <= 0) {
      stdinOpen = false;
      continue;
    }
    line.append(buffer, static_cast<size_t>(n));
    // One read may bring several commands or part of one: after "dump\npau" the loop runs "dump"
    // and keeps "pau" in line until its newline arrives.
    for (size_t end = line.find('\n'); end != std::string::npos; end = line.find('\n')) {
      const std::string reply = dspsim::RunControlCommand(line.substr(0, end), simulator, targets);
      line.erase(0, end + 1);
      if (!reply.empty()) std::printf("%s%s", reply.c_str(), reply.back() == '\n' ? "" : "\n");
      std::fflush(stdout);
    }
  }
}

}  // namespace

// Exits with 2 for unusable options, 1 when the log, the state file or the port cannot be had, and
// 0 after help or a requested stop.
int main(int argc, char** argv) {
  bool help = false;
  const std::optional<Options> options = ParseOptions(argc, argv, help);
  if (!options) return 2;
  if (help) {
    std::printf(kUsage, unsigned{DEVICE_TCP_PORT});
    std::printf("%s", dspsim::kControlHelp);
    return 0;
  }

  dspsim::DeviceState state =
      dspsim::FactoryState(options->DeviceId, options->MediaVersion, options->HardwareFlags);
  if (!options->StatePath.empty()) {
    std::string error;
    // A missing file is the normal first run and passes silently. One that exists but cannot be
    // loaded is reported, and state stays as FactoryState made it.
    if (::access(options->StatePath.c_str(), F_OK) == 0 &&
        !dspsim::LoadStateFile(options->StatePath, state, error)) {
      std::fprintf(stderr, "dspsim: %s; starting from the factory settings\n", error.c_str());
    }
  }
  dspsim::Simulator simulator(state);

  std::FILE* log = nullptr;
  if (options->LogPath == "-") {
    log = stderr;
  } else if (!options->LogPath.empty()) {
    log = std::fopen(options->LogPath.c_str(), "a");
    if (log == nullptr) {
      std::fprintf(stderr, "dspsim: cannot open %s: %s\n", options->LogPath.c_str(), std::strerror(errno));
      return 1;
    }
  }
  // Set before the faults are added, so that the notes about arming them go to this log.
  simulator.Log().SetStream(log);
  for (const dspsim::FaultRule& rule : options->Faults) simulator.AddFault(rule);
  if (!options->StatePath.empty()) {
    std::string error;
    // Writes the starting state at once, so an unusable path stops the program here and not at the
    // first change of a setting.
    if (!simulator.SetStateFile(options->StatePath, error)) {
      std::fprintf(stderr, "dspsim: %s\n", error.c_str());
      return 1;
    }
  }

  const int signalFd = SignalFd();
  // A reader of the standard output that goes away must not end the simulator.
  ::signal(SIGPIPE, SIG_IGN);
  dspsim::ControlTargets targets;
  targets.DumpPath = options->DumpPath;

  dspsim::TcpServer tcp(simulator, dspsim::TcpServerOptions{options->TcpPort, options->FrameGapMs});
  std::string error;
  if (!tcp.Start(error)) {
    std::fprintf(stderr, "dspsim: cannot serve TCP on %s\n", error.c_str());
    return 1;
  }
  targets.CloseTcp = [&tcp] { tcp.CloseConnection(); };

  // Printed only once the port is bound, and flushed, so a script can wait for this line and read
  // the port picked for 0.
  std::printf("dspsim ready: tcp 127.0.0.1:%u, device id \"%s\" (model %d)\n", unsigned{tcp.Port()},
              options->DeviceId.c_str(), dspsim::ModelCodeOf(state.DeviceId));
  std::fflush(stdout);

  ServeUntilStopped(signalFd, simulator, targets);

  // Joins the server thread first, so the final dump shows a state no client is still changing and
  // the log can be closed behind it.
  tcp.Stop();
  if (!options->DumpPath.empty())
    std::printf("%s\n", dspsim::RunControlCommand("dump", simulator, targets).c_str());
  if (log != nullptr && log != stderr) std::fclose(log);
  return 0;
}
