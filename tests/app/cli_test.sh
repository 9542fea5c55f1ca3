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
expect 2 "unknown arena \"moon\"; known arenas: standard units-50" -- sim --arena moon
expect 2 "unknown arena \"moon\""    -- screenshot --seed 1 --at 1 --arena moon --out "$work/x.png"
expect 2 "unknown arena \"moon\""    -- --arena moon
expect 0 "wrote .*crowd.png"         -- screenshot --seed 1 --at 3 --arena units-200 --size 360x640 --out "$work/crowd.png"
expect 0 "wrote .*login.png"         -- screenshot --seed 1 --screen login --size 360x640 --out "$work/login.png"
expect 1 "no save file"              -- save dump --file "$work/none.dat"
expect 0 "SUM:</color> 1\\+2=3"      -- console --exec "sum 1 2"
expect 1 "(error|exception): .*sum"            -- console --exec "sum 1 x"

# A written picture is a real PNG.
if [ -f "$work/login.png" ] && [ "$(head -c 8 "$work/login.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "FAIL: login.png is not a PNG"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "all command-line cases passed"
exit "$failures"
