#!/usr/bin/env bash
# Installs what is needed, then checks everything, fastest feedback first: the format gate and the
# layer check, the optimised build and its tests, the build with AddressSanitizer and
# UndefinedBehaviorSanitizer and its tests, and last every fuzz target for a short bounded time each
# (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

# Tracked C++ sources must be as clang-format writes them (.clang-format).
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
else
  find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
fi
# Every include follows the arrow table of docs/ARCHITECTURE.md (also a test of each tree).
cmake -DROOT="$(pwd)" -P cmake/CheckLayers.cmake

bash scripts/build.sh default
ctest --test-dir build/default -j "$jobs" --output-on-failure
# The deliverable in a real host: Ardour, headless.
bash scripts/realhost.sh build/default

bash scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure

bash scripts/build.sh fuzz
bash scripts/fuzz.sh
