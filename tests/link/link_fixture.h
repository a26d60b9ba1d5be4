// Puts the link's program-wide state back to its load-time form around each test.
#pragma once

#include "link/link_reset.h"
#include "link/link_rings.h"
#include "link/link_state.h"
#include "model/model.h"

#include <gtest/gtest.h>

#include <vector>

class LinkStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLinkToLoadState(); }
  void TearDown() override { ResetLinkToLoadState(); }

  // Payloads queued for TCP since the last call, oldest first.
  static std::vector<std::vector<BYTE>> TakeSent() {
    std::vector<std::vector<BYTE>> sent;
    while (const auto* slot = TcpOutRing.ReadSlot()) {
      sent.emplace_back(slot->Bytes.begin() + 2, slot->Bytes.begin() + slot->Length - 1);
      TcpOutRing.Release();
    }
    return sent;
  }
};
