#!/usr/bin/env bash
# Builds the static libraries the Windows modules link, for each target named (x86_64, i686), into
# build/windows-deps/TARGET/ (include/, lib/): libpng and FreeType from Debian's own source packages,
# and for x86_64 (the command-line host and the tests) libsndfile from its source package and
# GoogleTest from the sources of Debian's libgtest-dev. The targets, and the 64-bit tools' libraries
# beside its image libraries, build side by side: much of each library's time is its configure
# checks, which run one at a time.
# zlib is Debian's libz-mingw-w64-dev. Each library is built once: a stamp names the source
# version and the options it was built with, so a newer source package or a changed option builds it
# again.
# The source packages come through a sources list of our own (deb-src of the system's mirror and
# suites), in build/windows-deps/apt/: the system's own lists stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
(($# > 0)) || { echo "usage: windows-deps.sh x86_64|i686..." >&2; exit 2; }
root=$PWD/build/windows-deps
apt_dir=$root/apt
sources=$root/sources
jobs=${THWONK_JOBS:-$(nproc)}
mkdir -p "$sources" "$apt_dir/lists/partial" "$apt_dir/parts"

# apt-get with only our own list of source packages.
private_apt() {
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/parts" \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
    -o APT::Sandbox::User=root "$@"
}

# The mirror and suites of the system's own binary packages, as deb-src.
write_source_list() {
  local system_list
  system_list=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  local uri suites
  uri=$(awk '/^URIs:/ { print $2; exit }' <<<"$system_list")
  suites=$(awk '/^Suites:/ { $1 = ""; print; exit }' <<<"$system_list")
  if [[ -z $uri ]]; then
    # One-line format.
    read -r _ uri suites < <(grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | head -1 | awk '{ print $1, $2, $3 }')
  fi
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "${uri:-http://deb.debian.org/debian}" "${suites:-bookworm}" >"$apt_dir/parts/debian-src.sources"
}

# fetch_source PACKAGE: unpacks Debian's source package (its patches applied) under $sources once
# and prints its folder.
fetch_source() {
  local package=$1 dir
  dir=$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$package-*" -o -type d -name "${package%1.6}-*" 2>/dev/null | head -1)
  if [[ -z $dir ]]; then
    if [[ ! -f $apt_dir/updated ]]; then
      write_source_list
      private_apt update -qq >&2
      touch "$apt_dir/updated"
    fi
    (cd "$sources" && private_apt source -qq "$package" >&2)
    dir=$(find "$sources" -maxdepth 1 -mindepth 1 -type d \( -name "$package-*" -o -name "${package%1.6}-*" \) | head -1)
  fi
  echo "$dir"
}

# cmake_install TARGET NAME SOURCE_DIR [OPTIONS...]: configures, builds and installs one static
# library. Optimised at -O2 (CMake's Release is -O3, which compiles longer for nothing these
# libraries' few calls would notice).
cmake_install() {
  local target=$1 name=$2 source=$3
  shift 3
  local prefix=$root/$target
  local stamp=$prefix/.$name.stamp version
  version="$(basename "$source") $*"
  [[ -f $stamp && $(cat "$stamp") == "$version" ]] && return 0
  echo "building $(basename "$source") for $target Windows" >&2
  rm -rf "$root/work/$target/$name"
  cmake -S "$source" -B "$root/work/$target/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-$target.cmake" \
    -DTHWONK_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >/dev/null
  cmake --build "$root/work/$target/$name" -j "$jobs" >/dev/null
  cmake --install "$root/work/$target/$name" >/dev/null
  rm -rf "$root/work/$target/$name"
  echo "$version" >"$stamp"
}

# The sources first, one after another (one apt list, one folder).
png_source=$(fetch_source libpng1.6)
freetype_source=$(fetch_source freetype)
sndfile_source=$(fetch_source libsndfile)

# build_images TARGET: what the modules draw with, in the order they use each other.
build_images() {
  local target=$1
  # The configuration header libpng ships (its default options) instead of generating it with awk,
  # which runs the preprocessor over the options file several times.
  cmake_install "$target" libpng "$png_source" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON -DAWK=OFF
  # FreeType's compressed fonts read through the one zlib of the modules.
  cmake_install "$target" freetype "$freetype_source" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
}

# build_tools TARGET: what the command-line host and the tests link (64-bit only: the 32-bit tree
# makes only the VST2 deliverable).
build_tools() {
  local target=$1
  # The test framework at -O1: its speed under the tests hardly counts, its compile time does.
  cmake_install "$target" googletest /usr/src/googletest -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG"
  cmake_install "$target" libsndfile "$sndfile_source" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF \
    -DINSTALL_MANPAGES=OFF -DENABLE_PACKAGE_CONFIG=ON
}

builders=()
for target in "$@"; do
  mkdir -p "$root/$target"
  build_images "$target" &
  builders+=($!)
  if [[ $target == x86_64 ]]; then
    build_tools "$target" &
    builders+=($!)
  fi
done
failed=0
for builder in "${builders[@]}"; do wait "$builder" || failed=1; done
exit "$failed"
