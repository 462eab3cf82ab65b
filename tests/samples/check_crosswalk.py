#!/usr/bin/env python3
"""check_crosswalk.py RESULT_FOLDER [NETWORK_FILE]
What a user of the crosswalk sample sees in its result files after 300 s: the walkers' green lies
inside the vehicles' red, so no vehicle stands on the crosswalk while walkers have green and
walkers step onto the road only then; and the bus picks up passengers at its stop.
The sample's layout, as examples/samplenets builds it with the origin (50, 60): the crosswalk at
x = 250 across the road at y = 60 (scene units are metres); walkers' green from 30 s to 48 s of
every 60 s."""
import csv
import glob
import os
import sys

CROSSING_X, ROAD_Y = 250.0, 60.0
GREEN_FROM_MS, GREEN_TO_MS, CYCLE_MS = 30000, 48000, 60000
LIGHT_REACH_MS = 400  # two steps of 200 ms for the light's change to reach the walkers


def rows(folder, pattern):
    paths = glob.glob(os.path.join(folder, pattern))
    if not paths:
        sys.exit(f"crosswalk: no {pattern} in {folder}")
    with open(paths[0], encoding="utf-8") as f:
        reader = csv.DictReader(f)
        yield from reader


def walkers_green(time_ms, reach=0):
    return GREEN_FROM_MS <= time_ms % CYCLE_MS < GREEN_TO_MS + reach


def main(folder):
    faults = []
    on_crosswalk = [
        (r["时间(ms)"], r["车辆ID"])
        for r in rows(folder, "轨迹_车辆轨迹.csv")
        if walkers_green(int(r["时间(ms)"])) and abs(float(r["X(px)"]) - CROSSING_X) < 3
    ]
    if on_crosswalk:
        faults.append(f"vehicles on the crosswalk during the walkers' green (ms, vehicle): {on_crosswalk[:5]}")

    was_on, crossings, early = {}, 0, []
    for r in rows(folder, "轨迹_行人轨迹.csv"):
        x, y = map(float, r["位置(m)"].strip("[]").split())
        on = abs(x - CROSSING_X) < 3 and abs(y - ROAD_Y) < 4
        if on and not was_on.get(r["行人ID"], False):
            crossings += 1
            if not walkers_green(int(r["时间(ms)"]), LIGHT_REACH_MS):
                early.append((r["时间(ms)"], r["行人ID"]))
        was_on[r["行人ID"]] = on
    if crossings == 0:
        faults.append("no walker crossed the road")
    if early:
        faults.append(f"walkers stepped onto the road outside their green (ms, walker): {early[:5]}")

    boarded = sum(int(r["上客数"] or 0) for r in rows(folder, "公交_样本数据_*.csv") if r["站点编号"].strip())
    if boarded == 0:
        faults.append("the bus picked up no one at its stop (上客数 0)")

    for fault in faults:
        print(f"crosswalk: {fault}")
    print(f"crosswalk: {crossings} crossings on the walkers' green, {boarded} passengers boarded")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
