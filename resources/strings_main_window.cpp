// The texts of the main window's labels, combo box items and input names, English (1033) and
// Chinese (2052).
#include "platform/strings.h"
#include "resources/resource_ids.h"

#include <vector>

namespace {

struct Row {
  UINT Id;
  const wchar_t* English;
  const wchar_t* Chinese;
};

// The names Hi.1 to Hi.8 exist twice: at 187 to 192 with 216 and 217, and again at 233 to 240. The
// English is the same, but the second set has shorter Chinese texts, so a renamed input has to be
// changed in both. The leading spaces in 102 and 111 belong to the texts and differ in number
// between the languages.
constexpr Row kRows[] = {
    {102, L"     OFF", L"      关"},
    {103, L"Basis of CH1", L"以CH1为基准"},
    {104, L"Basis of CH2", L"以CH2为基准"},
    {105, L"Basis of CH3", L"以CH3为基准"},
    {106, L"Basis of CH4", L"以CH4为基准"},
    {107, L"Basis of CH5", L"以CH5为基准"},
    {108, L"Basis of CH6", L"以CH6为基准"},
    {109, L"Butterworth", L"巴特沃斯"},
    {110, L"Bessel", L"贝塞尔"},
    {111, L"   OFF", L"    关"},
    {169, L"Basis of CH7", L"以CH7为基准"},
    {170, L"Basis of CH8", L"以CH8为基准"},
    {177, L"HighLevelMix", L"高电平混入"},
    {178, L"ID", L"序号"},
    {179, L"Freq", L"频率"},
    {180, L"Gain", L"增益"},
    {181, L"Q", L"Q值"},
    {182, L"Bypass", L"直通"},
    {183, L"Del", L"延时"},
    {186, L"Volume", L"总音量"},
    {187, L"Hi.1", L"高电平1"},
    {188, L"Hi.2", L"高电平2"},
    {189, L"Hi.3", L"高电平3"},
    {190, L"Hi.4", L"高电平4"},
    {191, L"Hi.5", L"高电平5"},
    {192, L"Hi.6", L"高电平6"},
    {233, L"Hi.1", L"高1"},
    {234, L"Hi.2", L"高2"},
    {235, L"Hi.3", L"高3"},
    {236, L"Hi.4", L"高4"},
    {237, L"Hi.5", L"高5"},
    {238, L"Hi.6", L"高6"},
    {193, L"AUX1", L"AUX1"},
    {194, L"AUX2", L"AUX2"},
    {195, L"Opt-L", L"光纤左"},
    {196, L"Opt-R", L"光纤右"},
    {197, L"BT-L", L"蓝牙左"},
    {198, L"BT-R", L"蓝牙右"},
    {216, L"Hi.7", L"高电平7"},
    {217, L"Hi.8", L"高电平8"},
    {222, L"AUX3", L"AUX3"},
    {223, L"AUX4", L"AUX4"},
    {227, L"Highpass", L"高通"},
    {228, L"Lowpass", L"低通"},
    {229, L"Type", L"类型"},
    {230, L"Otc", L"斜率"},
    {231, L"Filter", L"滤波器"},
    {239, L"Hi.7", L"高7"},
    {240, L"Hi.8", L"高8"},
    {241, L"OPT-L", L"光左"},
    {242, L"OPT-R", L"光右"},
    {243, L"BT-L", L"蓝左"},
    {244, L"BT-R", L"蓝右"},
    {246, L"USB-L", L"USB-L"},
    {247, L"USB-R", L"USB-R"},
};

bool RegisterTable() {
  std::vector<platform::StringResource> entries;
  // Row order has no effect on the ids: 233 stands before 193, and each row brings its own number.
  // Every row yields two entries, English first, so neither text may be left null.
  for (const Row& row : kRows) {
    entries.push_back({row.Id, kEnglish, row.English});
    entries.push_back({row.Id, kChinese, row.Chinese});
  }
  platform::RegisterStrings(entries);
  return true;
}

// Runs RegisterTable during static initialisation; the order relative to other source files is not
// fixed by the language.
const bool Registered = RegisterTable();

}  // namespace
