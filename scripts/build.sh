#!/usr/bin/env bash
# Configures and builds one tree under build/: "default" (optimised, with debug info) or "asan".
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-default}
jobs=$(nproc)
case "$kind" in
  default) cmake -S . -B build/default -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null ;;
  asan) cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTHWONK_SANITIZE=ON -DTHWONK_BENCH=OFF >/dev/null ;;
  *) echo "unknown build kind '$kind' (default or asan)" >&2; exit 2 ;;
esac
cmake --build "build/$kind" -j "$jobs"
