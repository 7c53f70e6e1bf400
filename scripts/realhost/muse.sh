#!/usr/bin/env bash
# The VST2 deliverable as a synth track in MusE 4 (Debian `muse`; MusE hosts VST2 libraries, not
# VST3 bundles), headless: MusE's own scanner (muse_plugin_scan) reads the library, then MusE opens
# a song (scripts/realhost/muse-song.med) whose synth track holds the instrument and whose MIDI
# track plays the fixed phrase. MusE runs on an X server of its own (Xvfb) and a JACK server of its
# own on JACK's dummy driver (no sound card; MusE's own dummy driver, `muse -a`, needs a timer
# device, /dev/rtc or the ALSA timer, and waits for ever where neither exists, as on this kind of
# machine); the JACK transport starts the song and jack_rec records MusE's output.
# Passes when MusE is still running after the instance was made and switched on, the song just
# opened is not marked modified, MusE has played the phrase, the recording holds sound (peak above
# -40 dBFS) and only finite samples, and the editor MusE opened for the instance painted and took
# a click.
# usage: scripts/realhost/muse.sh VST2_LIBRARY   Prints "MUSE PASS|FAIL ..." last.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
library=$(realpath "${1:?usage: muse.sh VST2_LIBRARY}")
work=$(mktemp -d /tmp/realhost-muse.XXXXXX)
started=$SECONDS
pids=()
finish() { # PASS|FAIL message
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  echo "MUSE $1: $2 [$((SECONDS - started)) s]"
  if [[ ${REALHOST_KEEP:-0} == 1 ]]; then echo "work folder: $work"; else rm -rf "$work"; fi
  [[ $1 == PASS ]] && exit 0 || exit 1
}
for tool in muse muse_plugin_scan jackd jack_wait jack_lsp jack_rec jack_transport Xvfb xdotool xwd ardour7-lua; do
  command -v $tool >/dev/null || finish FAIL "$tool is not installed (bash scripts/setup.sh)"
done

# MusE reads and writes only under the work folder and finds only this library.
mkdir -p "$work/home/run" "$work/lxvst" "$work/none"
chmod 700 "$work/home/run"
ln -s "$library" "$work/lxvst/"
export HOME=$work/home XDG_RUNTIME_DIR=$work/home/run XDG_CONFIG_HOME=$work/home/.config \
  XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share LXVST_PATH=$work/lxvst \
  VST_PATH=$work/none LADSPA_PATH=$work/none DSSI_PATH=$work/none LV2_PATH=$work/none
export JACK_DEFAULT_SERVER=thwonk-muse-$$ JACK_NO_AUDIO_RESERVATION=1

# MusE's scanner wants its output file to exist; its entry names the library's class and label.
: >"$work/scan.xml"
timeout 60 muse_plugin_scan -t 16 -f "$work/lxvst/$(basename "$library")" -o "$work/scan.xml" >"$work/scan.log" 2>&1
label=$(sed -n 's/.*<plugin file="[^"]*" label="\([^"]*\)".*/\1/p' "$work/scan.xml" | head -1)
[[ -n $label ]] || finish FAIL "MusE's scanner did not take the library: $(tail -n 2 "$work/scan.log" | tr '\n' ' ')"
sed -e "s|@CLASS@|$(basename "$library" .so)|" -e "s|@LABEL@|$label|" "$here/muse-song.med" >"$work/song.med"

# The X server picks a free display and writes its number on descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || finish FAIL "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 >"$work/jackd.log" 2>&1 &
pids+=($!)
timeout 10 jack_wait -w >/dev/null 2>&1 || finish FAIL "the JACK server on the dummy driver did not start"

