// The routing cells on the model and the input group of each matrix label.
#include "routing/route_cells.h"
#include "link/link_reset.h"
#include "model/model.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

namespace {

// The tests write to the global Model, so the state is reset before and after each one, to keep
// bridges and routes from reaching the next.
class RouteCells : public ::testing::Test {
 protected:
  void SetUp() override { ResetLinkToLoadState(); }
  void TearDown() override { ResetLinkToLoadState(); }
};

TEST_F(RouteCells, EveryCellIdFindsItsOutputAndInputAndNoOtherIdDoes) {
  for (int o = 0; o < kOutputCount; ++o) {
    for (int k = 0; k < kInputCount; ++k) {
      // Starting from -1, which is no valid index, shows that the lookup really wrote both
      // results.
      int output = -1, input = -1;
      ASSERT_TRUE(FindRouteCell(MixButtonIds[o][k], output, input));
      EXPECT_EQ(output, o);
      EXPECT_EQ(input, k);
    }
  }
  int output = -1, input = -1;
  for (int id : {1309, 1465, 1409, 1399, 0, -1}) EXPECT_FALSE(FindRouteCell(id, output, input)) << id;
}

TEST_F(RouteCells, EveryLabelIdFindsItsInputInEachOutputsRowAndNoOtherIdDoes) {
  for (int o = 0; o < kOutputCount; ++o) {
    for (int k = 0; k < kInputCount; ++k) EXPECT_EQ(FindLabelInput(MixLabelIds[o][k]), k) << o << " " << k;
  }
  // The first and the last cell button are among the refused ids: buttons and labels have separate
  // lookups, and -1 means no label.
  for (int id : {MixButtonIds[0][0], MixButtonIds[11][15], 1014, 0, -1})
    EXPECT_EQ(FindLabelInput(id), -1) << id;
}

TEST_F(RouteCells, AToggleWithCH5AndCH6BridgedRoutesAndUnroutesBoth) {
  Model.Bridge56 = 1;
  // The result is the other output changed along with this one, or -1 if there is none. Input 6 is
  // bit 1 << 6 = 0x40.
  EXPECT_EQ(ToggleRouteBit(4, 6), 5);
  EXPECT_EQ(Model.RouteMasks[4] & 0x40, 0x40);
  EXPECT_EQ(Model.RouteMasks[5] & 0x40, 0x40);
  // The second toggle starts from CH6 and clears both, so the bridge works from either side.
  EXPECT_EQ(ToggleRouteBit(5, 6), 4);
  EXPECT_EQ(Model.RouteMasks[4] & 0x40, 0);
  EXPECT_EQ(Model.RouteMasks[5] & 0x40, 0);
  Model.Bridge56 = 0;
  // Kept to show that without the bridge a toggle of CH6 leaves CH5 untouched.
  const int ch5 = Model.RouteMasks[4];
  EXPECT_EQ(ToggleRouteBit(5, 15), -1);
  EXPECT_EQ(Model.RouteMasks[5] & 0x8000, 0x8000);
  EXPECT_EQ(Model.RouteMasks[4], ch5);
}

TEST_F(RouteCells, LabelsTellTheirInputGroup) {
  struct Case {
    int Id;
    // Hi is 1, AUX 2, BT 3 and Opt 5; an id that is no input label gives 10.
    int Kind;
  };
  const Case cases[] = {
      {1552, 1},   // CH1 Hi.1
      {1562, 3},   // CH1 BT-L
      {1560, 5},   // CH1 Opt-L
      {1558, 2},   // CH1 AUX1
      {1719, 1},   // CH12 Hi.8
      {1786, 2},   // CH12 AUX4
      {1695, 3},   // CH12 BT-R
      {1014, 10},  // a level box
      {1299, 10},  // a cell button
  };
  for (const Case& c : cases) EXPECT_EQ(GetInputLabelKind(c.Id), c.Kind) << c.Id;
}

}  // namespace
