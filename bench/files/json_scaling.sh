#!/usr/bin/env bash
# Times `save write` (JSON to save file) and `save dump` (save file to JSON)
# for stores of growing size, to show that both stay linear in the number of
# keys. Usage: json_scaling.sh path/to/buffarena [KEYS...]
# (default 10000 20000 40000 80000 keys, all but a few in the 32-bit integer
# section: a big section is where a quadratic key lookup shows).
set -eu
bin="$1"
shift || true
sizes=("$@")
[ "${#sizes[@]}" -gt 0 ] || sizes=(10000 20000 40000 80000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export BUFFARENA_DATA_DIR="$work/data"

printf "%8s %10s %10s\n" keys "write s" "dump s"
for n in "${sizes[@]}"; do
    python3 - "$n" "$work/in.json" <<'PY'
import json, sys
n, path = int(sys.argv[1]), sys.argv[2]
doc = {
    "float": {"f_": 0.1, "half_": 1.5},
    "string": {"s_": "text"},
    "int": {f"i{k}_": k for k in range(n - 3)},
}
json.dump(doc, open(path, "w"))
PY
    t0=$(date +%s.%N)
    "$bin" save write "$work/in.json" "$work/out.dat" >/dev/null 2>"$work/write.err" || { cat "$work/write.err" >&2; exit 1; }
    t1=$(date +%s.%N)
    "$bin" save dump --file "$work/out.dat" >"$work/out.json"
    t2=$(date +%s.%N)
    printf "%8d %10.3f %10.3f\n" "$n" "$(echo "$t1 - $t0" | bc)" "$(echo "$t2 - $t1" | bc)"
done
