// The captions of the main window's owner-drawn buttons and the outputs' default names,
// English (1033) and Chinese (2052).
#include "platform/strings.h"
#include "resources/resource_ids.h"

#include <vector>

namespace {

struct Row {
  UINT Id;
  const wchar_t* English;
  const wchar_t* Chinese;
};

// The channel names lie in three id runs: CH1 to CH6 at 114 to 119, CH7 and CH8 at 167 and 168,
// CH9 to CH12 at 212 to 215. A single offset therefore cannot turn a channel number into its id.
constexpr Row kRows[] = {
    {112, L"GEQ", L"图示均衡"},      {113, L"PEQ", L"参数均衡"},
    {114, L"CH1", L"CH1"},           {115, L"CH2", L"CH2"},
    {116, L"CH3", L"CH3"},           {117, L"CH4", L"CH4"},
    {118, L"CH5", L"CH5"},           {119, L"CH6", L"CH6"},
    {120, L"BypassEQ", L"直通均衡"}, {121, L"ResetEQ", L"重置均衡"},
    {122, L"ResetAll", L"重置全部"}, {125, L"Delay(ms)", L"毫秒"},
    {126, L"Delay(cm)", L"厘米"},    {161, L"SaveDSP", L"保存DSP"},
    {162, L"SavePC", L"保存电脑"},   {163, L"LoadDSP", L"调用DSP"},
    {164, L"LoadPC", L"调用电脑"},   {165, L"Source", L"选择音源"},
    {166, L"Updata", L"固件升级"},   {167, L"CH7", L"CH7"},
    {168, L"CH8", L"CH8"},           {172, L"Link", L"联调"},
    {173, L"Filter", L"滤波器设置"}, {174, L"InputVol", L"输入音量"},
    {175, L"File", L"场景"},         {176, L"DelayCale", L"延时计算"},
    {212, L"CH9", L"CH9"},           {213, L"CH10", L"CH10"},
    {214, L"CH11", L"CH11"},         {215, L"CH12", L"CH12"},
    {220, L"Setup", L"设置"},
};

bool RegisterTable() {
  std::vector<platform::StringResource> entries;
  // Both texts are pushed without a null check, so each row needs a Chinese text even where it
  // equals the English one, as for CH1.
  for (const Row& row : kRows) {
    entries.push_back({row.Id, kEnglish, row.English});
    entries.push_back({row.Id, kChinese, row.Chinese});
  }
  platform::RegisterStrings(entries);
  return true;
}

// Initialising this constant is what fills the string table.
const bool Registered = RegisterTable();

}  // namespace
