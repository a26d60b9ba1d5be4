// Writes the seed inputs of the fuzz targets into <dir>/<target>/: frames, replies and command
// sequences made with the program's own builders and the simulator's own replies, laid out in
// each target's input format. Run it again and commit its output when an input format changes.
#include "dspsim/device.h"
#include "dspsim/device_state.h"
#include "dspsim/frame_codec.h"
#include "model/delay_steps.h"
#include "model/model.h"
#include "presets/preset_text_file.h"
#include "protocol/commands.h"
#include "protocol/frames.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Built once and only read, so the replies in both targets' seeds come from the same factory
// state.
const dspsim::Device kDevice(dspsim::FactoryState("DS8-1.23.45678", "V1.02.03"));

void Append(Bytes& to, std::span<const uint8_t> bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

// Creating a folder that exists is no error, and a file of the same name is overwritten, but files
// left from earlier runs stay. A folder that can't be created throws; a stream that didn't open
// makes the result false.
bool Write(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// An image of the given size whose last byte is the sum of the others.
Bytes FirmwareImage(size_t size) {
  Bytes image(size);
  // The pattern wraps at 256: byte 19 is 248, byte 20 is 261 - 256 = 5. The size must be at least
  // 1, since the last byte is written in any case; at size 1 the image is its sum byte alone.
  for (size_t i = 0; i + 1 < size; ++i) image[i] = static_cast<uint8_t>(i * 13 + 1);
  image.back() = PayloadSum(std::span(image).first(size - 1));
  return image;
}

// The replies of a connection: identification, version, the whole read, the names.
std::vector<Bytes> ConnectionReplies() {
  std::vector<Bytes> replies = {kDevice.InfoReply()};
  Bytes version = {CMD_MEDIA_VERSION, kDeviceInfoTag, 0};
  Append(version, kDevice.State().MediaVersion);
  replies.push_back(version);
  for (const Bytes& packet : kDevice.ReadReplies()) replies.push_back(packet);
  Bytes name = {CMD_READ_IMAGE, 3};
  // The resize keeps the two header bytes and fills the whole name field behind them with 'x'.
  name.resize(2 + kDeviceNameSize, 'x');
  replies.push_back(name);
  replies.push_back({CMD_SAVE_DONE});
  return replies;
}

bool TcpFrameSeeds(const std::filesystem::path& dir) {
  // The first byte of each file tells the two directions apart: 0 for the device's stream, 1 for
  // the program's.
  Bytes fromDevice = {0};
  for (const Bytes& reply : ConnectionReplies()) Append(fromDevice, dspsim::EncodeTcpFrame(reply));
  Bytes fromProgram = {1};
  for (const CommandPayload& c : {BuildDeviceInfoRequest(), BuildParamImageRequest(kCurrentParamsSlot),
                                  BuildSimpleCommand(CMD_READ_DONE), BuildFlags(0x41)}) {
    std::array<BYTE, kTcpOutFrameSize> frame{};
    // FrameTcpOut returns the length it used, so the unused tail of the buffer stays out of the
    // stream.
    Append(fromProgram, std::span(frame).first(FrameTcpOut(frame, c.View())));
  }
  return Write(dir, "from-device", fromDevice) && Write(dir, "from-program", fromProgram);
}

// Steps of the reply dispatch target.
void ReplyStep(Bytes& to, std::span<const uint8_t> payload) {
  // Op 0 of the target, then one length byte. A payload over 255 bytes would have its length cut,
  // and the target would read the rest of it as further steps.
  to.push_back(0);
  to.push_back(static_cast<uint8_t>(payload.size()));
  Append(to, payload);
}

bool ReplyDispatchSeeds(const std::filesystem::path& dir) {
  bool ok = true;
  // Bit 0 puts the replies on USB and bit 1 the commands, so 0 is all TCP and 3 all USB.
  for (const uint8_t mode : {0, 3}) {
    Bytes read = {mode, 2};  // a read starts
    for (const Bytes& reply : ConnectionReplies()) ReplyStep(read, reply);
    // The low two bits are the op and the rest the action: 1 << 2 | 2 = 6 gives op 2, action 1.
    read.push_back(1 << 2 | 2);  // an upload tick
    ok = ok && Write(dir, "read-" + std::to_string(mode), read);

    // The 8 belongs to the hold action, which makes (8 << 4) + 1 = 129 bytes of it: 128 of data
    // and the sum. The start action takes no byte of its own. The image has to be held before the
    // start, and the replies come after both.
    Bytes upgrade = {mode, 2 << 2 | 2, 8, 3 << 2 | 2};  // hold an image of 129 bytes, start
    ReplyStep(upgrade, Bytes{CMD_UPGRADE_CHECKSUM});
    for (uint8_t block = 0; block < 4; ++block) ReplyStep(upgrade, Bytes{CMD_UPGRADE_END, 0, block});
    ReplyStep(upgrade, Bytes{CMD_UPGRADE_END, 0xFF, 0xFF});
    ok = ok && Write(dir, "upgrade-" + std::to_string(mode), upgrade);
  }
  return ok;
}

// Steps of the simulator target.
void PayloadStep(Bytes& to, std::span<const uint8_t> payload) {
  // Unlike ReplyStep this writes a two-byte length, high byte first, so a payload of 300 bytes
  // starts 0, 1, 44.
  to.push_back(0);
  to.push_back(static_cast<uint8_t>(payload.size() >> 8));
  to.push_back(static_cast<uint8_t>(payload.size()));
  Append(to, payload);
}

bool SimulatorSeeds(const std::filesystem::path& dir) {
  DeviceName name{};
  name[0] = 'A';
  // Used twice for each link, as bare payloads and as framed bytes, so both files carry the same
  // commands in the same order.
  const std::vector<CommandPayload> session = {
      BuildDeviceInfoRequest(),
      BuildParamImageRequest(kCurrentParamsSlot),
      BuildSimpleCommand(CMD_IMAGE_DONE),
      BuildSimpleCommand(CMD_READ_DONE),
      BuildInputSource(2),
      BuildModeName(1, name),
      BuildChannelName(4, name),
      BuildSaveMode(1),
      BuildParamImageRequest(1),
      BuildFlags(0x01),
  };
  bool ok = true;
  for (const uint8_t link : {0, 1}) {
    const bool usb = link == 1;
    const std::string suffix = usb ? "usb" : "tcp";
    Bytes normal = {link};
    for (const CommandPayload& c : session) PayloadStep(normal, c.View());
    const Bytes image(200, 0x11);
    // This write and the reset after it go into the payload file only; the framed file below is
    // made from the session list alone.
    PayloadStep(normal, BuildChunkWrite(CMD_WRITE_IMAGE, image, 100, 58).View());
    PayloadStep(normal, BuildSimpleCommand(CMD_FACTORY_RESET).View());
    ok = ok && Write(dir, "session-" + suffix, normal);

    Bytes upgrade = {link};
    PayloadStep(upgrade, BuildSimpleCommand(CMD_ENTER_UPGRADE).View());
    PayloadStep(upgrade, BuildSimpleCommand(CMD_UPGRADE_START).View());
    const Bytes firmware = FirmwareImage(usb ? 120 : 700);
    const size_t blockSize = usb ? kUsbFirmwareBlockSize : kFirmwareFrameBlockSize;
    // The sum byte is left out of the blocks and sent by its own command after them. The last
    // block takes what remains: with blocks of 50, the 119 data bytes of the USB image would go as
    // 50, 50 and 19. Without the min, first() would run past the image.
    for (size_t b = 0; b * blockSize < firmware.size() - 1; ++b) {
      const auto data = std::span(firmware)
                            .subspan(b * blockSize)
                            .first(std::min(blockSize, firmware.size() - 1 - b * blockSize));
      if (usb) {
        PayloadStep(upgrade, BuildFirmwareBlock(0, static_cast<BYTE>(b), data).View());
      } else {
        std::array<BYTE, kFirmwareFrameSize> frame{};
        FrameFirmwareBlock(frame, 0, static_cast<BYTE>(b), data);
        // A payload step holds no framing, so the sync byte, the length mark and the closing sum
        // come off: 2 in front and 1 behind make the 3.
        PayloadStep(upgrade, std::span(frame).subspan(2, kFirmwareFrameSize - 3));
      }
    }
    PayloadStep(upgrade, BuildFirmwareChecksum(firmware.back()).View());
    PayloadStep(upgrade, BuildSimpleCommand(CMD_UPGRADE_END).View());
    ok = ok && Write(dir, "upgrade-" + suffix, upgrade);

    Bytes raw = {link};
    for (const CommandPayload& c : session) {
      // Op 1 carries framed bytes. A USB report has a fixed size and needs no length; a TCP frame
      // varies, so its length byte goes in front.
      raw.push_back(1);
      if (usb) {
        std::array<BYTE, kUsbReportSize> report{};
        FrameUsbReport(report, c.View());
        Append(raw, report);
      } else {
        std::array<BYTE, kTcpOutFrameSize> frame{};
        const int n = FrameTcpOut(frame, c.View());
        raw.push_back(static_cast<uint8_t>(n));
        Append(raw, std::span(frame).first(n));
      }
    }
    ok = ok && Write(dir, "frames-" + suffix, raw);
  }
  return ok;
}

bool FirmwareSeeds(const std::filesystem::path& dir) {
  bool ok = true;
  for (const uint8_t mode : {0, 1}) {
    // 1 is an image of the sum byte alone, and 1100 needs both length bytes: 4 and 76.
    for (const size_t size : {1, 57, 1100}) {
      Bytes input = {mode};
      input.push_back(static_cast<uint8_t>(size >> 8));
      input.push_back(static_cast<uint8_t>(size));
      Append(input, FirmwareImage(size));
      // The length in front of the image marks where it ends and these bytes begin.
      Append(input, Bytes{0, 1, 0, 0, 0, 40, 0xFF, 0xFF, 0, 2});
      ok = ok && Write(dir, "image-" + std::to_string(mode) + "-" + std::to_string(size), input);
    }
  }
  return ok;
}

// A preset file of the reset model with a few values off their defaults, whole and cut short.
bool PresetFileSeeds(const std::filesystem::path& dir) {
  // The reset must come first: it clears what the global model held, and after the edits it would
  // wipe them.
  ResetModelParameters();
  Model.BandQs[0][0] = 0.29;
  Model.OutputVolumes[1] = 60;
  Model.PhaseBits = 0b10;
  Model.HiLevelMixOn = 1;
  Model.MixLevels[11][15] = 7;
  const std::string file = PresetFileBytes(PresetValuesOf(Model, DelaySteps()));
  const Bytes whole(file.begin(), file.end());
  // A third of the bytes, rounded down, can end in the middle of a line, which gives the reader an
  // unfinished file.
  const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 3));
  return Write(dir, "whole", whole) && Write(dir, "cut", cut);
}

