/*
 * Puts the model, images, rings, flags and counters of both links back to their values at program
 * load.
 */
#include "link/link_reset.h"

#include "link/firmware.h"
#include "link/link_rings.h"
#include "link/link_state.h"
#include "link/queue_command.h"
#include "link/reply_dispatch.h"
#include "link/sync_ticks.h"
#include "model/delay_steps.h"
#include "model/images.h"
#include "model/model.h"

void ResetLinkToLoadState() {
  ResetModelToLoadState();
  ClearImages();
  SetDelayStepAccess(nullptr);
  for (int k = 0; k < kOutputCount; ++k) DelaySteps().SetDelayStep(k, 0);
  UsbOutRing.DiscardAll();
  UsbInRing.DiscardAll();
  TcpOutRing.DiscardAll();
  TcpInRing.DiscardAll();
  UsbConnected = 0;
  LinkConnections = 0;
  UpgradeMode = 0;
  ProgressPermille = 0;
  ReadCompleteSent = 0;
  SaveModeRequest = 0;
  SaveModeSlot = 0;
  RenameChannelIndex = 0;
  // Comes after ClearImages, because it notes the present shadows as those before the read.
  ForgetImageRead();
  ResetSyncTicks();
  FreeFirmwareBuffers();
  // FreeFirmwareBuffers leaves this and the checksum alone.
  LastBlockSent = 0;
  FirmwareChecksum = 0;
  SetLinkAlertHook(nullptr);
}
