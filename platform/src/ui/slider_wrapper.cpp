// The MFC-style wrapper of the trackbar: each member sends its control message.
#include "platform/slider.h"

#include "control_wrapper_messages.h"

using platform::wrappers::AsWParam;
using platform::wrappers::CreateControl;
using platform::wrappers::Send;

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(this, TRACKBAR_CLASSW, L"", style, rect, parent, id);
}
// The minimum must go first. TrackbarProc raises a maximum that lies below the current minimum, so
// going from 0..100 to -50..-10 with the maximum first would leave it at 0. The first message
// passes FALSE so that a redraw happens once, with the final range.
void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw) {
  Send(this, TBM_SETRANGEMIN, FALSE, minimum);
  Send(this, TBM_SETRANGEMAX, redraw, maximum);
}
void CSliderCtrl::SetRangeMin(int minimum, BOOL redraw) {
  Send(this, TBM_SETRANGEMIN, redraw, minimum);
}
void CSliderCtrl::SetRangeMax(int maximum, BOOL redraw) {
  Send(this, TBM_SETRANGEMAX, redraw, maximum);
}
void CSliderCtrl::GetRange(int& minimum, int& maximum) const {
  minimum = GetRangeMin();
  maximum = GetRangeMax();
}
int CSliderCtrl::GetRangeMin() const {
  return static_cast<int>(Send(this, TBM_GETRANGEMIN));
}
int CSliderCtrl::GetRangeMax() const {
  return static_cast<int>(Send(this, TBM_GETRANGEMAX));
}
// Moves the thumb without notifying the parent; TrackbarProc sends scroll messages for user input
// alone.
void CSliderCtrl::SetPos(int pos) {
  Send(this, TBM_SETPOS, TRUE, pos);
}
int CSliderCtrl::GetPos() const {
  return static_cast<int>(Send(this, TBM_GETPOS));
}
// Returns the previous line size. TrackbarProc raises sizes below 1 to 1.
int CSliderCtrl::SetLineSize(int size) {
  return static_cast<int>(Send(this, TBM_SETLINESIZE, 0, size));
}
int CSliderCtrl::GetLineSize() const {
  return static_cast<int>(Send(this, TBM_GETLINESIZE));
}
// The previous size returned may be one that TrackbarProc derived from the range, if none was set
// before.
int CSliderCtrl::SetPageSize(int size) {
  return static_cast<int>(Send(this, TBM_SETPAGESIZE, 0, size));
}
int CSliderCtrl::GetPageSize() const {
  return static_cast<int>(Send(this, TBM_GETPAGESIZE));
}
void CSliderCtrl::SetTicFreq(int frequency) {
  Send(this, TBM_SETTICFREQ, AsWParam(frequency));
}
// The rectangle is in the client coordinates of the trackbar.
void CSliderCtrl::GetThumbRect(LPRECT rect) const {
  Send(this, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(rect));
}
void CSliderCtrl::GetChannelRect(LPRECT rect) const {
  Send(this, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(rect));
}
