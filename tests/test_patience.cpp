/*
 * Gives the wait limit that the build sets through VELTRA_TEST_PATIENCE_SECONDS.
 */
#include "test_patience.h"

std::chrono::seconds TestPatience() {
  return std::chrono::seconds(VELTRA_TEST_PATIENCE_SECONDS);
}
