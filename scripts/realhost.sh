#!/usr/bin/env bash
# Checks both deliverables in a real host, Ardour 7 (Debian; scripts/setup.sh installs it), headless,
# and the VST2 one in MusE 4 as well.
# For the VST3 bundle (bin/ThwonkVorrim.vst3) and then the VST2 library (bin/vst2/ThwonkVorrim.so):
#  1. Ardour's own out-of-process scanner loads it and writes its cache entry;
#  2. a session (scripts/realhost/session.lua) plays the fixed phrase through it and records it,
#     lists its input parameters and its programs, loads a program from Ardour's preset list and
#     records again;
#  3. the first take equals `thwonk render --format float32` of the same phrase in Ardour's block
#     size through the same deliverable, sample for sample (tolerance 0: Ardour's fader at 0 dB and
#     its centred stereo panner pass the samples unchanged, and the host's float32 buffers round
#     the float64 block once, as thwonk's float32 WAV writer does);
#  4. the parameter names are thwonk's 159, whole (Ardour adds one for bypass to the VST3 ones); the
#     programs are the 128 that thwonk lists through the same deliverable (VST2 program names end at
#     the format's 24 bytes, terminator included); the program loaded changed the sound (VST3:
#     Ardour loads it through the plug-in's program-change parameter);
#  5. MusE (scripts/realhost/muse.sh) makes the VST2 instance, switches it on, plays the phrase
#     through it and shows its editor in a window of its own, where it paints and takes a click.
# usage: scripts/realhost.sh [BUILD_DIR]   (default build/default). Prints "REALHOST-CHECK PASS|FAIL"
# last; REALHOST_KEEP=1 keeps the work folder (Ardour's logs, sessions, takes) and prints its path.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
thwonk=$build/bin/thwonk
here=$PWD/scripts/realhost
ardour_lib=/usr/lib/ardour7
program="Super Saw Lead 1"
phrase=(--format float32 --rate 48000 --tempo 120 --seconds 4
        --note 60:100@0.5+0.4 --note 64:100@1+0.4 --note 67:100@1.5+0.4
        --note 48:100@2+1 --note 55:100@2+1 --note 60:100@2+1 --note 64:100@2+1)

work=$(mktemp -d /tmp/realhost-check.XXXXXX)
started=$SECONDS
finish() { # PASS|FAIL message
  echo "REALHOST-CHECK $1: $2 [$((SECONDS - started)) s]"
  if [[ ${REALHOST_KEEP:-0} == 1 ]]; then echo "work folder: $work"; else rm -rf "$work"; fi
  [[ $1 == PASS ]] && exit 0 || exit 1
}
[[ -x $ardour_lib/ardour-vst3-scanner && -x $ardour_lib/ardour-vst-scanner ]] && command -v ardour7-lua >/dev/null ||
  finish FAIL "Ardour 7 is not installed (bash scripts/setup.sh)"
[[ -x $thwonk ]] || finish FAIL "build thwonk and the deliverables first ($build)"

"$thwonk" params | tail -n +2 | sed -E 's/^[0-9]+ +//; s/  .*//' >"$work/params.txt"
for format in vst3 vst2; do
  "$thwonk" programs --plugin-format $format | sed -E 's/^ *[0-9]+  //' >"$work/programs-$format.txt"
  [[ $(wc -l <"$work/programs-$format.txt") -eq 128 ]] || finish FAIL "thwonk lists $(wc -l <"$work/programs-$format.txt") $format programs, not 128"
done
[[ $(wc -l <"$work/params.txt") -eq 159 ]] || finish FAIL "thwonk lists $(wc -l <"$work/params.txt") parameters, not 159"

