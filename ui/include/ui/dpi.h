// The screen's size class. The main window's skin pictures, fonts and control places exist once
// per class; every other size is scaled from 96 DPI with ScaleDpi.
#pragma once

#include "platform/windef.h"

// The main window's horizontal logical DPI, read once by ReadScreenDpi before anything of the
// window is set up; 0 until then.
extern int ScreenDpiX;

// ScreenDpiX = LOGPIXELSX of the window's device context, or 96 when the window has none.
void ReadScreenDpi(HWND window);

// The size class of a DPI: 0 below 110, 1 below 132, 2 below 158, 3 below 188, else 4.
int DPI_CLASS(int dpi = ScreenDpiX);

// v x ScreenDpiX / 96, multiplied first and truncated toward zero.
int ScaleDpi(int v);
