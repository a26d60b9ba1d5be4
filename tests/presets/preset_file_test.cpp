// The preset text file: the bytes the writer makes, a file read back into the model, and every
// kind of file the reader refuses or brings into range, through the main window's actions.
#include "fixed_state.h"
#include "presets_fixture.h"
#include "resources/resource_ids.h"

#include "model/delay_steps.h"
#include "model/model.h"
#include "platform/codepage.h"
#include "platform/filedialog.h"
#include "presets/preset_file_actions.h"
#include "presets/preset_text_file.h"
#include "test_support/file_write_faults.h"
#include "ui/program_globals.h"

#include <fstream>
#include <functional>

namespace presets_test {
namespace {

// String resource ids: the first is the box after a good save, the second the opening line of
// every refusal.
constexpr UINT kSavedText = 136;
constexpr UINT kFailureText = 157;

// Serves both directions: the writer must produce these bytes, and the reader's cases are edits of
// its lines.
const std::filesystem::path kGoldenFile =
    std::filesystem::path(PRESETS_GOLDEN_DIR) / "preset_fixed_state.txt";

// The lines of the file of the fixed state, without their line ends.
std::vector<std::wstring> FixedStateLines() {
  const std::wstring text = platform::DecodeUtf16Le(FileBytes(kGoldenFile));
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

enum class Ends { kCrLf, kLf, kCr };

// Builds a file's bytes from its lines, with each part of the ending switchable: lastLineEnd
// closes the last line, and zeroUnit adds one 16-bit zero after the text.
std::vector<BYTE> Encode(const std::vector<std::wstring>& lines, Ends ends, bool lastLineEnd, bool zeroUnit) {
  const wchar_t* end = ends == Ends::kCrLf ? L"\r\n" : ends == Ends::kLf ? L"\n" : L"\r";
  std::wstring text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    // Between lines the end is always written; only the one after the last line depends on the
    // flag. Lines a and b with kLf give "a\nb" or "a\nb\n".
    if (i + 1 < lines.size() || lastLineEnd) text += end;
  }
  std::string bytes = platform::EncodeUtf16Le(text);
  if (zeroUnit) bytes.append(2, '\0');
  return std::vector<BYTE>(bytes.begin(), bytes.end());
}

class PresetFileTest : public PresetsTest {
 protected:
  // The model as a file load must leave it alone: defaults, with coupling set.
  void SetCoupledDefaults() {
    ResetModelToLoadState();
    ResetModelParameters();
    // Set after the resets, so that they cannot overwrite the three coupling values.
    Model.Bridge12 = 1;
    Model.FourOutputMode = 2;
    Model.LinkMasks[0] = 0b11;
  }
  bool Coupled() const {
    // True only while all three values stand. Its negation therefore says just that at least one
    // changed; the round-trip test checks each of them for zero.
    return Model.Bridge12 == 1 && Model.FourOutputMode == 2 && Model.LinkMasks[0] == 0b11;
  }

  std::optional<SystemBlockChanges> Load(const std::vector<BYTE>& bytes) {
    // The bytes go through a real file and the dialog's answer, so the load takes the same path as
    // in the program.
    AnswerFileDialog(WriteFile(L"load.txt", bytes));
    // Boxes of earlier steps are dropped, so a count afterwards speaks of this load alone.
    Boxes.clear();
    return LoadPresetFile(Main);
  }

