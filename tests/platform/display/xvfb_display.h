// The first steps of a test in the real window: the program's shared Xvfb server of a set-up made
// the platform's display.
#pragma once

#include "platform/display.h"
#include "platform/x11_display.h"
#include "shared_xvfb.h"

#include <gtest/gtest.h>

#include <memory>

// Opens the shared server of `settings` (started at its first use) as the platform's display and
// sets `server` to it; the failure says which did not happen.
inline testing::AssertionResult UseXvfbDisplay(const XvfbSettings& settings, XvfbServer*& server) {
  server = SharedXvfb::Get(settings);
  if (server == nullptr)
    return testing::AssertionFailure()
           << "Xvfb with the window manager " << WindowManagerName(settings.Manager) << " did not start";
  std::unique_ptr<platform::DisplayBackend> x11 = platform::OpenX11Display(server->Name().c_str());
  if (x11 == nullptr)
    return testing::AssertionFailure() << "the display " << server->Name() << " did not open";
  platform::SetDisplay(std::move(x11));
  return testing::AssertionSuccess();
}
