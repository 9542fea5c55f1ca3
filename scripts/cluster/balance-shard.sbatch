#!/usr/bin/env bash
# One shard of a balance lab run, as a task of a Slurm job array: task
# SLURM_ARRAY_TASK_ID of the array plays that shard of the run and writes
# $BALANCE_OUT/shard-<task>.json. Submitted by scripts/cluster/submit-slurm,
# which sets BUFFARENA (the program), BALANCE_OUT (a folder every node sees)
# and BALANCE_ARGS (the run's options, the same for every shard).
#
# A task that Slurm stops (SIGTERM at its time limit, scancel, preemption)
# writes what it did, marked partial; run again (sbatch --requeue, or the
# same array task anew), it resumes from that file and plays only the rest.
#SBATCH --job-name=balance-shard
#SBATCH --output=balance-shard-%A_%a.out
#SBATCH --signal=TERM@60
set -euo pipefail
: "${BUFFARENA:?}" "${BALANCE_OUT:?}" "${SLURM_ARRAY_TASK_ID:?this script runs as a task of a job array}"
out="$BALANCE_OUT/shard-$SLURM_ARRAY_TASK_ID.json"
resume=()
[ -s "$out" ] && resume=(--resume "$out")
# shellcheck disable=SC2086  # BALANCE_ARGS is a list of options
exec "$BUFFARENA" balance ${BALANCE_ARGS:-} --shard auto --progress --json "$out" "${resume[@]}"
