/*
 * Keeps a frame number that the button handlers change and the erase handler draws; Invalidate
 * connects the two, as the picture is painted as the window's background. The window starts out
 * empty, so SetBitmap has to follow CreateThumb for it to get a size.
 */
#include "controls/newsliderwnd.h"

#include "platform/window_class.h"

namespace {

constexpr const wchar_t* kThumbClass = L"CNewSliderWnd";

}  // namespace

BEGIN_MESSAGE_MAP(CNewSliderWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CNewSliderWnd::~CNewSliderWnd() {
  // The window goes while the strip still exists, because erasing reads from it.
  DestroyWindow();
  FreeStrip();
}

void CNewSliderWnd::FreeStrip() {
  if (m_bOwnStrip) delete m_pStrip;
  m_pStrip = nullptr;
  m_bOwnStrip = FALSE;
}

BOOL CNewSliderWnd::CreateThumb(DWORD style, CWnd* parent, UINT id) {
  // The first thumb registers the class, and later ones find it registered.
  if (!platform::IsWindowClassRegistered(kThumbClass)) {
    platform::WindowClassInfo info;
    info.Name = kThumbClass;
    info.Style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    platform::RegisterWindowClass(std::move(info));
  }
  return CreateEx(0, kThumbClass, L"", style, RECT{0, 0, 0, 0}, parent, id);
}

void CNewSliderWnd::SetBitmap(UINT bitmapId, int frameWidth, int frameHeight) {
  FreeStrip();
  m_pStrip = new CNewSliderItem(bitmapId, frameWidth, frameHeight, FALSE);
  m_bOwnStrip = TRUE;
  if (m_hWnd)
    SetWindowPos(nullptr, 0, 0, m_pStrip->GetFrameWidth(), m_pStrip->GetFrameHeight(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CNewSliderWnd::OnEraseBkgnd(CDC* dc) {
  return m_pStrip ? m_pStrip->DrawFrame(dc, m_nFrame, FALSE, nullptr) : FALSE;
}

void CNewSliderWnd::ForwardToParent(UINT message, UINT flags, CPoint point) {
  CWnd* parent = GetParent();
  if (!m_bForwardMouse || !parent) return;
  MapWindowPoints(parent, &point, 1);
  // The casts keep the low 16 bits, so a point left of or above the parent survives as a signed
  // value: -5 travels as 0xFFFB.
  parent->SendMessage(message, flags, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void CNewSliderWnd::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, m_hWnd, 1};
    // A failed request leaves the flag FALSE and is repeated on the next move.
    m_bTracking = TrackMouseEvent(&track);
  }
  ForwardToParent(WM_MOUSEMOVE, flags, point);
}

void CNewSliderWnd::OnLButtonDown(UINT flags, CPoint point) {
  m_nFrame = m_pStrip && m_pStrip->GetFrameCount() >= 3 ? 2 : 0;
  Invalidate();
  ForwardToParent(WM_LBUTTONDOWN, flags, point);
  // The parent may destroy this window while it handles the message, hence the test before the
  // default handling.
  if (m_hWnd) CWnd::OnLButtonDown(flags, point);
}

void CNewSliderWnd::OnLButtonUp(UINT flags, CPoint point) {
  m_nFrame = m_pStrip && m_pStrip->GetFrameCount() > 1 ? 1 : 0;
  Invalidate();
  // The command is sent whether or not forwarding is on, and before the parent sees the release.
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), 0),
                        reinterpret_cast<LPARAM>(m_hWnd));
  ForwardToParent(WM_LBUTTONUP, flags, point);
  if (m_hWnd) CWnd::OnLButtonUp(flags, point);
}
