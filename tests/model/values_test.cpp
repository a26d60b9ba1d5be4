/*
 * Checks how Model values are shown as text, stepped by key or wheel, and read back from typed
 * text. Levels count attenuation, so a larger number is quieter and 60 is OFF for an output. The
 * level functions take an output and an input bit: 0 addresses the output volume, another bit the
 * mix level of that input. Output volumes may be copied to coupled outputs, mix levels are not.
 */
#include "model/values.h"

#include "link_fixture.h"
#include "model/inputs.h"

namespace {

class ValuesTest : public LinkStateTest {
 protected:
  void SetUp() override {
    LinkStateTest::SetUp();
    ResetModelParameters();
  }
};

TEST_F(ValuesTest, FormatEqGain) {
  struct Case {
    int Code;
    const wchar_t* Text;
  };
  // The gain shown is (150 - code) / 10, so code 23 gives 12.7 and codes above 150 are negative.
  // Outside 0 to 300 the text is left as it was, which the word keep makes visible.
  const Case cases[] = {{150, L"0.0"}, {149, L"0.1"}, {151, L"-0.1"},  {145, L"0.5"},  {155, L"-0.5"},
                        {23, L"12.7"}, {0, L"15.0"},  {300, L"-15.0"}, {301, L"keep"}, {-1, L"keep"}};
  // FormatEqGain receives only the band; the output comes from CurrentChannel.
  Model.CurrentChannel = 4;
  for (const auto& c : cases) {
    Model.BandGains[4][9] = c.Code;
    CString text = L"keep";
    FormatEqGain(text, 9);
    EXPECT_EQ(text.Str(), c.Text) << c.Code;
  }
}

TEST_F(ValuesTest, FormatLevels) {
  struct Case {
    int Level;
    const wchar_t* Output;
    const wchar_t* Master;
    const wchar_t* Mix;
  };
  // The three formats part at the end of the range: 60 is OFF for outputs and master but -60dB for
  // a mix level. At 61 only the master still says OFF, and the mix text becomes empty.
  const Case cases[] = {{0, L"0dB", L"0dB", L"0dB"},
                        {12, L"-12dB", L"-12dB", L"-12dB"},
                        {59, L"-59dB", L"-59dB", L"-59dB"},
                        {60, L"OFF", L"OFF", L"-60dB"},
                        {61, L"-61dB", L"OFF", L""}};
  for (const auto& c : cases) {
    Model.OutputVolumes[7] = c.Level;
    Model.MasterVolume = c.Level;
    Model.MixLevels[7][InputBitToMixSlot(0x0040)] = c.Level;
    // The mix text starts as x so that being emptied can be told from being left alone.
    CString output, master, mix = L"x";
    FormatOutputVolume(output, 7);
    FormatMasterVolume(master);
    FormatMixLevel(mix, 7, 0x0040);
    EXPECT_EQ(output.Str(), c.Output) << c.Level;
    EXPECT_EQ(master.Str(), c.Master) << c.Level;
    EXPECT_EQ(mix.Str(), c.Mix) << c.Level;
  }
}

TEST_F(ValuesTest, DelayUnitsAndText) {
  struct Case {
    int Step;
    const wchar_t* Ms;
    const wchar_t* Cm;
  };
  // One step is 1/48 ms, and 1 ms corresponds to 34 cm. Centimetres are computed from the
  // milliseconds already rounded to three places: step 100 is 2.083 ms, and 2.083 * 34 is 70.822,
  // where the unrounded value would give 70.833.
  const Case cases[] = {{0, L"0.000", L"0.000"},     {1, L"0.021", L"0.714"},   {3, L"0.063", L"2.142"},
                        {24, L"0.500", L"17.000"},   {48, L"1.000", L"34.000"}, {100, L"2.083", L"70.822"},
                        {599, L"12.479", L"424.286"}};
  for (const auto& c : cases) {
    CString text;
    // The end of the loop body switches to centimetres, so the unit is set again for each case.
    Model.DelayUnit = DelayShownIn::kMilliseconds;
    FormatDelay(&c.Step, text, FALSE);
    EXPECT_EQ(text.Str(), c.Ms) << c.Step;
    FormatDelay(&c.Step, text, TRUE);
    EXPECT_EQ(text.Str(), c.Cm) << c.Step;
    Model.DelayUnit = DelayShownIn::kCentimetres;
    FormatDelay(&c.Step, text, FALSE);
    EXPECT_EQ(text.Str(), c.Cm) << "DelayUnit in centimetres shows centimetres: " << c.Step;
  }
}

TEST_F(ValuesTest, ShowAndStoreMixLevel) {
  StoreMixLevel(2, 0x1000, 33);
  // 0x1000 is input bit 12, which has slot 6.
  EXPECT_EQ(Model.MixLevels[2][6], 33);
  EXPECT_EQ(GetMixLevel(2, 0x1000), 33);
  int position = -1;
  CString text;
  ShowMixLevel([&](int p) { position = p; }, text, 2, 0x1000);
  EXPECT_EQ(position, 33);
  EXPECT_EQ(text.Str(), L"-33dB");
  // An empty callback is accepted, and the text is still written.
  ShowMixLevel({}, text, 2, 0x0001);
  EXPECT_EQ(text.Str(), L"0dB");
  StoreMixLevel(12, 0x1000, 5);  // no such output: nothing is written
}

TEST_F(ValuesTest, InputBitToMixSlot) {
  const int slots[16] = {0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15, 6, 7, 10, 11};
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(InputBitToMixSlot(1 << k), slots[k]) << k;
    EXPECT_EQ(InputDisplayOrder[slots[k]], k) << "the slot is the input's place in the display order";
  }
  // A mask without exactly one of the low 16 bits gives slot 0. That is also the slot of bit 0, so
  // the result alone does not reveal a bad mask.
  for (int other : {0, 0x3, 0x10000, -1, 0x8001}) EXPECT_EQ(InputBitToMixSlot(other), 0) << other;
}

