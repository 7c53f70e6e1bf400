#!/usr/bin/env bash
# Installs what is needed, builds only the command-line host and the plug-in bundle it loads, and
# renders the demo to a WAV file (default demo.wav).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/default -DTHWONK_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/default -j "$(nproc)" --target thwonk ThwonkVorrim >/dev/null
out=${1:-demo.wav}
build/default/bin/thwonk render -o "$out"
