#!/usr/bin/env bash
# Input a user hands the program, as the user hands it: assets that nest too
# deep, save files in other programs' folders, a wrong save key, output paths
# that are links. Each case checks the exit code, the message and that
# nothing outside the program's own folders was made or removed.
# Usage: hostile_input_test.sh path/to/buffarena
set -u
bin=$(realpath "$1")
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR BUFFARENA_SAVE_KEY BUFFARENA_DATA_DIR XDG_DATA_HOME
# sim, balance and screenshot play in scratch folders of their own; the
# other commands' per-user folder is under this home.
export HOME="$work/userhome"
# Scratch folders the runs make go here, so that one left behind is seen.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run ARGS...: runs buffarena ARGS with stdout in $work/out, stderr in $work/err; sets rc.
run() {
    timeout 300 "$bin" "$@" >"$work/out" 2>"$work/err"
    rc=$?
}

# check WHAT CODE PATTERN: the last run's exit code and its output (stdout and stderr).
check() {
    if [ "$rc" -ne "$2" ] || ! cat "$work/out" "$work/err" | grep -Eq -- "$3"; then
        fail "$1 -> exit $rc (wanted $2), stderr:"
        head -c 600 "$work/err"
        echo
    fi
}

no_scratch() {
    [ -z "$(ls -A "$TMPDIR")" ] || fail "$1 left scratch behind: $(ls -A "$TMPDIR")"
}

# --- assets that nest too deep: refused by name, exit 2, nothing left ------------
cp -r "$src/assets" "$work/deep"
python3 -c "import sys; open(sys.argv[1], 'w').write('[' * 100000 + ']' * 100000)" "$work/deep/ui.json"
for cmd in "sim --matches 1" "balance --matches 1 --ranks 0 --policies bot" "screenshot --at 1 --out $work/s.png"; do
    # shellcheck disable=SC2086 # the command's words
    BUFFARENA_ASSETS_DIR="$work/deep" run $cmd
    check "deep ui.json: $cmd" 2 "refused .*deep/ui.json: nests deeper than 64 levels"
    no_scratch "deep ui.json: $cmd"
done
run balance --matches 1 --assets "$work/deep"
check "balance --assets with a deep ui.json" 2 "refused .*deep/ui.json: nests deeper than 64 levels"
no_scratch "balance --assets"
[ ! -e "$work/s.png" ] || fail "a refused screenshot wrote its picture"

# --- save write into someone else's folder: the file alone appears there -------
mkdir -p "$work/shared"
for name in report.txt.tmp-Ab12Cd save.dat.tmp notifications.json.tmp editor.tmp-q1w2e3; do
    echo theirs >"$work/shared/$name"
done
before=$(ls -A "$work/shared" | sort)
echo '{"int":{"CurrentRank_":2}}' >"$work/in.json"
run save write "$work/in.json" "$work/shared/save.dat"
check "save write into a shared folder" 0 "wrote 1 entries"
after=$(ls -A "$work/shared" | grep -vx save.dat | sort)
[ "$before" = "$after" ] || fail "save write changed the shared folder: $(ls -A "$work/shared" | tr '\n' ' ')"
# JSON from standard input.
echo '{"int":{"CurrentRank_":3}}' | timeout 60 "$bin" save write - "$work/shared/piped.dat" >"$work/out" 2>"$work/err"
rc=$?
check "save write - FILE" 0 "wrote 1 entries"
run save dump "$work/shared/piped.dat"
grep -q '"CurrentRank_": 3' "$work/out" || fail "the piped save does not dump back: $(cat "$work/out")"

# --- a wrong save key of the user's own: the profile is left as it is ------------
profile="$work/profile"
BUFFARENA_SAVE_KEY=Right123 run sim --matches 1 --data-dir "$profile"
check "sim with a key of its own" 0 "summary: 1 matches"
sum_before=$(md5sum "$profile/save.dat")
BUFFARENA_SAVE_KEY=Wrong123 run sim --matches 1 --data-dir "$profile"
check "sim with a wrong key" 1 "cannot be read with the pass phrase in use"
[ "$(md5sum "$profile/save.dat")" = "$sum_before" ] || fail "a wrong key changed the profile"
[ -z "$(find "$profile" -name 'save.dat.unreadable-*')" ] || fail "a wrong key set the profile aside"
grep -q "Wrong123\|Right123" "$work/err" && fail "the pass phrase reached the output"
BUFFARENA_SAVE_KEY=Right123 run sim --matches 1 --data-dir "$profile"
check "sim with the right key again" 0 "summary: 1 matches"

