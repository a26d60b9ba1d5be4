// The ids the program's resources share with its code: the languages of the string and
// template tables, the dialog templates, the strings the program adds of its own, and the
// controls. A template and the class that shows it both take their ids from here.
#pragma once

#include "platform/wintypes.h"

#include <array>

// The two languages of every table.
constexpr LANGID kEnglish = 1033;
constexpr LANGID kChinese = 2052;

// The application's icon, the main window's big and small icon.
constexpr UINT kAppIconId = 128;

// Dialog templates.
constexpr UINT kAboutBoxDialog = 100;
constexpr UINT kMainWindowDialog = 102;
constexpr UINT kSaveModeDialog = 152;
constexpr UINT kImportModeDialog = 154;
constexpr UINT kLoadPercentDialog = 157;
constexpr UINT kFilterSetupDialog = 297;
constexpr UINT kFileDialog = 302;
constexpr UINT kSetupDialog = 304;
constexpr UINT kDelayCaleDialog = 306;
constexpr UINT kStartupDialog = 556;

// Strings the program's code names.
constexpr UINT kSaveDoneString = 136;
constexpr UINT kSaveFileFilterString = 137;
constexpr UINT kSaveFileNameString = 138;
constexpr UINT kSaveFileTitleString = 139;
constexpr UINT kWrongFirmwareFileString = 154;
constexpr UINT kWrongChecksumString = 155;
constexpr UINT kImportUpgradeFileString = 156;
constexpr UINT kPresetFileFailureString = 157;
constexpr UINT kDeviceSilentString = 159;
constexpr UINT kLinkLostString = 160;
// The names of the Bluetooth inputs while the source is USB.
constexpr UINT kUsbLeftString = 246;
constexpr UINT kUsbRightString = 247;

// Strings of the preset file reader's reasons, the export's question and the restart notices.
constexpr UINT kPresetFileByteOrderMarkString = 0xE101;
constexpr UINT kPresetFileNoMarkString = 0xE102;
constexpr UINT kPresetFileBadLineEndString = 0xE103;
constexpr UINT kPresetFileLineTooLongString = 0xE104;
constexpr UINT kPresetFileNoNumberString = 0xE105;
constexpr UINT kPresetFileTooFewLinesString = 0xE106;
constexpr UINT kPresetFileTooManyLinesString = 0xE107;
constexpr UINT kReplaceFileString = 0xE108;
constexpr UINT kPresetNotSentString = 0xE110;
constexpr UINT kUpgradeNotStartedString = 0xE111;
// What a device whose preset came late holds, once it has been read again.
constexpr UINT kPresetLoadedLateString = 0xE112;
constexpr UINT kPresetNotLoadedString = 0xE113;
// The firmware import's refusals of a file by its length.
constexpr UINT kEmptyFirmwareString = 0xE160;
constexpr UINT kShortFirmwareString = 0xE161;
constexpr UINT kLargeFirmwareString = 0xE162;
constexpr UINT kLanguageNotSavedString = 0xE130;
// A device action refused while no device is connected, and the notice that the changes made
// before a device's read did not reach it.
constexpr UINT kNoDeviceString = 0xE140;
constexpr UINT kChangesNotSentString = 0xE141;
// The start-up dialog's searching line and offline hint, and the About box's button.
constexpr UINT kSearchingString = 0xE120;
constexpr UINT kOfflineHintString = 0xE121;
constexpr UINT kAboutCloseString = 0xE122;
// The start-up dialog's Enter caption.
constexpr UINT kEnterCaptionString = 219;

// The phase button's two captions.
constexpr UINT kPhaseZeroString = 123;
constexpr UINT kPhaseInvertedString = 124;

// The caption of every alert box, and the About item of the system menu.
constexpr UINT kAlertCaptionString = 0xE000;
constexpr UINT kAboutString = 101;
// The main window's mode and source labels: the mode in use and the one saved, the source's
// prefix "SRC:" and the names of the sources (sources 1..6 are strings 129..134, USB is 245, any
// other is "Invalid").
constexpr UINT kCurModeString = 127;
constexpr UINT kSaveModeString = 128;
constexpr UINT kSourcePrefixString = 140;
constexpr UINT kFirstSourceString = 129;
constexpr UINT kUsbSourceString = 245;
constexpr UINT kInvalidSourceString = 135;
// The upgrade label, the failed read and the connection label.
constexpr UINT kUpdatingString = 141;
constexpr UINT kUpdatedString = 142;
constexpr UINT kImportFailedString = 143;
constexpr UINT kConnectedString = 184;
constexpr UINT kDisconnectedString = 185;

