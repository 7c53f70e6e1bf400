#!/usr/bin/env bash
# Builds the static libraries the Windows modules link, for one target (x86_64 or i686), into
# build/windows-deps/TARGET/ (include/, lib/): libpng and FreeType from Debian's own source packages,
# and for x86_64 (the command-line host and the tests) libsndfile from its source package and
# GoogleTest from the sources of Debian's libgtest-dev.
# zlib is Debian's libz-mingw-w64-dev. Each library is built once: a stamp names the source
# version and the options it was built with, so a newer source package or a changed option builds it
# again.
# The source packages come through a sources list of our own (deb-src of the system's mirror and
# suites), in build/windows-deps/apt/: the system's own lists stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: windows-deps.sh x86_64|i686}
root=$PWD/build/windows-deps
prefix=$root/$target
apt_dir=$root/apt
sources=$root/sources
jobs=${THWONK_JOBS:-$(nproc)}
mkdir -p "$prefix" "$sources" "$apt_dir/lists/partial" "$apt_dir/parts"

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

toolchain=$PWD/cmake/mingw-w64-$target.cmake
# cmake_install NAME SOURCE_DIR [OPTIONS...]: configures, builds and installs one static library.
cmake_install() {
  local name=$1 source=$2
  shift 2
  local stamp=$prefix/.$name.stamp version
  version="$(basename "$source") $*"
  [[ -f $stamp && $(cat "$stamp") == "$version" ]] && return 0
  echo "building $(basename "$source") for $target Windows" >&2
  rm -rf "$root/work/$target/$name"
  cmake -S "$source" -B "$root/work/$target/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTHWONK_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >/dev/null
  cmake --build "$root/work/$target/$name" -j "$jobs" >/dev/null
  cmake --install "$root/work/$target/$name" >/dev/null
  rm -rf "$root/work/$target/$name"
  echo "$version" >"$stamp"
}

cmake_install libpng "$(fetch_source libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
# FreeType's compressed fonts read through the one zlib of the modules.
cmake_install freetype "$(fetch_source freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
# The 32-bit tree makes only the VST2 deliverable: the tests and thwonk.exe are 64-bit.
if [[ $target == x86_64 ]]; then
  cmake_install googletest /usr/src/googletest -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
  cmake_install libsndfile "$(fetch_source libsndfile)" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF \
    -DINSTALL_MANPAGES=OFF -DENABLE_PACKAGE_CONFIG=ON
fi
