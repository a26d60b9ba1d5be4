// The texts of the preset text file and the C source export, English (1033) and Chinese
// (2052).
#include "platform/strings.h"
#include "resources/resource_ids.h"

namespace {

// Each text has one row per language, and both rows must keep the same placeholders, because the
// argument does not depend on the language: one %d for a line number or count, one %s for the file
// name. String 137 is an MFC file dialog filter: descriptions and patterns alternate between bars,
// and a double bar ends the list, so only the descriptions can be translated. The figures 138, 49
// and 1423 are written into the texts and do not follow a change of the file format.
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
    {kPresetFileByteOrderMarkString, kEnglish,
     L"The file starts with a byte-order mark; a preset file has none."},
    {kPresetFileByteOrderMarkString, kChinese, L"文件以字节顺序标记开头，预设文件没有该标记。"},
    {kPresetFileNoMarkString, kEnglish, L"Line 1 is not 138, the mark of a preset file."},
    {kPresetFileNoMarkString, kChinese, L"第1行不是预设文件的标记138。"},
    {kPresetFileBadLineEndString, kEnglish, L"Line %d does not end with CR LF."},
    {kPresetFileBadLineEndString, kChinese, L"第%d行不是以CR LF结尾。"},
    {kPresetFileLineTooLongString, kEnglish, L"Line %d is longer than 49 characters."},
    {kPresetFileLineTooLongString, kChinese, L"第%d行超过49个字符。"},
    {kPresetFileNoNumberString, kEnglish, L"Line %d holds no number."},
    {kPresetFileNoNumberString, kChinese, L"第%d行没有数字。"},
    {kPresetFileTooFewLinesString, kEnglish, L"The file ends after %d lines; a preset file has 1423."},
    {kPresetFileTooFewLinesString, kChinese, L"文件在第%d行后结束，预设文件有1423行。"},
    {kPresetFileTooManyLinesString, kEnglish, L"The file has more than 1423 lines."},
    {kPresetFileTooManyLinesString, kChinese, L"文件超过1423行。"},
    // The C source export before it replaces a file.
    {kReplaceFileString, kEnglish, L"%s already exists.\nDo you want to replace it?"},
    {kReplaceFileString, kChinese, L"%s 已存在。\n要替换它吗？"},
};

// The rows already have the type RegisterStrings takes, so no intermediate vector is built.
bool RegisterTable() {
  platform::RegisterStrings(kEntries);
  return true;
}

const bool Registered = RegisterTable();

}  // namespace
