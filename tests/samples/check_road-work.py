#!/usr/bin/env python3
"""check_road-work.py RESULT_FOLDER NETWORK_FILE
The road-work sample as its user sees it: the zone's speed limit is the one its limit sign and its
end-of-limit sign show (the signs' pictures carry their limit at the end of their names)."""
import re
import sqlite3
import sys


def main(network):
    faults = []
    with sqlite3.connect(f"file:{network}?mode=ro", uri=True) as db:
        scale = db.execute("select scale from Configuration").fetchone()[0] or 1
        zones = db.execute("select limitSpeed, limitedSpeedName, removeLimitedSpeedName from RoadWorkZone").fetchall()
    if not zones:
        faults.append("the sample holds no road-work zone")
    for limit, sign, end_sign in zones:
        kmh = round(limit * scale * 3.6, 3)  # pixels per second to km/h
        for name in (sign, end_sign):
            shown = re.search(r"(\d+)$", name)
            if not shown or float(shown.group(1)) != kmh:
                faults.append(f"the zone's limit is {kmh} km/h, but its sign {name} shows another")
        if not faults:
            print(f"road-work: the zone's limit, {kmh} km/h, is the one its signs show")
    for fault in faults:
        print(f"road-work: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[2]))
