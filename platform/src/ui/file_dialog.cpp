// CFileDialog: its reply, the rules a chosen name goes through, and its window.
#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "button_captions.h"
#include "control_base.h"
#include "file_dialog_rules.h"
#include "modal_popup.h"
#include "platform/combobox.h"
#include "platform/file_names.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/thread_language.h"
#include "file_dialog_replies.h"

namespace platform::ui {
namespace {

namespace fs = std::filesystem;

constexpr int kFolderEdit = 1001;
constexpr int kList = 1002;
constexpr int kNameEdit = 1003;
constexpr int kTypeCombo = 1004;

// What DoModal works out before a dialog is shown; the window and Accept both read it. FilterIndex
// counts from 1.
struct Setup {
  bool Open = true;
  HWND Owner = nullptr;
  std::wstring Title;
  std::vector<test::FileFilter> Filters;
  std::wstring DefaultExtension;
  std::wstring FileName;
  DWORD Flags = 0;
  std::wstring Folder;
  LANGID Language = 0;
  int FilterIndex = 1;
};

const wchar_t* Text(const Setup& s, const wchar_t* english, const wchar_t* chinese) {
  return IsChinese(s.Language) ? chinese : english;
}

bool IsFolder(const std::wstring& path) {
  // The error_code overload makes a missing or unreadable path count as no folder instead of
  // throwing.
  std::error_code error;
  return fs::is_directory(PathOfText(path), error);
}

bool Exists(const std::wstring& path) {
  std::error_code error;
  return fs::exists(PathOfText(path), error);
}

// Puts name in place of the first %s by plain text replacement, so a percent sign inside the name
// is not taken as a format.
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
  // An index outside the filter list leaves the pattern empty.
  if (filterIndex >= 1 && filterIndex <= static_cast<int>(s.Filters.size()))
    pattern = s.Filters[static_cast<size_t>(filterIndex - 1)].Pattern.Str();
  std::wstring extension = ExtensionToAdd(path, pattern, s.DefaultExtension);
  // Added before the existence checks below, so they and the questions concern the final name:
  // when "txt" is to be added to "a", it is a.txt that must exist or may be replaced.
  if (!extension.empty()) path += L"." + extension;
  // Without OFN_FILEMUSTEXIST, a missing file's path is returned like any other.
  if (s.Open && (s.Flags & OFN_FILEMUSTEXIST) && !Exists(path)) {
    std::wstring text = Formatted(Text(s, L"%s\nFile not found.\nCheck the file name and try again.",
                                       L"%s\n找不到文件。\n请检查文件名后重试。"),
                                  PathFileName(path));
    MessageBoxExW(boxOwner, text.c_str(), s.Title.c_str(), MB_OK | MB_ICONWARNING, s.Language);
    return std::nullopt;
  }
  if (!s.Open && (s.Flags & OFN_OVERWRITEPROMPT) && Exists(path)) {
    std::wstring text =
        Formatted(Text(s, L"%s already exists.\nDo you want to replace it?", L"%s 已存在。\n要替换它吗？"),
                  PathFileName(path));
    // Any answer but Yes gives no path, which sends the user back to the dialog.
    if (MessageBoxExW(boxOwner, text.c_str(), s.Title.c_str(), MB_YESNO | MB_ICONWARNING, s.Language) !=
        IDYES)
      return std::nullopt;
  }
  return path;
}

// The dialog's window. Show builds the controls and runs the modal loop; buttons and list events
// then lead either to Navigate, which changes Folder and relists it, or to Choose, which ends the
// loop once Accept gives a path. Row n of List stands for Entries[n], and the handlers depend on
// that.
class FileDialogWindow : public ModalPopup {
 public:
  explicit FileDialogWindow(const Setup& setup) : S(setup), Folder(setup.Folder) {}

