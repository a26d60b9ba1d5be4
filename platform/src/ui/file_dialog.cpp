// CFileDialog: its answerer, the rules a chosen name goes through, and its window.
#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "answerers.h"
#include "button_captions.h"
#include "control_base.h"
#include "file_dialog_rules.h"
#include "modal_popup.h"
#include "platform/combobox.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/thread_language.h"

namespace platform::ui {
namespace {

namespace fs = std::filesystem;

constexpr int kFolderEdit = 1001;
constexpr int kList = 1002;
constexpr int kNameEdit = 1003;
constexpr int kTypeCombo = 1004;

struct Setup {
  bool open = true;
  HWND owner = nullptr;
  std::wstring title;
  std::vector<test::FileFilter> filters;
  std::wstring defaultExtension;
  std::wstring fileName;
  DWORD flags = 0;
  std::wstring folder;
  LANGID language = 0;
  int filterIndex = 1;
};

const wchar_t* Text(const Setup& s, const wchar_t* english, const wchar_t* chinese) {
  return IsChinese(s.language) ? chinese : english;
}

bool IsFolder(const std::wstring& path) {
  std::error_code error;
  return fs::is_directory(fs::path(path), error);
}

bool Exists(const std::wstring& path) {
  std::error_code error;
  return fs::exists(fs::path(path), error);
}

std::wstring Formatted(const wchar_t* format, const std::wstring& name) {
  std::wstring out(format);
  size_t at = out.find(L"%s");
  if (at != std::wstring::npos) out.replace(at, 2, name);
  return out;
}

// What a name chosen in the dialog becomes: the path to return, or nothing when the
// dialog stays open (a question was answered No, a file that must exist is missing).
std::optional<std::wstring> Accept(const Setup& s, HWND boxOwner, const std::wstring& folder,
                                   const std::wstring& typed, int filterIndex) {
  std::wstring path = ResolveTyped(folder, typed);
  std::wstring pattern;
  if (filterIndex >= 1 && filterIndex <= static_cast<int>(s.filters.size()))
    pattern = s.filters[static_cast<size_t>(filterIndex - 1)].pattern.str();
  std::wstring extension = ExtensionToAdd(path, pattern, s.defaultExtension);
  if (!extension.empty()) path += L"." + extension;
  if (s.open && (s.flags & OFN_FILEMUSTEXIST) && !Exists(path)) {
    std::wstring text = Formatted(Text(s, L"%s\nFile not found.\nCheck the file name and try again.",
                                       L"%s\n找不到文件。\n请检查文件名后重试。"),
                                  PathFileName(path));
    MessageBoxExW(boxOwner, text.c_str(), s.title.c_str(), MB_OK | MB_ICONWARNING, s.language);
    return std::nullopt;
  }
  if (!s.open && (s.flags & OFN_OVERWRITEPROMPT) && Exists(path)) {
    std::wstring text =
        Formatted(Text(s, L"%s already exists.\nDo you want to replace it?", L"%s 已存在。\n要替换它吗？"),
                  PathFileName(path));
    if (MessageBoxExW(boxOwner, text.c_str(), s.title.c_str(), MB_YESNO | MB_ICONWARNING, s.language) !=
        IDYES)
      return std::nullopt;
  }
  return path;
}

class FileDialogWindow : public ModalPopup {
 public:
  explicit FileDialogWindow(const Setup& setup) : s_(setup), folder_(setup.folder) {}

  // IDOK with *path and *filterIndex set, or IDCANCEL.
  int Show(std::wstring* path, int* filterIndex) {
    const int width = Scale(560);
    const int m = Scale(12);
    const int labelW = Scale(96);
    const int rowH = Scale(24);
    if (!CreatePopup(s_.owner, s_.title, width, Scale(386))) return IDCANCEL;
    int fieldX = m + labelW;
    int fieldW = width - fieldX - m;
    AddControl(WC_STATICW, Text(s_, L"Look in:", L"查找范围:"), SS_LEFT | SS_CENTERIMAGE, IDC_LABEL, m, m,
               labelW, rowH);
    folderEdit_ = AddControl(WC_EDITW, L"", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, kFolderEdit,
                             fieldX, m, fieldW, rowH);
    list_ = AddControl(WC_LISTBOXW, L"", LBS_NOTIFY | WS_TABSTOP | WS_BORDER, kList, m, m + rowH + Scale(8),
                       width - 2 * m, Scale(230));
    int nameY = m + rowH + Scale(8) + Scale(230) + Scale(10);
    AddControl(WC_STATICW, Text(s_, L"File name:", L"文件名:"), SS_LEFT | SS_CENTERIMAGE, IDC_LABEL, m, nameY,
               labelW, rowH);
    nameEdit_ = AddControl(WC_EDITW, s_.fileName.c_str(), ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER,
                           kNameEdit, fieldX, nameY, fieldW, rowH);
    int typeY = nameY + rowH + Scale(8);
    AddControl(WC_STATICW,
               s_.open ? Text(s_, L"Files of type:", L"文件类型:") : Text(s_, L"Save as type:", L"保存类型:"),
               SS_LEFT | SS_CENTERIMAGE, IDC_LABEL, m, typeY, labelW, rowH);
    typeCombo_ = AddControl(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_TABSTOP, kTypeCombo, fieldX, typeY,
                            fieldW, Scale(200));
    for (const test::FileFilter& f : s_.filters)
      ::SendMessageW(typeCombo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.GetString()));
    ::SendMessageW(typeCombo_, CB_SETCURSEL, static_cast<WPARAM>(s_.filterIndex - 1), 0);
    int buttonW = Scale(88);
    int buttonY = typeY + rowH + Scale(12);
    AddControl(WC_BUTTONW, s_.open ? Text(s_, L"Open", L"打开") : Text(s_, L"Save", L"保存"),
               BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, width - m - 2 * buttonW - Scale(8), buttonY, buttonW,
               Scale(26));
    AddControl(WC_BUTTONW, ButtonCaption(IDCANCEL, s_.language), BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL,
               width - m - buttonW, buttonY, buttonW, Scale(26));
    Fill();
    ::SendMessageW(nameEdit_, EM_SETSEL, 0, -1);
    int result = RunModal(nameEdit_);
    if (result == IDOK) {
      *path = path_;
      *filterIndex = filterIndex_;
    }
    return result == IDOK ? IDOK : IDCANCEL;
  }

