#!/usr/bin/env bash
# Configures and builds one tree under build/: "default" (optimised, with debug info) or "asan"
# (clang at -O1 with line tables, asserts kept, AddressSanitizer and UndefinedBehaviorSanitizer:
# the tests and the libFuzzer targets in one tree; "fuzz" names the same tree), or "windows": the
# Windows deliverables cross-built with mingw-w64 into build/windows-x64 (the VST3 bundle, the 64-bit
# VST2 DLL, thwonk.exe and the engine's and programs' tests) and build/windows-x86 (the 32-bit VST2
# DLL), their static dependencies built once from Debian's sources (scripts/windows-deps.sh).
# "default-configure" only configures the default tree: render.sh and bench.sh build from it.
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
  # A check run links without link-time optimisation (the same bits, half the link time of the two
  # deliverables) and builds no benchmarks; render.sh and bench.sh build the shipping tree.
  ci=(-DTHWONK_CI=ON -DTHWONK_LTO=OFF -DTHWONK_BENCH=OFF)
  [[ ! -f build/$kind/CMakeCache.txt ]] && command -v ninja >/dev/null && ci+=(-G Ninja)
fi
# The default tree's one configure line, which render.sh, bench.sh and test.sh reach through here.
configure_default() {
  cmake -S . -B build/default "${ci[@]}" -DTHWONK_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}
case "$kind" in
  default) configure_default ;;
  asan)
    # A tree configured earlier with another compiler starts afresh.
    if [[ -f build/asan/CMakeCache.txt ]] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build/asan/CMakeCache.txt; then
      rm -rf build/asan
    fi
    cmake -S . -B build/asan "${ci[@]}" -DTHWONK_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      "-DCMAKE_C_FLAGS_DEBUG=-O1 -gline-tables-only" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
      -DTHWONK_SANITIZE=ON -DTHWONK_FUZZ=ON -DTHWONK_BENCH=OFF >/dev/null ;;
  windows)
    bash scripts/setup.sh windows
    # The editor's images are drawn at build time by the Linux tree's artwork tool.
    [[ -f build/default/CMakeCache.txt ]] || configure_default
    cmake --build build/default -j "$jobs" --target artwork
    # THWONK_CI=1 builds for one check run: no link-time optimisation, line tables only.
    windows_options=(-DTHWONK_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHWONK_BENCH=OFF
      "-DTHWONK_ARTWORK_TOOL=$PWD/build/default/bin/artwork")
    [[ ${THWONK_CI:-} == 1 ]] && windows_options+=(-DTHWONK_LTO=OFF -DTHWONK_CI=ON)
    command -v ccache >/dev/null && windows_options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    bash scripts/windows-deps.sh x86_64 i686
    configures=()
    for target in x86_64 i686; do
      tree=build/windows-x64
      [[ $target == i686 ]] && tree=build/windows-x86
      generator=()
      [[ ! -f $tree/CMakeCache.txt ]] && command -v ninja >/dev/null && generator=(-G Ninja)
      cmake -S . -B "$tree" "${generator[@]}" "-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/mingw-w64-$target.cmake" \
        "-DTHWONK_WINDOWS_DEPS=$PWD/build/windows-deps/$target" "${windows_options[@]}" >/dev/null &
      configures+=($!)
    done
    for configure in "${configures[@]}"; do wait "$configure"; done
    # The two trees build side by side, so that one's links and single long units leave no core idle.
    # 32-bit: only the VST2 deliverable is made for 32-bit hosts.
    cmake --build build/windows-x86 -j "$jobs" --target ThwonkVorrimVst2 &
    x86=$!
    cmake --build build/windows-x64 -j "$jobs"
    wait "$x86"
    exit 0 ;;
  default-configure)
    configure_default
    exit 0 ;;
  *) echo "unknown build kind '$kind' (default, asan or windows)" >&2; exit 2 ;;
esac
cmake --build "build/$kind" -j "$jobs"
