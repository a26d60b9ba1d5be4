// Byte layouts of the device's parameter image and system block, and the packets and chunks in
// which they travel. Multi-byte numbers are big-endian.
#pragma once

constexpr int kParamImageSize = 2371;
constexpr int kSystemBlockSize = 242;

// The image holds the settings of 12 outputs with 31 EQ bands each.
constexpr int kOutputCount = 12;
constexpr int kBandCount = 31;

// What the fields hold: an EQ gain as a code, 150 - 10 x dB within 0..300; a frequency within
// 20..20000 Hz; a crossover slope as 0..6 for 12..48 dB/Oct, or 7 for the filter off.
constexpr int kGainCodeFlat = 150;
constexpr int kGainCodeMax = 300;
constexpr int kMinFreq = 20;
constexpr int kMaxFreq = 20000;
constexpr int kSlopeOff = 7;

// The band frequencies of a new device and of a reset: the 31 third-octave centres from 20 to
// 20000 Hz.
inline constexpr int BandCenterFreqs[kBandCount] = {
    20,  25,   32,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Parameter image header: delays of CH1..CH6 (u16 at 2k), their level bytes, the master volume.
constexpr int kHeaderLevelOffset = 12;
constexpr int kMasterVolumeOffset = 18;
// CH1..CH6 bodies and CH7..CH12 blocks.
constexpr int kFrontBodyOffset = 19;
constexpr int kFrontBodySize = 194;
constexpr int kRearBlockOffset = 1183;
constexpr int kRearBlockSize = 198;
// A level byte: bits 0..6 the attenuation, bit 7 phase 180 degrees.
constexpr unsigned kLevelPhaseBit = 0x80;
constexpr unsigned kLevelMask = 0x7F;

// Absolute offsets of one output's fields in the parameter image. Band tables hold 31 u16
// words; freqs in Hz, gains as codes, Qs as Q x 100.
struct OutputFields {
  int Delay;  // u16
  int Level;  // level byte
  int Freqs;
  int Gains;
  int Qs;
  int HighPassType;
  int HighPassFreq;  // u16
  int HighPassSlope;
  int LowPassType;
  int LowPassFreq;  // u16
  int LowPassSlope;
};

// The fields of output 0..11. CH7..CH12 hold their crossover as type, slope, frequency;
// CH1..CH6 as type, frequency, slope. Byte 3 of each CH7..CH12 block is reserved.
constexpr OutputFields OutputFieldsOf(int output) {
  if (output < 6) {
    const int body = kFrontBodyOffset + kFrontBodySize * output;
    return {2 * output, kHeaderLevelOffset + output,
            body,       body + 62,
            body + 124, body + 186,
            body + 187, body + 189,
            body + 190, body + 191,
            body + 193};
  }
  const int block = kRearBlockOffset + kRearBlockSize * (output - 6);
  return {block,       block + 2,   block + 4,   block + 66,  block + 128, block + 190,
          block + 192, block + 191, block + 194, block + 196, block + 195};
}

// System block: routing mask of output k (u24) at 3k; bytes 36..47 reserved; the high-level mix
// byte (bits 0..6 volume, bit 7 on); byte 49 reserved; the 12 x 16 input-mix levels.
constexpr int RouteMaskOffset(int output) {
  return 3 * output;
}
constexpr int kHiLevelMixOffset = 48;
constexpr unsigned kHiLevelMixOnBit = 0x80;
constexpr int kMixLevelsOffset = 50;
constexpr int MixLevelOffset(int output, int slot) {
  return kMixLevelsOffset + 16 * output + slot;
}

// A span of image bytes.
struct ImageChunk {
  int First;
  int Length;
  friend constexpr bool operator==(const ImageChunk&, const ImageChunk&) = default;
};

// The device delivers the image in 75 packets of 32 bytes (the last carries 3) and the system
// block in 5 packets of 56 (the last carries 18); packet i starts at size x i.
constexpr int kParamPacketCount = 75;
constexpr int kParamPacketSize = 32;
constexpr int kSystemPacketCount = 5;
constexpr int kSystemPacketSize = 56;
constexpr ImageChunk ParamImagePacket(int index) {
  const int first = kParamPacketSize * index;
  return {first, first + kParamPacketSize > kParamImageSize ? kParamImageSize - first : kParamPacketSize};
}
constexpr ImageChunk SystemBlockPacket(int index) {
  const int first = kSystemPacketSize * index;
  return {first, first + kSystemPacketSize > kSystemBlockSize ? kSystemBlockSize - first : kSystemPacketSize};
}

// The PC writes the image back in 43 chunks: 0..54, then 56 bytes from 56 x i - 1, the last
// 2351..2370; and the system block in 5 chunks of 56 bytes, the last 224..241.
constexpr int kParamChunkCount = 43;
constexpr int kSystemChunkCount = 5;
constexpr ImageChunk ParamImageChunk(int index) {
  if (index == 0) return {0, 55};
  const int first = 56 * index - 1;
  return {first, first + 56 > kParamImageSize ? kParamImageSize - first : 56};
}
constexpr ImageChunk SystemBlockChunk(int index) {
  return SystemBlockPacket(index);
}
