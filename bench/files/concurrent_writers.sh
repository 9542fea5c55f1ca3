#!/usr/bin/env bash
# Many processes on one data folder, as when the game runs twice or beside a
# tool. Usage: concurrent_writers.sh path/to/buffarena [SECONDS] [ROUNDS]
#
# 1. Four `save write` loops and a `save dump` loop on one folder for
#    SECONDS (default 20): every read must see a whole, valid save file. A
#    writer that finds the folder taken exits 1 with the message; that is the
#    one-writer rule at work, counted apart from real failures.
# 2. ROUNDS (default 300) of four writers started at once: the file left at
#    the end must be exactly one writer's.
# 3. Four `sim --data-dir` on one folder: one plays, three exit 1 at once.
# Prints the figures; exits 1 when a read was invalid, a final file torn, or
# a write failed for any other reason than the lock.
set -u
bin="$1"
seconds="${2:-20}"
rounds="${3:-300}"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
folder="$work/profile"
unset BUFFARENA_DATA_DIR

json() { echo "{\"int\":{\"writer_\":$1,\"n_\":$2},\"string\":{\"pad_\":\"$(printf "%0$(( ($1 + 1) * 700 ))d" 0)\"}}"; }

writer() {  # id deadline
    local id="$1" deadline="$2" n=0 ok=0 busy=0 bad=0 out
    while [ "$(date +%s)" -lt "$deadline" ]; do
        json "$id" "$n" >"$work/w$id.json"
        if out=$("$bin" --data-dir "$folder" save write "$work/w$id.json" 2>&1); then ok=$((ok + 1))
        elif grep -q "another Buff Arena" <<<"$out"; then busy=$((busy + 1))
        else bad=$((bad + 1)); echo "writer $id: $out" >&2
        fi
        n=$((n + 1))
    done
    echo "$ok $busy $bad" >"$work/w$id.result"
}

reader() {  # deadline
    local deadline="$1" valid=0 invalid=0 absent=0 out
    while [ "$(date +%s)" -lt "$deadline" ]; do
        if out=$("$bin" --data-dir "$folder" save dump 2>&1); then
            if grep -q '"writer_"' <<<"$out"; then valid=$((valid + 1)); else invalid=$((invalid + 1)); fi
        elif grep -q "no save file" <<<"$out"; then absent=$((absent + 1))
        else invalid=$((invalid + 1)); echo "reader: $out" >&2
        fi
    done
    echo "$valid $invalid $absent" >"$work/reader.result"
}

status=0
deadline=$(( $(date +%s) + seconds ))
for id in 0 1 2 3; do writer "$id" "$deadline" & done
reader "$deadline" &
wait
ok=0 busy=0 bad=0
for id in 0 1 2 3; do read -r o b x <"$work/w$id.result"; ok=$((ok + o)); busy=$((busy + b)); bad=$((bad + x)); done
read -r valid invalid absent <"$work/reader.result"
echo "part 1: ${seconds} s, 4 writers + 1 reader"
echo "  writes: $ok done, $busy refused (folder in use), $bad failed otherwise"
echo "  reads:  $valid valid, $invalid invalid, $absent before the first save"
[ "$invalid" -eq 0 ] && [ "$bad" -eq 0 ] || status=1

torn=0 whole=0
for ((r = 0; r < rounds; r++)); do
    rm -rf "$folder"
    for id in 0 1 2 3; do json "$id" "$r" >"$work/w$id.json"; done
    for id in 0 1 2 3; do "$bin" --data-dir "$folder" save write "$work/w$id.json" >/dev/null 2>&1 & done
    wait
    if out=$("$bin" --data-dir "$folder" save dump 2>/dev/null); then
        id=$(python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["int"]["writer_"] if d["int"].get("n_") == int(sys.argv[1]) and len(d["string"]["pad_"]) == (d["int"]["writer_"] + 1) * 700 else -1)' "$r" <<<"$out")
        if [ "$id" -ge 0 ]; then whole=$((whole + 1)); else torn=$((torn + 1)); fi
    else
        torn=$((torn + 1))
    fi
done
echo "part 2: $rounds rounds of 4 writers at once"
echo "  final files: $whole one writer's, $torn torn or unreadable"
[ "$torn" -eq 0 ] || status=1

rm -rf "$folder"
for id in 0 1 2 3; do
    ( "$bin" sim --matches 1 --data-dir "$folder" >"$work/sim$id.out" 2>&1; echo $? >"$work/sim$id.rc" ) &
done
wait
played=0 refused=0 other=0
for id in 0 1 2 3; do
    rc=$(cat "$work/sim$id.rc")
    if [ "$rc" -eq 0 ]; then played=$((played + 1))
    elif grep -q "another Buff Arena" "$work/sim$id.out"; then refused=$((refused + 1))
    else other=$((other + 1)); cat "$work/sim$id.out" >&2
    fi
done
renames=$(cat "$work"/sim*.out | grep -c "cannot rename" || true)
echo "part 3: 4 sims on one folder"
echo "  $played played, $refused refused (folder in use), $other failed otherwise, $renames rename errors"
[ "$played" -eq 1 ] && [ "$other" -eq 0 ] && [ "$renames" -eq 0 ] || status=1
exit "$status"
