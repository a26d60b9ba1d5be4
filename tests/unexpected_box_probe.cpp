// A test that opens a message box no test answers, run by the suite as a program that must fail:
// the box fails the test at once with its caption and text and is answered as a person who
// declines would answer it, so the test goes on instead of waiting for a person.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/msgbox.h"
#include "test_support/test_seams.h"

TEST(UnexpectedBoxProbe, OpensABoxNobodyAnswers) {
  platform::test::SetUiThread();
  const int answer = MessageBoxW(nullptr, L"Nobody answers this box", L"Probe", MB_YESNO);
  std::printf("the box returned %d\n", answer);
}