TEST_F(ValuesTest, StepOutputLevelAndCoupling) {
  struct Case {
    const char* Name;
    int Start;
    UINT Key;
    int Result;
    int Level;
  };
  // VK_DOWN lowers the volume and so raises the number. The result is 0 only when a bound stops
  // the step; another key returns 1 although the level stays at 10.
  const Case cases[] = {{"down", 10, VK_DOWN, 1, 11},
                        {"down at OFF", 60, VK_DOWN, 0, 60},
                        {"up", 10, VK_UP, 1, 9},
                        {"up at 0", 0, VK_UP, 0, 0},
                        {"other key", 10, 0x41, 1, 10}};
  for (const auto& c : cases) {
    Model.OutputVolumes[2] = c.Start;
    EXPECT_EQ(StepLevel(c.Key, 2, 0), c.Result) << c.Name;
    EXPECT_EQ(Model.OutputVolumes[2], c.Level) << c.Name;
  }

  Model.Bridge34 = 1;
  // The partner starts at a different level to show that it receives the new value, 60, and is not
  // stepped by one from 0.
  Model.OutputVolumes[2] = 59;
  Model.OutputVolumes[3] = 0;
  EXPECT_EQ(StepLevel(VK_DOWN, 2, 0), 1);
  EXPECT_EQ(Model.OutputVolumes[3], 60) << "the bridge partner follows";
  Model.OutputVolumes[3] = 5;
  EXPECT_EQ(StepLevel(VK_DOWN, 2, 0), 0);
  EXPECT_EQ(Model.OutputVolumes[3], 5) << "nothing is copied at a bound";
}

