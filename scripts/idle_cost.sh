#!/usr/bin/env bash
# What the program costs while nobody uses it: it runs on a private Xvfb server against the
# simulated device, idles with the link up and no edits, then with no device (the simulator
# stopped), and the CPU time it took (% of one core) and its memory (resident set size at the
# start and the end of each phase, and the largest seen) are printed for each phase.
#
# usage: scripts/idle_cost.sh [SECONDS]   (or IDLE_SECONDS; default 600 a phase)
# IDLE_DPI (default 96) is the X server's DPI, which sets the program's DPI class: 192 for class 4.
# The goal is under 1% of one core, with the memory at the end no more than 1 MiB above the
# start. The program, the simulator and the X server run in a network namespace of their own
# when one can be made (as root), so that the program's fixed device address 127.0.0.1:6000
# reaches this simulator and no other. Uses BUILD_DIR (default build), built when needed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${IDLE_SECONDS:-600}}
settle=${IDLE_SETTLE_SECONDS:-20}
dpi=${IDLE_DPI:-96}
build_dir=${BUILD_DIR:-build}

if [ -z "${VELTRA_IDLE_INSIDE:-}" ]; then
  if [ ! -x "$build_dir/app/veltra" ] || [ ! -x "$build_dir/tools/dspsim/dspsim" ]; then
    scripts/build.sh >/dev/null
  else
    cmake --build "$build_dir" --target veltra dspsim >/dev/null
  fi
  if unshare --net true 2>/dev/null; then
    exec unshare --net env VELTRA_IDLE_INSIDE=1 "$0" "$seconds"
  fi
  echo "no network namespace could be made: the simulator takes 127.0.0.1:6000 on the shared loopback" >&2
  export VELTRA_IDLE_INSIDE=shared
fi
[ "$VELTRA_IDLE_INSIDE" = 1 ] && ip link set lo up

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3< <(Xvfb -displayfd 1 -screen 0 2600x1800x24 -dpi "$dpi" -nolisten tcp -noreset 2>/dev/null)
pids+=($!)
read -r display_number <&3
export DISPLAY=":$display_number"

"$build_dir/tools/dspsim/dspsim" --log "$work/frames.log" >"$work/dspsim.out" 2>&1 &
sim_pid=$!
pids+=("$sim_pid")
for _ in $(seq 100); do
  grep -q "ready" "$work/dspsim.out" 2>/dev/null && break
  sleep 0.1
done

# The program keeps its settings in a home of its own, so a language file of the user's plays no part.
HOME="$work" XDG_CONFIG_HOME="$work/config" "$build_dir/app/veltra" >"$work/veltra.out" 2>&1 &
program=$!
pids+=("$program")

ticks_per_second=$(getconf CLK_TCK)
page_kib=$(($(getconf PAGESIZE) / 1024))

# CPU ticks (user + system) of the program so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }
# Resident set size in KiB.
rss_kib() { awk -v page="$page_kib" '{ print $2 * page }' "/proc/$program/statm"; }

# Measures one phase of $seconds and prints its line.
measure() {
  local name=$1
  local start_ticks start_ns start_rss end_ticks end_ns end_rss max_rss now
  start_ticks=$(cpu_ticks)
  start_ns=$(date +%s%N)
  start_rss=$(rss_kib)
  max_rss=$start_rss
  local end=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$end" ]; do
    sleep 1
    kill -0 "$program" 2>/dev/null || { echo "the program ended during the phase: $name" >&2; exit 1; }
    now=$(rss_kib)
    [ "$now" -gt "$max_rss" ] && max_rss=$now
  done
  end_ticks=$(cpu_ticks)
  end_ns=$(date +%s%N)
  end_rss=$(rss_kib)
  awk -v name="$name" -v ticks=$((end_ticks - start_ticks)) -v hz="$ticks_per_second" \
    -v ns=$((end_ns - start_ns)) -v s0="$start_rss" -v s1="$end_rss" -v smax="$max_rss" 'BEGIN {
      cpu = 100 * ticks / hz / (ns / 1e9)
      growth = s1 - s0
      verdict = (cpu < 1 && growth <= 1024) ? "goal met" : "goal missed"
      printf "%s, %.0f s: CPU %.2f%% of one core; RSS %.1f MiB at the start, %.1f MiB at the end (%+d KiB), at most %.1f MiB: %s\n",
        name, ns / 1e9, cpu, s0 / 1024, s1 / 1024, growth, smax / 1024, verdict
    }'
}

# The link is up once the program has read the device's parameters and said the read is done (1A).
for _ in $(seq 600); do
  grep -q "in 5A 01 1A" "$work/frames.log" 2>/dev/null && break
  kill -0 "$program" 2>/dev/null || { echo "the program ended at start:" >&2; cat "$work/veltra.out" >&2; exit 1; }
  sleep 0.1
done
grep -q "in 5A 01 1A" "$work/frames.log" || { echo "the link did not come up; frame log:" >&2; tail "$work/frames.log" >&2; exit 1; }
sleep "$settle"
measure "idle with the link up"

kill "$sim_pid"
wait "$sim_pid" 2>/dev/null || true
sleep "$settle"
measure "idle with no device"
