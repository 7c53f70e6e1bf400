#!/usr/bin/env bash
# Configures and builds one tree under build/: "default" (optimised, with debug info) or "asan"
# (clang at -O1 with line tables, asserts kept, AddressSanitizer and UndefinedBehaviorSanitizer:
# the tests and the libFuzzer targets in one tree; "fuzz" names the same tree).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-default}
jobs=$(nproc)
case "$kind" in
  default) cmake -S . -B build/default -DTHWONK_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null ;;
  asan|fuzz)
    kind=asan
    # A tree configured earlier with another compiler starts afresh.
    if [[ -f build/asan/CMakeCache.txt ]] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build/asan/CMakeCache.txt; then
      rm -rf build/asan
    fi
    cmake -S . -B build/asan -DTHWONK_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      "-DCMAKE_C_FLAGS_DEBUG=-O1 -gline-tables-only" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
      -DTHWONK_SANITIZE=ON -DTHWONK_FUZZ=ON -DTHWONK_BENCH=OFF >/dev/null ;;
  *) echo "unknown build kind '$kind' (default or asan)" >&2; exit 2 ;;
esac
cmake --build "build/$kind" -j "$jobs"