 protected:
  void OnButton(int id) override {
    if (id == IDCANCEL) return End(IDCANCEL);
    if (id != IDOK) return;
    if (::GetFocus() == folderEdit_) return Navigate(ResolveTyped(folder_, ControlText(folderEdit_)));
    std::wstring typed = ControlText(nameEdit_);
    if (typed.empty()) {
      int sel = static_cast<int>(::SendMessageW(list_, LB_GETCURSEL, 0, 0));
      if (sel >= 0 && sel < static_cast<int>(entries_.size()) && entries_[static_cast<size_t>(sel)].folder)
        Navigate(entries_[static_cast<size_t>(sel)].path);
      return;
    }
    Choose(typed);
  }

  void OnControl(int id, UINT code, HWND) override {
    if (id == kTypeCombo && code == CBN_SELCHANGE) return Fill();
    if (id != kList) return;
    int sel = static_cast<int>(::SendMessageW(list_, LB_GETCURSEL, 0, 0));
    if (sel < 0 || sel >= static_cast<int>(entries_.size())) return;
    const Entry entry = entries_[static_cast<size_t>(sel)];
    if (code == LBN_SELCHANGE && !entry.folder) ::SetWindowTextW(nameEdit_, PathFileName(entry.path).c_str());
    if (code == LBN_DBLCLK) {
      if (entry.folder) return Navigate(entry.path);
      Choose(PathFileName(entry.path));
    }
  }

 private:
  struct Entry {
    std::wstring path;
    bool folder;
  };
  static constexpr int IDC_LABEL = 0xFFFF;

  int FilterIndex() const { return static_cast<int>(::SendMessageW(typeCombo_, CB_GETCURSEL, 0, 0)) + 1; }

  void Choose(const std::wstring& typed) {
    std::wstring resolved = ResolveTyped(folder_, typed);
    if (IsFolder(resolved)) {
      ::SetWindowTextW(nameEdit_, L"");
      return Navigate(resolved);
    }
    std::optional<std::wstring> path = Accept(s_, m_hWnd, folder_, typed, FilterIndex());
    if (!path) return;
    path_ = *path;
    filterIndex_ = FilterIndex();
    End(IDOK);
  }

  void Navigate(const std::wstring& folder) {
    if (!IsFolder(folder)) {
      MessageBeep(0);
      return;
    }
    folder_ = folder;
    Fill();
  }

