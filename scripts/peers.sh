#!/usr/bin/env bash
# The side-by-side speed figures of the README: the three measuring workloads (kick, chords, dense;
# see harness/Workloads.h) rendered by thwonk and by peer instruments (Debian's LV2 packages of
# synthv1, ZynAddSubFX and the mda JX10, each with its default patch) in one run, each render
# pinned to one core, the median of RUNS runs (default 3). Installs the peers (scripts/setup.sh
# peers), builds the small LV2 host bench/peers/lv2play.c into the build tree, and prints a Markdown
# table of realtime factors (seconds of audio per CPU second) and thwonk's factor over each peer's.
# usage: scripts/peers.sh [BUILD_DIR]   (default build/default, with thwonk and the deliverable built)
# Env: RUNS, CORE (default the last core).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
thwonk=$build/bin/thwonk
runs=${RUNS:-3}
core=${CORE:-$(($(nproc) - 1))}
[[ -x $thwonk ]] || { echo "build thwonk first: bash scripts/build.sh default" >&2; exit 1; }
bash scripts/setup.sh peers >/dev/null

mkdir -p "$build/peers"
host=$build/peers/lv2play
cc -std=c11 -O2 -Wall -Wextra -Werror $(pkg-config --cflags lilv-0) -o "$host" bench/peers/lv2play.c \
  $(pkg-config --libs lilv-0) -lm

# name and LV2 URI of each peer
peers=(
  "synthv1 http://synthv1.sourceforge.net/lv2"
  "zynaddsubfx http://zynaddsubfx.sourceforge.net"
  "mda-jx10 http://drobilla.net/plugins/mda/JX10"
)
# The peers' side files go into a home of their own; synthv1 starts a Qt application when it is
# instantiated and needs Qt's headless platform.
home=$(mktemp -d /tmp/peers.XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# rate COMMAND...: the realtime factor a pinned render prints.
rate() {
  local line
  line=$(HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=offscreen \
    taskset -c "$core" "$@" 2>>"$home/stderr.log") || { echo "failed: $* ($(tail -n 1 "$home/stderr.log"))" >&2; return 1; }
  [[ $line == *nonfinite=[1-9]* ]] && { echo "not finite: $*" >&2; return 1; }
  sed -En 's/.*rtf=([0-9.]+).*/\1/p; s/.*realtime factor ([0-9.]+)x.*/\1/p' <<<"$line"
}

echo "$(date -u +%F), $(nproc) cores ($(lscpu | sed -n 's/^Model name: *//p')), each render pinned to core $core, median of $runs runs"
echo
header="| workload | thwonk |" rule="|---|---:|"
for p in "${peers[@]}"; do header+=" ${p%% *} | thwonk / ${p%% *} |"; rule+="---:|---:|"; done
echo "$header"
echo "$rule"
for workload in kick chords dense; do
  # Each round renders thwonk and then every peer, so a change of the machine's load meets them
  # all alike.
  declare -A factors=()
  for ((i = 0; i < runs; i++)); do
    factors[thwonk]+=" $(rate "$thwonk" render --workload "$workload" -o "$home/thwonk-$workload.wav")"
    for p in "${peers[@]}"; do factors[${p%% *}]+=" $(rate "$host" "${p#* }" "$workload")"; done
  done
  ours=$(tr ' ' '\n' <<<"${factors[thwonk]}" | grep . | median)
  row="| $workload | ${ours}x |"
  for p in "${peers[@]}"; do
    theirs=$(tr ' ' '\n' <<<"${factors[${p%% *}]}" | grep . | median)
    row+=" ${theirs}x | $(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }') |"
  done
  echo "$row"
  unset factors
done
