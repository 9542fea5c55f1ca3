#!/usr/bin/env bash
# A balance lab run on a real batch scheduler: a one-node Slurm cluster on
# localhost (munged, slurmctld and slurmd in a scratch folder, private ports),
# scripts/cluster/submit-slurm submitting an array of 4 shards and the merge
# after them, and the merged JSON, CSV, plot and tables compared byte for
# byte with one unsharded run on this machine.
# Usage: slurm_test.sh path/to/buffarena
# Exit 77 (skipped, with the reason) without Debian's slurm-wlm and munge
# (scripts/setup installs them) or without root, which the daemons want here.
set -u
bin=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
skip() {
    echo "SKIPPED: $*"
    exit 77
}
for tool in munged slurmctld slurmd sbatch squeue sinfo; do
    command -v "$tool" >/dev/null || PATH="$PATH:/usr/sbin" command -v "$tool" >/dev/null ||
        skip "no $tool: install slurm-wlm and munge (scripts/setup) to run the cluster test"
done
export PATH="$PATH:/usr/sbin"
[ "$(id -u)" -eq 0 ] || skip "the one-node cluster runs its daemons as root; run as root"

work=$(mktemp -d)
stop_daemons() {
    for pidfile in "$work"/slurmd.pid "$work"/slurmctld.pid "$work"/munged.pid; do
        [ -s "$pidfile" ] && kill "$(cat "$pidfile" 2>/dev/null)" 2>/dev/null
    done
    # Wait for them to go before their folder does.
    for pidfile in "$work"/slurmd.pid "$work"/slurmctld.pid "$work"/munged.pid; do
        [ -s "$pidfile" ] || continue
        pid=$(cat "$pidfile" 2>/dev/null) || continue
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    done
}
trap 'stop_daemons; rm -rf "$work"' EXIT
cd "$work" || exit 1
unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
logs() { tail -n 20 "$work"/*.log "$work"/out/*.out 2>/dev/null; }

# munge, with a key and socket of its own.
head -c 1024 /dev/urandom >munge.key
chmod 400 munge.key
mkdir -p munge-run
munged --key-file="$work/munge.key" --socket="$work/munge-run/munge.socket" --pid-file="$work/munged.pid" \
    --log-file="$work/munged.log" --seed-file="$work/munge.seed" --force ||
    skip "munged would not start here: $(tail -3 munged.log 2>/dev/null)"

host=$(hostname -s)
mkdir -p state spool
cat >slurm.conf <<CONF
ClusterName=balancetest
SlurmctldHost=$host
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
AuthInfo=socket=$work/munge-run/munge.socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SlurmdParameters=config_overrides
ReturnToService=2
MpiDefault=none
NodeName=$host CPUs=$(nproc) State=UNKNOWN
PartitionName=lab Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$work/slurm.conf"
slurmctld -f "$SLURM_CONF" || skip "slurmctld would not start here: $(tail -3 slurmctld.log)"
slurmd -f "$SLURM_CONF" || skip "slurmd would not start here: $(tail -3 slurmd.log)"
for _ in $(seq 300); do
    [ "$(sinfo -h -o %T 2>/dev/null)" = idle ] && break
    sleep 0.2
done
[ "$(sinfo -h -o %T 2>/dev/null)" = idle ] || { logs; skip "the node did not come up idle: $(sinfo 2>&1)"; }

# A small run with A/B and careers: every kind of job is dealt to the shards.
args=(--ranks 1-2 --policies bot,idle --matches 4 --progression 1 --progression-max 2 --compare "$root/assets"
      --seed 3 --jobs 2)
"$bin" balance "${args[@]}" --json one.json --csv one.csv --plot one.png >one.txt 2>one.err ||
    fail "the single run -> exit $?: $(tail -3 one.err)"

started=$SECONDS
mkdir -p out
BUFFARENA="$bin" "$root/scripts/cluster/submit-slurm" 4 out "${args[@]}" >submitted.txt 2>&1 ||
    { cat submitted.txt; logs; fail "submit-slurm failed"; }
cat submitted.txt
merge=$(sed -n 's/.*merge: job \([0-9]*\).*/\1/p' submitted.txt)
# Done when the merge job has left the queue (a failed dependency cancels it).
for _ in $(seq 3000); do
    [ -n "$merge" ] && [ -z "$(squeue -h -j "$merge" 2>/dev/null)" ] && break
    sleep 0.2
done
echo "slurm: 4 shards and the merge took $((SECONDS - started)) s"
[ -s out/balance.json ] || { logs; fail "the merge job wrote no balance.json"; }
for kind in json csv png; do
    cmp -s "one.$kind" "out/balance.$kind" || fail "the merged $kind differs from the single run's"
done
cmp -s one.txt out/balance-merge-"$merge".out || fail "the merge job's tables differ from the single run's"
for i in 0 1 2 3; do
    grep -q "\"index\": $i" "out/shard-$i.json" || fail "shard-$i.json is not shard $i"
done

[ "$failures" -eq 0 ] && echo "the Slurm cluster's merge is the single run, byte for byte"
exit "$failures"
