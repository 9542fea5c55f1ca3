#!/usr/bin/env bash
# The merge after every shard of a balance lab run: the shards' reports of
# $BALANCE_OUT as one run's tables (in the job's output), JSON, CSV and plot.
# Submitted by scripts/cluster/submit-slurm with a dependency on the array.
#SBATCH --job-name=balance-merge
#SBATCH --output=balance-merge-%j.out
set -euo pipefail
: "${BUFFARENA:?}" "${BALANCE_OUT:?}"
exec "$BUFFARENA" balance merge "$BALANCE_OUT"/shard-*.json \
    --json "$BALANCE_OUT/balance.json" --csv "$BALANCE_OUT/balance.csv" --plot "$BALANCE_OUT/balance.png"
