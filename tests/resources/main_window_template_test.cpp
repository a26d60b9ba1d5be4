// Template 102 holds every control the main window binds, of the kind, style and place the
// window relies on, and keeps the never-shown controls hidden.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Maps control id to item for the template in language 2052. The pointers lead into the template's
// own Items, so they are good only as long as that template is. emplace keeps the first item of a
// repeated id, and the refused insert is reported. With no template the failure is recorded and
// the map comes back empty, so callers check for an id before they use at().
std::map<int, const platform::DialogItemTemplate*> ItemsById() {
  std::map<int, const platform::DialogItemTemplate*> items;
  const platform::DialogTemplate* t = platform::FindDialogTemplate(102, 2052);
  EXPECT_NE(t, nullptr);
  if (t == nullptr) return items;
  for (const auto& item : t->Items) {
    EXPECT_TRUE(items.emplace(item.Id, &item).second) << "control " << item.Id << " twice";
  }
  return items;
}

void AddRange(std::set<int>& ids, int first, int last) {
  for (int id = first; id <= last; ++id) ids.insert(id);
}

TEST(MainWindowTemplate, EveryControlIsThereOfItsKindAndStyle) {
  const auto items = ItemsById();
  // The six sets must not overlap: their sizes are summed below, and an id listed twice would make
  // the sum larger than the number of controls.
  std::set<int> edits, trackbars, combos, ownerDrawn, labels, pictures;
  AddRange(edits, 1002, 1007);
  AddRange(edits, 1014, 1019);
  edits.insert({1051, 1052, 1059, 1249, 1250});
  AddRange(edits, 1064, 1083);
  AddRange(edits, 1087, 1159);
  AddRange(edits, 1237, 1243);
  AddRange(edits, 1245, 1247);
  trackbars.insert({1049, 1050, 1053});
  AddRange(trackbars, 1061, 1063);
  AddRange(trackbars, 1192, 1197);
  AddRange(trackbars, 1200, 1231);
  AddRange(combos, 1054, 1058);
  combos.insert({1198, 1199, 1248, 1278, 1286});
  // Only the first pair spells out its type; the plain braces after it take the type deduced from
  // it.
  for (auto [first, last] : {std::pair{1008, 1013},
                             {1035, 1046},
                             {1060, 1060},
                             {1160, 1190},
                             {1234, 1236},
                             {1244, 1244},
                             {1262, 1264},
                             {1267, 1274},
                             {1279, 1285},
                             {1287, 1411},
                             {1453, 1454},
                             {1465, 1469},
                             {1474, 1551},
                             {1720, 1737},
                             {1743, 1762}}) {
    AddRange(ownerDrawn, first, last);
  }
  for (auto [first, last] : {std::pair{1233, 1233},
                             {1259, 1261},
                             {1275, 1277},
                             {1412, 1452},
                             {1455, 1464},
                             {1470, 1473},
                             {1552, 1719},
                             {1738, 1742},
                             {1763, 1786},
                             {1788, 1788}}) {
    AddRange(labels, first, last);
  }
  pictures.insert({1265, 1266, 1787});
  const struct {
    const std::set<int>* Ids;
    const wchar_t* ClassName;
    // The bits that must remain after masking. A bit in Mask but not in Style must therefore be
    // clear: WS_TABSTOP stands only in the mask of the edits, so an edit that has it fails.
    DWORD Style;
    // A field that holds a number rather than flags has to be masked whole. CBS_DROPDOWNLIST is 3
    // and shares the bit of value 2 with CBS_DROPDOWN, so testing for a set bit would let the
    // wrong kind through.
    DWORD Mask;
  } kinds[] = {
      // The number boxes move the focus by their own keys, never as tab stops.
      {&edits, L"Edit", ES_CENTER | ES_AUTOHSCROLL, ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP},
      {&trackbars, L"msctls_trackbar32", TBS_VERT | TBS_BOTH | TBS_NOTICKS,
       TBS_VERT | TBS_BOTH | TBS_NOTICKS},
      {&combos, L"ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 0x3 | CBS_OWNERDRAWFIXED},
      {&ownerDrawn, L"Button", BS_OWNERDRAW, 0xF},
      {&labels, L"Static", 0, SS_BITMAP},
      {&pictures, L"Static", SS_BITMAP, SS_BITMAP},
  };
  std::size_t count = 1;  // the C export's push button
  for (const auto& kind : kinds) {
    // The loop below finds each of these ids in the template, so once the sum equals the item
    // count the template can hold nothing unlisted.
    count += kind.Ids->size();
    for (int id : *kind.Ids) {
      const auto it = items.find(id);
      ASSERT_NE(it, items.end()) << "control " << id;
      EXPECT_EQ(it->second->ClassName, kind.ClassName) << id;
      EXPECT_EQ(it->second->Style & kind.Mask, kind.Style) << id;
      EXPECT_NE(it->second->Style & WS_CHILD, 0u) << id;
    }
  }
  // Has to end the test when the button is missing, because at() would throw. The low four bits
  // hold the button type, so an owner-drawn button fails the next check.
  ASSERT_TRUE(items.count(1258));
  EXPECT_EQ(items.at(1258)->Style & 0xF, BS_PUSHBUTTON);
  EXPECT_EQ(items.size(), count) << "no control beyond the window's own";
  EXPECT_NE(items.at(1233)->Style & SS_NOTIFY, 0u) << "the curve view gets the mouse";
  // A picture names its bitmap resource as the resource compiler would: "#id".
  for (auto [id, name] : {std::pair{1265, L"#191"}, {1266, L"#193"}, {1787, L"#685"}})
    EXPECT_EQ(items.at(id)->Text, name) << id;
}

TEST(MainWindowTemplate, TheNeverShownControlsAreHidden) {
  const auto items = ItemsById();
  // Compared both ways further down: a control listed here must lack WS_VISIBLE, and one not
  // listed must have it. A control newly hidden in the template has to be added here too.
  std::set<int> hidden = {1058, 1198, 1248, 1278, 1199, 1259, 1260, 1261, 1265, 1258, 1275,
                          1276, 1277, 1309, 1396, 1397, 1398, 1534, 1535, 1408, 1411};
  AddRange(hidden, 1269, 1274);
  // Starts at 1: entry 0 is not added here, so it is expected to show unless another line names
  // it.
  for (int k = 1; k < 12; ++k) hidden.insert(DelayUnitIds[k]);
  for (int id : DelayLabelIds) hidden.insert(id);
  // Independent of hiding: 1265 is both hidden and disabled, while 1258 is hidden but enabled.
  const std::set<int> disabled = {1265, 1309, 1396, 1397, 1398, 1534, 1535, 1455, 1456, 1457,
                                  1458, 1459, 1460, 1461, 1462, 1470, 1471, 1472, 1473};
  for (const auto& [id, item] : items) {
    EXPECT_EQ((item->Style & WS_VISIBLE) == 0, hidden.count(id) == 1) << "control " << id;
    EXPECT_EQ((item->Style & WS_DISABLED) != 0, disabled.count(id) == 1) << "control " << id;
  }
}

TEST(MainWindowTemplate, TheControlsThatKeepTheirTemplatePlaceHaveIt) {
  const auto items = ItemsById();
  // Place and size are as the template stores them, in dialog units and not in pixels, and must
  // match exactly.
  const struct {
    int Id;
    short X, Y, Cx, Cy;
    const wchar_t* Text;
  } places[] = {
      {1233, 24, 21, 567, 122, L"Static"}, {1051, 624, 127, 43, 12, L""},
      {1052, 672, 127, 43, 12, L""},       {1054, 624, 107, 43, 30, L""},
      {1055, 672, 107, 43, 30, L""},       {1056, 624, 147, 43, 26, L""},
      {1057, 672, 147, 43, 30, L""},       {1286, 672, 45, 43, 30, L""},
      {1738, 624, 90, 43, 12, L"高通"},    {1739, 672, 90, 43, 12, L"低通"},
      {1788, 597, 91, 23, 10, L"滤波器"},  {1740, 597, 111, 23, 10, L"类型:"},
      {1741, 597, 130, 23, 9, L"频率:"},   {1742, 597, 151, 23, 9, L"斜率:"},
      {1413, 4, 148, 19, 8, L"序号"},      {1412, 4, 158, 19, 8, L"频率"},
      {1445, 4, 169, 19, 8, L"Q值"},       {1446, 4, 179, 19, 8, L"增益"},
      {1447, 5, 193, 15, 8, L"15"},        {1448, 5, 211, 15, 8, L"0"},
      {1449, 5, 229, 15, 8, L"-15"},       {1450, 0, 240, 26, 8, L"直通"},
      {1451, 638, 49, 30, 8, L"音源"},     {1452, 672, 70, 47, 8, L"高电平混入"},
      {1463, 672, 29, 43, 8, L"未连接"},
  };
  for (const auto& p : places) {
    ASSERT_TRUE(items.count(p.Id)) << p.Id;
    const auto& item = *items.at(p.Id);
    EXPECT_EQ(item.X, p.X) << p.Id;
    EXPECT_EQ(item.Y, p.Y) << p.Id;
    EXPECT_EQ(item.Cx, p.Cx) << p.Id;
    EXPECT_EQ(item.Cy, p.Cy) << p.Id;
    EXPECT_EQ(item.Text, p.Text) << p.Id;
  }
  // For these the width and height are left out of the comparison; the corner and the text must
  // still match.
  const struct {
    int Id;
    short X, Y;
    const wchar_t* Text;
  } sizedByCode[] = {
      {1234, 604, 233, L"重置增益"}, {1235, 604, 193, L"参数均衡"}, {1236, 604, 173, L"重置全部"},
      {1244, 604, 213, L"重置均衡"}, {1409, 664, 213, L"输入音量"}, {1410, 664, 193, L"场景"},
      {1466, 664, 173, L"设置"},     {1262, 664, 233, L"毫秒"},     {1266, 651, 26, L"#193"}};
  for (const auto& p : sizedByCode) {
    ASSERT_TRUE(items.count(p.Id)) << p.Id;
    EXPECT_EQ(items.at(p.Id)->X, p.X) << p.Id;
    EXPECT_EQ(items.at(p.Id)->Y, p.Y) << p.Id;
    EXPECT_EQ(items.at(p.Id)->Text, p.Text) << p.Id;
  }
  for (int band = 0; band < 31; ++band)
    EXPECT_EQ(items.at(kBandNumberIds[band])->Text, std::to_wstring(band + 1));
  for (int id : MuteButtonIds) EXPECT_EQ(items.at(id)->Text, kNotMutedText);
}

// Checks places where the tables do not simply count up, so that refilling one from a running
// number fails. DelayEditIds has 1007 before 1006, kQEditIds holds 1152 at index 30 but 1153 at
// index 22, and the first mix row steps from 1308 to 1310.
TEST(MainWindowIds, TheTablesHoldTheirOutOfOrderEntries) {
  EXPECT_EQ(DelayEditIds[4], 1007);
  EXPECT_EQ(DelayEditIds[5], 1006);
  EXPECT_EQ(kBandSliderIds[10], 1213);
  EXPECT_EQ(kBandSliderIds[20], 1223);
  EXPECT_EQ(kBandSliderIds[28], 1228);
  EXPECT_EQ(kQEditIds[29], 1143);
  EXPECT_EQ(kQEditIds[30], 1152);
  EXPECT_EQ(kQEditIds[22], 1153);
  EXPECT_EQ(kFreqEditIds[20], 1087);
  EXPECT_EQ(LinkButtonIds[4], 1290);
  EXPECT_EQ(MixButtonIds[0][9], 1308);
  EXPECT_EQ(MixButtonIds[0][10], 1310) << "1309 is a bridge button";
  EXPECT_EQ(MixButtonIds[0][14], 1453);
  EXPECT_EQ(MixButtonIds[1][14], 1736);
  EXPECT_EQ(MixButtonIds[2][14], 1743);
  EXPECT_EQ(MixButtonIds[11][15], 1762);
  EXPECT_EQ(MixButtonIds[7][11], 1395);
  EXPECT_EQ(MixButtonIds[8][0], 1486);
  EXPECT_EQ(MixButtonIds[11][13], 1727);
  EXPECT_EQ(MixLabelIds[0][15], 1764);
  EXPECT_EQ(MixLabelIds[11][0], 1684);
  EXPECT_EQ(MixLabelIds[11][13], 1719);
  EXPECT_EQ(MixLabelIds[11][15], 1786);
  // The set drops repeats, so its size reaches 2 * 12 * 16 = 384 only if no id is used twice, be
  // it within one table or by a button and a label.
  std::set<int> cells;
  for (const auto& row : MixButtonIds) cells.insert(row.begin(), row.end());
  for (const auto& row : MixLabelIds) cells.insert(row.begin(), row.end());
  EXPECT_EQ(cells.size(), 2u * 12 * 16) << "every cell its own button and label";
}

}  // namespace
