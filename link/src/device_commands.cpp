/*
 * Builds the payload of each command from the model, the images or the arguments and hands it to
 * QueueCommand. A result of true means that the command is in a ring, not that the device received
 * it.
 */
#include "link/device_commands.h"

#include "link/link_state.h"
#include "link/queue_command.h"
#include "link/reply_dispatch.h"
#include "model/images.h"
#include "model/model.h"
#include "protocol/commands.h"

namespace {

bool Queue(const CommandPayload& payload) {
  // A payload of length 0 is refused here and reported like a full ring.
  return payload.Length > 0 && QueueCommand(payload.View());
}

}  // namespace

bool RequestDeviceInfo() {
  return Queue(BuildDeviceInfoRequest());
}

bool RequestParamImage(BOOL fromCurrentMode) {
  const BYTE slot = fromCurrentMode == 1 ? static_cast<BYTE>(Model.CurMode.load()) : kCurrentParamsSlot;
  // The packet counts are cleared before the request is queued; the other way round, a fast reply
  // could be counted and then forgotten.
  BeginImageRead();
  return Queue(BuildParamImageRequest(slot));
}

bool SendSaveMode() {
  if (SaveModeRequest.load() != 1) return false;
  // A store that could not be queued stays pending for the next tick.
  if (!Queue(BuildSaveMode(static_cast<BYTE>(SaveModeSlot.load())))) return false;
  SaveModeRequest = 0;
  return true;
}

void RequestSaveMode() {
  RequestSaveMode(Model.CurMode.load());
}

void RequestSaveMode(int slot) {
  // The slot is stored before the flag, because SendSaveMode tests the flag first and then reads
  // the slot.
  SaveModeSlot = slot;
  SaveModeRequest = 1;
}

bool SendInputSource() {
  return Queue(BuildInputSource(static_cast<BYTE>(Model.InputSource.load())));
}

bool SendImageChunk(int offset, int len) {
  return Queue(BuildChunkWrite(CMD_WRITE_IMAGE, ParamImage, offset, len));
}

bool SendSystemChunk(int offset, int len) {
  return Queue(BuildChunkWrite(CMD_WRITE_SYSTEM, SystemBlock, offset, len));
}

bool SendModeName() {
  return SendModeName(Model.CurMode.load());
}

bool SendModeName(int slot) {
  // The slot indexes ModeNames below, so the range is checked first.
  if (slot < 0 || slot >= kModeCount) return false;
  return Queue(BuildModeName(static_cast<BYTE>(slot), Model.ModeNames[slot].Get()));
}

bool SendChannelName() {
  const int channel = RenameChannelIndex.load();
  if (channel < 0 || channel >= kOutputCount) return false;
  return Queue(BuildChannelName(static_cast<BYTE>(channel), Model.ChannelNames[channel].Get()));
}

bool AckParamImage() {
  return Queue(BuildSimpleCommand(CMD_IMAGE_DONE));
}

bool SendReadComplete() {
  return Queue(BuildSimpleCommand(CMD_READ_DONE));
}

bool SendSimpleCommand(BYTE code) {
  return Queue(BuildSimpleCommand(code));
}

bool ToggleNoSignalMute() {
  const BYTE flags = Model.DeviceFlags.load();
  // Only bit 0 changes: flags 0x04 become 0x05 when NoSignalMute is 0, and 0x05 become 0x04
  // otherwise. NoSignalMute itself is not written here; it follows from the device's next
  // information reply.
  const BYTE next =
      Model.NoSignalMute.load() == 0 ? static_cast<BYTE>(flags | 0x01) : static_cast<BYTE>(flags & ~0x01);
  Model.DeviceFlags = next;
  return Queue(BuildFlags(next));
}