# -j: JACK for audio and MIDI, -J: do not start a JACK server, -F: no MIDI devices of the machine.
muse -j -J -F "$work/song.med" >"$work/muse.log" 2>&1 &
muse_pid=$!
pids=("$muse_pid" "${pids[@]}")
# Running, and not a process that ended and waits to be reaped.
alive() { [[ -r /proc/$muse_pid/stat && $(sed 's/.*) //' "/proc/$muse_pid/stat" 2>/dev/null | cut -c1) != Z ]]; }
died() {
  wait "$muse_pid"
  local rc=$?
  ((rc > 128)) && rc="signal $((rc - 128))"
  finish FAIL "MusE ended ($rc) $1: $(grep -av QCursor "$work/muse.log" | tail -n 2 | tr '\n' ' ')"
}
# The song is read, the instance made and switched on, when MusE's output ports exist and its
# start-up has settled.
ready=0
for _ in $(seq 300); do
  alive || died "while opening the song"
  jack_lsp 2>/dev/null | grep -q '^MusE:Out 1-1$' && { ready=1; break; }
  sleep 0.1
done
((ready)) || finish FAIL "MusE made no output ports within 30 s"
sleep 2
alive || died "while making and switching on the instance"
# A song just opened is as it was saved: an instance that reports values to the host as changes
# while it is made, restored and switched on makes MusE mark it modified.
title=$(xdotool search --name '^MusE Project' getwindowname %@ 2>/dev/null | head -n 1)
[[ -n $title ]] || finish FAIL "MusE shows no project window"
[[ $title != *"unsaved changes"* ]] || finish FAIL "MusE marks the song just opened as modified ($title)"

echo "locate 0" | jack_transport >/dev/null 2>&1
jack_rec -f "$work/take.wav" -d 5 "MusE:Out 1-0" "MusE:Out 1-1" >"$work/rec.log" 2>&1 &
rec_pid=$!
pids+=("$rec_pid")
sleep 0.2
echo play | jack_transport >/dev/null 2>&1
wait "$rec_pid"
echo stop | jack_transport >/dev/null 2>&1
alive || died "while playing the phrase"

level=$(ardour7-lua "$here/level.lua" "$work/take.wav" 2>/dev/null | grep -a '^LEVEL ' | tail -1)
peak=$(sed -n 's/.*peak=\([0-9.]*\).*/\1/p' <<<"$level")
[[ $level == *nonfinite=0* && -n $peak ]] && awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' ||
  finish FAIL "MusE's recording of the phrase is silent or not finite (${level:-no level})"

# The instrument's editor, which the song opens in MusE's window for it: it is there, it painted
# (a window nobody drew on holds one or two colours), and a click on the SCOPE page button (editor
# pixels 567,793 85x25) reaches it: the button row shows the other page chosen.
window=$(xdotool search --name "^Instrument:" 2>/dev/null | head -n 1)
[[ -n $window ]] || finish FAIL "MusE opened no window for the instrument's editor"
xwd -silent -id "$window" >"$work/editor.xwd" 2>/dev/null
xdotool mousemove --window "$window" 609 805 click 1 >/dev/null 2>&1
sleep 0.5
xwd -silent -id "$window" >"$work/scope.xwd" 2>/dev/null
alive || died "after a click in the editor"
look=$(ardour7-lua "$here/xwd.lua" "$work/editor.xwd" "$work/scope.xwd" 482 793 255 25 2>/dev/null | grep -a '^XWD ')
colours=$(sed -n 's/.*colours=\([0-9]*\).*/\1/p' <<<"$look")
changed=$(sed -n 's/.*changed=\([0-9]*\).*/\1/p' <<<"$look")
size=$(sed -n 's/^XWD \([0-9x]*\) .*/\1/p' <<<"$look" | head -n 1)
((${colours:-0} > 100)) || finish FAIL "the editor in MusE's window is not painted (${look:-no window dump})"
((${changed:-0} > 100)) || finish FAIL "a click on the editor's SCOPE button in MusE's window changed nothing"
finish PASS "MusE made the VST2 instance '$label', switched it on and played the phrase through it (peak $peak); its editor in MusE's window ($size) painted $colours colours and took a click on SCOPE"