// The image names of the models and a few others, with images of good and bad sums.
bool FirmwareFileSeeds(const std::filesystem::path& dir) {
  struct Seed {
    uint8_t Flags;
    const char* Name;
    size_t Size;
  };
  const Seed seeds[] = {{0x10, "system_QX7.img", 57}, {0x12, "system_RZ3C.img", 100},
                        {0x03, "system_RZ3A.img", 9}, {0x19, "system_RZ3A.img", 1},
                        {0x00, "system_qx7.img", 20}, {0x11, "firmware.img", 30}};
  bool ok = true;
  int n = 0;
  for (const Seed& seed : seeds) {
    const std::string name = seed.Name;
    // The length counts characters, not bytes: "system_QX7.img" gives 14, followed by 28 bytes,
    // each character with a zero high byte. This holds for ASCII names only.
    Bytes input = {seed.Flags, static_cast<uint8_t>(name.size())};
    for (char c : name) Append(input, Bytes{static_cast<uint8_t>(c), 0});
    Append(input, FirmwareImage(seed.Size));
    // The number follows the row order, so a row added in the middle renames the files after it;
    // add new rows at the end.
    ok = ok && Write(dir, "file-" + std::to_string(n++), input);
  }
  return ok;
}

// Typed texts of every parser as a user types them, each as UTF-16 units.
bool NumberBoxSeeds(const std::filesystem::path& dir) {
  struct Seed {
    uint8_t Parser, Value, Selected, Flags;
    const char* Text;
  };
  // Value is split by the target according to the parser: for parser 3, 70 means band 70 % 32 = 6
  // and target 70 / 32 % 3 = 2. Bit 1 of Flags must stay clear, or the target would read each byte
  // of the text as a letter of its own alphabet.
  const Seed seeds[] = {
      {0, 3, 0, 0, "-5"},      {0, 5, 0, 0, "OFF"},    {1, 40, 2, 0, "-12dB"}, {2, 48, 0, 0, "1.000"},
      {2, 200, 0, 1, "34.00"}, {2, 10, 0, 4, "100.5"}, {3, 7, 1, 0, "1000"},   {3, 40, 1, 0, "20000"},
      {3, 70, 3, 0, "125"},    {4, 9, 4, 0, "-12.5"},  {4, 2, 4, 0, "15.0"},   {5, 30, 5, 0, "2.5"},
      {5, 0, 5, 0, "0.125"},   {6, 20, 0, 0, "-20"},   {6, 60, 0, 0, "off"},   {7, 0, 0, 0, "-9"},
  };
  bool ok = true;
  int n = 0;
  for (const Seed& seed : seeds) {
    Bytes input = {seed.Parser, seed.Value, seed.Selected, seed.Flags};
    // Low byte first, as the target joins each pair, so '-' becomes 0x2D, 0.
    for (const char* c = seed.Text; *c; ++c) Append(input, Bytes{static_cast<uint8_t>(*c), 0});
    ok = ok && Write(dir, "text-" + std::to_string(n++), input);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  // The chain stops at the first failure, so the folders after it are not written. The exit code
  // is 0 when all were written, 1 after a failed write and 2 for wrong arguments.
  const bool ok = TcpFrameSeeds(root / "tcp_frames") && ReplyDispatchSeeds(root / "reply_dispatch") &&
                  SimulatorSeeds(root / "simulator") && FirmwareSeeds(root / "firmware") &&
                  PresetFileSeeds(root / "preset_file") && FirmwareFileSeeds(root / "firmware_file") &&
                  NumberBoxSeeds(root / "number_box");
  if (!ok) std::fprintf(stderr, "%s: cannot write the seeds into %s\n", argv[0], argv[1]);
  return ok ? 0 : 1;
}
