// Message orders as data: a platform test writes the messages it expects, in order, as a table of
// {message, code, id}, and compares the log it recorded with the table in one call.
#pragma once

#include "platform/winuser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace platform_test {

// A field of an expected message that is not compared.
constexpr UINT kAnyCode = ~0u;
constexpr int kAnyId = -1;

// One message a test expects: the message; its code (the notification of a WM_COMMAND, the scroll
// code of a WM_xSCROLL, the item state of a WM_DRAWITEM); the id of the control it concerns.
struct ExpectedMessage {
  UINT Message = 0;
  UINT Code = kAnyCode;
  int Id = kAnyId;
};

namespace detail {

inline std::string Describe(UINT message, UINT code, int id) {
  std::ostringstream out;
  out << "{0x" << std::hex << message << std::dec << ", ";
  if (code == kAnyCode) {
    out << "any code";
  } else {
    out << "code " << code;
  }
  out << ", ";
  if (id == kAnyId) {
    out << "any id";
  } else {
    out << "id " << id;
  }
  out << "}";
  return out.str();
}

}  // namespace detail

// Whether the log holds exactly the expected messages, in order. A log entry has the fields Message,
// Code and Id, as the control tests' host records them. A mismatch says where the two part and
// lists both sequences.
template <typename Entry>
testing::AssertionResult MessagesAre(const std::vector<Entry>& log,
                                     const std::vector<ExpectedMessage>& expected) {
  const auto same = [](const Entry& seen, const ExpectedMessage& want) {
    return seen.Message == want.Message && (want.Code == kAnyCode || seen.Code == want.Code) &&
           (want.Id == kAnyId || seen.Id == want.Id);
  };
  std::size_t first = 0;
  while (first < log.size() && first < expected.size() && same(log[first], expected[first])) ++first;
  if (first == log.size() && first == expected.size()) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  failure << "the messages part at entry " << first << "\n  expected:";
  for (const ExpectedMessage& want : expected)
    failure << " " << detail::Describe(want.Message, want.Code, want.Id);
  failure << "\n  logged:  ";
  for (const Entry& seen : log) failure << " " << detail::Describe(seen.Message, seen.Code, seen.Id);
  return failure;
}

}  // namespace platform_test