# --- inspections make nothing; outputs never follow links ------------------------
mkdir -p "$work/home"
# shellcheck disable=SC2034 # rc is read by check
HOME="$work/home" XDG_DATA_HOME="" timeout 120 "$bin" save dump >"$work/out" 2>"$work/err"
rc=$?
check "save dump without a profile" 1 "no save file at $work/home/.local/share/Morlo/BuffArena/save.dat"
HOME="$work/home" timeout 120 "$bin" console --exec ls >"$work/out" 2>"$work/err"
rc=$?
check "console --exec ls without a profile" 0 "LS"
[ -z "$(ls -A "$work/home")" ] || fail "inspections made $(find "$work/home" | tr '\n' ' ')"
# A profile's stored preferences are read without -wal or -shm files.
run sim --matches 1 --data-dir "$work/inspected"
ls -A "$work/inspected" | sort >"$work/before"
run console --exec ls --data-dir "$work/inspected"
ls -A "$work/inspected" | sort | diff "$work/before" - >/dev/null || fail "console --exec changed the profile folder: $(ls -A "$work/inspected" | tr '\n' ' ')"
# Reports land in place of a link at their name; the link's target is never made.
ln -s "$work/target.json" "$work/report.json"
run sim --matches 1 --json "$work/report.json"
check "sim --json onto a dangling link" 0 "summary: 1 matches"
[ ! -e "$work/target.json" ] || fail "the report followed a dangling link"
[ -f "$work/report.json" ] && [ ! -L "$work/report.json" ] || fail "the report is not a file of its own"
(umask 077 && "$bin" sim --matches 1 --json "$work/private.json" >/dev/null 2>&1)
[ "$(stat -c %a "$work/private.json")" = 600 ] || fail "a report ignores the umask: $(stat -c %a "$work/private.json")"

# --- scratch folders: gone on SIGTERM, and those of a killed run at the next start
no_scratch "before the signal cases"
for sig in TERM KILL; do
    "$bin" sim --matches 200 >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 600); do [ -n "$(ls -A "$TMPDIR")" ] && break; sleep 0.05; done
    [ -n "$(ls -A "$TMPDIR")" ] || fail "sim made no scratch folder"
    kill -s "$sig" "$pid"
    wait "$pid" 2>/dev/null
done
[ "$(ls -A "$TMPDIR" | wc -l)" -eq 1 ] || fail "SIGTERM left its folder, or SIGKILL none: $(ls -A "$TMPDIR")"
run sim --matches 1
no_scratch "the run after a SIGKILL"

# --- save write under a memory limit: refused with exit 1, nothing written -------
# (A sanitized build reserves more address space than any such limit allows.)
if ! grep -q "sanitizers" <<<"$("$bin" --version)"; then
    python3 -c "import sys; open(sys.argv[1], 'w').write('{\"array\":{\"a_\":{\"type\":\"System.Single\",\"values\":[' + ','.join(['0.125'] * 1500000) + ']}}}')" "$work/big.json"
    (ulimit -v 200000; "$bin" save write "$work/big.json" "$work/big.dat" >"$work/out" 2>"$work/err"; echo $? >"$work/rc")
    rc=$(cat "$work/rc")
    check "save write under ulimit -v 200000" 1 "more than the memory limit"
    [ ! -e "$work/big.dat" ] || fail "save write under a memory limit wrote a file"
fi

# --- piped output arrives line by line, while the run goes on --------------------
: >"$work/pidfile"
{ "$bin" sim --matches 20 2>/dev/null & echo $! >"$work/pidfile"; wait; } | {
    read -r first
    pid=$(cat "$work/pidfile")
    if kill -0 "$pid" 2>/dev/null; then echo "early: $first" >"$work/piped"; else echo "late: $first" >"$work/piped"; fi
    cat >/dev/null
}
grep -q "^early: match 1:" "$work/piped" || fail "sim's first line came only at the end through a pipe: $(cat "$work/piped")"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "hostile input: all cases passed"
