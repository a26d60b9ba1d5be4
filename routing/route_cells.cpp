/*
 * Finds the output and input behind a button or label id by searching the id tables, and changes
 * the routing masks and the mix switch in the model. The pair FindRouteCell yields goes to
 * ToggleRouteBit, which indexes the masks without a range check. Nothing here repaints; the return
 * values tell the caller what changed.
 */
#include "routing/route_cells.h"

#include "model/inputs.h"
#include "model/model.h"
#include "resources/id_index.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kNoLabel = 10;

}  // namespace

bool FindRouteCell(int id, int& output, int& input) {
  for (int o = 0; o < kOutputCount; ++o) {
    if (const int k = IndexOfId(MixButtonIds[static_cast<std::size_t>(o)], id); k >= 0) {
      output = o;
      input = k;
      return true;
    }
  }
  return false;
}

int FindLabelInput(int id) {
  for (const auto& row : MixLabelIds) {
    if (const int k = IndexOfId(row, id); k >= 0) return k;
  }
  return -1;
}

int ToggleRouteBit(int output, int input) {
  const int bit = 1 << input;
  int& mask = Model.RouteMasks[output];
  const bool routed = (mask & bit) == 0;
  mask = routed ? mask | bit : mask & ~bit;
  if (!IsBridged(output)) return -1;
  const int partner = BridgePartnerOf(output);
  int& partnerMask = Model.RouteMasks[partner];
  // Set to the clicked cell's state, not flipped, so a partner that differed before ends up the
  // same for this input.
  partnerMask = routed ? partnerMask | bit : partnerMask & ~bit;
  return partner;
}

bool ToggleHiLevelMix() {
  if (Model.InputSource.load() == kSourceHighLevel) return false;
  Model.HiLevelMixOn = Model.HiLevelMixOn == 1 ? 0 : 1;
  return true;
}

int GetInputLabelKind(int id) {
  const int k = FindLabelInput(id);
  // Must come first, as -1 would also pass the k <= 5 test.
  if (k < 0) return kNoLabel;
  if (k <= 5 || k == 12 || k == 13) return 1;
  if (k == 6 || k == 7 || k == 14 || k == 15) return 2;
  if (k == 8 || k == 9) return 5;
  return 3;
}
