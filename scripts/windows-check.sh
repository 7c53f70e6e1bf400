#!/usr/bin/env bash
# Checks the Windows trees that `scripts/build.sh windows` built, against the Linux tree build/default
# (built, with its thwonk and wavdiff), running the 64-bit programs under Wine (no display needed):
#   - every module's PE exports and imports (objdump -p) and, in the 64-bit code, no aligned vector
#     move of a 32-byte register (Windows aligns the stack to 16 bytes only);
#   - the engine's and programs' tests (the only test executables built for Windows);
#   - thwonk.exe renders of the three workloads through the VST3 module and the 64-bit VST2 DLL: the
#     same bits from both as from Linux (the engine computes its elementary functions itself,
#     engine/core/Math.h, not through the C runtime);
#   - thwonk.exe editor pictures of the three pages: the same bytes as Linux draws;
#   - a state and a program file written on one platform load on the other with the same sound;
#   - thwonk.exe reads and writes files whose names lie outside any one code page (a MIDI file, the
#     audio, state, program and image files);
#   - the editor's Win32 window, with Xvfb as Wine's display (the Linux tree's tools_tests).
# The Wine runs go side by side: most of their time is waiting, on Wine's server or on files.
# The 32-bit DLL is only built (its layout checks are compile-time assertions): nothing 32-bit runs here.
set -euo pipefail
cd "$(dirname "$0")/.."
linux=build/default
win=build/windows-x64
x86=build/windows-x86
out=$win/check
rm -rf "$out"
mkdir -p "$out"
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
export WINEDEBUG=-all WINEPREFIX=$PWD/build/wine-prefix WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

vst3=$win/bin/ThwonkVorrim.vst3/Contents/x86_64-win/ThwonkVorrim.vst3
vst2=$win/bin/vst2/ThwonkVorrim.dll
vst2_32=$x86/bin/vst2/ThwonkVorrim.dll

