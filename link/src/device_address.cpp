/*
 * Turns the text HOST or HOST:PORT into a DeviceAddress, or refuses it with nullopt. The host must
 * be four decimal parts of 0 to 255, so names are not looked up. Each number goes through Decimal,
 * and the host text is then written anew from the numbers.
 */
#include "link/device_address.h"

#include <array>

namespace {

// The longest HOST:PORT there is: "255.255.255.255:65535".
constexpr std::size_t kLongestAddress = 21;

// A decimal number of 1..maxDigits digits at most maxValue; nullopt for anything else.
std::optional<unsigned> Decimal(std::string_view digits, std::size_t maxDigits, unsigned maxValue) {
  // The digit limit comes first, so value stays small: five digits reach 99999 at most and cannot
  // overflow.
  if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > maxValue) return std::nullopt;
  return value;
}

}  // namespace

std::optional<DeviceAddress> ParseDeviceAddress(std::string_view text, std::uint16_t defaultPort) {
  if (text.size() > kLongestAddress) return std::nullopt;
  DeviceAddress address;
  address.Port = defaultPort;
  const std::size_t colon = text.find(':');
  // Without a colon the count is npos, which takes the whole text, and defaultPort stays.
  std::string_view host = text.substr(0, colon);
  if (colon != std::string_view::npos) {
    const std::optional<unsigned> port = Decimal(text.substr(colon + 1), 5, 65535);
    if (!port || *port == 0) return std::nullopt;
    address.Port = static_cast<std::uint16_t>(*port);
  }
  std::array<unsigned, 4> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t dot = host.find('.');
    // Three dots exactly: the last part runs to the end.
    if ((i < 3) == (dot == std::string_view::npos)) return std::nullopt;
    const std::optional<unsigned> part = Decimal(host.substr(0, dot), 3, 255);
    if (!part) return std::nullopt;
    parts[i] = *part;
    host = dot == std::string_view::npos ? std::string_view() : host.substr(dot + 1);
  }
  const bool none = parts == std::array<unsigned, 4>{0, 0, 0, 0};
  const bool all = parts == std::array<unsigned, 4>{255, 255, 255, 255};
  if (none || all) return std::nullopt;
  address.Host = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) +
                 "." + std::to_string(parts[3]);
  return address;
}
