#!/usr/bin/env bash
# The command line as a user meets it, headless: exit codes, where data and
# messages go, the data folder, and the commands that write files.
# Usage: cli_test.sh path/to/buffarena [VERSION]
set -u
bin=$(realpath "$1")
version="${2:-}"  # the project version CMake was configured with
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# A run without a display, as on a server or in CI.
unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR
export BUFFARENA_DATA_DIR="$work/data"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect CODE PATTERN -- ARGS...: runs buffarena ARGS, checks the exit code and
# that stdout+stderr match the extended regular expression PATTERN.
expect() {
    local code="$1" pattern="$2"
    shift 3
    local output rc
    output=$(timeout "${limit:-300}" "$bin" "$@" 2>&1)
    rc=$?
    if [ "$rc" -ne "$code" ] || ! grep -Eq -- "$pattern" <<<"$output"; then
        fail "buffarena $* -> exit $rc (wanted $code), output:"
        echo "$output" | head -20
    fi
}

# run ARGS...: runs buffarena ARGS with stdout in $work/out, stderr in $work/err; sets rc.
run() {
    "$bin" "$@" >"$work/out" 2>"$work/err"
    rc=$?
}

is_png() { [ -f "$1" ] && [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]; }

# Help, version and usage errors, for every command.
for cmd in "" sim balance screenshot save "save dump" "save write" console joypad-demo completion; do
    # shellcheck disable=SC2086 # the command's words
    for flag in --help -h; do
        run $cmd $flag
        [ "$rc" -eq 0 ] && [ "$(grep -c "^usage: buffarena $cmd" "$work/out")" -eq 1 ] && [ ! -s "$work/err" ] ||
            fail "buffarena $cmd $flag -> exit $rc, usage lines $(grep -c '^usage:' "$work/out")"
    done
    # shellcheck disable=SC2086
    run $cmd --version
    [ "$rc" -eq 0 ] && grep -Eq "^buffarena ${version:-[0-9.]+}\$" "$work/out" ||
        fail "buffarena $cmd --version -> exit $rc: $(cat "$work/out")"
done
expect 2 "unknown command \"dance\""           -- dance
expect 2 "--size needs a value"                -- --size
expect 2 "unknown option \"--fullscreen\""     -- --fullscreen
expect 2 "--data-dir needs a value"            -- --data-dir
expect 2 "exactly one of --at and --screen"    -- screenshot --seed 1 --out "$work/x.png"
expect 2 "not \"lobby\""                       -- screenshot --seed 1 --screen lobby --out "$work/x.png"
expect 2 "not \"-4\""                          -- screenshot --seed -4 --at 1 --out "$work/x.png"
expect 2 "not \"9\""                           -- screenshot --seed 1 --at 1 --rank 9 --out "$work/x.png"

# Arenas by name: an unknown one is refused with the known names, by each command.
for cmd in sim "screenshot --seed 1 --at 1 --out $work/x.png" ""; do
    # shellcheck disable=SC2086
    expect 2 "unknown arena \"moon\"; known arenas: standard units-50 units-200 units-500 units-1000" -- $cmd --arena moon
done
expect 0 "wrote .*crowd.png"                   -- screenshot --seed 1 --at 3 --arena units-200 --size 360x640 --out "$work/crowd.png"
is_png "$work/crowd.png" || fail "crowd.png is not a PNG"
run sim --seed 1 --arena units-50 --max-seconds 300
[ "$rc" -eq 0 ] && grep -q "^match 1: winner" "$work/out" || fail "sim --arena units-50 -> exit $rc: $(head -3 "$work/err")"

