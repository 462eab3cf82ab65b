#!/usr/bin/env python3
"""Writes a deterministic Overpass answer ("[out:json]") for a synthetic street grid.

The grid has --streets east-west and as many north-south streets, --spacing metres apart, each street
one way element across the whole grid with --points intermediate nodes per block. Classes mix:
every tenth street is "primary" with 3 lanes, every fifth "secondary", the others "residential";
every third residential street is one-way (alternating direction by "oneway" "yes" and node order),
some streets carry "lanes" tags, one in seven of them a text that is no count ("2;3").
--missing N leaves every N-th node element out of the answer (the ways still name it).
--bbox prints the area as "lon_min lat_min lon_max lat_max" instead of the answer.
"""
import argparse
import json
import math
import sys


def build(args):
    lat0, lon0 = args.origin
    dlat = args.spacing / 111320.0
    dlon = args.spacing / (111320.0 * math.cos(math.radians(lat0)))
    n = args.streets
    sub = args.points + 1
    node_ids = {}
    nodes = []

    def node(i, j):
        """Node at grid position (i, j) in units of 1/sub block: i east, j north."""
        key = (i, j)
        if key not in node_ids:
            nid = len(node_ids) + 1
            node_ids[key] = nid
            nodes.append((nid, lat0 + j * dlat / sub, lon0 + i * dlon / sub))
        return node_ids[key]

    ways = []
    way_id = 1
    for direction in ("ew", "ns"):
        for s in range(n):
            if s % 10 == 0:
                tags = {"highway": "primary", "lanes": "3"}
            elif s % 5 == 0:
                tags = {"highway": "secondary"}
            else:
                tags = {"highway": "residential"}
                if s % 3 == 0:
                    tags["oneway"] = "yes"
            if s % 7 == 3:
                tags["lanes"] = "2;3"
            elif s % 4 == 1:
                tags["lanes"] = "2"
            tags["name"] = "%s %d" % ("East Street" if direction == "ew" else "North Avenue", s)
            span = range((n - 1) * sub + 1)
            if direction == "ew":
                ids = [node(k, s * sub) for k in span]
            else:
                ids = [node(s * sub, k) for k in span]
            if tags.get("oneway") == "yes" and s % 2 == 0:
                ids.reverse()
            ways.append({"type": "way", "id": way_id, "nodes": ids, "tags": tags})
            way_id += 1
    if args.missing:
        nodes = [x for x in nodes if x[0] % args.missing != 0]
    elements = [{"type": "node", "id": nid, "lat": round(lat, 7), "lon": round(lon, 7)} for nid, lat, lon in nodes]
    elements.extend(ways)
    extent_lat = (n - 1) * dlat
    extent_lon = (n - 1) * dlon
    margin_lat, margin_lon = dlat * 0.25, dlon * 0.25
    bbox = (lon0 - margin_lon, lat0 - margin_lat, lon0 + extent_lon + margin_lon, lat0 + extent_lat + margin_lat)
    return elements, bbox


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--streets", type=int, default=3, help="streets in each direction (default 3)")
    p.add_argument("--spacing", type=float, default=200.0, help="metres between streets (default 200)")
    p.add_argument("--points", type=int, default=1, help="intermediate nodes per block (default 1; 300 streets with 7 give 1.35 million nodes)")
    p.add_argument("--origin", type=float, nargs=2, default=(39.90, 116.30), metavar=("LAT", "LON"),
                   help="south-west corner (default 39.90 116.30)")
    p.add_argument("--missing", type=int, default=0, help="leave out every N-th node element")
    p.add_argument("--bbox", action="store_true", help="print the area instead of the answer")
    p.add_argument("--out", default="-", help="output file (default standard output)")
    args = p.parse_args()
    elements, bbox = build(args)
    if args.bbox:
        text = "%.7f %.7f %.7f %.7f\n" % bbox
    else:
        # One element a line, as the Overpass servers write it.
        lines = [json.dumps(e, ensure_ascii=False, separators=(", ", ": ")) for e in elements]
        text = '{\n"version": 0.6,\n"generator": "gen_osm_city.py",\n"elements": [\n' + ",\n".join(lines) + "\n]\n}\n"
    if args.out == "-":
        sys.stdout.write(text)
    else:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
