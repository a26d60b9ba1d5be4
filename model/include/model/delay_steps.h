// Where the program keeps each output's delay step (0..599 samples at 48 kHz). The main window's
// delay edit boxes hold the steps and install themselves here; the packer, the decoder and the
// reset read and set the steps only through this interface.
#pragma once

constexpr int kMaxDelayStep = 599;

class DelayStepAccess {
 public:
  virtual ~DelayStepAccess() = default;
  // output 0..11
  virtual int GetDelayStep(int output) const = 0;
  // Stores the step unchecked.
  virtual void SetDelayStep(int output, int step) = 0;
};

// Twelve steps held in memory: the home of the delays while no delay boxes are installed.
class DelayStepTable : public DelayStepAccess {
 public:
  int GetDelayStep(int output) const override;
  void SetDelayStep(int output, int step) override;

 private:
  int Steps[12] = {};
};

// The installed delay boxes; null goes back to the program's own DelayStepTable. Set on the UI
// thread, before the link uses the delays.
void SetDelayStepAccess(DelayStepAccess* access);
DelayStepAccess& DelaySteps();