  // IDOK with *path and *filterIndex set, or IDCANCEL.
  int Show(std::wstring* path, int* filterIndex) {
    const int width = Scale(560);
    const int m = Scale(12);
    const int labelW = Scale(96);
    const int rowH = Scale(24);
    if (!CreatePopup(S.Owner, S.Title, width, Scale(386))) return IDCANCEL;
    int fieldX = m + labelW;
    int fieldW = width - fieldX - m;
    AddControl(WC_STATICW, Text(S, L"Look in:", L"查找范围:"), SS_LEFT | SS_CENTERIMAGE, IDC_LABEL, m, m,
               labelW, rowH);
    FolderEdit = AddControl(WC_EDITW, L"", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, kFolderEdit,
                            fieldX, m, fieldW, rowH);
    // There is no LBS_SORT here: the list box must keep the order in which Fill adds rows, or its
    // indexes would no longer match Entries.
    List = AddControl(WC_LISTBOXW, L"", LBS_NOTIFY | WS_TABSTOP | WS_BORDER, kList, m, m + rowH + Scale(8),
                      width - 2 * m, Scale(230));
    // Each row's position builds on the one above. Before scaling, the name row is at 12 + 24 + 8
    // + 230 + 10 = 284, the type row at 316 and the buttons at 352, ending at 378 within the
    // height of 386. A change to one height has to be carried into the others.
    int nameY = m + rowH + Scale(8) + Scale(230) + Scale(10);
    AddControl(WC_STATICW, Text(S, L"File name:", L"文件名:"), SS_LEFT | SS_CENTERIMAGE, IDC_LABEL, m, nameY,
               labelW, rowH);
    NameEdit = AddControl(WC_EDITW, S.FileName.c_str(), ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER,
                          kNameEdit, fieldX, nameY, fieldW, rowH);
    int typeY = nameY + rowH + Scale(8);
    AddControl(WC_STATICW,
               S.Open ? Text(S, L"Files of type:", L"文件类型:") : Text(S, L"Save as type:", L"保存类型:"),
               SS_LEFT | SS_CENTERIMAGE, IDC_LABEL, m, typeY, labelW, rowH);
    // For a combo box the height includes the opened list, hence 200 rather than the row height.
    TypeCombo = AddControl(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_TABSTOP, kTypeCombo, fieldX, typeY,
                           fieldW, Scale(200));
    for (const test::FileFilter& f : S.Filters)
      ::SendMessageW(TypeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.Description.GetString()));
    ::SendMessageW(TypeCombo, CB_SETCURSEL, static_cast<WPARAM>(S.FilterIndex - 1), 0);
    int buttonW = Scale(88);
    int buttonY = typeY + rowH + Scale(12);
    AddControl(WC_BUTTONW, S.Open ? Text(S, L"Open", L"打开") : Text(S, L"Save", L"保存"),
               BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, width - m - 2 * buttonW - Scale(8), buttonY, buttonW,
               Scale(26));
    AddControl(WC_BUTTONW, ButtonCaption(IDCANCEL, S.Language), BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL,
               width - m - buttonW, buttonY, buttonW, Scale(26));
    // Must come after the combo box has its selection, because Fill reads the pattern through it.
    Fill();
    ::SendMessageW(NameEdit, EM_SETSEL, 0, -1);
    int result = RunModal(NameEdit);
    // The outputs are written only on OK; DoModal relies on its filter index staying unchanged
    // after Cancel.
    if (result == IDOK) {
      *path = Path;
      *filterIndex = ChosenFilterIndex;
    }
    return result == IDOK ? IDOK : IDCANCEL;
  }

 protected:
  void OnButton(int id) override {
    if (id == IDCANCEL) return End(IDCANCEL);
    if (id != IDOK) return;
    // With the focus in the folder field, OK goes to that folder and leaves the dialog open.
    if (::GetFocus() == FolderEdit) return Navigate(ResolveTyped(Folder, ControlText(FolderEdit)));
    std::wstring typed = ControlText(NameEdit);
    // With no name typed, OK opens the selected folder if there is one and otherwise does nothing.
    if (typed.empty()) {
      int sel = static_cast<int>(::SendMessageW(List, LB_GETCURSEL, 0, 0));
      if (sel >= 0 && sel < static_cast<int>(Entries.size()) && Entries[static_cast<size_t>(sel)].Folder)
        Navigate(Entries[static_cast<size_t>(sel)].Path);
      return;
    }
    Choose(typed);
  }

