// How long a test waits for what it needs before it gives up: a little less than the time after
// which the test program takes the test as hung (hang_watch.cpp), so that a test that waits in
// vain still says what it waited for. Longer in the sanitizer build, whose tests run slower. Only
// a broken program makes a test wait this long; a slow, loaded machine does not.
#pragma once

#include <chrono>

std::chrono::seconds TestPatience();
