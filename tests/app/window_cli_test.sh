#!/usr/bin/env bash
# The command line where a display exists (run under Xvfb by scripts/test):
# joypad-demo stays scripted unless asked for a window, and the game's
# --final-screenshot is written, or the run fails.
# Usage: window_cli_test.sh path/to/buffarena. Exit 77: no display here.
set -u
bin=$(realpath "$1")
if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped (scripts/test runs this under Xvfb)"
    exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
# The desktop libraries SDL loads for a window keep a few allocations on purpose.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/../window/lsan_suppressions.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export BUFFARENA_DATA_DIR="$work/data"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

timeout 120 "$bin" joypad-demo >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 0 ] && grep -q "^frame 40: " "$work/out" || fail "joypad-demo with a display -> exit $rc, not the scripted run"

# --window: a window to drag by hand, which stays open (no scripted frames)
# until it is closed; here it is closed once it shows.
"$bin" joypad-demo --window >"$work/out" 2>"$work/err" &
demo=$!
if timeout 60 xdotool search --sync --onlyvisible --pid "$demo" >/dev/null 2>&1; then
    kill -0 "$demo" 2>/dev/null && [ ! -s "$work/out" ] || fail "joypad-demo --window did not stay open as a window"
else
    fail "joypad-demo --window showed no window: $(tail -3 "$work/err")"
fi
kill "$demo" 2>/dev/null
wait "$demo" 2>/dev/null

timeout 120 "$bin" --seconds 2 --size 360x640 --final-screenshot "$work/end.png" >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 0 ] && [ "$(head -c 8 "$work/end.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
    fail "--final-screenshot -> exit $rc, no PNG: $(tail -3 "$work/err")"
# No sound card: one line says so, and alsa-lib's own complaints stay out.
! grep -q "^ALSA lib" "$work/err" || fail "alsa-lib's errors reached standard error: $(grep -m 3 '^ALSA lib' "$work/err")"
if [ ! -e /dev/snd ] && [ -z "${SDL_AUDIODRIVER:-}" ]; then
    [ "$(grep -c "plays silently" "$work/err")" -eq 1 ] || fail "no sound card, and no one line that says the game plays silently"
fi

# The folder goes away while the game runs: the picture cannot be written, and the run says so.
mkdir "$work/gone"
rm -rf "$BUFFARENA_DATA_DIR"
timeout 120 "$bin" --seconds 4 --size 360x640 --final-screenshot "$work/gone/end.png" >"$work/out" 2>"$work/err" &
game=$!
# The game has booted (its output path was checked before) once it keeps records.
for _ in $(seq 600); do
    [ -e "$BUFFARENA_DATA_DIR/services.jsonl" ] && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
[ -e "$BUFFARENA_DATA_DIR/services.jsonl" ] || fail "the game kept no records within 60 s: $(tail -3 "$work/err")"
rm -rf "$work/gone"
wait "$game"
rc=$?
[ "$rc" -eq 1 ] && grep -q "was not written" "$work/err" || fail "an unwritten final screenshot -> exit $rc"

[ "$failures" -eq 0 ] && echo "all window command-line cases passed"
exit "$failures"
