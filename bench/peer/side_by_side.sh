#!/usr/bin/env bash
# bench/simu_grid beside SUMO on the same grid and demand (sumo_grid.sh), started together, each pinned
# to cores of its own, so that both see the same machine: on a shared machine rates swing by up to three
# times between runs, so only pairs started together compare. For each pair SUMO runs once while
# simu_grid repeats; the bench runs that ended before SUMO did are averaged.
# Usage: bench/peer/side_by_side.sh SIMU_GRID [END=900] [FLOW=350] [GRID=10] [WORKERS=1] [PAIRS=3]
# PEER_CPU (default: the last core) and BENCH_CPUS (default: the WORKERS cores before it) choose the cores.
set -u
bench=${1:?usage: side_by_side.sh SIMU_GRID [END] [FLOW] [GRID] [WORKERS] [PAIRS]}
END=${2:-900}; FLOW=${3:-350}; GRID=${4:-10}; WORKERS=${5:-1}; PAIRS=${6:-3}
here=$(cd "$(dirname "$0")" && pwd)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
last=$(( $(nproc) - 1 ))
PEER_CPU=${PEER_CPU:-$last}
first=$(( last - WORKERS )); [ "$first" -lt 0 ] && first=0
BENCH_CPUS=${BENCH_CPUS:-$first-$(( last > 0 ? last - 1 : 0 ))}
log=$(mktemp -d)
"$here/sumo_grid.sh" 1 "$FLOW" "$GRID" > /dev/null    # builds the network and demand once, outside the pairs
for pair in $(seq 1 "$PAIRS"); do
  taskset -c "$PEER_CPU" "$here/sumo_grid.sh" "$END" "$FLOW" "$GRID" > "$log/peer.$pair" 2>&1 &
  peer=$!
  rates=""
  while kill -0 "$peer" 2>/dev/null; do
    rate=$(taskset -c "$BENCH_CPUS" "$bench" --seconds "$END" --flow "$FLOW" --grid "$GRID" --workers "$WORKERS" 2>/dev/null \
           | grep -oE '[0-9]+ per wall second' | grep -oE '^[0-9]+' | tail -n 1)
    kill -0 "$peer" 2>/dev/null && rates="$rates ${rate:-0}"
  done
  wait "$peer"
  ups=$(grep -E 'UPS' "$log/peer.$pair" | grep -oE '[0-9]+(\.[0-9]+)?' | tail -n 1)
  echo "$rates" | awk -v ups="${ups:-0}" -v pair="$pair" -v w="$WORKERS" -v g="$GRID" '{
    n = 0; s = 0; for (k = 1; k <= NF; k++) { s += $k; n++ }
    if (n == 0 || ups == 0) { printf "pair %d: SUMO %s updates/s, no bench run ended beside it (lengthen END)\n", pair, ups; next }
    printf "pair %d (%d x %d, %d workers): SUMO %.0f updates/s, ours %s (mean %.0f), ratio %.2f\n", pair, g, g, w, ups, $0, s / n, s / n / ups }'
done
rm -rf "$log"
