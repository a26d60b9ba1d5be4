#include "link/link_reset.h"

#include "link/delay_steps.h"
#include "link/firmware.h"
#include "link/images.h"
#include "link/link_rings.h"
#include "link/link_state.h"
#include "link/model.h"
#include "link/queue_command.h"
#include "link/reply_dispatch.h"
#include "link/sync_ticks.h"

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
  UpgradeMode = 0;
  ProgressPermille = 0;
  ReadCompleteSent = 0;
  SaveModeRequest = 0;
  RenameChannelIndex = 0;
  ForgetImageRead();
  ResetSyncTicks();
  FreeFirmwareBuffers();
  LastBlockSent = 0;
  FirmwareChecksum = 0;
  SetLinkAlertHook(nullptr);
}
