// The texts of the preset text file and the C source export, English (1033) and Chinese
// (2052).
#include "platform/strings.h"

namespace {

constexpr LANGID kEnglish = 1033;
constexpr LANGID kChinese = 2052;

constexpr platform::StringResource kEntries[] = {
    {137, kEnglish, L"Text(*.txt)|*.txt|All(*.*)|*.*||"},
    {137, kChinese, L"文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"},
    {138, kEnglish, L"CarModel_Data"},
    {138, kChinese, L"品牌_车型_日期"},
    {139, kEnglish, L"Save"},
    {139, kChinese, L"保存"},
    {157, kEnglish, L"Failure. File damage or model mismatch!"},
    {157, kChinese, L"失败。文件损坏或型号不匹配！"},
    // Why a preset file was refused, shown below string 157.
    {0xE101, kEnglish, L"The file starts with a byte-order mark; a preset file has none."},
    {0xE101, kChinese, L"文件以字节顺序标记开头，预设文件没有该标记。"},
    {0xE102, kEnglish, L"Line 1 is not 138, the mark of a preset file."},
    {0xE102, kChinese, L"第1行不是预设文件的标记138。"},
    {0xE103, kEnglish, L"Line %d does not end with CR LF."},
    {0xE103, kChinese, L"第%d行不是以CR LF结尾。"},
    {0xE104, kEnglish, L"Line %d is longer than 49 characters."},
    {0xE104, kChinese, L"第%d行超过49个字符。"},
    {0xE105, kEnglish, L"Line %d holds no number."},
    {0xE105, kChinese, L"第%d行没有数字。"},
    {0xE106, kEnglish, L"The file ends after %d lines; a preset file has 1423."},
    {0xE106, kChinese, L"文件在第%d行后结束，预设文件有1423行。"},
    {0xE107, kEnglish, L"The file has more than 1423 lines."},
    {0xE107, kChinese, L"文件超过1423行。"},
    // The C source export before it replaces a file.
    {0xE108, kEnglish, L"%s already exists.\nDo you want to replace it?"},
    {0xE108, kChinese, L"%s 已存在。\n要替换它吗？"},
};

bool RegisterTable() {
  platform::RegisterStrings(kEntries);
  return true;
}

const bool Registered = RegisterTable();

}  // namespace
