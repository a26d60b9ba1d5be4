#!/usr/bin/env bash
# Saves the main window and every dialog as pictures, for each DPI class (Xvfb at 96, 120, 144, 168
# and 192 DPI), each device model (six, ten and twelve outputs, played by the simulated device) and
# both languages (English 1033, Chinese 2052), into OUT_DIR (default build/screen-walk) as
# class<N>-<model>-<en|zh>-<window>.png. Builds into BUILD_DIR (default build/) first; JOBS walks
# (default 5) run at once, each on an X server of its own. Arguments after -- go to CMake.
#   scripts/screen_walk.sh [OUT_DIR] [-- CMAKE_ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
out_dir=build/screen-walk
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  out_dir=$1
  shift
fi
[ "${1:-}" = "--" ] && shift
build_dir=${BUILD_DIR:-build}
scripts/build.sh "$@" >/dev/null
cmake --build "$build_dir" --target screen_walk >/dev/null
mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)
# The open and save dialogs show the folder the walk runs in: one folder, by the same name and
# with the same few files each time, so that their pictures are alike from one walk and one
# checkout to the next.
walk_folder=/tmp/screen-walk-files
logs=$(mktemp -d)
trap 'rm -rf "$logs" "$walk_folder"' EXIT
walk_program=$(cd "$build_dir" && pwd)/tests/app/screen_walk
rm -rf "$walk_folder"
mkdir -p "$walk_folder/presets"
touch "$walk_folder/front stage.txt" "$walk_folder/低音 tuning.txt" "$walk_folder/firmware.img"

walk() {
  (cd "$walk_folder" && VELTRA_SHOT_DIR="$out_dir" VELTRA_XVFB_DPI=$1 VELTRA_UI_LANGUAGE=$2 \
    "$walk_program" >"$logs/$1-$2.log" 2>&1)
}

pids=()
names=()
for dpi in 96 120 144 168 192; do
  for language in 1033 2052; do
    while [ "$(jobs -rp | wc -l)" -ge "${JOBS:-5}" ]; do sleep 1; done
    walk "$dpi" "$language" &
    pids+=($!)
    names+=("$dpi-$language")
  done
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "walk at ${names[$i]} failed:" >&2
    grep -v '^_XSERV' "$logs/${names[$i]}.log" >&2 || true
    failed=1
  fi
done
echo "$(find "$out_dir" -name 'class*.png' | wc -l) pictures in $out_dir"
exit $failed
