// The device's parameter image and system block with their shadows (what the device is known
// to hold), the packers that write the model into the images, and the changed-chunk search of
// the periodic upload.
#pragma once

#include "platform/wintypes.h"
#include "protocol/image_layout.h"

#include <array>
#include <span>

extern std::array<BYTE, kParamImageSize> ParamImage;
extern std::array<BYTE, kParamImageSize> ParamImageShadow;
extern std::array<BYTE, kSystemBlockSize> SystemBlock;
extern std::array<BYTE, kSystemBlockSize> SystemBlockShadow;

// Writes ParamImage from the model and the delay steps. Values go out as the model holds them,
// unclamped; Q as Q x 100 truncated (a Q read from
// the device packs back to the same word). MuteBits is not packed (a muted level is already 60).
void PackParamImage();
// Writes SystemBlock from the model. A HiLevelMixVolume outside 0..60 leaves its bits as they
// were; the reserved bytes are never written.
void PackSystemBlock();

// Index of the first chunk that holds a byte differing between image and shadow; -1 when the
// two are equal.
int FirstChangedParamChunk(std::span<const BYTE, kParamImageSize> image,
                           std::span<const BYTE, kParamImageSize> shadow);
int FirstChangedSystemChunk(std::span<const BYTE, kSystemBlockSize> image,
                            std::span<const BYTE, kSystemBlockSize> shadow);

// Puts both images and shadows back to zero, as at program load (for tests).
void ClearImages();
