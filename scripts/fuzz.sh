#!/usr/bin/env bash
# Runs every fuzz target of the sanitizer tree (`scripts/build.sh asan`, build/asan/bin) for a bounded
# time from its committed corpus, as many at once as there are cores. New inputs and any crashing
# input go under build/asan/fuzz-runs/, never into the committed corpus. FUZZ_SECONDS (default 20)
# bounds each target; the seed is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
bin=build/asan/bin
runs=build/asan/fuzz-runs
jobs=${FUZZ_JOBS:-$(nproc)}
declare -A max_len=([curve_text]=8192 [user_wave]=16384 [program_text]=16384 [component_state]=8192 [vst2_chunk]=16384 [vst2_fxp]=8192)
start=$SECONDS

# fuzz_one NAME: one target from its corpus; its status file says how it went.
fuzz_one() {
  local name=$1 work="$runs/$1"
  local log="$work/log.txt"
  if TMPDIR="$(pwd)/$work/tmp" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$bin/fuzz_$name" -seed=1 -max_total_time="$seconds" -max_len="${max_len[$name]:-4096}" -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$work/" "$work/new" "fuzz/corpus/$name/" >"$log" 2>&1; then
    echo "fuzz_$name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs, no finding" >"$work/status"
  else
    echo "FAILED" >"$work/status"
  fi
}

names=()
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  [[ -x $bin/fuzz_$name ]] || { echo "fuzz: no target for corpus $corpus (build: scripts/build.sh asan)" >&2; exit 2; }
  rm -rf "${runs:?}/$name"
  mkdir -p "$runs/$name/new" "$runs/$name/tmp"
  names+=("$name")
done
for name in "${names[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  fuzz_one "$name" &
done
wait

failed=0
passed=0
for name in "${names[@]}"; do
  if [[ $(cat "$runs/$name/status" 2>/dev/null) == fuzz_* ]]; then
    cat "$runs/$name/status"
    passed=$((passed + 1))
  else
    echo "fuzz_$name: FAILED (log $runs/$name/log.txt)" >&2
    tail -n 60 "$runs/$name/log.txt" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz stage: $((SECONDS - start)) s"
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
