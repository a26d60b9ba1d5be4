// The paint-target contract between the core module (window tree, update regions, the
// backing images) and the gfx module (device contexts).
//
// Every top-level window has a backing image: a Cairo image surface (ARGB32) as large
// as its window rectangle, non-client area included, made by the gfx module
// (platform/window_images.h). A child window has no image of its
// own; it draws into its top-level's image at its place, clipped to its visible client
// area and, inside a paint pass, to its update region. As on Windows, a window's own
// drawing leaves out its visible children only when it has WS_CLIPCHILDREN, and the
// siblings above it only with WS_CLIPSIBLINGS. So a parent without WS_CLIPCHILDREN paints
// under its children, and a child that does not erase its background shows what the
// parent painted there.
//
// Invalidating an area of a window (InvalidateRect, RedrawWindow without RDW_NOCHILDREN)
// also invalidates that area of its children unless it has WS_CLIPCHILDREN (with
// RDW_ALLCHILDREN: always), so the area is painted again parent first, then the children
// over it. UpdateWindow paints the window and then its children, bottom first.
//
// The gfx module builds BeginPaint/EndPaint/GetDC/GetWindowDC/ReleaseDC and its CDC
// classes on these calls:
//   BeginPaint  = BeginPaintTarget, then WM_ERASEBKGND (with the DC) when target.erase;
//   EndPaint    = EndPaintTarget;
//   GetDC       = GetClientTarget(hwnd, nullptr), ReleaseDC = ReleaseTarget;
// and draws only inside target.clip. The core then shows the drawn area on the display
// when the thread's loop goes idle (or at once in UpdateWindow).
//
// The loop generates WM_PAINT for every visible window with a non-empty update region
// when the thread has no posted message or input left (before timers, as the platform
// does), parents before their children and, among siblings, the bottom one first. A WM_PAINT whose handler
// never opened a paint pass (BeginPaintTarget) is validated by the loop, so that a forgetful handler cannot
// flood the queue.
#pragma once

#include "platform/winuser.h"

#include <vector>

struct _cairo_surface;

namespace platform {

struct PaintTarget {
  HWND Hwnd = nullptr;
  _cairo_surface* Surface = nullptr;  // cairo_surface_t* of the top-level's backing image
  POINT Origin{0, 0};                 // where the window's client (0, 0) lies in the surface
  std::vector<RECT> Clip;             // surface pixels, not overlapping; empty: nothing to draw
  RECT Bounds{0, 0, 0, 0};            // client coordinates: the bounding box of clip (rcPaint)
  bool Erase = false;                 // BeginPaintTarget: the background is due to be erased
  bool PaintPass = false;             // opened by BeginPaintTarget
  bool WindowArea = false;            // origin is the window's (non-client) corner, not the client's
};

// Opens a paint pass: takes the update region (validating it) into `target`. Returns
// false (target.clip empty) when the window does not exist or is not visible.
bool BeginPaintTarget(HWND hwnd, PaintTarget* target);
void EndPaintTarget(const PaintTarget& target);
// Drawing outside a paint pass: the visible client area (clientRect: a part of it, client
// coordinates; nullptr for all), children cut out when the window has WS_CLIPCHILDREN.
bool GetClientTarget(HWND hwnd, const RECT* clientRect, PaintTarget* target);
// The whole window rectangle, non-client area included (origin = the window's corner).
bool GetWindowTarget(HWND hwnd, PaintTarget* target);
// Ends a GetClientTarget/GetWindowTarget drawing: its area is shown when the loop idles.
void ReleaseTarget(const PaintTarget& target);

// Fills the target's clip with a colour (used by the default WM_ERASEBKGND).
void FillTarget(const PaintTarget& target, COLORREF color);
// The paint pass the window has open (inside its WM_PAINT), or nullptr.
const PaintTarget* CurrentPaintTarget(HWND hwnd);

// Presents every drawn area of the calling thread's windows now.
void FlushDisplay();

// Reads a window's pixels (window rectangle, non-client area included) from its
// top-level's backing image as 0xAARRGGBB values, row by row.
bool ReadWindowPixels(HWND hwnd, std::vector<std::uint32_t>* pixels, int* width, int* height);
// Writes the same pixels as a PNG file (gfx module).
bool SaveWindowPng(HWND hwnd, const char* path);

}  // namespace platform
