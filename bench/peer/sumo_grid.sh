#!/usr/bin/env bash
# SUMO (Debian's `sumo`, `sumo-tools`) on bench/simu_grid's grid and demand: GRID x GRID crossings
# 222 m apart with 211 m entry links, two lanes of 3.5 m, fixed-time signals (27 s green, 3 s amber),
# 0.1 s steps. Prints SUMO's statistics, its "UPS" line among them.
# Usage: bench/peer/sumo_grid.sh [END_S=900] [FLOW=350] [GRID=10]   (work folder: $PEER_WORK or /tmp)
set -euo pipefail
END=${1:-900}; FLOW=${2:-350}; GRID=${3:-10}
here=$(cd "$(dirname "$0")" && pwd)
work=${PEER_WORK:-${TMPDIR:-/tmp}/kovari-peer}/grid$GRID-flow$FLOW
mkdir -p "$work"
command -v sumo >/dev/null || { echo "sumo is not installed (apt-get install sumo sumo-tools)" >&2; exit 2; }
if [ ! -f "$work/grid.net.xml" ]; then
  netgenerate --grid --grid.number="$GRID" --grid.length=222 --grid.attach-length=211 \
    --default.lanenumber=2 --default.lanewidth=3.5 -j traffic_light --no-turnarounds \
    --tls.green.time 27 --tls.yellow.time 3 --tls.left-green.time 0 --tls.allred.time 0 \
    -o "$work/grid.net.xml" >/dev/null 2>&1
  /usr/bin/python3 "$here/sumo_demand.py" "$work/grid.net.xml" "$FLOW" "$GRID" "$work"
fi
sumo -n "$work/grid.net.xml" -r "$work/demand.rou.xml" -a "$work/offsets.add.xml" --no-step-log \
  --duration-log.statistics -e "$END" --step-length 0.1 2>&1 | grep -E "UPS|Duration|Inserted|Running"