  void OnControl(int id, UINT code, HWND) override {
    // The list shows only files that match the filter, so a new filter needs a new list.
    if (id == kTypeCombo && code == CBN_SELCHANGE) return Fill();
    if (id != kList) return;
    int sel = static_cast<int>(::SendMessageW(List, LB_GETCURSEL, 0, 0));
    if (sel < 0 || sel >= static_cast<int>(Entries.size())) return;
    // A copy, not a reference: Navigate ends in Fill, which clears Entries while the entry would
    // still be referred to.
    const Entry entry = Entries[static_cast<size_t>(sel)];
    // Selecting a folder leaves the name field alone, so a name already typed survives browsing.
    if (code == LBN_SELCHANGE && !entry.Folder) ::SetWindowTextW(NameEdit, PathFileName(entry.Path).c_str());
    if (code == LBN_DBLCLK) {
      if (entry.Folder) return Navigate(entry.Path);
      // Only the name is passed on; Choose joins it with the current folder again.
      Choose(PathFileName(entry.Path));
    }
  }

 private:
  struct Entry {
    std::wstring Path;
    bool Folder;
  };
  static constexpr int IDC_LABEL = 0xFFFF;

  // CB_GETCURSEL counts from 0 and gives -1 for no selection, so 0 here means no filter, and the
  // range checks of the callers catch it.
  int FilterIndex() const { return static_cast<int>(::SendMessageW(TypeCombo, CB_GETCURSEL, 0, 0)) + 1; }

  // Handles a name from the field or a double click: a folder is opened, and a file goes through
  // Accept. When Accept gives nothing, the dialog simply stays open.
  void Choose(const std::wstring& typed) {
    std::wstring resolved = ResolveTyped(Folder, typed);
    // Checked before Accept, which would otherwise add an extension to a folder's name or ask
    // about replacing it.
    if (IsFolder(resolved)) {
      ::SetWindowTextW(NameEdit, L"");
      return Navigate(resolved);
    }
    std::optional<std::wstring> path = Accept(S, m_hWnd, Folder, typed, FilterIndex());
    if (!path) return;
    Path = *path;
    ChosenFilterIndex = FilterIndex();
    End(IDOK);
  }

  void Navigate(const std::wstring& folder) {
    if (!IsFolder(folder)) {
      MessageBeep(0);
      return;
    }
    // Copied before Fill runs, because folder may refer to a string inside Entries, which Fill
    // clears.
    Folder = folder;
    Fill();
  }