  void Fill() {
    ::SetWindowTextW(folderEdit_, folder_.c_str());
    ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    entries_.clear();
    std::vector<Entry> folders;
    std::vector<Entry> files;
    std::wstring pattern;
    int index = FilterIndex();
    if (index >= 1 && index <= static_cast<int>(s_.filters.size()))
      pattern = s_.filters[static_cast<size_t>(index - 1)].pattern.str();
    std::error_code error;
    for (fs::directory_iterator it(fs::path(folder_), fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
      std::wstring name = it->path().filename().wstring();
      if (name.empty() || name[0] == L'.') continue;
      std::error_code kindError;
      if (it->is_directory(kindError)) {
        folders.push_back(Entry{it->path().wstring(), true});
      } else if (pattern.empty() || MatchesPattern(name, pattern)) {
        files.push_back(Entry{it->path().wstring(), false});
      }
    }
    auto byName = [](const Entry& a, const Entry& b) { return PathFileName(a.path) < PathFileName(b.path); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    if (folder_ != L"/")
      entries_.push_back(Entry{PathFolder(folder_).empty() ? L"/" : PathFolder(folder_), true});
    entries_.insert(entries_.end(), folders.begin(), folders.end());
    entries_.insert(entries_.end(), files.begin(), files.end());
    bool first = folder_ != L"/";
    for (const Entry& e : entries_) {
      std::wstring label = e.folder ? L"[" + (first ? std::wstring(L"..") : PathFileName(e.path)) + L"]"
                                    : PathFileName(e.path);
      first = false;
      ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    }
  }

  Setup s_;
  std::wstring folder_;
  std::wstring path_;
  int filterIndex_ = 1;
  std::vector<Entry> entries_;
  HWND folderEdit_ = nullptr;
  HWND list_ = nullptr;
  HWND nameEdit_ = nullptr;
  HWND typeCombo_ = nullptr;
};

}  // namespace
}  // namespace platform::ui

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd* parent, DWORD, BOOL)
    : open_(openFileDialog != FALSE),
      defaultExtension_(defaultExtension),
      fileName_(fileName),
      filterText_(filter) {
  m_pParentWnd = parent;
  m_ofn.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
  m_ofn.Flags = flags;
  m_ofn.lpstrDefExt = defaultExtension_.IsEmpty() ? nullptr : defaultExtension_.GetString();
  // The filter as the dialog keeps it: the '|' turned into '\0'.
  filterBuffer_ = filterText_.str();
  for (wchar_t& c : filterBuffer_)
    if (c == L'|') c = L'\0';
  filterBuffer_.push_back(L'\0');
  m_ofn.lpstrFilter = filter ? filterBuffer_.c_str() : nullptr;
  std::wcsncpy(fileBuffer_, fileName_.GetString(), std::size(fileBuffer_) - 1);
  m_ofn.lpstrFile = fileBuffer_;
  m_ofn.nMaxFile = static_cast<DWORD>(std::size(fileBuffer_));
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
  using namespace platform;
  ui::Setup s;
  s.open = open_;
  s.owner = GetSafeOwner(m_ofn.hwndOwner ? m_ofn.hwndOwner
                                         : (m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr));
  s.language = GetThreadUILanguage();
  s.title = m_ofn.lpstrTitle && *m_ofn.lpstrTitle
                ? std::wstring(m_ofn.lpstrTitle)
                : std::wstring(open_ ? ui::Text(s, L"Open", L"打开") : ui::Text(s, L"Save As", L"另存为"));
  s.filters = ui::ParseFilter(filterText_.IsEmpty() ? nullptr : filterText_.GetString());
  s.defaultExtension = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : L"";
  s.flags = m_ofn.Flags;
  std::error_code error;
  std::wstring cwd = std::filesystem::current_path(error).wstring();
  s.folder = cwd;
  if (m_ofn.lpstrInitialDir) {
    if (auto dir = ResolvePath(m_ofn.lpstrInitialDir); dir && ui::IsFolder(dir->wstring()))
      s.folder = dir->wstring();
  }
  std::wstring name = m_ofn.lpstrFile ? m_ofn.lpstrFile : fileName_.str();
  if (name.find_first_of(L"/\\") != std::wstring::npos) {
    std::wstring full = ui::ResolveTyped(s.folder, name);
    if (ui::IsFolder(ui::PathFolder(full))) {
      s.folder = ui::PathFolder(full);
      name = ui::PathFileName(full);
    }
  }
  s.fileName = name;
  DWORD index = m_ofn.nFilterIndex == 0 ? 1 : m_ofn.nFilterIndex;
  s.filterIndex = static_cast<int>(index);

  std::wstring chosen;
  INT_PTR result = IDCANCEL;
  test::FileDialogRequest request{open_,
                                  s.owner,
                                  CString(s.title),
                                  filterText_,
                                  s.filters,
                                  CString(s.defaultExtension),
                                  CString(s.fileName),
                                  s.flags,
                                  CString(s.folder),
                                  1};
  for (;; ++request.attempt) {
    std::optional<test::FileDialogAnswer> answer = ui::AskFileDialogAnswerer(request);
    if (!answer) {
      ui::FileDialogWindow window(s);
      int chosenIndex = static_cast<int>(index);
      result = window.Show(&chosen, &chosenIndex);
      index = static_cast<DWORD>(chosenIndex);
      break;
    }
    if (answer->result != IDOK) {
      result = IDCANCEL;
      break;
    }
    index = static_cast<DWORD>(std::max(1, answer->filterIndex));
    if (std::optional<std::wstring> path =
            ui::Accept(s, s.owner, s.folder, answer->path.str(), static_cast<int>(index))) {
      chosen = *path;
      result = IDOK;
      break;
    }
  }
  path_ = result == IDOK ? CString(chosen) : CString();
  if (result == IDOK && m_ofn.lpstrFile && m_ofn.nMaxFile > 0) {
    std::wcsncpy(m_ofn.lpstrFile, chosen.c_str(), m_ofn.nMaxFile - 1);
    m_ofn.lpstrFile[m_ofn.nMaxFile - 1] = L'\0';
  }
  m_ofn.nFilterIndex = index;
  return result;
}

CString CFileDialog::GetFileName() const {
  return CString(platform::ui::PathFileName(path_.str()));
}
CString CFileDialog::GetFileExt() const {
  return CString(platform::ui::PathExtension(path_.str()));
}
CString CFileDialog::GetFileTitle() const {
  return CString(platform::ui::PathTitle(path_.str()));
}
CString CFileDialog::GetFolderPath() const {
  return CString(platform::ui::PathFolder(path_.str()));
}