// The texts of the main window's labels: the high-level mix caption, the EQ rows' labels, the
// master's caption, the delay labels and the crossover group's captions and row labels.
constexpr UINT kHighLevelMixString = 177;
constexpr UINT kBandNumberString = 178;
constexpr UINT kFreqString = 179;
constexpr UINT kGainString = 180;
constexpr UINT kQString = 181;
constexpr UINT kBypassString = 182;
constexpr UINT kDelayLabelString = 183;
constexpr UINT kVolumeString = 186;
constexpr UINT kHighPassString = 227;
constexpr UINT kLowPassString = 228;
constexpr UINT kTypeString = 229;
constexpr UINT kSlopeString = 230;
constexpr UINT kFilterString = 231;

// The captions of the main window's buttons: the EQ mode (GEQ or PEQ), the EQ resets, the delay
// unit (ms or cm), the link buttons, the dialogs' launchers (also the titles of those dialogs) and
// the preset and firmware buttons (the file dialog's column).
constexpr UINT kGeqModeString = 112;
constexpr UINT kPeqModeString = 113;
constexpr UINT kBypassEqString = 120;
constexpr UINT kResetEqString = 121;
constexpr UINT kResetAllString = 122;
constexpr UINT kDelayMsString = 125;
constexpr UINT kDelayCmString = 126;
constexpr UINT kLinkString = 172;
constexpr UINT kFilterSetupString = 173;
constexpr UINT kInputVolString = 174;
constexpr UINT kFileString = 175;
constexpr UINT kDelayCaleString = 176;
constexpr UINT kSetupString = 220;
constexpr UINT kSaveDspString = 161;
constexpr UINT kSavePcString = 162;
constexpr UINT kLoadDspString = 163;
constexpr UINT kLoadPcString = 164;
constexpr UINT kSelectSourceString = 165;
constexpr UINT kUpdataString = 166;

// The OK and Cancel captions of the skinned dialogs.
constexpr UINT kOkString = 203;
constexpr UINT kCancelString = 204;

// The questions before a reset of every parameter and of every output's EQ.
constexpr UINT kResetAllQuestionString = 145;
constexpr UINT kResetEqQuestionString = 146;
// The device preset dialogs: the pre-save check's refusal (master muted) and its question for the
// first of the checked outputs that is muted (the others follow it), the two titles and the name
// of the slot in use.
constexpr UINT kMasterOffString = 147;
constexpr UINT kFirstOutputOffString = 148;
constexpr UINT kLoadFromDeviceString = 199;
constexpr UINT kSaveToDeviceString = 200;
constexpr UINT kDefaultSlotString = 211;
// The setup dialog: its labels, the factory reset's caption and question, the items of the
// language choice and the notice that the language changes at the next start.
constexpr UINT kSetupLevelLabelString = 225;
constexpr UINT kSetupLanguageLabelString = 226;
constexpr UINT kSetupSwitchLabelString = 232;
constexpr UINT kFactoryResetString = 205;
constexpr UINT kFactoryResetQuestionString = 210;
constexpr UINT kAutoLanguageString = 218;
constexpr UINT kChineseLanguageString = 208;
constexpr UINT kEnglishLanguageString = 209;
constexpr UINT kRestartString = 158;
// The delay calculator's two buttons.
constexpr UINT kDelayCalculateString = 206;
constexpr UINT kDelayResetString = 207;

// The About box: its title and logo, and the labels APP, MCU and MEDIA with their values.
constexpr int kAboutTitleId = 1792;
constexpr int kAboutLogoId = 1793;
constexpr int kAboutAppLabelId = 1794;
constexpr int kAboutAppVersionId = 1255;
constexpr int kAboutDeviceIdLabelId = 1795;
constexpr int kAboutDeviceIdTextId = 1254;
constexpr int kAboutMediaLabelId = 1791;
constexpr int kAboutMediaVersionId = 1257;

// The start-up dialog: the offline row's model buttons 1..4, the labels of models 2..4 (model 1's
// label answers nothing), the Enter button, the offline hint and the logo.
constexpr int kStartupModelButtonIds[4] = {1538, 1539, 1398, 1541};
constexpr int kStartupModelLabelIds[3] = {1542, 1543, 1544};
constexpr int kStartupEnterButtonId = 1540;
constexpr int kStartupHintId = 1548;
constexpr int kStartupLogoId = 1547;

