#!/usr/bin/env bash
# Measures the first connection of the program as built (build/app/veltra) against the simulator
# (build/tools/dspsim/dspsim): from the device's answer to the program's first poll until the
# program asks for the parameters, as the simulator's frame log times them. Each start is cold, a
# fresh program on a fresh Xvfb server; for each DPI asked (default 96 and 192, DPI classes 0 and
# 4) it prints every start's interval and their median.
#   scripts/first_read.sh [STARTS] [DPI...]
# STARTS defaults to 3. BUILD_DIR (default build/) holds the programs; DEVICE_ID (default
# VD2-DSP12, twelve outputs) is the simulated device's ID text.
set -euo pipefail
cd "$(dirname "$0")/.."
starts=${1:-3}
shift $(($# < 1 ? $# : 1))
dpis=("$@")
[ ${#dpis[@]} -gt 0 ] || dpis=(96 192)
build_dir=${BUILD_DIR:-build}
program="$build_dir/app/veltra"
simulator="$build_dir/tools/dspsim/dspsim"
for needed in "$program" "$simulator"; do
  [ -x "$needed" ] || { echo "missing $needed: build it first" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

# Milliseconds since midnight UTC of a frame log line's time stamp (2026-01-02T03:04:05.678Z).
log_ms() {
  awk '{ split(substr($1, 12, 12), t, "[:.Z]"); print ((t[1] * 60 + t[2]) * 60 + t[3]) * 1000 + t[4] }'
}

# One cold start at a DPI: prints the interval in milliseconds, or fails.
one_start() {
  local dpi=$1 log="$work/frames.log" ready="$work/ready"
  : >"$log"
  exec 3< <(Xvfb -displayfd 1 -screen 0 2600x1800x24 -dpi "$dpi" -nolisten tcp -noreset 2>/dev/null)
  pids+=($!)
  local display_number
  read -r -t 20 display_number <&3 || { echo "Xvfb did not start" >&2; return 1; }
  "$simulator" --tcp-port 0 --device-id "${DEVICE_ID:-VD2-DSP12}" --log "$log" >"$ready" &
  pids+=($!)
  local port=""
  for _ in $(seq 200); do
    port=$(sed -n 's/^dspsim ready: tcp 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$ready")
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "the simulator did not start" >&2; return 1; }
  DISPLAY=":$display_number" "$program" --device-address "127.0.0.1:$port" >/dev/null 2>&1 &
  pids+=($!)
  # The read's request, after the answer to the first poll.
  local identified="" requested=""
  for _ in $(seq 600); do
    identified=$(grep -m1 ' out A5 [0-9A-F]* 01 8A ' "$log" || true)
    [ -n "$identified" ] && requested=$(grep -m1 ' in 5A [0-9A-F]* 0F 4B ' "$log" || true)
    [ -n "$requested" ] && break
    sleep 0.1
  done
  stop_all
  [ -n "$requested" ] || { echo "no read was asked for within a minute at $dpi DPI" >&2; return 1; }
  echo $(($(log_ms <<<"$requested") - $(log_ms <<<"$identified")))
}

echo "load before the starts: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for dpi in "${dpis[@]}"; do
  times=()
  for ((i = 1; i <= starts; i++)); do times+=("$(one_start "$dpi")"); done
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  echo "$dpi DPI: identification to read request ${times[*]} ms, median $median ms"
done
