#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test but the soak (scripts/soak.sh runs that for
# a given time). Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$@"
build_dir=${BUILD_DIR:-build}
# TEST_JOBS tests at a time (default: one a core).
ctest --test-dir "$build_dir" --no-tests=error --output-on-failure --parallel "${TEST_JOBS:-$(nproc)}" --timeout 300 \
  --label-exclude soak