// The name box and slot list of the device preset dialogs.
constexpr int kNameEditId = 1237;
// The title in the strip of the two slot dialogs and of the rename dialog.
constexpr int kStripTitleId = 1546;
constexpr int kSlotComboId = 1054;
// The labels of the slot list and of the name box, in the load dialog and in the save dialog.
constexpr int kLoadSlotLabelId = 1493;
constexpr int kLoadNameLabelId = 1494;
constexpr int kSaveSlotLabelId = 1491;
constexpr int kSaveNameLabelId = 1492;

// The setup dialog's controls.
constexpr int kSetupFirmwareButtonId = 1495;
constexpr int kSetupFactoryResetButtonId = 1496;
constexpr int kSetupAboutButtonId = 1497;
constexpr int kSetupLevelLabelId = 1532;
constexpr int kSetupLevelEditId = 1533;
constexpr int kSetupLanguageComboId = 1534;
constexpr int kSetupLanguageLabelId = 1535;
constexpr int kSetupTitleId = 1545;
constexpr int kSetupSwitchLabelId = 1789;
constexpr int kSetupSwitchId = 1790;

// The delay calculator's controls: the distance box and the label of each output, CH1..CH12, the
// unit label and the two buttons.
constexpr int kDelayCaleBoxIds[12] = {1237, 1238, 1239, 1240, 1242, 1243, 1507, 1508, 1511, 1512, 1513, 1514};
constexpr int kDelayCaleLabelIds[12] = {1498, 1499, 1500, 1501, 1502, 1503,
                                        1504, 1505, 1515, 1516, 1517, 1518};
constexpr int kDelayCaleUnitLabelId = 1509;
constexpr int kDelayCaleCalculateButtonId = 1506;
constexpr int kDelayCaleResetButtonId = 1510;

// The filter dialog's captions of the high pass and the low pass, and its labels: type, frequency
// and slope of the high pass, then of the low pass. Its combo boxes and cut-off boxes carry the
// ids of the main window's crossover controls.
constexpr int kFilterHighPassCaptionId = 1480;
constexpr int kFilterLowPassCaptionId = 1481;
constexpr int kFilterLabelIds[6] = {1482, 1483, 1484, 1485, 1486, 1487};

// The progress bar of the progress window.
constexpr int kProgressBarId = 1252;

// The main window's controls: those of each output, CH1..CH12 in output order, and those the
// program addresses by id.

constexpr int PhaseButtonIds[12] = {1035, 1036, 1037, 1038, 1039, 1040, 1281, 1282, 1478, 1479, 1480, 1481};
constexpr int MuteButtonIds[12] = {1041, 1042, 1043, 1044, 1045, 1046, 1283, 1284, 1482, 1483, 1484, 1485};
constexpr int GainEditIds[12] = {1014, 1015, 1016, 1017, 1018, 1019, 1239, 1240, 1241, 1242, 1243, 1245};
// CH5's delay box is 1007 and CH6's 1006.
constexpr int DelayEditIds[12] = {1002, 1003, 1004, 1005, 1007, 1006, 1237, 1238, 1246, 1247, 1249, 1250};

constexpr int ChannelSelectIds[12] = {1008, 1009, 1010, 1011, 1012, 1013, 1279, 1280, 1287, 1467, 1468, 1469};
// The CH1..CH12 buttons that overlay an output's curve in the curve view.
constexpr int ChannelHeaderIds[12] = {1291, 1292, 1293, 1294, 1295, 1296, 1297, 1298, 1732, 1733, 1734, 1735};
// Entry 0 is the one visible delay unit switch; the others stay hidden.
constexpr int DelayUnitIds[12] = {1262, 1263, 1264, 1285, 1288, 1289, 1406, 1407, 1474, 1475, 1476, 1477};
constexpr int DelayLabelIds[12] = {1455, 1456, 1457, 1458, 1459, 1460, 1461, 1462, 1470, 1471, 1472, 1473};
// CH5's link button is 1290, out of the run.
constexpr int LinkButtonIds[12] = {1399, 1400, 1401, 1402, 1290, 1403, 1404, 1405, 1728, 1729, 1730, 1731};
constexpr int LevelSliderIds[12] = {1192, 1193, 1194, 1195, 1196, 1197, 1049, 1050, 1053, 1061, 1062, 1063};

