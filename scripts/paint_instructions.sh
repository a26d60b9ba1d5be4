#!/usr/bin/env bash
# The instructions one full repaint of the main window takes, at DPI class 0 and 4, counted by
# callgrind in bench_main_window: a figure that a loaded machine does not change, to back the
# timings of the benchmarks. Give one or more build directories (configured with
# -DVELTRA_BUILD_BENCH=ON) to compare them.
#
# usage: scripts/paint_instructions.sh BUILD_DIR...
set -euo pipefail
[ $# -gt 0 ] || set -- build
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for dir in "$@"; do
  for class in Class0 Class4; do
    # Only the repaints are counted: the benchmark's loop calls RedrawWindow, the program never.
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect='RedrawWindow(*' \
      "$dir/bench/bench_main_window" --benchmark_filter="$class" --benchmark_min_time=0.01 >"$work/log" 2>&1
    iterations=$(awk '/^BmMainWindowFullRepaint/ { print $(NF) }' "$work/log")
    instructions=$(awk '/^summary:/ { print $2 }' "$work/out")
    awk -v dir="$dir" -v class="$class" -v i="$instructions" -v n="$iterations" \
      'BEGIN { printf "%s %s: %.1f million instructions per full repaint (%d repaints)\n", dir, class, i / n / 1e6, n }'
  done
done