TEST_F(ValuesTest, LevelCouplingOrder) {
  struct Case {
    const char* Name;
    void (*Couple)();
    std::array<int, 12> Levels;  // after output 1 steps from 0 to 1
  };
  // The expected levels show which outputs follow output 1. In the first case both link masks
  // contain it, but only the partners in the lower entry, 8 and 10, follow; output 11 stays at 0.
  const Case cases[] = {
      {"link group wins over the four-output mode and the bridge",
       [] {
         Model.LinkMasks[5] = (1 << 1) | (1 << 8) | (1 << 10);
         Model.LinkMasks[9] = (1 << 1) | (1 << 11);
         Model.FourOutputMode = 1;
         Model.Bridge12 = 1;
       },
       {0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}},
      {"four-output mode",
       [] {
         Model.FourOutputMode = 4;
         Model.Bridge12 = 1;
       },
       {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"bridge flag 2 counts as bridged", [] { Model.Bridge12 = 2; }, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"no coupling", [] {}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // ResetModelParameters would keep link masks, four-output mode and bridges, so the coupling of
    // one case would leak into the next. The load state clears them.
    ResetModelToLoadState();
    c.Couple();
    EXPECT_EQ(StepLevel(VK_DOWN, 1, 0), 1) << c.Name;
    for (int k = 0; k < 12; ++k) EXPECT_EQ(Model.OutputVolumes[k], c.Levels[k]) << c.Name << " output " << k;
  }
}

TEST_F(ValuesTest, StepMixLevelIsNotCoupled) {
  Model.Bridge12 = 1;
  // Starting at 59 leaves one step before the bound, so the second press is refused.
  Model.MixLevels[0][InputBitToMixSlot(0x8000)] = 59;
  EXPECT_EQ(StepLevel(VK_DOWN, 0, 0x8000), 1);
  EXPECT_EQ(GetMixLevel(0, 0x8000), 60);
  EXPECT_EQ(StepLevel(VK_DOWN, 0, 0x8000), 0);
  EXPECT_EQ(GetMixLevel(1, 0x8000), 0);
  EXPECT_EQ(Model.OutputVolumes[1], 0);
  EXPECT_EQ(StepLevel(VK_UP, 12, 0), 0) << "no such output";
}

TEST_F(ValuesTest, StepDelay) {
  struct Case {
    int Start;
    UINT Key;
    int Result;
    int Step;
  };
  // Here VK_UP raises the number, the reverse of levels. A step above 599, which decoding can
  // deliver, is not pulled into range: up is refused and down goes from 700 to 699.
  const Case cases[] = {{0, VK_UP, 1, 1},   {598, VK_UP, 1, 599}, {599, VK_UP, 0, 599},   {0, VK_DOWN, 0, 0},
                        {1, VK_DOWN, 1, 0}, {700, VK_UP, 0, 700}, {700, VK_DOWN, 1, 699}, {5, 0x0D, 1, 5}};
  for (const auto& c : cases) {
    int step = c.Start;
    EXPECT_EQ(StepDelay(c.Key, &step), c.Result) << c.Start << " " << c.Key;
    EXPECT_EQ(step, c.Step) << c.Start << " " << c.Key;
  }
}

TEST_F(ValuesTest, StepAndWheelQIndex) {
  Model.CurrentChannel = 6;
  struct Case {
    int Start;
    UINT Key;
    int Result;
    int Index;
  };
  const Case cases[] = {
      {111, VK_UP, 0, 111}, {87, VK_UP, 1, 88}, {0, VK_DOWN, 0, 0}, {42, VK_DOWN, 1, 41}, {50, 0x41, 1, 50}};
  for (const auto& c : cases) {
    Model.BandQIndex[6][2] = c.Start;
    // Index and Q are set as a matching pair, since a step has to keep both in agreement.
    Model.BandQs[6][2] = QSteps[c.Start];
    EXPECT_EQ(StepQIndex(c.Key, 2), c.Result) << c.Start;
    EXPECT_EQ(Model.BandQIndex[6][2], c.Index) << c.Start;
    EXPECT_EQ(Model.BandQs[6][2], QSteps[c.Index]) << c.Start;
    EXPECT_EQ(Model.BandQIndex[5][2], 87) << "only the selected output changes";
  }
  Model.BandQIndex[6][2] = 87;
  EXPECT_EQ(WheelQIndex(120, 2), TRUE);
  EXPECT_EQ(Model.BandQs[6][2], 4.42);
  // Only the low 16 bits count, read as signed: 0xFF88 is -120, which takes the index from 88 back
  // to 87.
  EXPECT_EQ(WheelQIndex(static_cast<int>(0xFFFF0000u | 0xFF88u), 2), TRUE) << "-120 in the low 16 bits";
  EXPECT_EQ(Model.BandQIndex[6][2], 87);
  // A movement other than 120 or -120 is refused and not split into several steps.
  EXPECT_EQ(WheelQIndex(240, 2), FALSE);
  EXPECT_EQ(WheelQIndex(0, 2), FALSE);
  Model.BandQIndex[6][2] = 111;
  EXPECT_EQ(WheelQIndex(120, 2), FALSE);
}

TEST_F(ValuesTest, ParseLevelText) {
  struct Case {
    const wchar_t* Text;
    int Start;
    int Result;
    int Level;
  };
  // The result is 1 only when the level changes, so -7 typed over 7 gives 0. OFF is read in any
  // case and means 60, while a number after the minus may reach only 59. A leading 0 gives level
  // 0, other digits need the minus, and a full-width digit is not taken as a digit.
  const Case cases[] = {
      {L"off", 0, 1, 60}, {L"OFF", 60, 0, 60}, {L"oFf", 3, 1, 60},    {L"-7", 0, 1, 7},      {L"-7", 7, 0, 7},
      {L"-x", 0, 0, 0},   {L"-60", 0, 0, 0},   {L"-59", 0, 1, 59},    {L"0dB", 12, 1, 0},    {L"0", 0, 0, 0},
      {L"5", 0, 0, 0},    {L"-12dB", 3, 0, 3}, {L"-5d", 0, 1, 5},     {L"-5D", 0, 0, 0},     {L"", 4, 0, 4},
      {L"-0", 4, 1, 0},   {L"--5", 0, 0, 0},   {L"\u4E2D5", 0, 0, 0}, {L"-\uFF15", 0, 0, 0}, {L"d", 0, 0, 0},
  };
  for (const auto& c : cases) {
    Model.OutputVolumes[9] = c.Start;
    // The first character is printed as a number, which also works for the empty text, where it is
    // the terminating zero.
    EXPECT_EQ(ParseLevelText(c.Text, 9, 0), c.Result) << static_cast<int>(c.Text[0]) << " " << c.Start;
    EXPECT_EQ(Model.OutputVolumes[9], c.Level) << static_cast<int>(c.Text[0]) << " " << c.Start;
  }
}

TEST_F(ValuesTest, ParseLevelTextCouplesOutputsNotMixLevels) {
  Model.Bridge1112 = 1;
  Model.OutputVolumes[10] = 4;
  Model.OutputVolumes[11] = 9;
  EXPECT_EQ(ParseLevelText(L"-12dB", 10, 0), 0);
  EXPECT_EQ(Model.OutputVolumes[10], 4);
  EXPECT_EQ(Model.OutputVolumes[11], 9) << "a text that is not read copies nothing";
  EXPECT_EQ(ParseLevelText(L"-4", 10, 0), 0);
  EXPECT_EQ(Model.OutputVolumes[11], 9) << "an unchanged level copies nothing";
  EXPECT_EQ(ParseLevelText(L"-20", 10, 0), 1);
  EXPECT_EQ(Model.OutputVolumes[11], 20);

  // With an input bit the same bridge has no effect: output 10 gets 33 for this input and output
  // 11 stays at 0.
  EXPECT_EQ(ParseLevelText(L"-33", 10, 0x0004), 1);
  EXPECT_EQ(GetMixLevel(10, 0x0004), 33);
  EXPECT_EQ(GetMixLevel(11, 0x0004), 0);
  EXPECT_EQ(ParseLevelText(L"-33dB", 10, 0x0004), 0);
  EXPECT_EQ(GetMixLevel(10, 0x0004), 33);
}

TEST_F(ValuesTest, ParseDelayText) {
  struct Case {
    const wchar_t* Text;
    DelayShownIn DelayUnit;
    BOOL Centimetres;
    int Result;
    int Step;
    const wchar_t* Shown;
  };
  // A value between two steps goes to the higher one, judged by the rounded values shown: 0.51
  // lies above step 24 at 0.500 and becomes step 25 at 0.521, while 0.0209 still fits step 1 at
  // 0.021. Large values end at 599, and a second point ends the number. Centimetres apply when
  // either the unit or the flag asks for them.
  const Case cases[] = {
      {L"1", DelayShownIn::kMilliseconds, FALSE, 1, 48, L"1.000"},
      {L"0.51", DelayShownIn::kMilliseconds, FALSE, 1, 25, L"0.521"},
      {L"2.0005", DelayShownIn::kMilliseconds, FALSE, 1, 97, L"2.021"},
      {L"20", DelayShownIn::kMilliseconds, FALSE, 1, 599, L"12.479"},
      {L"", DelayShownIn::kMilliseconds, FALSE, 1, 0, L"0.000"},
      {L"1234567", DelayShownIn::kMilliseconds, FALSE, 1, 599, L"12.479"},
      {L"1.0.9", DelayShownIn::kMilliseconds, FALSE, 1, 48, L"1.000"},
      {L".", DelayShownIn::kMilliseconds, FALSE, 1, 0, L"0.000"},
      {L"1a", DelayShownIn::kMilliseconds, FALSE, 0, 77, L"1a"},
      {L"-1", DelayShownIn::kMilliseconds, FALSE, 0, 77, L"-1"},
      {L"1\u4E2D", DelayShownIn::kMilliseconds, FALSE, 0, 77, L"1\u4E2D"},
      {L"0.0209x", DelayShownIn::kMilliseconds, FALSE, 1, 1,
       L"0.021"},  // only six characters are looked at in ms
      {L"34", DelayShownIn::kCentimetres, FALSE, 1, 48, L"34.000"},
      {L"34", DelayShownIn::kMilliseconds, TRUE, 1, 48, L"34.000"},
      {L"12345678", DelayShownIn::kCentimetres, FALSE, 1, 599, L"424.286"},
      {L"000000001", DelayShownIn::kCentimetres, FALSE, 1, 0,
       L"0.000"},  // the ninth character is ignored in cm
      {L"17", DelayShownIn::kCentimetres, FALSE, 1, 24, L"17.000"},
  };
  for (const auto& c : cases) {
    Model.DelayUnit = c.DelayUnit;
    // No accepted text in the table gives 77, so finding it afterwards means that a refused text
    // left the step alone.
    int step = 77;
    // The text is both input and output: an accepted entry is replaced by the value of the step
    // chosen, a refused one stays as typed.
    CString text = c.Text;
    EXPECT_EQ(ParseDelayText(&step, text, c.Centimetres), c.Result) << static_cast<int>(c.Step);
    EXPECT_EQ(step, c.Step) << c.Step;
    EXPECT_EQ(text.Str(), c.Shown) << c.Step;
  }
}

}  // namespace
