// The matrix rows of the inputs per layout: display order for Ten and Twelve, the Six list with
// and without the alternative input layout.
#include "ui/column_places.h"

#include <gtest/gtest.h>

namespace {

TEST(MatrixRows, EachLayoutPlacesItsInputsInItsRows) {
  // Input index 0..15: Hi.1..Hi.6, AUX1, AUX2, Opt-L, Opt-R, BT-L, BT-R, Hi.7, Hi.8, AUX3, AUX4.
  const int displayed[16] = {0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15, 6, 7, 10, 11};
  const int six[16] = {0, 1, 2, 3, -1, -1, 4, 5, 8, 9, 10, 11, -1, -1, 6, 7};
  const int sixAlt[16] = {0, 1, 2, 3, -1, -1, 4, 5, 6, 7, 8, 9, -1, -1, -1, -1};
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(MatrixRow(ColumnLayout::kTen, k, true), displayed[k]) << k;
    EXPECT_EQ(MatrixRow(ColumnLayout::kTwelve, k, false), displayed[k]) << k;
    EXPECT_EQ(MatrixRow(ColumnLayout::kSix, k, false), six[k]) << k;
    EXPECT_EQ(MatrixRow(ColumnLayout::kSix, k, true), sixAlt[k]) << k;
  }
  EXPECT_EQ(LayoutOfModel(DeviceModel::kSix), ColumnLayout::kSix);
  EXPECT_EQ(LayoutOfModel(DeviceModel::kTen), ColumnLayout::kTen);
  for (DeviceModel model : {DeviceModel::kEight, DeviceModel::kTwelve, DeviceModel::kG})
    EXPECT_EQ(LayoutOfModel(model), ColumnLayout::kTwelve);
}

}  // namespace
