// The device's TCP address as a person writes it: HOST[:PORT]. HOST is an IPv4 address of four
// decimal numbers 0..255 (192.168.1.20), neither 0.0.0.0 nor 255.255.255.255; PORT is a decimal
// number 1..65535. Nothing else is taken: no names, no spaces, no signs, no other forms of
// number. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DeviceAddress {
  // The four numbers in their plain decimal form ("192.168.1.20").
  std::string Host;
  std::uint16_t Port = 0;
};

// The address the text names, with defaultPort where it names no port; nullopt when the text is
// not of that form.
std::optional<DeviceAddress> ParseDeviceAddress(std::string_view text, std::uint16_t defaultPort);