  // Rebuilds Entries and the list box together from Folder and the selected filter: the parent
  // first, then folders, then matching files.
  void Fill() {
    ::SetWindowTextW(FolderEdit, Folder.c_str());
    ::SendMessageW(List, LB_RESETCONTENT, 0, 0);
    Entries.clear();
    std::vector<Entry> folders;
    std::vector<Entry> files;
    std::wstring pattern;
    int index = FilterIndex();
    if (index >= 1 && index <= static_cast<int>(S.Filters.size()))
      pattern = S.Filters[static_cast<size_t>(index - 1)].Pattern.Str();
    // With this error object a folder that cannot be read ends the loop and leaves a short or
    // empty list instead of throwing.
    std::error_code error;
    for (fs::directory_iterator it(PathOfText(Folder), fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
      std::wstring name = TextOfPath(it->path().filename());
      // Names starting with a dot, hidden by Unix custom, are left out.
      if (name.empty() || name[0] == L'.') continue;
      // Separate from the loop's error, so one entry whose kind cannot be read does not end the
      // listing; it is then handled as a file.
      std::error_code kindError;
      if (it->is_directory(kindError)) {
        folders.push_back(Entry{TextOfPath(it->path()), true});
      } else if (pattern.empty() || MatchesPattern(name, pattern)) {
        files.push_back(Entry{TextOfPath(it->path()), false});
      }
    }
    // Compares character codes, so "B" comes before "a".
    auto byName = [](const Entry& a, const Entry& b) { return PathFileName(a.Path) < PathFileName(b.Path); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    // The root has no parent to offer. Elsewhere the parent is put in ahead of the sorted folders
    // so that it stays on top.
    if (Folder != L"/")
      Entries.push_back(Entry{PathFolder(Folder).empty() ? L"/" : PathFolder(Folder), true});
    Entries.insert(Entries.end(), folders.begin(), folders.end());
    Entries.insert(Entries.end(), files.begin(), files.end());
    // True only for the parent entry, which is labelled [..] instead of by its name.
    bool first = Folder != L"/";
    for (const Entry& e : Entries) {
      std::wstring label = e.Folder ? L"[" + (first ? std::wstring(L"..") : PathFileName(e.Path)) + L"]"
                                    : PathFileName(e.Path);
      first = false;
      ::SendMessageW(List, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    }
  }

  Setup S;
  // The folder shown now; S.Folder keeps the one the dialog started with.
  std::wstring Folder;
  // Path and ChosenFilterIndex are set by Choose just before it ends the dialog with IDOK.
  std::wstring Path;
  int ChosenFilterIndex = 1;
  std::vector<Entry> Entries;
  HWND FolderEdit = nullptr;
  HWND List = nullptr;
  HWND NameEdit = nullptr;
  HWND TypeCombo = nullptr;
};

}  // namespace
}  // namespace platform::ui

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd* parent, DWORD, BOOL)
    : Open(openFileDialog != FALSE),
      DefaultExtension(defaultExtension),
      FileName(fileName),
      FilterText(filter) {
  m_pParentWnd = parent;
  m_ofn.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
  m_ofn.Flags = flags;
  // The m_ofn pointers lead to this object's own strings and buffers; the caller may change them
  // before DoModal, which reads them again.
  m_ofn.lpstrDefExt = DefaultExtension.IsEmpty() ? nullptr : DefaultExtension.GetString();
  // The filter as the dialog keeps it: the '|' turned into '\0'.
  FilterBuffer = FilterText.Str();
  for (wchar_t& c : FilterBuffer)
    if (c == L'|') c = L'\0';
  // A filter list ends with two zero characters. This adds one and c_str supplies the other, so
  // even "Text|*.txt" without closing bars is properly ended.
  FilterBuffer.push_back(L'\0');
  m_ofn.lpstrFilter = filter ? FilterBuffer.c_str() : nullptr;
  std::wcsncpy(FileBuffer, FileName.GetString(), std::size(FileBuffer) - 1);
  m_ofn.lpstrFile = FileBuffer;
  m_ofn.nMaxFile = static_cast<DWORD>(std::size(FileBuffer));
}

CFileDialog::~CFileDialog() = default;