// The EQ controls of bands 0..30. The sliders of bands 10..12, 20..22 and 26..28 and the Q boxes
// of bands 29 and 30 are out of id order.
constexpr int kBandSliderIds[31] = {1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1213,
                                    1211, 1212, 1214, 1215, 1216, 1217, 1218, 1219, 1220, 1223, 1221,
                                    1222, 1224, 1225, 1226, 1229, 1227, 1228, 1230, 1231};
constexpr int kFreqEditIds[31] = {1064, 1065, 1066, 1067, 1068, 1069, 1070, 1071, 1072, 1073, 1074,
                                  1075, 1076, 1077, 1078, 1079, 1080, 1081, 1082, 1083, 1087, 1088,
                                  1089, 1090, 1091, 1092, 1093, 1094, 1095, 1096, 1097};
constexpr int kBandGainEditIds[31] = {1098, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108,
                                      1109, 1110, 1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119,
                                      1120, 1121, 1122, 1123, 1124, 1125, 1126, 1127, 1128};
constexpr int kQEditIds[31] = {1129, 1130, 1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138, 1139,
                               1140, 1141, 1142, 1144, 1145, 1146, 1147, 1148, 1149, 1150, 1151,
                               1153, 1154, 1155, 1156, 1157, 1158, 1159, 1143, 1152};
// The bypass buttons of bands 0..30.
constexpr int BandButtonIds[31] = {1160, 1161, 1162, 1163, 1164, 1165, 1166, 1167, 1168, 1169, 1170,
                                   1171, 1172, 1173, 1174, 1175, 1176, 1177, 1178, 1179, 1180, 1181,
                                   1182, 1183, 1184, 1185, 1186, 1187, 1188, 1189, 1190};
// The band number labels "1".."31".
constexpr int kBandNumberIds[31] = {1414, 1415, 1416, 1417, 1418, 1419, 1420, 1421, 1422, 1423, 1424,
                                    1425, 1426, 1427, 1428, 1429, 1430, 1431, 1432, 1433, 1434, 1435,
                                    1436, 1437, 1438, 1439, 1440, 1441, 1442, 1443, 1444};

// The routing matrix: the toggle and the input-name label of each cell, [output][input bit].
namespace control_ids_detail {
constexpr std::array<std::array<int, 16>, 12> MakeMixButtonIds() {
  std::array<std::array<int, 16>, 12> ids{};
  // Row CH1 skips 1309, a bridge button.
  constexpr int kFirstRow[12] = {1299, 1300, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308, 1310, 1311};
  for (int k = 0; k < 12; ++k) {
    for (int input = 0; input < 12; ++input) {
      ids[k][input] = k == 0  ? kFirstRow[input]
                      : k < 8 ? 1312 + 12 * (k - 1) + input
                              : 1486 + 12 * (k - 8) + input;
    }
    ids[k][12] = k < 8 ? 1536 + 2 * k : 1720 + 2 * (k - 8);
    ids[k][13] = ids[k][12] + 1;
    ids[k][14] = k == 0 ? 1453 : k == 1 ? 1736 : 1743 + 2 * (k - 2);
    ids[k][15] = ids[k][14] + 1;
  }
  return ids;
}
constexpr std::array<std::array<int, 16>, 12> MakeMixLabelIds() {
  std::array<std::array<int, 16>, 12> ids{};
  for (int k = 0; k < 12; ++k) {
    for (int input = 0; input < 12; ++input) ids[k][input] = 1552 + 12 * k + input;
    ids[k][12] = 1696 + 2 * k;
    ids[k][13] = 1697 + 2 * k;
    ids[k][14] = 1763 + 2 * k;
    ids[k][15] = 1764 + 2 * k;
  }
  return ids;
}
}  // namespace control_ids_detail
constexpr std::array<std::array<int, 16>, 12> MixButtonIds = control_ids_detail::MakeMixButtonIds();
constexpr std::array<std::array<int, 16>, 12> MixLabelIds = control_ids_detail::MakeMixLabelIds();

