/*
 * Maps a choice to its model array, then writes the value to the selected output and to each
 * output in its coupling mask.
 */
#include "channels/crossover_choice.h"

#include "model/coupling.h"
#include "model/model.h"

namespace {

int* FieldOf(CrossoverChoice kind) {
  switch (kind) {
    case CrossoverChoice::kHighPassType:
      return Model.HighPassTypes;
    case CrossoverChoice::kHighPassSlope:
      return Model.HighPassSlopes;
    case CrossoverChoice::kLowPassType:
      return Model.LowPassTypes;
    case CrossoverChoice::kLowPassSlope:
      return Model.LowPassSlopes;
  }
  return nullptr;
}

}  // namespace

void StoreCrossoverChoice(CrossoverChoice kind, int value) {
  int* field = FieldOf(kind);
  const int s = Model.CurrentChannel;
  if (field == nullptr || s < 0 || s >= kOutputCount) return;
  field[s] = value;
  const int coupled = CoupledOutputs(s);
  for (int k = 0; k < kOutputCount; ++k) {
    // Bit k stands for output k: a mask of 6 (binary 110) writes outputs 1 and 2.
    if ((coupled & (1 << k)) != 0) field[k] = value;
  }
}