# check FORMAT PATH: steps 1 to 4 for one deliverable, in a home of its own, so Ardour reads and
# writes nothing of the user's and its search paths hold only this deliverable.
check() {
  local format=$1 path name dir scanner tag ext cache block line
  path=$(realpath "$2")
  name=$(basename "$path")
  dir=$work/$format
  if [[ $format == vst3 ]]; then scanner=ardour-vst3-scanner tag=VST3Info ext=v3i
  else scanner=ardour-vst-scanner tag=VST2Info ext=v2i; fi
  mkdir -p "$dir/home/.config" "$dir/home/.cache" "$dir/plugins" "$dir/none" "$dir/out"
  ln -s "$path" "$dir/plugins/$name"
  export HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_CACHE_HOME=$dir/home/.cache \
    XDG_DATA_HOME=$dir/home/.local/share LV2_PATH=$dir/none VST3_PATH=$dir/none LXVST_PATH=$dir/none
  if [[ $format == vst3 ]]; then VST3_PATH=$dir/plugins; else LXVST_PATH=$dir/plugins; fi

  # 1. The scanner exits with 0 even when it rejects a plug-in: its cache entry is the verdict.
  LD_LIBRARY_PATH=$ardour_lib timeout 60 "$ardour_lib/$scanner" -f -v "$dir/plugins/$name" >"$dir/scan.log" 2>&1
  cache=$(grep -l "<$tag" "$XDG_CACHE_HOME"/ardour7/vst/*."$ext" 2>/dev/null | head -1)
  [[ -n $cache ]] || finish FAIL "$format: Ardour's scanner rejected $name: $(grep -aE 'ERROR|WARNING|signal|Failed|Cannot|Invalid' "$dir/scan.log" | head -2 | tr '\n' ' ')"

  # 2. The session. Right after a scan, a loaded machine sometimes gives a session that does not
  #    find the cached plug-in yet (Ardour's, not the plug-in's): only that is tried again.
  for _ in 1 2 3; do
    rm -rf "$dir/out" && mkdir -p "$dir/out"
    timeout 300 ardour7-lua "$here/session.lua" "$format" "$dir/plugins/$name" "$dir/out" "$program" >"$dir/session.log" 2>&1
    grep -aq "^SESSION FAIL the plug-in is not in Ardour's plug-in list" "$dir/session.log" || break
    sleep 1
  done
  line=$(grep -a '^SESSION ' "$dir/session.log" | tail -1)
  echo "${line:-SESSION FAIL ardour7-lua ended without a verdict: $(tail -n 2 "$dir/session.log" | tr '\n' ' ')}"
  [[ $line == "SESSION PASS "* ]] || finish FAIL "$format: the Ardour session failed"

  # 3. The first take against thwonk's render through the same deliverable.
  block=$(cat "$dir/out/block.txt")
  "$thwonk" render --plugin-format "$format" "${phrase[@]}" --block "$block" -o "$dir/reference.wav" >/dev/null ||
    finish FAIL "$format: thwonk render failed"
  ardour7-lua "$here/compare.lua" "$dir/out/default.wav" "$dir/reference.wav" 0 >"$dir/compare.log" 2>&1
  line=$(grep -a '^COMPARE ' "$dir/compare.log" | tail -1)
  echo "$format: ${line:-COMPARE FAIL no verdict}"
  [[ $line == "COMPARE PASS "* ]] || finish FAIL "$format: Ardour's recording differs from thwonk render"

  # 4. Names, programs, the program change.
  head -n 159 "$dir/out/params.txt" | cmp -s - "$work/params.txt" ||
    finish FAIL "$format: Ardour's parameter names differ from thwonk params: $(head -n 159 "$dir/out/params.txt" | diff - "$work/params.txt" | grep '^[<>]' | head -4 | tr '\n' ' ')"
  [[ $(wc -l <"$dir/out/params.txt") -le 160 ]] || finish FAIL "$format: Ardour lists $(wc -l <"$dir/out/params.txt") input parameters"
  cmp -s "$dir/out/programs.txt" "$work/programs-$format.txt" ||
    finish FAIL "$format: Ardour's programs differ from thwonk's: $(diff "$dir/out/programs.txt" "$work/programs-$format.txt" | grep '^[<>]' | head -4 | tr '\n' ' ')"
  cmp -s "$dir/out/default.wav" "$dir/out/program.wav" && finish FAIL "$format: loading '$program' left the sound as it was"
  return 0
}

check vst3 "$build/bin/ThwonkVorrim.vst3"
check vst2 "$build/bin/vst2/ThwonkVorrim.so"

# 5. MusE, which hosts only the VST2 deliverable: it makes and switches on the instance, plays the
#    phrase through it, and shows its editor, which paints and takes a click.
line=$(bash "$here/muse.sh" "$build/bin/vst2/ThwonkVorrim.so" 2>&1 | grep -a '^MUSE ' | tail -1)
echo "${line:-MUSE FAIL no verdict}"
[[ $line == "MUSE PASS"* ]] || finish FAIL "vst2: the MusE check failed"
finish PASS "Ardour scans, plays and records both deliverables as thwonk renders them; 159 parameters, 128 programs, '$program' loaded from its program list; MusE plays the VST2 deliverable and shows its editor"