  // The text a refusal must show: the general failure line, a line break, then the reason with the
  // line number put into its format string.
  static std::wstring Refusal(UINT reason, int line) {
    CString text;
    text.Format(CString(Text(reason).c_str()), line);
    return Text(kFailureText) + L"\n" + std::wstring(text);
  }
};

TEST_F(PresetFileTest, WritesTheFixedStateByteForByteAsTheGoldenFile) {
  SetFixedState();
  const std::filesystem::path path = Folder / "saved.txt";
  AnswerFileDialog(path);
  SavePresetFile(Main);

  ASSERT_EQ(FileDialogs.size(), 1u);
  const platform::test::FileDialogRequest& dialog = FileDialogs[0];
  EXPECT_FALSE(dialog.Open);
  EXPECT_EQ(dialog.Owner, Main.GetSafeHwnd());
  EXPECT_EQ(dialog.Title, CString(L"Save"));
  EXPECT_EQ(dialog.FileName, CString(L"CarModel_Data"));
  EXPECT_EQ(dialog.FilterText, CString(L"Text(*.txt)|*.txt|All(*.*)|*.*||"));
  EXPECT_EQ(dialog.DefaultExtension, CString(L"txt"));
  EXPECT_EQ(dialog.Flags & (OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, Text(kSavedText));
  EXPECT_EQ(Boxes[0].Type, UINT{MB_OK});
  EXPECT_EQ(Boxes[0].Owner, Main.GetSafeHwnd());

  const std::string written = FileBytes(path);
  const std::string golden = FileBytes(kGoldenFile);
  if (written != golden) {
    std::ofstream(std::filesystem::path(PRESETS_ACTUAL_DIR) / "preset_fixed_state.txt", std::ios::binary)
        << written;
  }
  // ASSERT, so that a wrong length stops here, before the content is compared and the tail is cut
  // off by position.
  ASSERT_EQ(written.size(), golden.size());
  EXPECT_TRUE(written == golden) << "see " << PRESETS_ACTUAL_DIR;
  // The last line ends with CR LF and one zero unit follows, each in two bytes, low byte first.
  // The length 6 is given because the literal contains zeros.
  EXPECT_EQ(written.substr(written.size() - 6), std::string("\r\0\n\0\0\0", 6));
}

TEST_F(PresetFileTest, AFileWrittenAndReadBackRestoresEveryValueAndEndsTheCoupling) {
  SetFixedState();
  // Taken before the save and compared after the load. The copy of the tables below serves the
  // values checked separately: the phase bits and the Q indexes.
  const PresetFileValues saved = PresetValuesOf(Model, DelaySteps());
  const ModelTables fixed = Model;
  const std::filesystem::path path = Folder / "round.txt";
  AnswerFileDialog(path);
  SavePresetFile(Main);

  // Moves the model away from the fixed state; without it a load that did nothing could pass.
  SetCoupledDefaults();
  AnswerFileDialog(path);
  Boxes.clear();
  const std::optional<SystemBlockChanges> changes = LoadPresetFile(Main);

  ASSERT_TRUE(changes.has_value());
  EXPECT_TRUE(Boxes.empty());
  EXPECT_TRUE(PresetValuesOf(Model, DelaySteps()) == saved);
  // Equality with a single bit: no other output and not the master may come back muted.
  EXPECT_EQ(Model.MuteBits, MuteBitOf(3)) << "output 3 is OFF; the master is not";
  EXPECT_EQ(Model.PhaseBits, fixed.PhaseBits);
  // Compared on their own because the load derives each index from the Q value in the file.
  for (int k = 0; k < kOutputCount; ++k) {
    for (int b = 0; b < kBandCount; ++b)
      EXPECT_EQ(Model.BandQIndex[k][b], fixed.BandQIndex[k][b]) << k << " " << b;
  }
  // Twelve set bits: the load reports each of the rows 0 to 11 as changed.
  EXPECT_EQ(changes->RouteRows, 0xFFF);
  EXPECT_TRUE(changes->HiLevelMixSwitched);
  EXPECT_EQ(Model.Bridge12, 0);
  EXPECT_EQ(Model.FourOutputMode, 0);
  EXPECT_EQ(Model.LinkMasks[0], 0);

  ASSERT_EQ(FileDialogs.size(), 2u);
  EXPECT_TRUE(FileDialogs[1].Open);
  EXPECT_EQ(FileDialogs[1].FilterText, CString(L"(*.txt)|*.txt|(*.*)|*.*||"));
  EXPECT_EQ(FileDialogs[1].DefaultExtension, CString(L"txt"));
}

// The disk fills while the file is written: the file it would replace stays byte for byte as it
// was, a new name gets no file, nothing else is left in the folder, and the box says why.
TEST_F(PresetFileTest, ASaveOnAFullDiskLeavesTheOldFileAsItWasAndSaysWhy) {
  SetFixedState();
  const std::filesystem::path path = Folder / "saved.txt";
  AnswerFileDialog(path);
  SavePresetFile(Main);
  const std::string good = FileBytes(path);
  // Makes sure that the file to be protected is a good one before its survival is tested.
  ASSERT_EQ(good, FileBytes(kGoldenFile));

  // The model now differs from the saved file, so a save that did get through would change the
  // bytes and be noticed.
  ResetModelParameters();
  // Yes to the question whether to replace the file; the other boxes are kept.
  platform::test::SetMessageBoxReply([this](const platform::test::MessageBoxRequest& box) {
    // The question is answered but not recorded. Only the existing target raises it, and this way
    // both rounds expect exactly one box.
    if ((box.Type & MB_TYPEMASK) == MB_YESNO) return std::optional<int>(IDYES);
    Boxes.push_back({std::wstring(box.Text), std::wstring(box.Caption), box.Type, box.Owner, box.Language});
    return std::optional<int>(IDOK);
  });
  for (const std::filesystem::path& target : {path, Folder / "new.txt"}) {
    SCOPED_TRACE(target);
    Boxes.clear();
    // The limit must stay below the size of the file; with more room the save would succeed and no
    // box would name a full disk.
    platform::test::FailWritesAfter(16384);
    AnswerFileDialog(target);
    SavePresetFile(Main);
    platform::test::FailWritesAfter(std::nullopt);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"The disk is full while writing " + target.wstring() + L".");
    EXPECT_EQ(FileBytes(path), good);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) files.push_back(entry.path());
    // A list of one entry needs no sorting. It excludes new.txt as well as any temporary file.
    EXPECT_EQ(files, std::vector<std::filesystem::path>{path});
  }
  AnswerFileDialog(path);
  Boxes.clear();
  ASSERT_TRUE(LoadPresetFile(Main).has_value()) << "the old file still reads";
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(PresetFileTest, CancelInEitherDialogDoesNothing) {
  SetCoupledDefaults();
  // One empty answer serves both the save dialog and the open dialog.
  AnswerFileDialog({});
  SavePresetFile(Main);
  EXPECT_FALSE(LoadPresetFile(Main).has_value());
  EXPECT_TRUE(Boxes.empty());
  EXPECT_TRUE(Coupled());
}

TEST_F(PresetFileTest, AFileThatCannotBeReadShowsTheFrameworksErrorBoxAndChangesNothing) {
  SetCoupledDefaults();
  AnswerFileDialog(Folder / "missing.txt");
  EXPECT_FALSE(LoadPresetFile(Main).has_value());
  ASSERT_EQ(Boxes.size(), 1u) << "the framework's error box";
  EXPECT_NE(Boxes[0].Text.find(L"missing.txt"), std::wstring::npos);
  EXPECT_EQ(Boxes[0].Caption, L"Alert");
  EXPECT_TRUE(Coupled());
}

TEST_F(PresetFileTest, AFailedSaveShowsTheFrameworksErrorBoxTitledAsEveryOtherBox) {
  struct Case {
    LANGID Language;
    const wchar_t* Caption;
  } cases[] = {{1033, L"Alert"}, {2052, L"提示"}};
  for (const Case& c : cases) {
    UiLanguageId = c.Language;
    // The program's own language variable and the thread's language are set together, so texts
    // chosen by either agree.
    SetThreadUILanguage(c.Language);
    Boxes.clear();
    // The parent folder does not exist, so the file cannot be created there.
    AnswerFileDialog(Folder / "no such folder" / "preset.txt");
    SavePresetFile(Main);
    ASSERT_EQ(Boxes.size(), 1u) << "the framework's error box";
    EXPECT_NE(Boxes[0].Text.find(L"preset.txt"), std::wstring::npos) << Boxes[0].Text;
    EXPECT_EQ(Boxes[0].Caption, c.Caption);
  }
}

// One file made from the fixed state's lines, and what loading it must do.
struct ReaderCase {
  const char* Name;
  // The lines come by value, so a case may edit its own copy.
  std::function<std::vector<BYTE>(std::vector<std::wstring>)> File;
  // A refused file: the reason and its line (0 for an accepted file).
  UINT Reason = 0;
  int Line = 0;
  // An accepted file: checks on the model.
  std::function<void()> Check = [] {};
};

std::function<std::vector<BYTE>(std::vector<std::wstring>)> WithLines(
    std::vector<std::pair<int, std::wstring>> edits) {
  // The edits are captured by copy because the returned function runs long after the parameter is
  // gone.
  return [edits](std::vector<std::wstring> lines) {
    // The index must lie within the lines of the golden file; an edit replaces a line and does not
    // add one.
    for (const auto& [line, text] : edits) lines[static_cast<std::size_t>(line)] = text;
    return Encode(lines, Ends::kCrLf, true, true);
  };
}

std::vector<BYTE> AsWritten(std::vector<std::wstring> lines) {
  return Encode(lines, Ends::kCrLf, true, true);
}

// A case gives either a reason with its line or a check on the model. The checks run inside the
// test, after the load, so they see the loaded values although the table is built at program
// start.
const ReaderCase kReaderCases[] = {
    {"AsWritten", AsWritten},
    {"WithoutTheZeroUnit", [](auto lines) { return Encode(lines, Ends::kCrLf, true, false); }},
    {"LastLineWithoutItsEnd", [](auto lines) { return Encode(lines, Ends::kCrLf, false, true); }, 0, 0,
     [] { EXPECT_EQ(Model.MixLevels[11][15], 8) << "the last line counts"; }},
    {"LastLineWithoutItsEndOrZeroUnit", [](auto lines) { return Encode(lines, Ends::kCrLf, false, false); },
     0, 0, [] { EXPECT_EQ(Model.MixLevels[11][15], 8); }},
    {"ByteOrderMark",
     [](auto lines) {
       // The two bytes of a little-endian mark, put before an otherwise good file: the mark alone
       // causes the refusal.
       std::vector<BYTE> bytes = {0xFF, 0xFE};
       const std::vector<BYTE> text = AsWritten(lines);
       bytes.insert(bytes.end(), text.begin(), text.end());
       return bytes;
     },
     kPresetFileByteOrderMarkString, 1},
    {"EmptyFirstLine", WithLines({{0, L""}}), kPresetFileNoMarkString, 1},
    {"WrongMark", WithLines({{0, L"137"}}), kPresetFileNoMarkString, 1},
    {"LfOnlyEnds", [](auto lines) { return Encode(lines, Ends::kLf, true, true); },
     kPresetFileBadLineEndString, 1},
    {"CrOnlyEnds", [](auto lines) { return Encode(lines, Ends::kCr, true, true); },
     kPresetFileBadLineEndString, 1},
    {"LineAfterLine1423",
     [](auto lines) {
       lines.push_back(L"0");
       return AsWritten(lines);
     },
     kPresetFileTooManyLinesString, 1424},
    {"EmptyLineAfterLine1423",
     [](auto lines) {
       lines.push_back(L"");
       return AsWritten(lines);
     },
     kPresetFileTooManyLinesString, 1424},
    {"FiveHundredLines",
     [](auto lines) {
       // A file that is too short is reported with the number of its last line, here 500.
       lines.resize(500);
       return AsWritten(lines);
     },
     kPresetFileTooFewLinesString, 500},
    {"EmptyFile", [](auto) { return std::vector<BYTE>(); }, kPresetFileTooFewLinesString, 0},
    {"EmptySecondBandLine", WithLines({{15, L""}}), kPresetFileNoNumberString, 16},
    {"TextAfterANumber", WithLines({{14, L"125Hz"}}), kPresetFileNoNumberString, 15},
    {"CharacterOutsideAscii",
     WithLines({{14,
                 L"\u0131"
                 L"25"}}),
     kPresetFileNoNumberString, 15},
    {"QNotANumber", WithLines({{76, L"nan"}}), kPresetFileNoNumberString, 77},
    {"QInfinite", WithLines({{76, L"inf"}}), kPresetFileNoNumberString, 77},
    {"LineOf49Characters", WithLines({{14, std::wstring(45, L' ') + L"1000"}}), 0, 0,
     [] { EXPECT_EQ(Model.BandFreqs[0][0], 1000); }},
    {"LineOf50Characters", WithLines({{14, std::wstring(46, L' ') + L"1000"}}), kPresetFileLineTooLongString,
     15},
    {"SignedAndPadded", WithLines({{14, L"\t+125 "}}), 0, 0, [] { EXPECT_EQ(Model.BandFreqs[0][0], 125); }},
    {"Delays600_1000_Minus1", WithLines({{1, L"600"}, {6, L"1000"}, {1258, L"-1"}}), 0, 0,
     [] {
       // 599 is the highest step. Values above the range and the negative one both land there; -1
       // does not become 0.
       EXPECT_EQ(DelaySteps().GetDelayStep(0), 599);
       EXPECT_EQ(DelaySteps().GetDelayStep(5), 599) << "CH6";
       EXPECT_EQ(DelaySteps().GetDelayStep(11), 599);
     }},
    {"Level200", WithLines({{7, L"200"}}), 0, 0,
     [] {
       // One line sets three things: the volume is brought to 60, and the phase bit and the mute
       // bit are both set. A level of 60, tested next, leaves the phase bit clear.
       EXPECT_EQ(Model.OutputVolumes[0], 60);
       EXPECT_NE(Model.PhaseBits & 1, 0);
       EXPECT_NE(Model.MuteBits & MuteBitOf(0), 0);
     }},
    {"Level60OnCh8", WithLines({{710, L"60"}}), 0, 0,
     [] {
       EXPECT_EQ(Model.OutputVolumes[7], 60);
       // The mute bit of output 7 is bit 8, while its phase bit is bit 7, so the two masks cannot
       // share an index. The shift binds tighter than the &.
       EXPECT_NE(Model.MuteBits & 1 << 8, 0);
       EXPECT_EQ(Model.PhaseBits & 1 << 7, 0);
     }},
    {"LevelAboveItsByte", WithLines({{8, L"266"}}), 0, 0,
     [] {
       // Cut to its low byte, 266 would be 10, a plausible but wrong volume.
       EXPECT_EQ(Model.OutputVolumes[1], 60) << "266 is no level byte: it counts as 255";
       EXPECT_NE(Model.PhaseBits & 2, 0);
     }},
    {"Master61", WithLines({{13, L"61"}}), 0, 0,
     [] {
       // A master level above 60 is brought to 60 and sets the master's own mute bit.
       EXPECT_EQ(Model.MasterVolume, 60);
       EXPECT_NE(Model.MuteBits & 1 << kMasterMuteBit, 0);
     }},
    {"BandFrequencies5AndMinus3", WithLines({{14, L"5"}, {15, L"-3"}}), 0, 0,
     [] {
       // Too low a frequency rises to the lower bound, but a negative one goes to the upper bound:
       // 5 gives 20 and -3 gives 20000.
       EXPECT_EQ(Model.BandFreqs[0][0], 20);
       EXPECT_EQ(Model.BandFreqs[0][1], 20000);
     }},
    {"Gain301", WithLines({{45, L"301"}}), 0, 0, [] { EXPECT_EQ(Model.BandGains[0][0], 300); }},
    {"Qs0_4point3_11", WithLines({{76, L"0"}, {77, L"4.3"}, {78, L"11"}}), 0, 0,
     [] {
       // 0 and 11 go to the ends of the range with the first and last index. 4.3 lies between
       // steps: the value stays as read, and only its index takes a neighbouring step.
       EXPECT_EQ(Model.BandQs[0][0], 0.1);
       EXPECT_EQ(Model.BandQIndex[0][0], 0);
       EXPECT_EQ(Model.BandQs[0][1], 4.3);
       EXPECT_EQ(Model.BandQIndex[0][1], kDefaultQIndex) << "the index of 4.32";
       EXPECT_EQ(Model.BandQs[0][2], 10.0);
       EXPECT_EQ(Model.BandQIndex[0][2], kQStepCount - 1);
     }},
    {"CrossoverTypeSlopeAndFrequency", WithLines({{107, L"2"}, {109, L"9"}, {111, L"20001"}}), 0, 0,
     [] {
       // Each value is just brought to its upper limit: 2 to 1, 9 to 7 and 20001 to 20000.
       EXPECT_EQ(Model.HighPassTypes[0], 1);
       EXPECT_EQ(Model.HighPassSlopes[0], 7);
       EXPECT_EQ(Model.LowPassFreqs[0], 20000);
     }},
    {"RouteMaskAbove24Bits", WithLines({{810, L"16777216"}}), 0, 0,
     [] { EXPECT_EQ(Model.RouteMasks[0], 0xFFFFFF); }},
    {"HiLevelMix255", WithLines({{826, L"255"}}), 0, 0,
     [] {
       // One line of the file carries both the switch and the volume, and 255 gives on with the
       // highest volume.
       EXPECT_EQ(Model.HiLevelMixOn, 1);
       EXPECT_EQ(Model.HiLevelMixVolume, 60);
     }},
    {"MixLevels99AndMinus5", WithLines({{827, L"99"}, {1422, L"-5"}}), 0, 0,
     [] {
       // Both too high and negative levels end at 60.
       EXPECT_EQ(Model.MixLevels[0][0], 60) << "never packed as its low byte";
       EXPECT_EQ(Model.MixLevels[11][15], 60);
     }},
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << c.Name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one of PresetFileTest.
class ReaderTableTest : public PresetFileTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(ReaderTableTest, AppliesAWholeGoodFileInRangeAndRefusesAnyOtherWithItsReason) {
  const ReaderCase& c = GetParam();
  const std::vector<BYTE> bytes = c.File(FixedStateLines());
  SetCoupledDefaults();
  // Taken after the reset and before the load, so a refusal can be compared with exactly this
  // state.
  const PresetFileValues before = PresetValuesOf(Model, DelaySteps());

  const std::optional<SystemBlockChanges> changes = Load(bytes);

  // Reason 0 marks an accepted file, so the refusal branch must return before the checks below it.
  if (c.Reason != 0) {
    EXPECT_FALSE(changes.has_value());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, Refusal(c.Reason, c.Line));
    EXPECT_EQ(Boxes[0].Type, UINT{MB_OK});
    EXPECT_EQ(Boxes[0].Caption, L"Alert");
    EXPECT_TRUE(PresetValuesOf(Model, DelaySteps()) == before) << "a refused file changes nothing";
    EXPECT_TRUE(Coupled());
    return;
  }
  ASSERT_TRUE(changes.has_value());
  EXPECT_TRUE(Boxes.empty());
  EXPECT_FALSE(Coupled());
  // The entry's place is 5 * 16 + 5 = 85, and 85 % 61 = 24. In the same way [11][15] gives 191 %
  // 61 = 8, the value two cases above expect. No case edits entry [5][5], so it shows that the
  // whole file was taken.
  EXPECT_EQ(Model.MixLevels[5][5], 85 % 61) << "the file was applied";
  c.Check();
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderTableTest, ::testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PresetFileTest, TheRefusalIsShownInChinese) {
  // Both language settings again; the expected text carries the file's 500 lines and the 1423 that
  // a preset needs.
  UiLanguageId = 2052;
  SetThreadUILanguage(2052);
  std::vector<std::wstring> lines = FixedStateLines();
  lines.resize(500);
  Load(AsWritten(lines));
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, L"失败。文件损坏或型号不匹配！\n文件在第500行后结束，预设文件有1423行。");
  EXPECT_EQ(Boxes[0].Language, 2052);
}

}  // namespace
}  // namespace presets_test
