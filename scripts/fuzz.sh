#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz (see `scripts/build.sh fuzz`) for a bounded time from its
# committed corpus. New inputs and any crashing input go under build/fuzz/runs/, never into the
# committed corpus. FUZZ_SECONDS (default 20) bounds each target; the seed is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
bin=build/fuzz/bin
runs=build/fuzz/runs
declare -A max_len=([curve_text]=8192 [user_wave]=16384 [program_text]=16384 [component_state]=8192 [vst2_chunk]=16384 [vst2_fxp]=8192)
failed=0
passed=0
start=$SECONDS
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  target="$bin/fuzz_$name"
  [[ -x $target ]] || { echo "fuzz: no target for corpus $corpus" >&2; exit 2; }
  work="$runs/$name"
  rm -rf "$work"
  mkdir -p "$work/new" "$work/tmp"
  log="$work/log.txt"
  if TMPDIR="$(pwd)/$work/tmp" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$target" -seed=1 -max_total_time="$seconds" -max_len="${max_len[$name]:-4096}" -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$work/" "$work/new" "$corpus" >"$log" 2>&1; then
    echo "fuzz_$name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs, no finding"
    passed=$((passed + 1))
  else
    echo "fuzz_$name: FAILED (log $log)" >&2
    tail -n 60 "$log" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz stage: $((SECONDS - start)) s"
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
