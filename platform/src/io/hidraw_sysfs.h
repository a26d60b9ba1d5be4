// The hidraw nodes as sysfs describes them: identity, report ids, and their device paths.
#pragma once

#include "platform/hid.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::io {

struct HidrawNode {
  std::string Name;  // "hidraw3"
  unsigned Number;
  HIDD_ATTRIBUTES Attributes;
  // The device numbers its reports, so reads carry the report id already.
  bool NumberedReports;
};

// The nodes under sysfsRoot/class/hidraw in the order of their numbers; nodes whose
// identity cannot be read are left out.
std::vector<HidrawNode> ScanHidrawNodes(const std::filesystem::path& sysfsRoot);
std::optional<HidrawNode> ReadHidrawNode(const std::filesystem::path& sysfsRoot, const std::string& name);

// Vendor and product from the HID_ID line of a HID device's uevent text
// ("HID_ID=0003:00000483:00005750").
std::optional<std::pair<USHORT, USHORT>> ParseHidId(std::string_view uevent);
// Whether a report descriptor declares report ids.
bool DescriptorUsesReportIds(std::span<const BYTE> descriptor);

// "\\?\hid#hidraw3" for "hidraw3", and back; nullopt for any other path.
std::wstring HidrawDevicePath(const std::string& name);
std::optional<std::string> HidrawNodeName(std::wstring_view path);

}  // namespace platform::io
