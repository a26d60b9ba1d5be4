/*
 * Keeps the device in step with the model by comparing the packed images with their shadows, which
 * hold what was last queued or read. RunUploadTick queues at most one parameter chunk and one
 * system chunk, so a large change spreads over several ticks.
 */
#include "link/image_sync.h"

#include "link/device_commands.h"
#include "link/link_state.h"
#include "link/reply_dispatch.h"
#include "model/images.h"

#include <algorithm>

bool SendChangedParamChunk() {
  const int i = FirstChangedParamChunk(ParamImage, ParamImageShadow);
  if (i < 0) return false;
  const ImageChunk c = ParamImageChunk(i);
  if (!SendImageChunk(c.First, c.Length)) return false;
  // The shadow follows only after the chunk was queued; a refused chunk still differs and is tried
  // again.
  std::copy_n(ParamImage.begin() + c.First, c.Length, ParamImageShadow.begin() + c.First);
  return true;
}

bool SendChangedSystemChunk() {
  const int i = FirstChangedSystemChunk(SystemBlock, SystemBlockShadow);
  if (i < 0) return false;
  const ImageChunk c = SystemBlockChunk(i);
  if (!SendSystemChunk(c.First, c.Length)) return false;
  std::copy_n(SystemBlock.begin() + c.First, c.Length, SystemBlockShadow.begin() + c.First);
  return true;
}

void RunUploadTick() {
  if (IsImageReadInProgress()) return;
  PackParamImage();
  SendChangedParamChunk();
  PackSystemBlock();
  SendChangedSystemChunk();
  SendSaveMode();
}

bool ChangesWaitToBeSent() {
  PackParamImage();
  PackSystemBlock();
  return ParamImage != ParamImageShadow || SystemBlock != SystemBlockShadow;
}

void TakeModelAsSent() {
  PackParamImage();
  PackSystemBlock();
  ParamImageShadow = ParamImage;
  SystemBlockShadow = SystemBlock;
}

void TakeModelAsUnsent() {
  PackParamImage();
  PackSystemBlock();
  // The complement differs in every byte (0x0F becomes 0xF0), so each chunk counts as changed.
  for (std::size_t i = 0; i < ParamImage.size(); ++i) ParamImageShadow[i] = static_cast<BYTE>(~ParamImage[i]);
  for (std::size_t i = 0; i < SystemBlock.size(); ++i)
    SystemBlockShadow[i] = static_cast<BYTE>(~SystemBlock[i]);
}

void AcknowledgeParamImage() {
  AckParamImage();
  // The exchange lets only the first caller send it until ReadCompleteSent is cleared.
  if (ReadCompleteSent.exchange(1) == 0) SendReadComplete();
}
