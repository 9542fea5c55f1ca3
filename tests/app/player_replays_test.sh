#!/usr/bin/env bash
# The player's own replays through the real binary: eleven launches of the
# game without a display each play one match on the player's profile; the
# data folder then keeps exactly the newest ten replays, each plays again as
# recorded, the console lists them, and a replay that cannot be written
# costs the player nothing but one line.
# Usage: player_replays_test.sh path/to/buffarena
set -u
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
play() {  # play DATA_DIR SEED: one launch of the game, headless
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$bin" --data-dir "$1" --seed "$2" >"$work/out" 2>"$work/err"
}

data="$work/data"
for seed in $(seq 1 11); do
    play "$data" "$seed" || fail "launch $seed -> exit $?: $(tail -3 "$work/err")"
    [ "$seed" -eq 1 ] && first=$(ls "$data/replays")
done
mapfile -t kept < <(ls "$data/replays")
[ "${#kept[@]}" -eq 10 ] || fail "${#kept[@]} replays kept, not 10: ${kept[*]}"
case " ${kept[*]} " in *" $first "*) fail "the oldest replay ($first) was kept" ;; esac
[[ "${kept[9]}" == match-*-11-1.replay ]] || fail "the newest replay is not the last launch's: ${kept[9]}"
for f in "${kept[@]}"; do
    "$bin" replay "$data/replays/$f" --check >"$work/out" 2>"$work/err" ||
        fail "$f does not play as recorded: $(cat "$work/err")"
done
size=$(du -b "$data/replays/${kept[9]}" | cut -f1)
echo "player replays: ${#kept[@]} kept, the newest $size bytes"

"$bin" console --data-dir "$data" --exec replays >"$work/out" 2>&1
grep -q "replays: 10 kept in $data/replays" "$work/out" || fail "the console does not list them: $(head -3 "$work/out")"
grep -q "replays: ${kept[9]}, " "$work/out" || fail "the console does not name the newest"

# No room for replays (a file where their folder goes): the match is played
# and counted all the same, and the log says so once.
blocked="$work/blocked"
mkdir -p "$blocked"
: >"$blocked/replays"
play "$blocked" 12 || fail "a game without room for replays -> exit $?: $(tail -3 "$work/err")"
[ -s "$blocked/save.dat" ] || fail "the match without a replay was not saved"
n=$(grep -c "No replays are kept" "$work/err" "$work/out" | awk -F: '{s+=$2} END {print s}')
[ "$n" -eq 1 ] || fail "$n lines about the missing replays, not 1: $(cat "$work/err")"

[ "$failures" -eq 0 ] || exit 1
echo "ok"