# exports MODULE OBJDUMP: the exported names, one a line, sorted.
exports() { "$2" -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^\s*\[ *[0-9]*\] //p' | sort; }
# imports MODULE OBJDUMP: the imported DLLs, lower case, sorted.
imports() { "$2" -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort; }
# System DLLs a module may import: Windows' own and its C runtime.
allowed='^(kernel32|user32|gdi32|comdlg32|shell32|msvcrt)\.dll$'
check_module() { # MODULE OBJDUMP EXPECTED-EXPORTS...
  local module=$1 objdump=$2
  shift 2
  local want got
  want=$(printf '%s\n' "$@" | sort)
  got=$(exports "$module" "$objdump")
  [[ $got == "$want" ]] && pass "$module exports $(echo $got)" || fail "$module exports $(echo $got), not $(echo $want)"
  got=$(imports "$module" "$objdump")
  if grep -qvE "$allowed" <<<"$got"; then fail "$module imports $(echo $got)"; else pass "$module imports $(echo $got)"; fi
}
# Wine makes its prefix at the first start (many seconds); the runs after it start quickly and go
# side by side, since much of their time is waiting on Wine's server and on files.
"$wine" "$win/bin/thwonk.exe" --help >/dev/null
pids=()
spawn() { "$@" & pids+=($!); }
# join: waits for every spawned command; false when one failed.
join() {
  local status=0 pid
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  pids=()
  return "$status"
}

# The tests, each executable in one Wine process, run while the rest is checked; each leaves its
# exit status beside its log.
run_suite() {
  local status=0
  THWONKVORRIM_DATA_DIR=$PWD/tests/data/userdata "$wine" "$win/tests/$1.exe" --gtest_brief=1 >"$out/$1.log" 2>&1 || status=$?
  echo "$status" >"$out/$1.status"
}
suites=(engine_tests programs_tests)
suite_pids=()
for suite in "${suites[@]}"; do
  run_suite "$suite" &
  suite_pids+=($!)
done

check_module "$vst3" x86_64-w64-mingw32-objdump GetPluginFactory InitDll ExitDll
check_module "$vst2" x86_64-w64-mingw32-objdump VSTPluginMain main
check_module "$vst2_32" i686-w64-mingw32-objdump VSTPluginMain main
got=$(imports "$win/bin/thwonk.exe" x86_64-w64-mingw32-objdump)
if grep -qvE "$allowed" <<<"$got"; then fail "thwonk.exe imports $(echo $got)"; else pass "thwonk.exe imports $(echo $got)"; fi
for module in "$vst3" "$vst2" "$win/bin/thwonk.exe"; do
  aligned=$(x86_64-w64-mingw32-objdump -d --no-show-raw-insn "$module" |
    grep -cE 'vmov(aps|apd|dqa|dqa32|dqa64)\s+(%ymm[0-9]+,.*\(|.*\(.*%ymm)' || true)
  [[ $aligned == 0 ]] && pass "$module: no aligned 32-byte moves" || fail "$module: $aligned aligned 32-byte moves"
done

# thwonk.exe renders through both modules; Linux's thwonk the reference.
thwonk_win() { "$wine" "$win/bin/thwonk.exe" "$@"; }
thwonk_linux() { "$linux/bin/thwonk" "$@"; }
workloads=(kick chords dense)
for workload in "${workloads[@]}"; do
  spawn thwonk_win render --workload "$workload" --format float64 -o "$out/$workload-vst3.wav" >"$out/$workload-vst3.txt"
  spawn thwonk_win render --workload "$workload" --format float64 --plugin-format vst2 -o "$out/$workload-vst2.wav" >"$out/$workload-vst2.txt"
  spawn thwonk_linux render --workload "$workload" --format float64 -o "$out/$workload-linux.wav" >"$out/$workload-linux.txt"
done
join || fail "a render of the workloads failed"
for workload in "${workloads[@]}"; do
  "$linux/bin/wavdiff" "$out/$workload-vst3.wav" "$out/$workload-vst2.wav" >/dev/null &&
    pass "$workload: the VST3 and VST2 modules give the same bits" || fail "$workload: VST3 and VST2 differ"
  for module in vst3 vst2; do
    if line=$("$linux/bin/wavdiff" "$out/$workload-$module.wav" "$out/$workload-linux.wav"); then
      pass "$workload through $module: the same bits as Linux ($line)"
    else
      fail "$workload through $module differs from Linux: $line"
    fi
  done
done

# Files whose names lie outside any one code page: thwonk.exe names them to Windows in UTF-16.
named=Klänge-音
# A MIDI file of one note, a beat long.
printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\14\0\220\74\144\140\200\74\0\0\377\57\0' >"$out/$named.mid"

# The editor's pages, byte for byte, and its images as files.
pages=(synth scope about)
for page in "${pages[@]}"; do
  spawn thwonk_win editor --page "$page" --note 48@0+2 --play 1 -o "$out/$page-win-$named.png" >/dev/null
  spawn thwonk_linux editor --page "$page" --note 48@0+2 --play 1 -o "$out/$page-linux.png" >/dev/null
done
spawn thwonk_win images --extract "$out/images-win-$named" >/dev/null
spawn thwonk_linux images --extract "$out/images-linux" >/dev/null
join || fail "an editor picture failed"
for page in "${pages[@]}"; do
  cmp -s "$out/$page-win-$named.png" "$out/$page-linux.png" && pass "editor $page page: the same bytes" ||
    fail "editor $page page differs from Linux's"
done
[[ -n $(ls "$out/images-linux") ]] && diff -r "$out/images-win-$named" "$out/images-linux" >/dev/null &&
  pass "the editor's image files: the same bytes" || fail "the editor's image files differ from Linux's"

# State and program files across the platforms: a changed sound saved on each, loaded on the other.
sound=(--program "Super Saw Lead 1" --set Volume=0.6 --set DistortionType=0.3 --midi "$out/$named.mid" --seconds 1)
spawn thwonk_linux render "${sound[@]}" -o "$out/linux-$named.wav" --save-state "$out/linux.state" --save-program "$out/linux.txt" >/dev/null
spawn thwonk_win render "${sound[@]}" -o "$out/win-$named.wav" --save-state "$out/win-$named.state" --save-program "$out/win-$named.txt" >/dev/null
join || fail "a render that saves its state and program failed"
if line=$("$linux/bin/wavdiff" "$out/win-$named.wav" "$out/linux-$named.wav"); then
  pass "a MIDI file played on both: $line"
else
  fail "a MIDI file played on both: $line"
fi
cmp -s "$out/linux.state" "$out/win-$named.state" && pass "the state chunk is the same bytes on both" || fail "the state chunks differ"
files=(state program-file)
for file in "${files[@]}"; do
  ext=${file%-file}
  [[ $ext == program ]] && ext=txt
  spawn thwonk_win render --$file "$out/linux.$ext" --format float64 -o "$out/win-from-linux-$file.wav" >/dev/null
  spawn thwonk_win render --$file "$out/win-$named.$ext" --format float64 -o "$out/win-from-win-$file.wav" >/dev/null
  spawn thwonk_linux render --$file "$out/win-$named.$ext" --format float64 -o "$out/linux-from-win-$file.wav" >/dev/null
  spawn thwonk_linux render --$file "$out/linux.$ext" --format float64 -o "$out/linux-from-linux-$file.wav" >/dev/null
done
join || fail "a render from a state or program file failed"
for file in "${files[@]}"; do
  "$linux/bin/wavdiff" "$out/win-from-linux-$file.wav" "$out/win-from-win-$file.wav" >/dev/null &&
    "$linux/bin/wavdiff" "$out/linux-from-win-$file.wav" "$out/linux-from-linux-$file.wav" >/dev/null &&
    pass "a $file from either platform sounds the same on both" || fail "a $file sounds different across platforms"
done

for pid in "${suite_pids[@]}"; do wait "$pid"; done
for suite in "${suites[@]}"; do
  if [[ $(cat "$out/$suite.status") == 0 ]]; then
    pass "$suite: $(grep -E '^\[  PASSED  \]' "$out/$suite.log")"
  else
    fail "$suite"
    grep -E 'FAILED|Failure' "$out/$suite.log" | head -20
  fi
done

# The editor's Win32 window: both 64-bit deliverables' editors in thwonk.exe's window under Wine, on
# a display server of the test's own, driven with xdotool and compared with the offscreen pictures
# (tests/tools/WineEditorWindowTest.cpp; screenshots in $linux/screenshots/wine-*.png).
check_editor_window() {
  local log=$out/editor-window.log
  # The checks above ran Wine with no display; a Wine server still running from them keeps its
  # desktop without one, and the editor's windows would never be shown. Start it afresh.
  local server
  server=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
  "$server" -k 2>/dev/null || true
  "$server" -w 2>/dev/null || true
  if THWONK_WINDOWS_TOOL=$PWD/$win/bin/thwonk.exe "$linux/tests/tools_tests" \
    --gtest_filter='WineEditorWindow.*' --gtest_brief=1 >"$log" 2>&1 && ! grep -q '^\[  SKIPPED' "$log"; then
    pass "the editor's window under Wine: $(grep -E '^\[  PASSED  \]' "$log")"
  else
    fail "the editor's window under Wine (see $log)"
    grep -E 'Failure|FAILED|SKIPPED|Expected|Which is|Value of' "$log" | head -20
  fi
}
check_editor_window

echo "windows checks: $failures failed"
((failures == 0))
