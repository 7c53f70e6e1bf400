#!/usr/bin/env bash
# Checks the deliverable in a real host, Ardour 7 (Debian; scripts/setup.sh installs it), headless:
#  1. the shared real-host check (../shared/realhost/realhost.sh beside the repository, or
#     REALHOST_TOOL) scans the bundle with Ardour's own scanner, plays the fixed phrase, records it
#     and records again after setting a parameter: it must pass;
#  2. the recording equals `thwonk render --format float32` of the same phrase in Ardour's block
#     size, sample for sample (Ardour's fader at 0 dB and its centred stereo panner pass the samples
#     unchanged, and a 32-bit host hears the float64 block rounded once, as the WAV writer rounds);
#  3. a session of our own (scripts/realhost/programs.lua) lists the 159 parameters by name (Ardour
#     adds the bypass parameter) and the 128 programs, its first take equals thwonk's render again,
#     and a program loaded through the program-change parameter changes the sound;
#  4. the VST2 deliverable (bin/vst2/ThwonkVorrim.so): the shared check scans and plays it (one take),
#     and its recording equals `thwonk render --plugin-format vst2 --format float32` sample for sample
#     (the host's float32 processing rounds the float64 block once, as above).
# usage: scripts/realhost.sh [BUILD_DIR]   (default build/default). Prints "REALHOST-CHECK PASS|FAIL".
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
bundle=$build/bin/ThwonkVorrim.vst3
vst2=$build/bin/vst2/ThwonkVorrim.so
thwonk=$build/bin/thwonk
tool=${REALHOST_TOOL:-../shared/realhost/realhost.sh}
here=scripts/realhost
program="Super Saw Lead 1"
# Exact: see 2. above.
tolerance=0
phrase=(--format float32 --rate 48000 --tempo 120 --seconds 4
        --note 60:100@0.5+0.4 --note 64:100@1+0.4 --note 67:100@1.5+0.4
        --note 48:100@2+1 --note 55:100@2+1 --note 60:100@2+1 --note 64:100@2+1)

out=$(mktemp -d /tmp/realhost-check.XXXXXX)
work=""
finish() { # PASS|FAIL message
  echo "REALHOST-CHECK $1: $2"
  [[ -n $work ]] && rm -rf "$work"
  rm -rf "$out"
  [[ $1 == PASS ]] && exit 0 || exit 1
}
[[ -d $bundle && -f $vst2 && -x $thwonk ]] || finish FAIL "build the deliverable and thwonk first ($build)"
[[ -f $tool ]] || finish FAIL "no shared real-host tool at $tool"

# 1. The shared check; its work folder (Ardour's caches with the scanned bundle) is kept for 3.
line=$(bash "$tool" "$bundle" --param "Output Volume=0.25" --out "$out/play" --keep 2>"$out/tool.err")
echo "$line"
work=$(sed -n 's/^work folder: //p' "$out/tool.err")
[[ $line == "REALHOST PASS "* ]] || finish FAIL "the shared real-host check failed"

# 2. The recording against the offline render in the host's block size.
"$thwonk" render "${phrase[@]}" --block 1024 -o "$out/reference.wav" >/dev/null || finish FAIL "thwonk render failed"
ardour7-lua "$here/compare.lua" "$out/play/default.wav" "$out/reference.wav" "$tolerance" >"$out/compare.log" 2>&1
grep -a '^COMPARE ' "$out/compare.log" | tail -1
grep -aq '^COMPARE PASS ' "$out/compare.log" || finish FAIL "the recording differs from thwonk render"

# 3. Parameters, programs and a program change in a session of our own, on the scanned bundle.
[[ -n $work && -d $work/home ]] || finish FAIL "the shared tool left no work folder"
mkdir -p "$out/session"
( export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
    XDG_DATA_HOME=$work/home/.local/share VST3_PATH=$work/plugins LXVST_PATH=$work/empty LV2_PATH=$work/empty
  timeout 300 ardour7-lua "$here/programs.lua" "$work/plugins/$(basename "$bundle")" "$out/session" "$program" \
    >"$out/session.log" 2>&1 )
result=$(grep -a '^RESULT ' "$out/session.log" | tail -1)
echo "$result"
[[ $result == "RESULT PASS "* ]] || finish FAIL "the parameter and program session failed"
host_block=$(cat "$out/session/block.txt")

"$thwonk" params | tail -n +2 | sed -E 's/^[0-9]+ +//; s/  .*//' >"$out/thwonk-params.txt"
# Ardour lists the plug-in's parameters, then the bypass parameter as one more.
head -n 159 "$out/session/params.txt" | cmp -s - "$out/thwonk-params.txt" && [[ $(wc -l <"$out/thwonk-params.txt") -eq 159 ]] ||
  finish FAIL "Ardour's parameter names differ from thwonk params: $(diff "$out/session/params.txt" "$out/thwonk-params.txt" | head -3 | tr '\n' ' ')"
"$thwonk" programs | sed -E 's/^ *[0-9]+  //' >"$out/thwonk-programs.txt"
cmp -s "$out/session/programs.txt" "$out/thwonk-programs.txt" && [[ $(wc -l <"$out/thwonk-programs.txt") -eq 128 ]] ||
  finish FAIL "Ardour's programs differ from thwonk programs: $(diff "$out/session/programs.txt" "$out/thwonk-programs.txt" | head -3 | tr '\n' ' ')"
[[ $(head -n 1 "$out/session/programs.txt") == "Basic Bass Drum 1" ]] || finish FAIL "the first program is not Basic Bass Drum 1"

"$thwonk" render "${phrase[@]}" --block "$host_block" -o "$out/default-ref.wav" >/dev/null ||
  finish FAIL "thwonk render failed"
ardour7-lua "$here/compare.lua" "$out/session/default.wav" "$out/default-ref.wav" "$tolerance" >"$out/compare-session.log" 2>&1
grep -a '^COMPARE ' "$out/compare-session.log" | tail -1
grep -aq '^COMPARE PASS ' "$out/compare-session.log" || finish FAIL "the session's take differs from thwonk render"
cmp -s "$out/session/default.wav" "$out/session/program.wav" && finish FAIL "the program change left the sound as it was"

# 4. The VST2 deliverable: scanned, played and recorded, against thwonk's render through it.
line=$(bash "$tool" "$vst2" --out "$out/vst2" 2>"$out/tool-vst2.err")
echo "$line"
[[ $line == "REALHOST PASS "* ]] || finish FAIL "the shared real-host check failed for the VST2 deliverable"
"$thwonk" render --plugin-format vst2 "${phrase[@]}" --block 1024 -o "$out/vst2-reference.wav" >/dev/null ||
  finish FAIL "thwonk render --plugin-format vst2 failed"
ardour7-lua "$here/compare.lua" "$out/vst2/default.wav" "$out/vst2-reference.wav" "$tolerance" >"$out/compare-vst2.log" 2>&1
grep -a '^COMPARE ' "$out/compare-vst2.log" | tail -1
grep -aq '^COMPARE PASS ' "$out/compare-vst2.log" || finish FAIL "the VST2 recording differs from thwonk render"
finish PASS "Ardour scans, plays and records both deliverables as thwonk renders them; 159 parameters, 128 programs, '$program' through the program-change parameter"