// Controls the main window addresses by id.
constexpr int kCurveViewId = 1233;
constexpr int kMasterSliderId = 1200;
constexpr int kBridge12ComboId = 1058;
constexpr int kBridge34ComboId = 1198;
constexpr int kBridge56ComboId = 1248;
constexpr int kFourChModeComboId = 1199;
constexpr int kBridge78ComboId = 1278;
constexpr int kHighPassTypeComboId = 1054;
constexpr int kHighPassSlopeComboId = 1056;
constexpr int kLowPassTypeComboId = 1055;
constexpr int kLowPassSlopeComboId = 1057;
constexpr int kSourceComboId = 1286;
constexpr int kLowCutEditId = 1051;
constexpr int kHighCutEditId = 1052;
constexpr int kFilterSetupButtonId = 1408;
constexpr int kDelayCaleButtonId = 1411;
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
// "SRC:", the caption of the source combo.
constexpr int kSourceCaptionId = 1451;
constexpr int kMasterCaptionId = 1464;
constexpr int kHiLevelMixSwitchId = 1465;
constexpr int kHighPassCaptionId = 1738;
constexpr int kLowPassCaptionId = 1739;
constexpr int kEqModeButtonId = 1235;
// The connection picture beside the connection label, the template's disabled picture of no link
// under it, and the logo.
constexpr int kUsbPictureId = 1266;
constexpr int kUsbIdlePictureId = 1265;
constexpr int kLogoPictureId = 1787;
// The main window's fixed labels: the high-level mix caption; the EQ rows' labels (band number,
// Q, gain, the band buttons') and the scale labels "15", "0", "-15" beside the EQ sliders, which
// keep their template texts; the crossover group's row labels (filter, type, frequency, slope).
constexpr int kHighLevelMixLabelId = 1452;
constexpr int kEqRowLabelId = 1413;
constexpr int kQLabelId = 1445;
constexpr int kGainLabelId = 1446;
constexpr int kBandButtonLabelId = 1450;
constexpr int kScaleLabelIds[3] = {1447, 1448, 1449};
constexpr int kCrossoverFilterLabelId = 1788;
constexpr int kCrossoverTypeLabelId = 1740;
constexpr int kCrossoverFreqLabelId = 1741;
constexpr int kCrossoverSlopeLabelId = 1742;

// The preset and firmware buttons: the file dialog's 1410, and the hidden ones of the template.
// The file dialog's buttons of the four preset actions carry the ids of the hidden ones.
constexpr int kFileButtonId = 1410;
constexpr int kSaveDspButtonId = 1269;
constexpr int kSavePcButtonId = 1270;
constexpr int kLoadDspButtonId = 1271;
constexpr int kLoadPcButtonId = 1272;
constexpr int kUpdataButtonId = 1274;
constexpr int kExportButtonId = 1258;
// The file dialog's title.
constexpr int kFileTitleId = 1546;

// The setup dialog's button, the reset of all parameters, and the About command of the system
// menu and of the menu resource.
constexpr int kSetupButtonId = 1466;
constexpr int kResetAllButtonId = 1236;
constexpr UINT kAboutSystemCommand = 0x0010;
constexpr UINT kAboutMenuCommand = 32810;

// The EQ flattening buttons: every gain flat or back, and the reset of every output's EQ.
constexpr int kResetGainButtonId = 1234;
constexpr int kResetEqButtonId = 1244;
// The bridge buttons of the pairs CH1-CH2 .. CH11-CH12, hidden and disabled in the template.
constexpr int kBridgeButtonIds[6] = {1309, 1396, 1397, 1398, 1534, 1535};

// The window texts that carry a mute button's state.
constexpr const wchar_t* kMutedText = L"静音";
constexpr const wchar_t* kNotMutedText = L"非静音";

// The input source dialog and the rename dialog of an output channel, and the source dialog's
// launchers in the main window: the template's hidden button, and a command of a menu no window
// carries.
constexpr UINT kInputSourceDialog = 183;
constexpr UINT kChannelNameDialog = 427;
constexpr int kSourceButtonId = 1273;
constexpr int kSelectSourceCommand = 32822;
// The source dialog's combo box of the six sources, and its prompt above it.
constexpr int kSourceDialogComboId = 1054;
constexpr int kSourceDialogPromptId = 1600;
// The rename dialog: the current name (read-only) and the new one, with their labels.
constexpr int kOldChannelNameEditId = 1237;
constexpr int kNewChannelNameEditId = 1238;
constexpr int kOldChannelNameLabelId = 1536;
constexpr int kNewChannelNameLabelId = 1537;
// The outputs' labels "CH1".."CH12", by output.
constexpr UINT kChannelLabelStrings[12] = {114, 115, 116, 117, 118, 119, 167, 168, 212, 213, 214, 215};

