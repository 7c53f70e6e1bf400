#!/usr/bin/env bash
# Installs what building and testing need (Debian packages; idempotent, skips what is there).
# usage: scripts/setup.sh [peers]   (peers: also the peer instruments of scripts/peers.sh)
set -euo pipefail
SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"

# install_missing [APT OPTION...] -- PACKAGE...: installs the packages that are not installed yet.
install_missing() {
  local options=() missing=() p
  while [[ $1 != -- ]]; do options+=("$1"); shift; done
  shift
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${options[@]}" "${missing[@]}"
  fi
}

install_missing -- build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  libsndfile1-dev libpng-dev zlib1g-dev libsmf-dev libcli11-dev locales clang clang-format \
  libcairo2-dev fonts-liberation2
# The editor: text (FreeType), the X11 window, and for its window test a display server and XTest.
install_missing -- libfreetype-dev libx11-dev libxtst-dev xvfb xdotool
# The VST3 declarations the deliverable is built against (dpf-source) and the real host it is checked
# in (Ardour); their recommended packages are not needed.
install_missing --no-install-recommends -- dpf-source ardour
# The second real host, MusE (VST2 only), the JACK server it runs on without a sound card, and xwd
# to read the editor it shows.
install_missing --no-install-recommends -- muse jackd2 x11-apps
# The side-by-side speed comparison (scripts/peers.sh, not part of the tests): the peer instruments
# and what its LV2 host is built with.
if [[ ${1:-} == peers ]]; then
  install_missing --no-install-recommends -- liblilv-dev lv2-dev synthv1-lv2 zynaddsubfx-lv2 mda-lv2
fi
# The Windows deliverables (scripts/build.sh windows, scripts/windows-check.sh): Debian's mingw-w64
# cross compilers and zlib, Wine to run them, and dpkg-dev to unpack the source packages the other
# dependencies are built from.
if [[ ${1:-} == windows ]]; then
  install_missing --no-install-recommends -- g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix \
    libz-mingw-w64-dev wine64 dpkg-dev
fi
# The fuzz build needs the runtime libraries of the clang that is installed, whatever its version.
install_missing -- "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"

# A locale with a decimal comma, so the tests can show that text is read and written the same
# whatever the host's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
