#!/usr/bin/env bash
# Installs what is needed, builds, and runs the program. With a display the program opens
# its window there; without one it runs on a private Xvfb server, and a screenshot of its
# windows is saved after a few seconds (VELTRA_SCREENSHOT_DELAY, default 5) and printed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DVELTRA_BUILD_TESTS=OFF
build_dir=${BUILD_DIR:-build}
# The simulated device on 127.0.0.1:6000, where the program looks for its device over TCP; it
# ends with the program. Its frame log shows the program's traffic.
sim_log="$build_dir/dspsim.log"
"$build_dir/tools/dspsim/dspsim" --log "$sim_log" &
sim_pid=$!
if [ -n "${DISPLAY:-}" ] && xwd -root -silent >/dev/null 2>&1; then
  status=0
  "$build_dir/app/veltra" "$@" || status=$?
  kill "$sim_pid" 2>/dev/null || true
  exit "$status"
fi

exec 3< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
read -r display_number <&3
export DISPLAY=":$display_number"
"$build_dir/app/veltra" "$@" &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true; kill "$sim_pid" 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
sleep "${VELTRA_SCREENSHOT_DELAY:-5}"
if ! kill -0 "$program_pid" 2>/dev/null; then
  status=0
  wait "$program_pid" || status=$?
  echo "the program ended within ${VELTRA_SCREENSHOT_DELAY:-5} s (exit code $status); screenshot of the screen as it is:"
fi
mkdir -p "$build_dir/screenshots"
shot="$build_dir/screenshots/veltra-$(date +%Y%m%d-%H%M%S).png"
xwd -root -silent | convert xwd:- "png:$shot"
echo "screenshot of the program's windows: $(realpath "$shot")"
echo "the simulated device's frame log ($(wc -l <"$sim_log") frames): $(realpath "$sim_log")"
