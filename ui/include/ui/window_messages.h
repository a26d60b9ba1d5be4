// The program's private window messages. The worker threads reach the main window with some of
// them, the edit boxes and dialogs with the others.
#pragma once

#include "platform/winuser.h"

constexpr UINT WM_FOCUS_NAV = WM_USER + 100;
constexpr UINT WM_UPGRADE_MODE = WM_USER + 101;
constexpr UINT WM_VALUE_STEPPED = WM_USER + 104;
constexpr UINT WM_VALUE_ENTERED = WM_USER + 105;
constexpr UINT WM_FILTER_OPTION = WM_USER + 107;
constexpr UINT WM_PRESET_ACTION = WM_USER + 108;
constexpr UINT WM_SETUP_ACTION = WM_USER + 109;
constexpr UINT WM_DELAY_CALCULATED = WM_USER + 110;
constexpr UINT WM_SYSTEM_BLOCK_READ = WM_USER + 111;
constexpr UINT WM_HILEVEL_MIX_VOLUME = WM_USER + 112;
constexpr UINT WM_DELAY_CHANGED = WM_USER + 113;
constexpr UINT WM_CHANNEL_NAME_CHANGED = WM_USER + 114;
constexpr UINT WM_PARAM_IMAGE_READ = WM_USER + 115;
constexpr UINT WM_DEVICE_LOST = WM_USER + 116;
constexpr UINT WM_DEVICE_IDENTIFIED = WM_USER + 118;

// The main window's timers; the upload timer is also stopped and started by the preset and
// firmware actions.
constexpr UINT_PTR TIMER_POLL = 2;
constexpr UINT_PTR TIMER_CURVE_SYNC = 7;
constexpr UINT_PTR TIMER_DIFF_SYNC = 10;
constexpr UINT_PTR TIMER_STATUS = 11;
constexpr UINT_PTR TIMER_READ_WATCHDOG = 13;
// After an action that stopped the upload: the device's answer did not come in time.
constexpr UINT_PTR TIMER_UPLOAD_WAIT = 14;
// The firmware transfer's watch while its progress window is open (presets/firmware_upgrade.h).
constexpr UINT_PTR TIMER_UPGRADE_WATCH = 15;
