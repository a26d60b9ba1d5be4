// Puts every program-wide value of the link back to its state at program load: the model, the
// images and shadows, the rings, the link flags, the read and firmware state, the installed
// delay boxes and the alert hook. For tests, which each start from a clean link.
#pragma once

void ResetLinkToLoadState();