# --opt=value and --opt value alike, global options before or after the command.
expect 0 "wrote .*login.png"                   -- screenshot --seed=1 --screen=login --size=360x640 --out="$work/login.png"
is_png "$work/login.png" || fail "login.png is not a PNG"
expect 0 "^frame 2: "                          -- joypad-demo --frames=2
# Rows are plain text for a program or a pipe; --markup keeps the rich-text tags.
expect 0 "^message: SUM: 1\\+2=3"              -- console --exec="sum 1 2" --data-dir "$work/console"
expect 0 "SUM:</color> 1\\+2=3"                -- console --exec="sum 1 2" --markup --data-dir "$work/console"
expect 1 "(error|exception): .*sum"            -- console --exec "sum 1 x"
expect 0 "SUM: 2\\+2=4"                        -- console --exec "sum 2 2" --log "$work/console.log" --data-dir "$work/console"
grep -q "^message: SUM: 2+2=4" "$work/console.log" 2>/dev/null || fail "console --log wrote no rows"
! grep -q "<color=" "$work/console.log" || fail "console --log kept the rich-text tags without --markup"
expect 1 "cannot write the log"                -- console --exec ls --log "$work/no/console.log"
expect 0 "clearsave yes"                       -- console --exec clearsave --data-dir "$work/console"
# --exec only looks at the profile: a deletion is refused and save.dat stays.
"$bin" sim --seed 1 --data-dir "$work/kept" >/dev/null 2>&1
expect 1 "read-only in this run.*nothing was deleted" -- console --exec "clearsave yes" --data-dir "$work/kept"
[ -f "$work/kept/save.dat" ] || fail "console --exec \"clearsave yes\" deleted save.dat in a read-only run"
[ "$(printf 'sum 3 4\n' | "$bin" console --data-dir "$work/console" 2>&1 | grep -c '3+4=7')" -eq 1 ] ||
    fail "console without --exec does not read its lines from standard input"
expect 2 "go with --screen console"            -- screenshot --seed 1 --screen login --search sum --out "$work/x.png"
expect 0 "wrote .*console.png"                 -- screenshot --seed 1 --screen console --exec "sum 1 2" --search SUM --collapse --size 360x640 --out "$work/console.png"
is_png "$work/console.png" || fail "console.png is not a PNG"
expect 2 "--dev is an option of the game window" -- --dev sim
expect 0 "wrote .*at.png"                      -- screenshot --at 0.5 --out "$work/at.png" --size 360x640 --data-dir="$work/shot"
[ -e "$work/shot" ] && fail "screenshot --data-dir made a data folder: $(ls -A "$work/shot")"
expect 0 "wrote .*upper.PNG"                   -- --seed 2 screenshot --at 0 --out "$work/upper.PNG" --size 360x640
is_png "$work/upper.PNG" || fail "upper.PNG is not a PNG"

# Outputs: checked before any work, - is standard output, only PNG pictures.
expect 2 "ending in .png"                      -- screenshot --seed 1 --at 1 --out "$work/x.jpg"
expect 2 "ending in .png"                      -- --final-screenshot "$work/end.jpg"
[ -e "$work/x.jpg" ] && fail "screenshot --out x.jpg wrote a file"
expect 1 "cannot write .*no/x.png"             -- screenshot --seed 1 --at 1 --out "$work/no/x.png"
expect 1 "cannot write .*no/end.png"           -- --final-screenshot "$work/no/end.png"
expect 1 "no window for --final-screenshot"    -- --final-screenshot "$work/end.png"
# (Playing the matches first would take far longer than the limit.)
limit=20 expect 1 "cannot write .*no/r.json"   -- sim --matches 100000 --json "$work/no/r.json"
limit=20 expect 1 "cannot write .*no/r.csv"    -- sim --matches 100000 --csv "$work/no/r.csv"
run sim --seed 3 --json - --csv "$work/m.csv"
[ "$rc" -eq 0 ] && jq -e '.matches | length == 1' "$work/out" >/dev/null ||
    fail "sim --json - -> exit $rc, standard output is not the JSON report: $(head -c 200 "$work/out")"
grep -q "^summary: 1 matches" "$work/err" || fail "sim --json -: the summary did not go to standard error"
[ -e "$work/-" ] && fail "sim --json - made a file named -"
[ "$(wc -l <"$work/m.csv")" -eq 2 ] || fail "sim --csv: wanted a header and one row"
run sim --seed=3 --csv=-
[ "$(head -1 "$work/out" | cut -d, -f1-2)" = "match,winner" ] || fail "sim --csv -: no CSV on standard output"
run save dump --data-dir "$work/data"
jq -e '.int.GamesPlayed_ >= 1' "$work/out" >/dev/null || fail "save dump: no JSON with the games played"
"$bin" save dump --data-dir "$work/data" >/dev/full 2>"$work/err"
rc=$?
[ "$rc" -eq 1 ] && grep -q "standard output" "$work/err" || fail "save dump >/dev/full -> exit $rc"
expect 1 "no save file"                        -- save dump --file "$work/none.dat"

