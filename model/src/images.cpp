/*
 * Packs the model into the byte images of the device and finds which part of an image differs from
 * its shadow. Packing writes only the image, never the shadow, so the difference between the two
 * is what the FirstChanged functions see. The field offsets and byte order match those of the
 * decoder, so a decoded image packs back to the same fields as long as its values were in range.
 */
#include "model/images.h"

#include "model/delay_steps.h"
#include "model/model.h"

#include <algorithm>
#include <cmath>

std::array<BYTE, kParamImageSize> ParamImage{};
std::array<BYTE, kParamImageSize> ParamImageShadow{};
std::array<BYTE, kSystemBlockSize> SystemBlock{};
std::array<BYTE, kSystemBlockSize> SystemBlockShadow{};

namespace {

// Only the low 16 bits survive, high byte first: 1000 becomes 0x03, 0xE8.
void PutWord(int offset, int value) {
  ParamImage[offset] = static_cast<BYTE>(value >> 8);
  ParamImage[offset + 1] = static_cast<BYTE>(value);
}

void PutWords(int offset, const int (&values)[kBandCount]) {
  for (int b = 0; b < kBandCount; ++b) PutWord(offset + 2 * b, values[b]);
}

// Q x 100 truncated. The small allowance keeps a Q decoded from word w (w / 100.0, which can
// fall a hair below the decimal) packing back to w, so a read alone never rewrites the device.
int QWord(double q) {
  // For example 0.29 x 100 comes out just under 29 in binary and would truncate to 28; with the
  // allowance it gives 29, while 1.419 still gives 141.
  return static_cast<int>(std::trunc(q * 100.0 + 1e-7));
}

// Chunks are tested in index order and the lowest differing one is returned, -1 when all match.
// Nothing is remembered between calls: the same index comes back until image and shadow agree on
// that chunk.
template <typename ChunkOf>
int FirstChanged(std::span<const BYTE> image, std::span<const BYTE> shadow, ChunkOf chunkOf, int count) {
  for (int i = 0; i < count; ++i) {
    const ImageChunk c = chunkOf(i);
    if (!std::equal(image.begin() + c.First, image.begin() + c.First + c.Length, shadow.begin() + c.First))
      return i;
  }
  return -1;
}

}  // namespace

void PackParamImage() {
  for (int k = 0; k < kOutputCount; ++k) {
    const OutputFields f = OutputFieldsOf(k);
    PutWord(f.Delay, DelaySteps().GetDelayStep(k));
    BYTE level = static_cast<BYTE>(Model.OutputVolumes[k]);
    // Phase shares the byte with the level, so the level has to stay clear of this bit; 0..60
    // does.
    if ((Model.PhaseBits & (1 << k)) != 0) level |= kLevelPhaseBit;
    ParamImage[f.Level] = level;
    PutWords(f.Freqs, Model.BandFreqs[k]);
    PutWords(f.Gains, Model.BandGains[k]);
    for (int b = 0; b < kBandCount; ++b) PutWord(f.Qs + 2 * b, QWord(Model.BandQs[k][b]));
    ParamImage[f.HighPassType] = static_cast<BYTE>(Model.HighPassTypes[k]);
    PutWord(f.HighPassFreq, Model.HighPassFreqs[k]);
    ParamImage[f.HighPassSlope] = static_cast<BYTE>(Model.HighPassSlopes[k]);
    ParamImage[f.LowPassType] = static_cast<BYTE>(Model.LowPassTypes[k]);
    PutWord(f.LowPassFreq, Model.LowPassFreqs[k]);
    ParamImage[f.LowPassSlope] = static_cast<BYTE>(Model.LowPassSlopes[k]);
  }
  ParamImage[kMasterVolumeOffset] = static_cast<BYTE>(Model.MasterVolume);
}

void PackSystemBlock() {
  for (int k = 0; k < kOutputCount; ++k) {
    const int mask = Model.RouteMasks[k];
    SystemBlock[RouteMaskOffset(k)] = static_cast<BYTE>(mask >> 16);
    SystemBlock[RouteMaskOffset(k) + 1] = static_cast<BYTE>(mask >> 8);
    SystemBlock[RouteMaskOffset(k) + 2] = static_cast<BYTE>(mask);
  }
  // The level bits take a level the program can set (0..60) and otherwise keep what the device
  // reported; bit 7 always follows the switch, whatever the level.
  BYTE mix = SystemBlock[kHiLevelMixOffset] & kLevelMask;
  // The unsigned casts turn a negative level into a huge number, so one comparison rejects both
  // ends.
  if (static_cast<unsigned>(Model.HiLevelMixVolume) <= static_cast<unsigned>(kLevelOff)) {
    mix = static_cast<BYTE>(Model.HiLevelMixVolume);
  }
  if (Model.HiLevelMixOn == 1) mix |= kHiLevelMixOnBit;
  SystemBlock[kHiLevelMixOffset] = mix;
  for (int k = 0; k < kOutputCount; ++k) {
    for (int s = 0; s < kMixSlotCount; ++s)
      SystemBlock[MixLevelOffset(k, s)] = static_cast<BYTE>(Model.MixLevels[k][s]);
  }
}

int FirstChangedParamChunk(std::span<const BYTE, kParamImageSize> image,
                           std::span<const BYTE, kParamImageSize> shadow) {
  return FirstChanged(image, shadow, ParamImageChunk, kParamChunkCount);
}

int FirstChangedSystemChunk(std::span<const BYTE, kSystemBlockSize> image,
                            std::span<const BYTE, kSystemBlockSize> shadow) {
  return FirstChanged(image, shadow, SystemBlockChunk, kSystemChunkCount);
}

// Image and shadow end up equal, so no chunk counts as changed until one of them is written again.
void ClearImages() {
  ParamImage.fill(0);
  ParamImageShadow.fill(0);
  SystemBlock.fill(0);
  SystemBlockShadow.fill(0);
}
