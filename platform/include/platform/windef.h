// Handles and text macros of the window layer (POINT, SIZE, RECT and their C++
// classes come from platform/geometry.h).
//
// Handles are opaque pointers to incomplete types: HWND is made by the core module
// (windows), the GDI handles by the gfx module, which completes their types in its
// own sources. No module may assume another module's handle layout.
#pragma once

#include "platform/geometry.h"
#include "platform/wintypes.h"

struct HWND__;
struct HDC__;
struct HGDIOBJ__;
struct HBRUSH__;
struct HPEN__;
struct HFONT__;
struct HBITMAP__;
struct HRGN__;
struct HICON__;
struct HMENU__;
struct HINSTANCE__;

using HWND = HWND__*;
using HDC = HDC__*;
using HGDIOBJ = HGDIOBJ__*;
using HBRUSH = HBRUSH__*;
using HPEN = HPEN__*;
using HFONT = HFONT__*;
using HBITMAP = HBITMAP__*;
using HRGN = HRGN__*;
using HICON = HICON__*;
using HCURSOR = HICON;  // icons and cursors are one kind of handle
using HMENU = HMENU__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

// Text is wide throughout (the program is built as a Unicode program).
using TCHAR = wchar_t;
using LPTSTR = wchar_t*;
using LPCTSTR = const wchar_t*;
#ifndef _T
#define _T(x) L##x
#endif
#ifndef TEXT
#define TEXT(x) L##x
#endif

// a * b / c rounded to the nearest integer, as the platform's MulDiv; -1 when c is 0.
int MulDiv(int a, int b, int c);