// The items of the main window's combo boxes: the bridge and four-output boxes' OFF and the
// output a pair or the four-output mode takes as its basis ("Basis of CH1".."Basis of CH8"), the
// two filter types and the slope list's OFF. The source box lists the sources by their names.
constexpr UINT kBridgeOffString = 102;
constexpr UINT kBasisStrings[8] = {103, 104, 105, 106, 107, 108, 169, 170};
constexpr UINT kButterworthString = 109;
constexpr UINT kBesselString = 110;
constexpr UINT kSlopeOffString = 111;
constexpr UINT kAuxSourceString = 130;
constexpr UINT kBluetoothSourceString = 131;
constexpr UINT kOpticalSourceString = 133;

// The input mixing dialog (template 308), opened by the main window's button 1409: one level box
// and one slider per output (CH1..CH12) and input index k (input bit 1 << k), the labels of the
// columns and rows, and the title.
constexpr UINT kMixingDialog = 308;
constexpr int kInputVolButtonId = 1409;
constexpr UINT kMixingTitleString = 224;
constexpr int kMixTitleLabelId = 1544;

// [output][input index k].
constexpr int ChInputVolEditIds[12][16] = {
    {1237, 1238, 1239, 1240, 1241, 1242, 1243, 1244, 1245, 1246, 1247, 1248, 1333, 1334, 1405, 1406},
    {1249, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1259, 1260, 1335, 1336, 1407, 1408},
    {1261, 1262, 1263, 1264, 1265, 1266, 1267, 1268, 1269, 1270, 1271, 1272, 1337, 1338, 1409, 1410},
    {1273, 1274, 1275, 1276, 1277, 1278, 1279, 1280, 1281, 1282, 1283, 1284, 1339, 1340, 1411, 1412},
    {1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292, 1293, 1294, 1295, 1296, 1341, 1342, 1413, 1414},
    {1297, 1298, 1299, 1300, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308, 1343, 1344, 1415, 1416},
    {1309, 1310, 1311, 1312, 1313, 1314, 1315, 1316, 1317, 1318, 1319, 1320, 1345, 1346, 1417, 1418},
    {1321, 1322, 1323, 1324, 1325, 1326, 1327, 1328, 1329, 1330, 1331, 1332, 1347, 1348, 1419, 1420},
    {1360, 1359, 1358, 1357, 1356, 1355, 1354, 1353, 1352, 1351, 1350, 1349, 1361, 1362, 1421, 1422},
    {1374, 1373, 1372, 1371, 1370, 1369, 1368, 1367, 1366, 1365, 1364, 1363, 1375, 1376, 1423, 1424},
    {1388, 1387, 1386, 1385, 1384, 1383, 1382, 1381, 1380, 1379, 1378, 1377, 1389, 1390, 1425, 1426},
    {1402, 1401, 1400, 1399, 1398, 1397, 1396, 1395, 1394, 1393, 1392, 1391, 1403, 1404, 1429, 1430},
};

// [output][input index k].
constexpr int ChInputVolSliderIds[12][16] = {
    {1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1145, 1146, 1217, 1218},
    {1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1070, 1071, 1072, 1147, 1148, 1219, 1220},
    {1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080, 1081, 1082, 1083, 1084, 1149, 1150, 1221, 1222},
    {1085, 1086, 1087, 1088, 1089, 1090, 1091, 1092, 1093, 1094, 1095, 1096, 1151, 1152, 1223, 1224},
    {1097, 1098, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1153, 1154, 1225, 1226},
    {1109, 1110, 1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119, 1120, 1155, 1156, 1227, 1228},
    {1121, 1122, 1123, 1124, 1125, 1126, 1127, 1128, 1129, 1130, 1131, 1132, 1157, 1158, 1229, 1230},
    {1133, 1134, 1135, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144, 1159, 1160, 1231, 1232},
    {1161, 1162, 1163, 1164, 1165, 1166, 1167, 1168, 1169, 1170, 1171, 1172, 1173, 1174, 1233, 1234},
    {1175, 1176, 1177, 1178, 1179, 1180, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1188, 1235, 1236},
    {1189, 1190, 1191, 1192, 1193, 1194, 1195, 1196, 1197, 1198, 1199, 1200, 1201, 1202, 1427, 1428},
    {1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1431, 1432},
};

// CH1..CH12.
constexpr int ChInputVolColumnLabelIds[12] = {1523, 1524, 1525, 1526, 1527, 1528,
                                              1529, 1530, 1531, 1532, 1533, 1534};
// By input index k.
constexpr int ChInputVolRowLabelIds[16] = {1511, 1512, 1513, 1514, 1515, 1516, 1517, 1518,
                                           1519, 1520, 1521, 1522, 1535, 1536, 1537, 1538};
