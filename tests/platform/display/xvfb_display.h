// The first steps of a test in the real window: a private Xvfb server made the platform's display.
#pragma once

#include "platform/display.h"
#include "platform/x11_display.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <memory>

// Starts server with a screen of width x height at dpi and opens it as the platform's display; the
// failure says which of the two did not happen.
inline testing::AssertionResult StartAsDisplay(XvfbServer& server, int width = 800, int height = 600,
                                               int dpi = 96) {
  if (!server.Start(width, height, dpi)) return testing::AssertionFailure() << "Xvfb did not start";
  std::unique_ptr<platform::DisplayBackend> x11 = platform::OpenX11Display(server.Name().c_str());
  if (x11 == nullptr)
    return testing::AssertionFailure() << "the display " << server.Name() << " did not open";
  platform::SetDisplay(std::move(x11));
  return testing::AssertionSuccess();
}
