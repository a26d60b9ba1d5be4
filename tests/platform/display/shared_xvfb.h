// The private X servers of one test program: one per set-up (screen, DPI, window manager,
// options), started by the first test that asks for it and kept for the tests after it, so that a
// program whose tests share a set-up starts one server (and one window manager) for them all.
#pragma once

#include "xvfb_server.h"

#include <map>
#include <memory>

class SharedXvfb {
 public:
  // The running server of `settings`, started at the first call; nullptr when Xvfb or the window
  // manager is missing or did not start (a later call tries again).
  static XvfbServer* Get(const XvfbSettings& settings) {
    std::unique_ptr<XvfbServer>& server = Servers()[settings];
    if (server == nullptr && XvfbServer::Available() && XvfbServer::Available(settings.Manager)) {
      server = std::make_unique<XvfbServer>();
      if (!server->Start(settings)) server.reset();
    }
    return server.get();
  }

  // Stops the server of `settings`, for a test that needs a fresh one after it.
  static void End(const XvfbSettings& settings) { Servers().erase(settings); }

 private:
  // Stopped when the program ends.
  static std::map<XvfbSettings, std::unique_ptr<XvfbServer>>& Servers() {
    static std::map<XvfbSettings, std::unique_ptr<XvfbServer>> servers;
    return servers;
  }
};