# The balance lab: bad usage stops before any match with 2; a small run writes
# its tables, reports and picture; the speed goes to standard error.
limit=20 expect 2 "--policies: wants one of bot\|idle\|bot-no-nuke\|nuke-only, not \"robot\"" -- balance --policies bot,robot
limit=20 expect 2 "--ranks: wants A-B"          -- balance --ranks 3-1
limit=20 expect 2 "/nowhere is not a folder"    -- balance --matches 100000 --assets "$work/nowhere"
mkdir -p "$work/bad-tuning" && echo '{"progressionByRank": [' >"$work/bad-tuning/RankProgress.json"
limit=20 expect 2 "the tuning in .*bad-tuning cannot be used" -- balance --matches 100000 --compare "$work/bad-tuning"
limit=20 expect 1 "cannot write .*no/lab.png"   -- balance --matches 100000 --plot "$work/no/lab.png"
run balance --ranks 1 --policies bot,idle --matches 2 --jobs 2 --json "$work/lab.json" --csv - --plot "$work/lab.png"
[ "$rc" -eq 0 ] || fail "balance -> exit $rc: $(head -5 "$work/err")"
[ "$(head -1 "$work/out" | cut -d, -f1-3)" = "kind,variant,policy" ] || fail "balance --csv -: no CSV on standard output"
[ "$(wc -l <"$work/out")" -eq 5 ] || fail "balance --csv -: wanted a header and four rows"
grep -Eq "^BRONZE +idle +2 " "$work/err" || fail "balance: the table went nowhere (standard error, as the CSV took standard output)"
grep -Eq "4 matches in .* on 2 workers: .* matches/s, real-time factor" "$work/err" || fail "balance: no speed line"
jq -e '.cells | length == 2' "$work/lab.json" >/dev/null || fail "balance --json: wanted two cells"
is_png "$work/lab.png" || fail "balance --plot: lab.png is not a PNG"
# --version names the commit the results carry, not the one CMake last configured at.
lab_commit=$(jq -r '.fingerprint.commit' "$work/lab.json")
"$bin" --version | grep -qx "commit $lab_commit" || fail "--version's commit is not the lab's $lab_commit: $("$bin" --version)"
script -qec "$bin balance --ranks 0 --policies idle --matches 2 --jobs 1" /dev/null >"$work/tty" 2>&1
grep -q "\[###############################*\] 2/2" "$work/tty" || fail "balance on a terminal: no progress bar"
grep -q "2/2" "$work/err" && fail "balance not on a terminal drew a progress bar"

# The data folder: BUFFARENA_DATA_DIR for every command, --data-dir over it,
# and the no-display fallback keeps the match it plays.
games() { "$bin" save dump --data-dir "$1" 2>/dev/null | jq -r '.int.GamesPlayed_ // 0'; }
BUFFARENA_DATA_DIR="$work/env-sim" "$bin" sim --seed 1 >/dev/null 2>&1
[ "$(games "$work/env-sim")" = 1 ] || fail "sim ignored BUFFARENA_DATA_DIR"
"$bin" sim --seed 1 --data-dir "$work/sim-after" >/dev/null 2>&1
[ "$(games "$work/sim-after")" = 1 ] || fail "sim ignored --data-dir after the command"
BUFFARENA_DATA_DIR="$work/env-game" "$bin" >/dev/null 2>"$work/err"
grep -q "playing one headless match instead, on the profile in $work/env-game" "$work/err" ||
    fail "no display: the fallback did not say so, and whose profile it played on: $(head -2 "$work/err")"
[ "$(games "$work/env-game")" = 1 ] || fail "the no-display fallback ignored BUFFARENA_DATA_DIR"
for _ in 1 2; do "$bin" --data-dir "$work/player" >/dev/null 2>&1; done
[ "$(games "$work/player")" = 2 ] || fail "the no-display fallback did not keep its matches in --data-dir"
[ -e "$work/env-game/player" ] || [ -e "$work/data/player" ] && fail "--data-dir lost to the environment"

