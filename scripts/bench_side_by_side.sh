#!/usr/bin/env bash
# Runs the benchmark programs of two builds side by side, in turns, so that both meet the same
# load, and prints for every benchmark and figure (time, CPU time, counters) the median over the
# rounds of each build and their ratio, after / before.
#
# usage: scripts/bench_side_by_side.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [ROUNDS] [PROGRAM...]
#   ROUNDS defaults to 5; the programs to bench_main_window and bench_real_window. Both build
#   directories must have been configured with -DVELTRA_BUILD_BENCH=ON.
set -euo pipefail
before=${1:?before build dir}
after=${2:?after build dir}
rounds=${3:-5}
shift $(($# < 3 ? $# : 3))
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(bench_main_window bench_real_window)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "load before the runs: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for ((round = 1; round <= rounds; round++)); do
  for program in "${programs[@]}"; do
    for side in before after; do
      dir=$before
      [ "$side" = after ] && dir=$after
      # One benchmark a run, so that each CSV carries its own counters' header.
      while read -r name; do
        [ -n "$name" ] || continue
        "$dir/bench/$program" --benchmark_filter="^${name}\$" --benchmark_format=csv 2>/dev/null |
          awk -v side="$side" -F, '
            /^name,/ { for (i = 1; i <= NF; i++) column[i] = $i; next }
            NF > 4 && $9 != "true" {
              gsub(/"/, "", $1)
              print side, $1, "time_" $5, $3
              print side, $1, "cpu_" $5, $4
              for (i = 11; i <= NF; i++) if ($i != "") print side, $1, column[i], $i
            }' >>"$work/figures"
      done < <("$dir/bench/$program" --benchmark_list_tests 2>/dev/null)
    done
  done
  echo "round $round of $rounds done; load $(cut -d' ' -f1-3 /proc/loadavg)"
done

# The median of each figure per side, then one line per benchmark and figure.
sort -k2,2 -k3,3 -k1,1 -k4,4g "$work/figures" | awk '
  function flush() {
    if (n == 0) return
    median[key] = (n % 2) ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
    n = 0
  }
  { k = $1 SUBSEP $2 SUBSEP $3; if (k != key) { flush(); key = k }; values[++n] = $4
    names[$2 SUBSEP $3] = 1 }
  END {
    flush()
    for (nk in names) {
      split(nk, p, SUBSEP)
      b = median["before" SUBSEP nk]; a = median["after" SUBSEP nk]
      ratio = (b != "" && a != "" && b + 0 != 0) ? sprintf("%.2f", a / b) : "-"
      printf "%-64s %-16s %12.4g %12.4g %8s\n", p[1], p[2], b, a, ratio
    }
  }' | sort | { printf "%-64s %-16s %12s %12s %8s\n" benchmark figure before after ratio; cat; }
