/*
 * Routes timer ticks and the two read messages to the scripted handlers, with CVeltraDlg's map
 * behind them.
 */
#include "main_window_fixture.h"

#include "ui/window_messages.h"

namespace main_window_test {

BEGIN_MESSAGE_MAP(ScriptedMainWindow, CVeltraDlg)
ON_WM_TIMER()
ON_MESSAGE(WM_PARAM_IMAGE_READ, &ScriptedMainWindow::OnImageRead)
ON_MESSAGE(WM_SYSTEM_BLOCK_READ, &ScriptedMainWindow::OnBlockRead)
END_MESSAGE_MAP()

}  // namespace main_window_test
