// The string table, English (1033) and Chinese (2052). A row without a Chinese text
// is read in English by Chinese threads too.
#include "platform/strings.h"
#include "resources/resource_ids.h"

#include <vector>

namespace {

struct Row {
  UINT Id;
  const wchar_t* English;
  const wchar_t* Chinese;  // nullptr: no Chinese entry
};

// Registration goes by the Id field, so gaps in the numbering do no harm. The %i in 127 and 128 is
// filled in when the text is used.
constexpr Row kRows[] = {
    {101, L"About", L"关于"},
    {123, L"  0°", L"正相"},
    {124, L" 180°", L"反相"},
    {127, L"CurrentMode: %i", nullptr},
    {128, L"SaveMode: %i", nullptr},
    {129, L"High Level", L"高电平"},
    {130, L"AUX", L"AUX"},
    {131, L"Bluetooth", L"蓝牙"},
    {132, L"Analog BT/AUX2", L"模拟蓝牙/外部输入2"},
    {133, L"Optical", L"光纤"},
    {134, L"AUX1&AUX2", L"外部输入1_2"},
    {135, L"Invalid", nullptr},
    {136, L"Save the data successfully!", L"恭喜，保存数据成功！"},
    {140, L"SRC:", L"音源:"},
    {141, L"Updating", L"正在升级"},
    {142, L"Updated", L"升级完成"},
    {143, L"Import failed", L"调用失败"},
    {145, L"Reset all? It is not recoverable after reset.", L"复位全部？复位后不可恢复。"},
    {146, L"Reset the EQ of all channels?", L"是否重置所有通道EQ?"},
    {184, L"Connected", L"已连接"},
    {185, L"Disconnect", L"未连接"},
    {245, L"USB", L"USB"},
    {0xE000, L"Alert", L"提示"},
};

bool RegisterTable() {
  std::vector<platform::StringResource> entries;
  for (const Row& row : kRows) {
    entries.push_back({row.Id, kEnglish, row.English});
    // A row with nullptr gives one entry instead of two: 127 is registered in English alone, 101
    // in both languages. No null text reaches RegisterStrings this way.
    if (row.Chinese != nullptr) entries.push_back({row.Id, kChinese, row.Chinese});
  }
  platform::RegisterStrings(entries);
  return true;
}

// The initialiser is there for its side effect: it registers the table during static
// initialisation, without a call from elsewhere.
const bool Registered = RegisterTable();

}  // namespace
