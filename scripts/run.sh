#!/usr/bin/env bash
# Installs what is needed, builds, and runs the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DVELTRA_BUILD_TESTS=OFF
build_dir=${BUILD_DIR:-build}
exec "$build_dir/app/veltra" "$@"
