#!/usr/bin/env bash
# Configures and builds one tree under build/: "default" (optimised, with debug info), "asan", or
# "fuzz" (clang, the libraries and the libFuzzer targets only, with ASan and UBSan; asserts kept).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-default}
jobs=$(nproc)
case "$kind" in
  default) cmake -S . -B build/default -DTHWONK_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null ;;
  asan) cmake -S . -B build/asan -DTHWONK_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 -DTHWONK_SANITIZE=ON -DTHWONK_BENCH=OFF >/dev/null ;;
  fuzz) cmake -S . -B build/fuzz -DTHWONK_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
          -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 -DTHWONK_FUZZ=ON >/dev/null ;;
  *) echo "unknown build kind '$kind' (default, asan or fuzz)" >&2; exit 2 ;;
esac
cmake --build "build/$kind" -j "$jobs"
