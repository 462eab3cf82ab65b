#!/usr/bin/env bash
# Peak resident memory of bench/simu_grid beside SUMO on the same grid and demand (sumo_grid.sh), each
# measured by /usr/bin/time -v (the largest resident set of the process and the children it waited for),
# the two started together in every pair. Prints each pair and the minimum, median and maximum of our
# peak, the peer's and their ratio. Nothing is asserted.
# Usage: bench/peer/peak_memory.sh SIMU_GRID [END=300] [FLOW=350] [GRID=30] [WORKERS=8] [PAIRS=3]
# PEER_CPU (default: the last core) and BENCH_CPUS (default: the WORKERS cores before it) choose the cores.
set -u
bench=${1:?usage: peak_memory.sh SIMU_GRID [END] [FLOW] [GRID] [WORKERS] [PAIRS]}
END=${2:-300}; FLOW=${3:-350}; GRID=${4:-30}; WORKERS=${5:-8}; PAIRS=${6:-3}
here=$(cd "$(dirname "$0")" && pwd)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (apt-get install time)" >&2; exit 2; }
last=$(( $(nproc) - 1 ))
PEER_CPU=${PEER_CPU:-$last}
first=$(( last - WORKERS )); [ "$first" -lt 0 ] && first=0
BENCH_CPUS=${BENCH_CPUS:-$first-$(( last > 0 ? last - 1 : 0 ))}
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
"$here/sumo_grid.sh" 1 "$FLOW" "$GRID" > /dev/null    # builds the network and demand once, outside the pairs
peakOf() { grep -oE 'Maximum resident set size \(kbytes\): [0-9]+' "$1" | grep -oE '[0-9]+$'; }
for pair in $(seq 1 "$PAIRS"); do
  taskset -c "$PEER_CPU" /usr/bin/time -v -o "$log/peer.$pair" "$here/sumo_grid.sh" "$END" "$FLOW" "$GRID" \
    > /dev/null 2>&1 &
  peer=$!
  taskset -c "$BENCH_CPUS" /usr/bin/time -v -o "$log/ours.$pair" "$bench" --seconds "$END" --flow "$FLOW" \
    --grid "$GRID" --workers "$WORKERS" > /dev/null 2>&1
  wait "$peer"
  ours=$(peakOf "$log/ours.$pair"); theirs=$(peakOf "$log/peer.$pair")
  echo "${ours:-0} ${theirs:-0}" >> "$log/pairs"
  awk -v pair="$pair" -v g="$GRID" -v w="$WORKERS" '{ r = $2 > 0 ? $1 / $2 : 0
    printf "pair %d (%d x %d, %d workers): ours %.1f MiB, SUMO %.1f MiB, ratio %.2f\n", pair, g, g, w, $1 / 1024, $2 / 1024, r }' \
    <<< "${ours:-0} ${theirs:-0}"
done
awk '{ a[NR] = $1 / 1024; b[NR] = $2 / 1024; r[NR] = $2 > 0 ? $1 / $2 : 0 }
  function sorted(x, n,   i, j, t) { for (i = 2; i <= n; i++) for (j = i; j > 1 && x[j - 1] > x[j]; j--) { t = x[j]; x[j] = x[j - 1]; x[j - 1] = t } }
  function median(x, n) { return n % 2 ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2 }
  END { n = NR; if (n == 0) exit; sorted(a, n); sorted(b, n); sorted(r, n)
    printf "peak memory, min / median / max: ours %.1f / %.1f / %.1f MiB, SUMO %.1f / %.1f / %.1f MiB, ratio %.2f / %.2f / %.2f\n",
      a[1], median(a, n), a[n], b[1], median(b, n), b[n], r[1], median(r, n), r[n] }' "$log/pairs"
