#!/usr/bin/env bash
# Installs what is needed, builds only the command-line host and the plug-in bundle it loads, and
# renders the demo to a WAV file (default demo.wav).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh default-configure
cmake --build build/default -j "$(nproc)" --target thwonk ThwonkVorrim >/dev/null
out=${1:-demo.wav}
build/default/bin/thwonk render -o "$out"
