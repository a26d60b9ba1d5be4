#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang and runs each for FUZZ_SECONDS (default 10) from its
# committed seed corpus, with a fixed seed; prints one summary line per target and fails when a
# target finds a fault (its input is kept in BUILD_DIR/artifacts). BUILD_DIR defaults to
# build-fuzz. With --seeds it rewrites fuzz/corpus from the program's builders instead; with
# --build it only builds the targets.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-10}
targets=(tcp_frames reply_dispatch simulator firmware firmware_file preset_file number_box)

source scripts/ccache_launcher.sh
CC=clang-14 CXX=clang++-14 cmake -S fuzz -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target fuzz_make_seeds "${targets[@]/#/fuzz_}"

if [ "${1:-}" = "--build" ]; then
  exit 0
fi
if [ "${1:-}" = "--seeds" ]; then
  rm -rf fuzz/corpus
  "$build_dir/fuzz_make_seeds" fuzz/corpus
  exit 0
fi

mkdir -p "$build_dir/artifacts"
# Runs one target from the committed seeds alone, so runs are alike from one to the next; its exit
# status goes to its .status file.
run_target() {
  local target=$1
  local work="$build_dir/corpus/$target"
  rm -rf "$work"
  mkdir -p "$work"
  local status=0
  "$build_dir/fuzz_$target" -seed=1 -max_total_time="$seconds" -artifact_prefix="$build_dir/artifacts/$target-" \
    "$work" "fuzz/corpus/$target" >"$build_dir/$target.log" 2>&1 || status=$?
  echo "$status" >"$build_dir/$target.status"
}

# Each target runs on one core: as many run at once as there are cores (FUZZ_JOBS).
jobs_at_once=${FUZZ_JOBS:-$(nproc)}
for target in "${targets[@]}"; do
  rm -f "$build_dir/$target.status"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n || true; done
  run_target "$target" &
done
wait

failed=()
summary=()
for target in "${targets[@]}"; do
  log="$build_dir/$target.log"
  if [ "$(cat "$build_dir/$target.status")" = 0 ]; then
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log")
    cov=$(sed -n 's/.*DONE *cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/cov \1, features \2, corpus \3/p' "$log")
    summary+=("fuzz_$target: ${runs:-?} runs in ${seconds} s, ${cov:-no stats}: no faults")
  else
    tail -n 60 "$log"
    summary+=("fuzz_$target: FAULT, see $log and $build_dir/artifacts/")
    failed+=("$target")
  fi
done

echo "=== fuzz summary ==="
printf '%s\n' "${summary[@]}"
[ ${#failed[@]} -eq 0 ]
