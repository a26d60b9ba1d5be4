// The main window's steps whose features are not built yet. Each is called where it belongs and
// does nothing until its feature arrives.
#include "app/veltradlg.h"

void CVeltraDlg::RefreshSourceLabels() {}