// Gathers the settings, gets a choice from the installed test reply or else from the window, and
// stores the result in Path and m_ofn. The title, flags, folder and name are read from m_ofn now,
// so changes made since construction count; the filters come from the constructor's text.
INT_PTR CFileDialog::DoModal() {
  using namespace platform;
  ui::Setup s;
  s.Open = Open;
  s.Owner = GetSafeOwner(m_ofn.hwndOwner ? m_ofn.hwndOwner
                                         : (m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr));
  s.Language = GetThreadUILanguage();
  s.Title = m_ofn.lpstrTitle && *m_ofn.lpstrTitle
                ? std::wstring(m_ofn.lpstrTitle)
                : std::wstring(Open ? ui::Text(s, L"Open", L"打开") : ui::Text(s, L"Save As", L"另存为"));
  s.Filters = ui::ParseFilter(FilterText.IsEmpty() ? nullptr : FilterText.GetString());
  s.DefaultExtension = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : L"";
  s.Flags = m_ofn.Flags;
  std::error_code error;
  std::wstring cwd = TextOfPath(std::filesystem::current_path(error));
  // The working directory is the starting folder unless the caller's initial directory resolves to
  // an existing folder.
  s.Folder = cwd;
  if (m_ofn.lpstrInitialDir) {
    if (auto dir = ResolvePath(m_ofn.lpstrInitialDir); dir && ui::IsFolder(TextOfPath(*dir)))
      s.Folder = TextOfPath(*dir);
  }
  std::wstring name = m_ofn.lpstrFile ? m_ofn.lpstrFile : FileName.Str();
  // A name with a folder part moves the dialog there: sub/a.txt opens sub with a.txt in the name
  // field. If that folder does not exist, the name stays as given.
  if (name.find_first_of(L"/\\") != std::wstring::npos) {
    std::wstring full = ui::ResolveTyped(s.Folder, name);
    if (ui::IsFolder(ui::PathFolder(full))) {
      s.Folder = ui::PathFolder(full);
      name = ui::PathFileName(full);
    }
  }
  s.FileName = name;
  // nFilterIndex counts from 1, and 0 means the caller set none, so the first filter is taken.
  DWORD index = m_ofn.nFilterIndex == 0 ? 1 : m_ofn.nFilterIndex;
  s.FilterIndex = static_cast<int>(index);

  std::wstring chosen;
  INT_PTR result = IDCANCEL;
  test::FileDialogRequest request{Open,
                                  s.Owner,
                                  CString(s.Title),
                                  FilterText,
                                  s.Filters,
                                  CString(s.DefaultExtension),
                                  CString(s.FileName),
                                  s.Flags,
                                  CString(s.Folder),
                                  1};
  // The reply is asked first on each round; without one, the window is shown and settles the
  // result in a single pass. When Accept refuses a reply's path, Attempt goes up and the reply is
  // asked again, so it can answer differently.
  for (;; ++request.Attempt) {
    std::optional<test::FileDialogAnswer> answer = ui::AskFileDialogReply(request);
    if (!answer) {
      ui::FileDialogWindow window(s);
      int chosenIndex = static_cast<int>(index);
      result = window.Show(&chosen, &chosenIndex);
      index = static_cast<DWORD>(chosenIndex);
      break;
    }
    if (answer->Result != IDOK) {
      result = IDCANCEL;
      break;
    }
    index = static_cast<DWORD>(std::max(1, answer->FilterIndex));
    // The same rules as in the window, so a reply's path also gets its extension and the questions
    // about missing or existing files.
    if (std::optional<std::wstring> path =
            ui::Accept(s, s.Owner, s.Folder, answer->Path.Str(), static_cast<int>(index))) {
      chosen = *path;
      result = IDOK;
      break;
    }
  }
  Path = result == IDOK ? CString(chosen) : CString();
  // The caller's buffer gets at most nMaxFile - 1 characters, and the zero is written by hand
  // because wcsncpy adds none when it cuts. Path keeps the whole name.
  if (result == IDOK && m_ofn.lpstrFile && m_ofn.nMaxFile > 0) {
    std::wcsncpy(m_ofn.lpstrFile, chosen.c_str(), m_ofn.nMaxFile - 1);
    m_ofn.lpstrFile[m_ofn.nMaxFile - 1] = L'\0';
  }
  m_ofn.nFilterIndex = index;
  return result;
}

// This and the getters below take their parts from Path, which DoModal empties on Cancel.
CString CFileDialog::GetFileName() const {
  return CString(platform::ui::PathFileName(Path.Str()));
}
CString CFileDialog::GetFileExt() const {
  return CString(platform::ui::PathExtension(Path.Str()));
}
CString CFileDialog::GetFileTitle() const {
  return CString(platform::ui::PathTitle(Path.Str()));
}
CString CFileDialog::GetFolderPath() const {
  return CString(platform::ui::PathFolder(Path.Str()));
}
