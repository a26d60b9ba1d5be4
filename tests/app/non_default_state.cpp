/*
 * Builds the device state by way of the global model: values are set there, packed into ParamImage
 * and SystemBlock, and copied over a factory state. Names, source and mode are written to the
 * state directly. The model is reset before and after, so whatever a caller had in it is lost.
 */
#include "non_default_state.h"

#include "model/delay_steps.h"
#include "model/images.h"
#include "model/model.h"
#include "model/values.h"

#include <algorithm>
#include <cstring>

namespace main_window_test {

dspsim::DeviceState NonDefaultDeviceState() {
  ResetModelToLoadState();
  ResetModelParameters();
  for (int band = 0; band < kBandCount; ++band) {
    Model.BandFreqs[0][band] = BandCenterFreqs[band] + 1;
    // Gains alternate around 150: band 0 gets 160, band 1 gets 137.
    Model.BandGains[0][band] = 150 + (band % 2 == 0 ? 1 : -1) * (10 + 3 * band);
    Model.BandQs[0][band] = QSteps[10 + band];
  }
  Model.BandGains[0][7] = 150;
  DelayStepTable delays;
  DelayStepAccess& previous = DelaySteps();
  // The table is local, so the previous access must be back before the function returns.
  SetDelayStepAccess(&delays);
  for (int k = 0; k < kOutputCount; ++k) {
    Model.HighPassFreqs[k] = 40 + k;
    Model.LowPassFreqs[k] = 15000 - 100 * k;
    Model.HighPassTypes[k] = 1;
    Model.LowPassTypes[k] = k % 2;
    Model.HighPassSlopes[k] = 2;
    Model.LowPassSlopes[k] = 4;
    Model.OutputVolumes[k] = 3 + 4 * k;
    delays.SetDelayStep(k, 24 * (k + 1));
  }
  Model.OutputVolumes[3] = 60;
  Model.PhaseBits = 0x0A5;
  Model.MasterVolume = 7;
  PackParamImage();
  SetDelayStepAccess(&previous);

  dspsim::DeviceState state = dspsim::FactoryState("VD2-DSP12", "V2.03");
  std::copy(ParamImage.begin(), ParamImage.end(), state.Image.begin());
  // Output 0 gets 0x0101; output 8's own bit is 0x0100, so it gets that alone.
  for (int k = 0; k < kOutputCount; ++k) Model.RouteMasks[k] = 1 << (k % 16) | 0x0100;
  Model.HiLevelMixOn = 1;
  PackSystemBlock();
  std::copy(SystemBlock.begin(), SystemBlock.end(), state.Block.begin());
  const char front[] = "Front Left";
  std::memcpy(state.ChannelNames[0].data(), front, sizeof front - 1);
  // "高音左" in GBK.
  const unsigned char tweeter[] = {0xB8, 0xDF, 0xD2, 0xF4, 0xD7, 0xF3};
  std::memcpy(state.ChannelNames[1].data(), tweeter, sizeof tweeter);
  state.InputSource = 5;
  state.CurrentMode = 2;
  ResetModelToLoadState();
  return state;
}

}  // namespace main_window_test
