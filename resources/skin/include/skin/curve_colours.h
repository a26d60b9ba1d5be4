// The colour of each output's response curve, which that output's curve toggle shows while it is
// lit: the curve view and the skin take it from this one table, so a toggle always carries the
// colour of the curve it brings up.
#pragma once

#include <array>

namespace veltra::skin {

struct CurveColour {
  int R;
  int G;
  int B;
};

// Output 0 (CH1) to output 11 (CH12).
constexpr std::array<CurveColour, 12> kCurveColours = {{
    {255, 0, 0},
    {200, 0, 200},
    {200, 0, 100},
    {0, 200, 200},
    {200, 100, 0},
    {100, 0, 200},
    {255, 255, 0},
    {0, 128, 0},
    {43, 46, 170},
    {68, 115, 200},
    {8, 153, 86},
    {193, 204, 15},
}};

}  // namespace veltra::skin
