#include "app/command_line.h"

#include "link/device_address.h"
#include "platform/cstring.h"

#include <cstdio>
#include <string_view>

const char* const kCommandLineUsage =
    "usage: veltra [--device-address HOST[:PORT]]\n"
    "  --device-address HOST[:PORT]  reach the device over TCP at this IPv4 address (and port)\n"
    "                                for this run, e.g. 192.168.1.20 or 192.168.1.20:6000\n";

namespace {

constexpr std::string_view kAddressOption = "--device-address";

// The most of an argument a message quotes.
constexpr std::size_t kQuotedBytes = 32;

// An argument as a message quotes it: at most its first kQuotedBytes, cut before a character the
// cut would split, then "..." and the argument's length; control bytes and bytes that are not
// UTF-8 written as \xNN, so that nothing typed reaches the terminal as a command of its own.
std::string Quoted(std::string_view arg) {
  std::string out = "\"";
  std::size_t at = 0;
  while (at < arg.size()) {
    const auto byte = static_cast<unsigned char>(arg[at]);
    const std::size_t length = platform::Utf8SequenceLength(arg.substr(at));
    const std::size_t taken = length == 0 ? 1 : length;
    if (at + taken > kQuotedBytes) break;
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out.append(arg.substr(at, length));
    }
    at += taken;
  }
  out += '"';
  if (at < arg.size())
    out.insert(out.size() - 1, "...").append(" (" + std::to_string(arg.size()) + " bytes)");
  return out;
}

// Takes the option's value into the settings; an error when it is not an address.
std::string TakeAddress(std::string_view value, LinkSettings& link) {
  const std::optional<DeviceAddress> address = ParseDeviceAddress(value, link.TcpPort);
  if (!address) {
    return "--device-address: " + Quoted(value) +
           " is not HOST[:PORT]: HOST is four numbers 0..255 such as 192.168.1.20, PORT a number "
           "1..65535";
  }
  link.TcpAddress = address->Host;
  link.TcpPort = address->Port;
  return {};
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool addressGiven = false;
  for (std::size_t i = 0; i < args.size() && line.Error.empty(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      line.HelpAsked = true;
      continue;
    }
    std::string_view value;
    if (arg == kAddressOption) {
      if (i + 1 == args.size()) {
        line.Error = "--device-address needs a value: HOST[:PORT]";
        break;
      }
      value = args[++i];
    } else if (arg.starts_with(kAddressOption) && arg.size() > kAddressOption.size() &&
               arg[kAddressOption.size()] == '=') {
      value = arg.substr(kAddressOption.size() + 1);
    } else {
      line.Error = "unknown argument " + Quoted(arg);
      break;
    }
    if (addressGiven) {
      line.Error = "--device-address is given twice";
      break;
    }
    addressGiven = true;
    line.Error = TakeAddress(value, line.Link);
  }
  if (!line.Error.empty()) line.Link = LinkSettings{};
  return line;
}
