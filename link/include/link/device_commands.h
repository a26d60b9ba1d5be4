// The commands the program sends, each built from the program-wide state at the moment of the
// call and queued at once through QueueCommand. None waits for an answer. Each returns whether
// its payload was queued.
#pragma once

#include "platform/wintypes.h"

bool RequestDeviceInfo();
// 0F 4B slot: CurMode when the flag is 1, else the current parameters (0xFF). Starts a new
// count of the read's packets.
bool RequestParamImage(BOOL fromCurrentMode);
// Sends 0D and the requested slot when a preset store is pending (SaveModeRequest), which it
// clears once the frame is queued; a store the ring cannot take stays pending.
bool SendSaveMode();
// Marks a preset store to be sent at the end of the next upload tick, into the slot given, or
// CurMode as it is at this call. The slot is kept with the request: a device report that changes
// CurMode before the tick does not move the store to another slot.
void RequestSaveMode();
void RequestSaveMode(int slot);
bool SendInputSource();
// len bytes of ParamImage / SystemBlock from offset; nothing is sent for len above 58.
bool SendImageChunk(int offset, int len);
bool SendSystemChunk(int offset, int len);
// The name of slot CurMode, or of the slot given, from ModeNames.
bool SendModeName();
bool SendModeName(int slot);
// The name of output RenameChannelIndex from ChannelNames.
bool SendChannelName();
bool AckParamImage();
bool SendReadComplete();
// One-byte commands: 0x14, 0x17, 0xFC, 0xFF.
bool SendSimpleCommand(BYTE code);
// Flips bit 0 of DeviceFlags against NoSignalMute, stores it and sends all eight bits.
bool ToggleNoSignalMute();
