// Icons: images with alpha, loaded by resource id and drawn with DrawIcon/DrawIconEx.
#pragma once

#include "platform/gdi.h"

// The icon resource id, or nullptr. Icons loaded this way are shared and live for the run.
HICON LoadIconResource(int id);
