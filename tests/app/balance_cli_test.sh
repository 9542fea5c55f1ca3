#!/usr/bin/env bash
# The balance lab beyond one process, as a user drives it: shards merged into
# one run's bytes (JSON, CSV, plot, tables), --shard auto from a scheduler's
# variables, a run stopped by SIGINT and resumed, progress lines off a
# terminal, and the default workers from the CPU affinity mask.
# Usage: balance_cli_test.sh path/to/buffarena
set -u
bin=$(realpath "$1")
assets=$(cd "$(dirname "$0")/../../assets" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR
# The matches' scratch folders go here, so that none left behind goes unseen.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
scratch_left() { find "$TMPDIR" -mindepth 1 -maxdepth 1 | head -3; }

run="--ranks 1-2 --policies bot,nuke-only --matches 3 --progression 1 --progression-max 2 --compare $assets --seed 5"
# shellcheck disable=SC2086
"$bin" balance $run --jobs 3 --json one.json --csv one.csv --plot one.png >one.txt 2>one.err ||
    fail "the whole run -> exit $?: $(head -3 one.err)"

# Three shards, one from Slurm's variables and one from GNU parallel's, merged.
# shellcheck disable=SC2086
"$bin" balance $run --shard 0/3 --jobs 2 --json s0.json >/dev/null 2>s0.err || fail "shard 0/3: $(head -3 s0.err)"
# shellcheck disable=SC2086
SLURM_ARRAY_TASK_ID=11 SLURM_ARRAY_TASK_MIN=10 SLURM_ARRAY_TASK_COUNT=3 \
    "$bin" balance $run --shard auto --jobs 1 --json s1.json >/dev/null 2>s1.err || fail "shard auto (Slurm): $(head -3 s1.err)"
# shellcheck disable=SC2086
PARALLEL_SEQ=3 "$bin" balance $run --shard auto --shard-count 3 --json s2.json >/dev/null 2>s2.err ||
    fail "shard auto (GNU parallel): $(head -3 s2.err)"
[ "$(jq -c .shard s1.json)" = '{"index":1,"count":3}' ] || fail "Slurm task 11 of 10-12 is not shard 1/3: $(jq -c .shard s1.json)"
"$bin" balance merge s2.json s1.json s0.json --json m.json --csv m.csv --plot m.png >m.txt 2>m.err ||
    fail "merge -> exit $?: $(head -3 m.err)"
for f in json csv png txt; do
    cmp -s "one.$f" "m.$f" || fail "merged $f differs from the whole run's"
done
"$bin" balance merge s0.json s2.json >/dev/null 2>err && fail "a merge without shard 1/3 succeeded"
grep -q "missing shard 1/3" err || fail "merge did not name the missing shard: $(cat err)"
sed 's/"commit": "[^"]*"/"commit": "elsewhere"/' s1.json >other.json  # jq would round the 64-bit seeds
"$bin" balance merge s0.json other.json s2.json >/dev/null 2>err && fail "a merge across builds succeeded"
grep -q 'commit .* vs "elsewhere"' err || fail "merge did not name the other build: $(cat err)"
PARALLEL_SEQ=1 "$bin" balance --shard auto >/dev/null 2>err
[ $? -eq 2 ] && grep -q -- "--shard-count" err || fail "--shard auto without a count: $(cat err)"

# SIGINT: what is done is written, marked partial; --resume plays the rest.
# shellcheck disable=SC2086
"$bin" balance $run --jobs 1 --progress --json stopped.json --csv stopped.csv >stopped.txt 2>stopped.err &
pid=$!
for _ in $(seq 600); do grep -q "^balance: [1-9][0-9]*/" stopped.err && break; sleep 0.1; done
grep -q "^balance: [1-9][0-9]*/[0-9]* matches (" stopped.err || fail "--progress printed no line off a terminal"
kill -INT "$pid"
wait "$pid"
rc=$?
[ "$rc" -eq 130 ] || fail "SIGINT -> exit $rc (wanted 130): $(tail -3 stopped.err)"
grep -q "stopped by SIGINT with [0-9]* of 28 jobs done" stopped.err || fail "no word of the stop: $(tail -3 stopped.err)"
jq -e '.partial.jobsDone < .partial.jobsPlanned' stopped.json >/dev/null || fail "the stopped run's JSON is not marked partial"
[ -z "$(scratch_left)" ] || fail "the stopped run left scratch folders: $(scratch_left)"
# shellcheck disable=SC2086
"$bin" balance $run --jobs 4 --resume stopped.json --json stopped.json --csv stopped.csv >resumed.txt 2>resumed.err ||
    fail "--resume -> exit $?: $(head -3 resumed.err)"
cmp -s one.json stopped.json || fail "stopped and resumed: the JSON differs from the whole run's"
cmp -s one.csv stopped.csv || fail "stopped and resumed: the CSV differs from the whole run's"
cmp -s one.txt resumed.txt || fail "stopped and resumed: the tables differ from the whole run's"
# SIGTERM, as a batch scheduler sends it at the end of a job's time.
# shellcheck disable=SC2086
"$bin" balance $run --jobs 2 --progress --json term.json >/dev/null 2>term.err &
pid=$!
for _ in $(seq 600); do grep -q "^balance: [1-9]" term.err && break; sleep 0.1; done
kill -TERM "$pid"
wait "$pid"
rc=$?
[ "$rc" -eq 143 ] || fail "SIGTERM -> exit $rc (wanted 143): $(tail -3 term.err)"
[ -z "$(scratch_left)" ] || fail "the run stopped by SIGTERM left scratch folders: $(scratch_left)"

# Workers default to the cores the process may use.
if command -v taskset >/dev/null; then
    taskset -c 0 "$bin" balance --ranks 0 --policies idle --matches 2 >/dev/null 2>err
    grep -q "on 1 worker:" err || fail "under taskset -c 0 the lab did not default to one worker: $(tail -1 err)"
fi

# Replays through the command line: every match of a short sim run plays
# again as recorded; other tuning data fails the check; bad usage is 2.
"$bin" sim --matches 2 --seed 6 --replays "$work/replays" >/dev/null 2>err || fail "sim --replays: $(tail -3 err)"
for f in "$work"/replays/sim-6-1.replay "$work"/replays/sim-6-2.replay; do
    "$bin" replay "$f" --check >out 2>err || fail "replay $(basename "$f") --check -> exit $?: $(cat err)"
    grep -q "played as recorded" out || fail "replay --check said nothing: $(cat out)"
done
cp -r "$assets" "$work/other-tuning" && echo " " >>"$work/other-tuning/arena.json"
"$bin" replay "$work/replays/sim-6-1.replay" --check --assets "$work/other-tuning" >/dev/null 2>err
[ $? -eq 1 ] && grep -q "other tuning data" err || fail "a replay checked against other tuning: $(cat err)"
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" replay "$work/replays/sim-6-1.replay" >/dev/null 2>err
[ $? -eq 1 ] && grep -q "no display" err && grep -q -- "--check" err || fail "replay without a display: $(cat err)"
"$bin" balance --replays "$work/replays" >/dev/null 2>err
[ $? -eq 2 ] && grep -q "go together" err || fail "--replays without --replay-cells: $(cat err)"

# A throwaway folder (sim without --data-dir, the lab's matches) is written
# without flushes to disk; a player's folder keeps every one.
flushes() {
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" strace -f -qq -c -e trace=fsync,fdatasync -o "$work/strace" "$bin" "$@" >/dev/null 2>&1 || echo failed
    awk '$NF == "fsync" || $NF == "fdatasync" { n += $(NF - 1) } END { print n + 0 }' "$work/strace"
}
if command -v strace >/dev/null && strace -qq -o /dev/null true 2>/dev/null; then
    [ "$(flushes sim --matches 1)" = 0 ] || fail "sim in a fresh folder flushed to disk: $(cat "$work/strace")"
    [ "$(flushes balance --ranks 1 --policies bot --matches 2 --jobs 2)" = 0 ] || fail "the lab flushed to disk: $(cat "$work/strace")"
    kept=$(flushes sim --matches 1 --data-dir "$work/player")
    [ "$kept" -gt 5 ] || fail "sim in a player's folder flushed $kept times: the save and the preferences go unflushed"
else
    echo "skipped: the flush counts (no strace, or no ptrace here)"
fi

[ "$failures" -eq 0 ] && echo "all balance lab command-line cases passed"
exit "$failures"
