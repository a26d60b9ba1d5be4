// The main window's steps whose features are not built yet: the skin and the layout by DPI
// class and device model, the sliders, combo boxes and EQ boxes, the curve view and its drag
// hook, the routing matrix and the start-up dialog. Each is called where
// it belongs and does nothing until its feature arrives.
#include "app/veltradlg.h"

void CVeltraDlg::RunStartupDialog() {}
void CVeltraDlg::RefreshSourceLabels() {}
