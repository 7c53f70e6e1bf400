#!/usr/bin/env bash
# Builds the command-line host and the plug-in bundle, renders the three measuring workloads on one
# core (the median of RUNS runs each, default 3) and prints the line the README quotes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default-configure
cmake --build build/default -j "$(nproc)" --target thwonk ThwonkVorrim >/dev/null
runs=${RUNS:-3}
core=${CORE:-$(($(nproc) - 1))}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
line="workloads on one core (median of $runs):"
for workload in kick chords dense; do
  factors=()
  for ((i = 0; i < runs; i++)); do
    summary=$(taskset -c "$core" build/default/bin/thwonk render --workload "$workload" -o "$out/$workload.wav")
    factors+=("$(sed -n 's/.*realtime factor \([0-9.]*\)x.*/\1/p' <<<"$summary")")
  done
  median=$(printf '%s\n' "${factors[@]}" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
  line+=" $workload ${median}x,"
done
echo "${line%,} realtime"
