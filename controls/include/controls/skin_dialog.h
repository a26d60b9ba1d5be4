// CSkinDialog: the base of the program's skinned modal dialogs. They look like the main window:
// borderless, painted by the program on a dark ground, dragged by a press anywhere on their
// body, with owner-drawn buttons whose faces are skin bitmaps and whose captions come from the
// string table in the skin's caption font (look::MakeCaptionFont).
//
// What the base does, for every dialog derived from it:
// - WM_PAINT paints the ground: bitmap 299 (or the one given to LoadBackground) stretched over
//   the whole client area; PaintBackground may paint another ground (PaintTitledGround).
// - WM_NCHITTEST answers HTCAPTION where the default answer is HTCLIENT, so a press on the body
//   (not on a control) moves the window; every other answer stays.
// - WM_CTLCOLOR* asks CtlColour with the kind of control and the default answer. The default
//   CtlColour draws buttons, static texts, read-only and disabled edits (and the dialog) in
//   look::kCaptionGrey on a transparent ground with the null brush, and leaves edits and list boxes
//   at the default.
// - WM_DRAWITEM asks ButtonFace for the control; a control with a face is drawn by
//   look::DrawFace over the item rectangle: its picture stretched over it and, when it has one,
//   its caption centred on one line in the face's colour and height. Every request is then
//   passed on to the default handling.
// Button pictures and caption fonts are loaded per draw request; the background, the brushes and
// the title and label fonts live as long as the dialog object. Nothing here reports a failure:
// a bitmap or font that cannot be made leaves its picture or text undrawn.
//
// A derived dialog puts its set-up steps into OnInitDialog after the base initialisation, in
// its own order (LoadBackground first, then brushes, button sizes and fonts), and chains its
// message map to CSkinDialog's. The modal loop keeps every window's timers running.
#pragma once

#include "look/face.h"
#include "look/palette.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/gdi.h"

// The skin's bitmaps. Faces that exist per DPI class are chosen with the Cancel*/Switch*
// functions below, from the skin's families by name.
constexpr int kDialogBackgroundBitmap = 299;   // 420 x 244, stretched over the dialog
constexpr int kTextButtonPressedBitmap = 199;  // 88 x 24
constexpr int kTextButtonBitmap = 200;

class CSkinDialog : public CDialogEx {
 public:
  CSkinDialog(UINT templateId, CWnd* parent);

  // The Cancel button's faces and size bitmap, and the setup dialog's no-signal mute switch,
  // for the DPI class of ScreenDpiX.
  static int CancelFaceBitmap(bool pressed);
  static int CancelSizeBitmap();
  // The start-up dialog's Cancel faces, which the filter dialog and the delay calculator wear too.
  static int StartCancelFaceBitmap(bool pressed);
  static int SwitchFaceBitmap(bool on);
  // The drop button picture (PNG) of the combo boxes, for the DPI class of ScreenDpiX.
  static int DropArrowPng();
  // A text button's face: 199 when pressed, 200 otherwise, with the caption of string captionId
  // (none for 0).
  static look::Face TextFace(bool pressed, UINT captionId, COLORREF colour, int captionHeight);
  // The height of a class table (classes 0..4) for the DPI class of ScreenDpiX.
  static int ForDpiClass(const int (&perClass)[5]);
  // The cell height of the dialogs' titles, 14, 16, 18, 20, 22 by DPI class.
  static int TitleFontHeight();

 protected:
  // Set-up steps.
  // Loads the ground bitmap and reads its size.
  void LoadBackground(int bitmapId = kDialogBackgroundBitmap);
  // Gives control `id` the size of a bitmap where it stands.
  void SizeToBitmap(int id, int bitmapId);
  // Gives control `id` a size where it stands.
  void SizeControl(int id, SIZE size);
  // Sets a label's text to a string of the table and gives it the font (GiveLabelFont).
  void SetTextAndFont(int id, UINT stringId, CFont& font);
  // Gives a label the font, and where the label is lower than the font's character cell, that
  // height, so that its text keeps its lowest pixels: a label that centres its text from top to
  // bottom grows about its middle, any other downwards.
  void GiveLabelFont(CWnd& label, CFont& font);
  // Makes TitleFont of TitleFontHeight and gives it and the text (or a string of the table) to the
  // title label `id`.
  void ShowTitle(int id, const CString& text);
  void ShowTitle(int id, UINT stringId);

  // Hooks.
  // Paints the ground; the default stretches Background over `client`.
  virtual void PaintBackground(CDC& dc, const CRect& client);
  // The answer to WM_CTLCOLOR*; `kind` is CTLCOLOR_EDIT, CTLCOLOR_STATIC, ...
  virtual HBRUSH CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush);
  // The face of owner-drawn control `id`; false leaves the control to the default handling.
  virtual bool ButtonFace(int id, bool pressed, look::Face& face);

  // Answers CtlColour may give.
  // Text in `colour` on a transparent ground, the null brush.
  static HBRUSH TransparentText(CDC* dc, COLORREF colour);
  // look::kEditText on a transparent ground, GroundBrush.
  HBRUSH EditColours(CDC* dc);
  // Edits and list boxes (the kinds that keep their own ground).
  static bool IsEditKind(UINT kind);

  afx_msg void OnPaint();
  afx_msg LRESULT OnNcHitTest(CPoint screenPoint);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);

  DECLARE_MESSAGE_MAP()

  CBitmap Background;
  SIZE BackgroundSize = {0, 0};
  // The brush of the dialog's row (edit ground or white); made by the dialog's set-up.
  CBrush GroundBrush;
  CFont TitleFont;
  CFont LabelFont;
};

// The ground of a dialog with a title strip, T = titleHeight: (1, 1, W - 1, T) title strip,
// (1, T, W - 1, H - 1) body, a one-pixel frame line round it.
void PaintTitledGround(CDC& dc, const CRect& client, int titleHeight);
