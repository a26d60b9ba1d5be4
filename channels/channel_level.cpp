/*
 * Stores an in-range level in the model first, then moves the slider only when its window exists.
 */
#include "channels/channel_level.h"

#include "model/model.h"
#include "platform/slider.h"

void SetChannelLevel(int output, int level, CSliderCtrl* slider) {
  if (output < 0 || output >= kOutputCount || level < 0 || level > kLevelOff) return;
  Model.OutputVolumes[output] = level;
  if (slider == nullptr || slider->m_hWnd == nullptr) return;
  slider->SetPos(level);
  slider->Invalidate(TRUE);
}
