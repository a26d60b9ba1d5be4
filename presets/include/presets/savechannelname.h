// CSaveChannelName: the rename dialog of one output channel. It shows the output's current name
// read-only (edit 1237; the output's label "CH1".."CH12" when the name is empty) and takes a new
// one in edit 1238, which has the focus and starts empty. OK and Enter read the new name and
// end with IDOK; Cancel and Esc end with IDCANCEL. The caller reads GetNewName after IDOK.
//
// The current name is read from the output's 20-byte entry of ChannelNames as the device keeps
// it (the system ANSI code page, zero-filled): its bytes up to the first zero, all 20 when it
// has none, never beyond them.
//
// Skin: ground 299 stretched; the output's label as the title in its strip, in look::kCaptionGrey as the
// file dialog's; labels 1536 and 1537 in look::kLabelGrey on a transparent ground in
// the label font of ScaleDpi(12); edit 1237 and the new name's edit keep the default colours;
// OK and Cancel as text buttons (strings 203, 204) in look::kLabelGrey, captions of ScaleDpi(12).
#pragma once

#include "controls/skin_dialog.h"
#include "platform/cstring.h"
#include "protocol/commands.h"
#include "resources/resource_ids.h"

class CSaveChannelName : public CSkinDialog {
 public:
  enum { IDD = kChannelNameDialog };

  // output: 0..11; name: the output's 20-byte entry of ChannelNames.
  CSaveChannelName(int output, const char* name, CWnd* parent = nullptr);

  CString GetNewName() const { return NewName; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  HBRUSH CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) override;
  bool ButtonFace(int id, bool pressed, look::Face& face) override;
  // The label font on the two labels.
  void InitFonts();
  afx_msg void OnBnClickedOk();

  DECLARE_MESSAGE_MAP()

 private:
  int Output;
  CString OldName;
  CString NewName;
  // The output's label; the window's title, shown in the strip.
  CString TitleName;
};
