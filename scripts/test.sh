#!/usr/bin/env bash
# Installs what is needed, then checks everything, fastest feedback first: the format gate and the
# layer check, the optimised build and its tests, the deliverables in a real host, the Windows
# deliverables cross-built and checked under Wine (scripts/windows-check.sh), then the sanitizer
# tree (clang, AddressSanitizer and UndefinedBehaviorSanitizer) with its tests and last every fuzz
# target for a short bounded time each (scripts/fuzz.sh). Prints the seconds each stage took.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
stage_start=$SECONDS
stage() { # NAME: the wall time since the previous stage ended, and the CPU time of all so far
  local cpu
  cpu=$(awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f", ($16 + $17) / hz }' "/proc/$$/stat")
  echo "stage $1: $((SECONDS - stage_start)) s (CPU so far, user and system: $cpu s)"
  stage_start=$SECONDS
}
bash scripts/setup.sh windows
stage setup
jobs=$(nproc)
# One test more than cores: some wait on a child process, a display server or files.
test_jobs=$((jobs + 1))

# Tracked C++ sources must be as clang-format writes them (.clang-format).
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$jobs" -n 32 clang-format --dry-run --Werror
else
  find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -P "$jobs" -n 32 clang-format --dry-run --Werror
fi
# Every include follows the arrow table of docs/ARCHITECTURE.md (also a test of each tree).
cmake -DROOT="$(pwd)" -P cmake/CheckLayers.cmake
stage "format and layers"

bash scripts/build.sh default
stage "optimised build"
ctest --test-dir build/default -j "$test_jobs" --output-on-failure
stage "optimised tests"
# The deliverable in a real host: Ardour, headless.
bash scripts/realhost.sh build/default
stage "Ardour check"

# The Windows deliverables, cross-built and run under Wine against the optimised Linux tree.
bash scripts/build.sh windows
stage "Windows build"
bash scripts/windows-check.sh
stage "Windows checks"

bash scripts/build.sh asan
stage "sanitizer build"
# The sanitizer tree runs every test but a part of the long renders that judge the sound over many
# settings, whose code the other tests already run there: one factory program in five (0, 5, ...,
# 125), the parameter steps of the filters on one program at the high rates, no bank check of chosen
# programs, of the whole bank or at the high rates (its refusals run), one program over every block
# size and rate (41, the sample-rate reducer) and not the filter over every rate. The optimised tree
# runs them all.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -j "$test_jobs" --output-on-failure \
    -E 'FactoryProgramRender\..*/[0-9]*[1-46-9]$|ParameterStep\..*/(Program90|.*At44100Hz)|BankCheck\.(ChosenProgramsMeetTheirKind|ToneHoldsAt48And96kHz)|BankCheckWhole\.|BlockSizeOfProgram\..*/program ([^4]|4[^1])|QfFilterPaulKellett\.SoundsAtOtherRates'
stage "sanitizer tests"
bash scripts/fuzz.sh
stage fuzz
echo "all checks: $((SECONDS - start)) s"
