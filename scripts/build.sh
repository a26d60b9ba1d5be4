#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default build/). Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
source scripts/ccache_launcher.sh
# The tests are built unless the caller says otherwise (scripts/run.sh does), so a build dir that
# a run configured without them gets them back at the next build.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" \
  -DVELTRA_BUILD_TESTS=ON "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
