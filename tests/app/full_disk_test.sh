#!/usr/bin/env bash
# The game's files on a really full file system, and on a read-only one: a
# small tmpfs (root only; skipped with 77 otherwise). Every file the game
# keeps (save.dat, notifications.json, services.jsonl, prefs.sqlite) must
# come through whole: none lost, none emptied, none left unreadable, no
# temporary file behind; the run that could not save exits 1 and says so.
# Usage: full_disk_test.sh path/to/buffarena
set -u
bin="$1"
if [ "$(id -u)" -ne 0 ]; then echo "skipped: mounting a tmpfs needs root"; exit 77; fi
work=$(mktemp -d)
fs="$work/fs"
mkdir -p "$fs"
if ! mount -t tmpfs -o size=3m tmpfs "$fs" 2>/dev/null; then
    rm -rf "$work"
    echo "skipped: cannot mount a tmpfs here"
    exit 77
fi
trap 'umount -l "$fs"; rm -rf "$work"' EXIT
unset BUFFARENA_DATA_DIR BUFFARENA_SAVE_KEY
profile="$fs/profile"
files=(save.dat notifications.json services.jsonl prefs.sqlite)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

games_played() { "$bin" --data-dir "$profile" save dump 2>/dev/null | python3 -c 'import json,sys; print(json.load(sys.stdin)["int"].get("GamesPlayed_", -1))'; }

# Every kept file whole: counts of lost, emptied and unreadable ones.
check_files() {  # label
    local lost=0 emptied=0 invalid=0 f
    for f in "${files[@]}"; do
        if [ ! -e "$profile/$f" ]; then lost=$((lost + 1)); continue; fi
        if [ ! -s "$profile/$f" ]; then emptied=$((emptied + 1)); continue; fi
    done
    "$bin" --data-dir "$profile" save dump >/dev/null 2>&1 || invalid=$((invalid + 1))
    python3 - "$profile" <<'PY' || invalid=$((invalid + $?))
import json, sqlite3, sys
folder, bad = sys.argv[1], 0
try:
    json.load(open(f"{folder}/notifications.json"))["scheduled"]
except Exception as e:
    print("notifications.json:", e); bad += 1
text = open(f"{folder}/services.jsonl", "rb").read().decode()
if not text.endswith("\n"):
    print("services.jsonl ends in half a line"); bad += 1
for n, line in enumerate(text.splitlines()):
    try:
        json.loads(line)
    except Exception:
        print("services.jsonl line", n + 1, "is not a record:", line[:60]); bad += 1
        break
db = sqlite3.connect(f"file:{folder}/prefs.sqlite?mode=ro", uri=True)
if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok" or db.execute("SELECT count(*) FROM prefs").fetchone()[0] == 0:
    print("prefs.sqlite is damaged or empty"); bad += 1
sys.exit(bad)
PY
    local temps
    temps=$(find "$profile" -name '*.tmp-*' | wc -l)
    echo "$1: ${#files[@]} files: $lost lost, $emptied emptied, $invalid unreadable, $temps temporary files left"
    [ "$lost" -eq 0 ] && [ "$emptied" -eq 0 ] && [ "$invalid" -eq 0 ] && [ "$temps" -eq 0 ] || fail "$1"
}

"$bin" sim --matches 1 --data-dir "$profile" >/dev/null 2>&1 || fail "the first run did not play"
check_files "before"
played=$(games_played)
saved=$(md5sum <"$profile/save.dat")

# Fill every last byte, then play: nothing can be saved.
python3 - "$fs/filler" <<'PY'
import sys
with open(sys.argv[1], "wb", buffering=0) as f:
    size = 1 << 16
    while size:
        try:
            f.write(b"f" * size)
        except OSError:
            size //= 2
PY
"$bin" sim --matches 1 --data-dir "$profile" >"$work/full.out" 2>"$work/full.err"
rc=$?
[ "$rc" -eq 1 ] || fail "a run on a full disk exited $rc"
grep -q "write(s) to the data folder failed" "$work/full.err" || fail "a run on a full disk did not say its writes failed"
check_files "full disk"
[ "$(md5sum <"$profile/save.dat")" = "$saved" ] || fail "save.dat changed on a full disk"

# Room again: the next run saves, on top of the old profile.
rm -f "$fs/filler"
"$bin" sim --matches 1 --data-dir "$profile" >/dev/null 2>&1 || fail "the run after the disk was freed failed"
[ "$(games_played)" -gt "$played" ] || fail "the run after the disk was freed did not save"
check_files "disk freed"

# A folder that cannot be written at all: the run refuses at once.
saved=$(md5sum <"$profile/save.dat")
mount -o remount,ro "$fs"
"$bin" sim --matches 1 --data-dir "$profile" >/dev/null 2>"$work/ro.err"
rc=$?
mount -o remount,rw "$fs"
[ "$rc" -eq 1 ] || fail "a run on a read-only folder exited $rc"
grep -q "Read-only file system" "$work/ro.err" || fail "a run on a read-only folder did not say why: $(head -3 "$work/ro.err")"
[ "$(md5sum <"$profile/save.dat")" = "$saved" ] || fail "save.dat changed on a read-only folder"

[ "$failures" -eq 0 ] && echo "all full-disk cases passed"
exit "$failures"
