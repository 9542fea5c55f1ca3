#!/usr/bin/env bash
# The command line as a user meets it: exit codes, messages, and the commands
# that write files. Usage: cli_test.sh path/to/buffarena
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export BUFFARENA_DATA_DIR="$work/data"
failures=0

# expect CODE PATTERN -- ARGS...: runs buffarena ARGS, checks the exit code and
# that stdout+stderr match the extended regular expression PATTERN.
expect() {
    local code="$1" pattern="$2"
    shift 3
    local output rc
    output=$("$bin" "$@" 2>&1)
    rc=$?
    if [ "$rc" -ne "$code" ] || ! grep -Eq -- "$pattern" <<<"$output"; then
        echo "FAIL: buffarena $* -> exit $rc (wanted $code), output:"
        echo "$output" | head -20
        failures=$((failures + 1))
    fi
}

expect 0 "commands:"                 -- --help
expect 2 "unknown command \"dance\"" -- dance
expect 2 "needs a folder"            -- --data-dir
expect 0 "usage: buffarena screenshot" -- screenshot --help
expect 2 "exactly one of --at and --screen" -- screenshot --seed 1 --out "$work/x.png"
expect 2 "bad value \"lobby\""       -- screenshot --seed 1 --screen lobby --out "$work/x.png"
expect 2 "bad value \"-4\""          -- screenshot --seed -4 --at 1 --out "$work/x.png"
expect 2 "bad value \"9\""           -- screenshot --seed 1 --at 1 --rank 9 --out "$work/x.png"
expect 2 "unknown option"            -- --fullscreen
expect 0 "wrote .*login.png"         -- screenshot --seed 1 --screen login --size 360x640 --out "$work/login.png"
expect 1 "no save file"              -- save dump --file "$work/none.dat"
expect 0 "SUM:</color> 1\\+2=3"      -- console --exec "sum 1 2"
expect 1 "(error|exception): .*sum"            -- console --exec "sum 1 x"

# The inspections above (save dump, console, screenshot) never create the
# data folder they were pointed at.
if [ -e "$work/data" ]; then
    echo "FAIL: an inspection created the data folder: $(ls -A "$work/data")"
    failures=$((failures + 1))
fi

# A profile to inspect: console and save dump leave it exactly as it was,
# even when they cannot read it (another pass phrase), which is exit 1.
profile="$work/profile"
cat >"$work/profile.json" <<'JSON'
{"int":{"CurrentRank_":3},"float":{"max_":3.4028235e+38,"tiny_":1e-45,"minus_zero_":-0.0}}
JSON
expect 0 "wrote 4 entries"           -- --data-dir "$profile" save write "$work/profile.json"
snapshot() { (cd "$profile" && find . | sort && find . -type f -exec md5sum {} + | sort); }
before=$(snapshot)
expect 0 "SUM:</color> 1\\+2=3"     -- --data-dir "$profile" console --exec "sum 1 2"
expect 0 "3.4028235e\\+38"           -- --data-dir "$profile" save dump
expect 0 "\"tiny_\": 1e-45"           -- --data-dir "$profile" save dump
expect 0 "\"minus_zero_\": -0.0"      -- --data-dir "$profile" save dump
BUFFARENA_SAVE_KEY="Another!" expect 1 "console: cannot read the profile" -- --data-dir "$profile" console --exec "sum 1 2"
BUFFARENA_SAVE_KEY="Another!" expect 1 "save dump: cannot read" -- --data-dir "$profile" save dump
if [ "$(snapshot)" != "$before" ]; then
    echo "FAIL: an inspection changed the profile:"
    diff <(echo "$before") <(snapshot) | head -20
    failures=$((failures + 1))
fi

# One writer per data folder: a tool finds it taken and exits 1 with why.
if command -v flock >/dev/null; then
    holder() { flock "$profile/buffarena.lock" "$@"; }
    output=$(holder "$bin" --data-dir "$profile" save write "$work/profile.json" 2>&1); rc=$?
    if [ "$rc" -ne 1 ] || ! grep -q "another Buff Arena" <<<"$output"; then
        echo "FAIL: save write in a held folder -> exit $rc: $output"
        failures=$((failures + 1))
    fi
    output=$(holder "$bin" sim --data-dir "$profile" 2>&1); rc=$?
    if [ "$rc" -ne 1 ] || ! grep -q "another Buff Arena" <<<"$output"; then
        echo "FAIL: sim in a held folder -> exit $rc: $output"
        failures=$((failures + 1))
    fi
fi

# Standard output that cannot be written (a full disk) fails the command.
if [ -w /dev/full ]; then
    "$bin" --data-dir "$profile" save dump >/dev/full 2>"$work/full.err"; rc=$?
    if [ "$rc" -ne 1 ] || ! grep -q "cannot write standard output" "$work/full.err"; then
        echo "FAIL: save dump to a full output -> exit $rc: $(cat "$work/full.err")"
        failures=$((failures + 1))
    fi
fi

# A written picture is a real PNG.
if [ -f "$work/login.png" ] && [ "$(head -c 8 "$work/login.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "FAIL: login.png is not a PNG"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "all command-line cases passed"
exit "$failures"