# Headless runs print nothing but their own lines: no display or audio
# back end is tried, so none complains.
for cmd in "" "sim --matches 1" "balance --ranks 0 --policies idle --matches 1" "screenshot --at 0 --out $work/q.png --size 360x640" "console --exec ls" \
           "save dump --data-dir $work/data" "joypad-demo --frames 1" "completion bash"; do
    # shellcheck disable=SC2086
    "$bin" $cmd >/dev/null 2>"$work/err"
    grep -Eq "XDG_RUNTIME_DIR|^error:|ALSA lib|PulseAudio|D-Bus|^\[(error|warning)\]" "$work/err" &&
        fail "buffarena $cmd printed a stray back-end warning: $(head -3 "$work/err")"
done

# sim draws a progress bar on a terminal, and only there.
script -qec "$bin sim --matches 2 --seed 1" /dev/null >"$work/tty" 2>&1
grep -q "\[###############################*\] 2/2" "$work/tty" || fail "sim on a terminal: no progress bar"
"$bin" sim --matches 2 --seed 1 >/dev/null 2>"$work/err"
grep -q "2/2" "$work/err" && fail "sim not on a terminal drew a progress bar"

# A profile to inspect: console, save dump and screenshot leave it exactly as
# it was, even when they cannot read it (another pass phrase), which is exit 1.
profile="$work/profile"
cat >"$work/profile.json" <<'JSON'
{"int":{"CurrentRank_":3},"float":{"max_":3.4028235e+38,"tiny_":1e-45,"minus_zero_":-0.0}}
JSON
expect 0 "wrote 4 entries"                     -- --data-dir "$profile" save write "$work/profile.json"
snapshot() { (cd "$profile" && find . | sort && find . -type f -exec md5sum {} + | sort); }
before=$(snapshot)
expect 0 "SUM: 1\\+2=3"                       -- --data-dir "$profile" console --exec "sum 1 2"
expect 0 "3.4028235e\\+38"                     -- --data-dir "$profile" save dump
expect 0 "\"tiny_\": 1e-45"                     -- --data-dir "$profile" save dump
expect 0 "\"minus_zero_\": -0.0"                -- --data-dir "$profile" save dump
expect 0 "wrote .*profile.png"                 -- screenshot --at 1 --out "$work/profile.png" --size 360x640 --data-dir "$profile"
BUFFARENA_SAVE_KEY="Another!" expect 1 "console: cannot read the profile" -- --data-dir "$profile" console --exec "sum 1 2"
BUFFARENA_SAVE_KEY="Another!" expect 1 "screenshot: cannot read the profile" -- screenshot --at 1 --out "$work/p.png" --data-dir "$profile"
BUFFARENA_SAVE_KEY="Another!" expect 1 "save dump: cannot read" -- --data-dir "$profile" save dump
[ "$(snapshot)" = "$before" ] || fail "an inspection changed the profile: $(diff <(echo "$before") <(snapshot) | head -20)"

# One writer per data folder: a tool finds it taken and exits 1 with why.
if command -v flock >/dev/null; then
    holder() { flock "$profile/buffarena.lock" "$@"; }
    output=$(holder "$bin" --data-dir "$profile" save write "$work/profile.json" 2>&1); rc=$?
    [ "$rc" -eq 1 ] && grep -q "another Buff Arena" <<<"$output" || fail "save write in a held folder -> exit $rc: $output"
    output=$(holder "$bin" sim --data-dir "$profile" 2>&1); rc=$?
    [ "$rc" -eq 1 ] && grep -q "another Buff Arena" <<<"$output" || fail "sim in a held folder -> exit $rc: $output"
fi

# A replay: played again headless; without a display the window says so
# and exits 1; what is no replay (or one of the first format) exits 2.
expect 0 "summary: 1 matches"                  -- sim --seed 5 --replays "$work/replays"
expect 0 "played as recorded"                  -- replay "$work/replays/sim-5-1.replay" --check
expect 1 "no display.*--check"                 -- replay "$work/replays/sim-5-1.replay"
printf 'BARP\001rest' >"$work/old.replay"
expect 2 "format version 1"                    -- replay "$work/old.replay" --check
expect 2 "not a replay"                        -- replay "$work/profile.json"

[ "$failures" -eq 0 ] && echo "all command-line cases passed"
exit "$failures"
