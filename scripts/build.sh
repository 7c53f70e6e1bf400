#!/usr/bin/env bash
# Configures and builds one tree under build/: "default" (optimised, with debug info) or "asan"
# (clang at -O1 with line tables, asserts kept, AddressSanitizer and UndefinedBehaviorSanitizer:
# the tests and the libFuzzer targets in one tree; "fuzz" names the same tree).
# THWONK_CI=1 (.ci/run sets it) builds for one run from scratch (the THWONK_CI option: combined test
# units, line tables only) and generates a new tree for Ninja when it is installed; without it a tree
# keeps a developer's per-file build.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-default}
jobs=$(nproc)
[[ $kind == fuzz ]] && kind=asan
ci=(-DTHWONK_CI=OFF)
if [[ ${THWONK_CI:-} == 1 ]]; then
  ci=(-DTHWONK_CI=ON)
  [[ ! -f build/$kind/CMakeCache.txt ]] && command -v ninja >/dev/null && ci+=(-G Ninja)
fi
case "$kind" in
  default) cmake -S . -B build/default "${ci[@]}" -DTHWONK_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null ;;
  asan)
    # A tree configured earlier with another compiler starts afresh.
    if [[ -f build/asan/CMakeCache.txt ]] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build/asan/CMakeCache.txt; then
      rm -rf build/asan
    fi
    cmake -S . -B build/asan "${ci[@]}" -DTHWONK_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      "-DCMAKE_C_FLAGS_DEBUG=-O1 -gline-tables-only" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
      -DTHWONK_SANITIZE=ON -DTHWONK_FUZZ=ON -DTHWONK_BENCH=OFF >/dev/null ;;
  *) echo "unknown build kind '$kind' (default or asan)" >&2; exit 2 ;;
esac
cmake --build "build/$kind" -j "$jobs"
