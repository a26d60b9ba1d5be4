// The firmware image import: the user picks the image file of the device model, it is
// checked and held for the transfer, and the device is told to get ready for the upgrade.
#pragma once

#include "platform/cstring.h"
#include "platform/wnd.h"

// The full path of the chosen firmware image; empty while none is chosen. Written on the UI
// thread only while no transfer runs; the upgrade reads it.
extern CString FirmwarePath;

// 1 while the upgrade start asks for an image: the image name of any model is accepted.
extern int ForceFirmwareName;

// The body of CVeltraDlg::ImportFirmwareFile, given the main window (it owns the dialog and
// the boxes, and its upload timer TIMER_DIFF_SYNC is stopped). UI thread.
//
// An open dialog for "*.img" files; Cancel changes nothing. The chosen name (without its folder,
// with case) must be "system_QX7.img" for ModelCode 0, "system_RZ3C.img" for 2, "system_RZ3A.img"
// for 3, or any of them while ForceFirmwareName is 1; else string 154 in a warning box. An empty
// file, one with fewer image bytes than a 56-byte block and one too large for 16-bit block
// numbers are refused, each with a warning box that says so; a file whose last byte is not the
// 8-bit sum of the others gets string 155. A file that cannot be read shows the framework's error
// box. A refused file leaves an image held before
// in place. An accepted one replaces it: FirmwarePath is its path,
// TIMER_DIFF_SYNC is killed and the command 0x14 is queued. Afterwards FirmwarePath tells
// whether an image is held (empty: none). Returns true when this call accepted an image.
bool ImportFirmwareFile(CWnd& mainWindow);
