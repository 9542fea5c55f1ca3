#!/usr/bin/env bash
# The command line as a user meets it: exit codes, messages, and the commands
# that write files. Usage: cli_test.sh path/to/buffarena [VERSION]
set -u
bin="$1"
version="${2:-}"  # the project version CMake was configured with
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
expect 2 "go with --screen console"  -- screenshot --seed 1 --screen login --search sum --out "$work/x.png"
expect 0 "wrote .*console.png"       -- screenshot --seed 1 --screen console --exec "sum 1 2" --search SUM --collapse --size 360x640 --out "$work/console.png"
expect 1 "no save file"              -- save dump --file "$work/none.dat"
expect 0 "SUM:</color> 1\\+2=3"      -- console --exec "sum 1 2"
expect 1 "(error|exception): .*sum"            -- console --exec "sum 1 x"
expect 0 "SUM:</color> 2\\+2=4"      -- console --exec "sum 2 2" --log "$work/console.log"
expect 1 "cannot write the log"      -- console --exec ls --log "$work/no-such-folder/console.log"
expect 0 "clearsave yes"             -- console --exec clearsave
if [ -n "$version" ]; then
    expect 0 "^buffarena ${version//./\\.}\$" -- --version
fi

# The console's log holds the rows it printed; standard input is read line by line.
if ! grep -q "SUM:</color> 2+2=4" "$work/console.log" 2>/dev/null; then
    echo "FAIL: console --log wrote no rows"
    failures=$((failures + 1))
fi
if [ "$(printf 'sum 3 4\n' | "$bin" console 2>&1 | grep -c '3+4=7')" -ne 1 ]; then
    echo "FAIL: console does not read its lines from standard input"
    failures=$((failures + 1))
fi

# A written picture is a real PNG.
if [ -f "$work/login.png" ] && [ "$(head -c 8 "$work/login.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "FAIL: login.png is not a PNG"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "all command-line cases passed"
exit "$failures"
