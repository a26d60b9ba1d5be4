// Device contexts over windows, on the core module's paint targets, and the CWnd members
// that deal in fonts and device contexts.
#include <cairo.h>

#include <map>
#include <mutex>

#include "device_context.h"
#include "platform/paint.h"
#include "platform/paint_dc.h"
#include "platform/wnd.h"

namespace platform {
void InstallDefaultDrawing();
void InstallDialogFont();
}  // namespace platform

namespace {

struct WindowDC {
  platform::PaintTarget Target;
};

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}
std::map<HDC, WindowDC>& Open() {
  static std::map<HDC, WindowDC> open;
  return open;
}

HDC MakeDC(const platform::PaintTarget& target) {
  auto* surface = reinterpret_cast<cairo_surface_t*>(target.Surface);
  if (!surface) return nullptr;
  HDC hdc = platform::MakeSurfaceDC(surface, target.Origin, target.Clip);
  std::lock_guard<std::mutex> hold(Lock());
  Open()[hdc] = WindowDC{target};
  return hdc;
}

// Takes the context's target back out of the table; false for a context not made here.
bool Take(HDC hdc, platform::PaintTarget* target) {
  std::lock_guard<std::mutex> hold(Lock());
  auto it = Open().find(hdc);
  if (it == Open().end()) return false;
  *target = it->second.Target;
  Open().erase(it);
  return true;
}

const bool DefaultsInstalled = [] {
  platform::InstallDefaultDrawing();
  platform::InstallDialogFont();
  return true;
}();

// A 1x1 surface for contexts that only measure (GetDC of no window).
cairo_surface_t* MeasuringSurface() {
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  return surface;
}

// A context that draws nothing: for measuring, and for a window that has nothing to show
// yet, so that callers always get a usable context for a live window.
HDC MeasuringDC() {
  return platform::MakeSurfaceDC(MeasuringSurface(), POINT{0, 0}, {});
}

}  // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (!ps) return nullptr;
  *ps = PAINTSTRUCT{};
  platform::PaintTarget target;
  platform::BeginPaintTarget(hwnd, &target);
  HDC hdc = MakeDC(target);
  if (!hdc) {
    if (target.PaintPass) platform::EndPaintTarget(target);
    return nullptr;
  }
  ps->hdc = hdc;
  ps->rcPaint = target.Bounds;
  ps->fErase = FALSE;
  if (target.Erase) {
    // The erase's fills wait for what the paint draws next (DeviceContext::HeldFills).
    platform::AsDC(hdc)->Erasing = true;
    ps->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    if (platform::DeviceContext* dc = platform::AsDC(hdc)) dc->Erasing = false;
  }
  return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  platform::PaintTarget target;
  if (!Take(ps->hdc, &target)) return FALSE;
  if (target.PaintPass) platform::EndPaintTarget(target);
  DeleteDC(ps->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) return MeasuringDC();
  platform::PaintTarget target;
  if (platform::GetClientTarget(hwnd, nullptr, &target) && target.Surface) return MakeDC(target);
  return IsWindow(hwnd) ? MeasuringDC() : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
  platform::PaintTarget target;
  if (platform::GetWindowTarget(hwnd, &target) && target.Surface) return MakeDC(target);
  return IsWindow(hwnd) ? MeasuringDC() : nullptr;
}

int ReleaseDC(HWND, HDC hdc) {
  platform::PaintTarget target;
  if (Take(hdc, &target)) platform::ReleaseTarget(target);
  return DeleteDC(hdc) ? 1 : 0;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
  Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
  if (m_hDC) ::EndPaint(m_hWnd, &m_ps);
  Detach();
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
  Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  Detach();
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
  if (m_hWnd) Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  Detach();
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr),
              MAKELPARAM(redraw ? 1 : 0, 0));
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

CDC* CWnd::GetDC() {
  return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC() {
  return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* dc) {
  return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}
