// The main window's control ids: those of each output, CH1..CH12 in output order, and those
// the program addresses by id. The template and the window's code both take them from here.
#pragma once

constexpr int PhaseButtonIds[12] = {1035, 1036, 1037, 1038, 1039, 1040, 1281, 1282, 1478, 1479, 1480, 1481};
constexpr int MuteButtonIds[12] = {1041, 1042, 1043, 1044, 1045, 1046, 1283, 1284, 1482, 1483, 1484, 1485};
constexpr int GainEditIds[12] = {1014, 1015, 1016, 1017, 1018, 1019, 1239, 1240, 1241, 1242, 1243, 1245};
// CH5's delay box is 1007 and CH6's 1006.
constexpr int DelayEditIds[12] = {1002, 1003, 1004, 1005, 1007, 1006, 1237, 1238, 1246, 1247, 1249, 1250};

// Controls the main window addresses by id.
constexpr int kMasterEditId = 1059;
constexpr int kMasterMuteButtonId = 1060;
constexpr int kMinimizeButtonId = 1267;
constexpr int kCloseButtonId = 1268;
constexpr int kSaveModeLabelId = 1259;
constexpr int kCurModeLabelId = 1260;
constexpr int kSourceLabelId = 1261;
constexpr int kDeviceIdLabelId = 1275;
constexpr int kVersionLabelId = 1276;
constexpr int kUpgradeLabelId = 1277;
constexpr int kFrequencyCaptionId = 1412;
constexpr int kConnectionLabelId = 1463;

// The window texts that carry a mute button's state.
constexpr const wchar_t* kMutedText = L"静音";
constexpr const wchar_t* kNotMutedText = L"非静音";
