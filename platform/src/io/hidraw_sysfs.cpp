/*
 * Builds HidrawNode records from the folders under class/hidraw and converts node names to and
 * from Windows-style device paths. A scan passes each folder name to the single-node reader, which
 * checks the name, takes the ids from uevent, climbs the device tree for the release number and
 * walks the report descriptor. The name check also guards the way back from a path to a name. No
 * state is kept, so each call reads the files afresh.
 */
#include "hidraw_sysfs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace platform::io {

namespace {

constexpr std::string_view kNodePrefix = "hidraw";
constexpr std::wstring_view kPathPrefix = L"\\\\?\\hid#";

// Takes the prefix followed by one to six decimal digits: "hidraw12" gives 12, while "hidraw" and
// "hidraw1a" give nullopt. The limit of six digits keeps the value within unsigned, so the result
// of from_chars needs no check.
std::optional<unsigned> NodeNumber(std::string_view name) {
  if (name.substr(0, kNodePrefix.size()) != kNodePrefix) return std::nullopt;
  std::string_view digits = name.substr(kNodePrefix.size());
  if (digits.empty() || digits.size() > 6 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  unsigned number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return number;
}

// An empty file gives an empty string; nullopt means that the file could not be opened.
std::optional<std::string> ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The whole text must be hex digits once trailing newlines and spaces are gone: "0483\n" gives
// 0x483. Empty text is refused, and so is a "0x" prefix, because parsing stops at the x.
std::optional<unsigned long> ParseHex(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  unsigned long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The device release (bcdDevice) of the USB device that holds the HID device, when there is one.
USHORT ReleaseNumber(const fs::path& hidDevice) {
  std::error_code error;
  // Links are resolved first because parent_path only shortens the text; on the unresolved path
  // the climb would go through class/hidraw instead of the device tree.
  fs::path folder = fs::canonical(hidDevice, error);
  if (error) return 0;
  // Looks in the HID device's own folder and up to three above it. A file that is missing or does
  // not parse lets the climb go on, and 0 is the answer when no level has a usable one.
  for (int level = 0; level < 4 && folder.has_relative_path(); ++level, folder = folder.parent_path()) {
    if (auto text = ReadText(folder / "bcdDevice"))
      if (auto value = ParseHex(*text); value && *value <= 0xFFFF) return static_cast<USHORT>(*value);
  }
  return 0;
}

}  // namespace

std::optional<std::pair<USHORT, USHORT>> ParseHidId(std::string_view uevent) {
  constexpr std::string_view kKey = "HID_ID=";
  size_t start = 0;
  while (start < uevent.size()) {
    size_t end = uevent.find('\n', start);
    std::string_view line =
        uevent.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Moved on before the line is examined, so that the continue below cannot loop on the same
    // line.
    start = end == std::string_view::npos ? uevent.size() : end + 1;
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    size_t first = line.find(':');
    // Without a first colon this is npos too, so the one test below covers both missing colons.
    size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    auto bus = ParseHex(line.substr(0, first));
    auto vendor = ParseHex(line.substr(first + 1, second - first - 1));
    auto product = ParseHex(line.substr(second + 1));
    // The first HID_ID line decides: a bad one ends the search. The bus must parse although it is
    // not returned, and ids wider than 16 bits are refused rather than cut.
    if (!bus || !vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF) return std::nullopt;
    return std::make_pair(static_cast<USHORT>(*vendor), static_cast<USHORT>(*product));
  }
  return std::nullopt;
}

// Goes item by item instead of searching for the byte, since the data of another item may hold the
// same value. An item cut off by the end of the descriptor ends the walk.
bool DescriptorUsesReportIds(std::span<const BYTE> descriptor) {
  constexpr BYTE kLongItem = 0xFE;
  constexpr BYTE kReportIdTag = 0x84;  // global item, tag 8
  size_t i = 0;
  while (i < descriptor.size()) {
    BYTE prefix = descriptor[i];
    if (prefix == kLongItem) {
      if (i + 1 >= descriptor.size()) break;
      // A long item is the prefix, a length byte, a tag byte and then the data, so a length of 5
      // advances by 8.
      i += 3 + descriptor[i + 1];
      continue;
    }
    // The low two bits of a short item's prefix code its data size; code 3 stands for four bytes.
    static constexpr size_t kSizes[4] = {0, 1, 2, 4};
    // The mask drops the size bits, so 0x85, a report id with one data byte, compares as 0x84.
    if ((prefix & 0xFC) == kReportIdTag) return true;
    i += 1 + kSizes[prefix & 0x03];
  }
  return false;
}

std::optional<HidrawNode> ReadHidrawNode(const fs::path& sysfsRoot, const std::string& name) {
  std::optional<unsigned> number = NodeNumber(name);
  if (!number) return std::nullopt;
  fs::path device = sysfsRoot / "class" / "hidraw" / name / "device";
  std::optional<std::string> uevent = ReadText(device / "uevent");
  if (!uevent) return std::nullopt;
  auto ids = ParseHidId(*uevent);
  if (!ids) return std::nullopt;
  // An unreadable descriptor does not drop the node; it then counts as one without report ids.
  std::string descriptor = ReadText(device / "report_descriptor").value_or("");
  HidrawNode node{name, *number,
                  HIDD_ATTRIBUTES{sizeof(HIDD_ATTRIBUTES), ids->first, ids->second, ReleaseNumber(device)},
                  DescriptorUsesReportIds(
                      std::span(reinterpret_cast<const BYTE*>(descriptor.data()), descriptor.size()))};
  return node;
}

std::vector<HidrawNode> ScanHidrawNodes(const fs::path& sysfsRoot) {
  std::vector<HidrawNode> nodes;
  std::error_code error;
  // With the error argument, a folder that cannot be opened gives an empty range and so an empty
  // list.
  for (const fs::directory_entry& entry : fs::directory_iterator(sysfsRoot / "class" / "hidraw", error)) {
    if (auto node = ReadHidrawNode(sysfsRoot, entry.path().filename().string()))
      nodes.push_back(std::move(*node));
  }
  // Directory order is unspecified, and sorting by name would put hidraw10 before hidraw2.
  std::sort(nodes.begin(), nodes.end(),
            [](const HidrawNode& a, const HidrawNode& b) { return a.Number < b.Number; });
  return nodes;
}

std::wstring HidrawDevicePath(const std::string& name) {
  return std::wstring(kPathPrefix) + std::wstring(name.begin(), name.end());
}

// The comparison ignores case, so "\\?\HID#HIDRAW3" also gives "hidraw3", in the lower case of the
// sysfs folder.
std::optional<std::string> HidrawNodeName(std::wstring_view path) {
  if (path.size() <= kPathPrefix.size()) return std::nullopt;
  for (size_t i = 0; i < kPathPrefix.size(); ++i)
    if (std::towlower(static_cast<wint_t>(path[i])) != static_cast<wint_t>(kPathPrefix[i]))
      return std::nullopt;
  std::string name;
  for (wchar_t c : path.substr(kPathPrefix.size())) {
    // Checked before narrowing: the cast would turn U+0133 into 0x33, the digit 3.
    if (c > 0x7F) return std::nullopt;
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (!NodeNumber(name)) return std::nullopt;
  return name;
}

}  // namespace platform::io
