#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: once optimised, once with
# AddressSanitizer and UndefinedBehaviorSanitizer; every fuzz target also runs, for a short bounded
# time each (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh default
bash scripts/build.sh asan
bash scripts/build.sh fuzz
bash scripts/fuzz.sh
jobs=$(nproc)
ctest --test-dir build/default -j "$jobs" --output-on-failure
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure
