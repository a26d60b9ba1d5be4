#!/usr/bin/env bash
# Runs the soak (random edits through the main window against the simulated device on both links,
# with link drops) for SECONDS (default 300), from SEED when one is given, else from a fresh seed
# that it prints. Builds into BUILD_DIR (default build/) first; arguments after -- go to CMake.
#   scripts/soak.sh [SECONDS [SEED]] [-- CMAKE_ARGS...]
# Memory is judged by the heap's trend over the run's last half, beyond what caches filling at
# first use still add: a run of minutes finds a fast leak, one of a few KiB a minute needs hours.
set -euo pipefail
cd "$(dirname "$0")/.."
positional=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  positional+=("$1")
  shift
done
[ "${1:-}" = "--" ] && shift
export VELTRA_SOAK_SECONDS="${positional[0]:-300}"
if [ -n "${positional[1]:-}" ]; then export VELTRA_SOAK_SEED="${positional[1]}"; fi
build_dir=${BUILD_DIR:-build}
scripts/build.sh "$@"
# Verbose, so the seed and the run's figures are printed also when it passes.
ctest --test-dir "$build_dir" --no-tests=error --verbose -L soak
