#!/usr/bin/env bash
# Builds the platform's tests with clang and ThreadSanitizer into BUILD_DIR (default build-tsan)
# and runs them: a data race the sanitizer sees ends the test program that met it, with both
# threads' stacks. With --build it only builds them.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-tsan}
targets=(platform_core_test platform_gfx_test platform_gfx_window_test platform_ui_test platform_io_test
  x11_display_xvfb_test x11_window_xvfb_test x11_window_manager_xvfb_test)

source scripts/ccache_launcher.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DVELTRA_BUILD_TESTS=ON -DVELTRA_SANITIZE_THREAD=ON -DVELTRA_LINE_TABLES_ONLY=ON >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target "${targets[@]}"
if [ "${1:-}" = "--build" ]; then
  exit 0
fi
# Each test is a program of its own: the sanitizer's wait at exit for threads still running (a
# second by default) is cut to 50 ms.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:atexit_sleep_ms=50:suppressions=$(pwd)/tests/platform/tsan_suppressions.txt${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
ctest --test-dir "$build_dir" --no-tests=error --output-on-failure --parallel "${TEST_JOBS:-$(nproc)}" --timeout 600
