// The device model (ModelCode): told by the third character of the device's ID text, or chosen
// offline in the start-up dialog. It picks the layout (six outputs, ten, or twelve for every other
// model), the default routing, the focus ring and the firmware file the import takes.
#pragma once

enum class DeviceModel : int {
  kSix = 0,     // ID character '6': six outputs
  kEight = 1,   // '8': a ring of eight outputs, laid out as twelve
  kTwelve = 2,  // any other character, and the model at start: twelve outputs
  kTen = 3,     // 'A': ten outputs
  kG = 4,       // 'G': laid out as twelve
};
