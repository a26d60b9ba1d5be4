// The rename of an output channel from the main window: the rename dialog, then the new name
// into the output's entry of ChannelNames, to the device, and onto the output's select button.
#include "app/veltradlg.h"
#include "link/device_commands.h"
#include "link/link_state.h"
#include "model/model.h"
#include "presets/device_guard.h"
#include "presets/device_name.h"
#include "presets/savechannelname.h"
#include "ui/window_messages.h"

// The entry keeps the name in the ANSI code page, zero-filled; a name too long for its 20 bytes
// keeps the characters that fit whole, so the device never gets half a double-byte character.
void CVeltraDlg::RenameChannel(int output) {
  if (output < 0 || output >= kOutputCount || RefusedWithoutDevice(*this)) return;
  const DeviceName current = Model.ChannelNames[output].Get();
  CSaveChannelName dlg(output, current.data());
  RenameChannelIndex = output;
  if (dlg.DoModal() != IDOK || RefusedWithoutDevice(*this)) return;
  const DeviceName name = DeviceNameBytes(dlg.GetNewName());
  Model.ChannelNames[output].Set(name);
  SendChannelName();
  SendMessage(WM_CHANNEL_NAME_CHANGED, static_cast<WPARAM>(output), 0);
}
