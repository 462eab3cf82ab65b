#!/usr/bin/env python3
"""SUMO's copy of bench/simu_grid's demand and signal offsets, for the grid SUMO's netgenerate made.

The bench's grid (examples/samplenets/SampleNets.cpp, StreetGrid): N x N signalised crossings, an
entry on each end of every street, FLOW vehicles an hour from each entry, 90 % cars (4.5 m, 50 km/h)
and 10 % lorries (10 m, 40 km/h); from each entry 0.6 go straight on, 0.2 turn right and 0.2 turn left
at the street's middle crossing ((N - 1) / 2, counted from the entry); fixed-time plans of 27 s green
and 3 s amber per direction, offset ((x + y) * 15) mod 60 with y counted from the north.

Usage: sumo_demand.py NET_XML FLOW GRID OUT_FOLDER   (writes demand.rou.xml and offsets.add.xml)
"""
import sys
import xml.etree.ElementTree as ET


def column_name(index, size):
    # netgenerate names grid columns A, B, ... and AA, AB, ... once there are more than 26.
    if size <= 26:
        return chr(ord('A') + index)
    return chr(ord('A') + index // 26) + chr(ord('A') + index % 26)


def main():
    net_xml, flow, size, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    root = ET.parse(net_xml).getroot()
    edges = {e.get('id') for e in root.iter('edge') if e.get('function') != 'internal'}

    def node(x, y):
        if x < 0:
            return 'left%d' % y
        if x >= size:
            return 'right%d' % y
        if y < 0:
            return 'bottom%d' % x
        if y >= size:
            return 'top%d' % x
        return '%s%d' % (column_name(x, size), y)

    def inside(x, y):
        return 0 <= x < size and 0 <= y < size

    turn_at = (size - 1) // 2

    def edges_from(x, y, heading, turn):
        cells, crossed = [(x, y)], 0
        x, y = x + heading[0], y + heading[1]
        while inside(x, y):
            cells.append((x, y))
            if crossed == turn_at:
                heading = turn
            crossed += 1
            x, y = x + heading[0], y + heading[1]
        cells.append((x, y))
        names = [node(*a) + node(*b) for a, b in zip(cells, cells[1:])]
        missing = [n for n in names if n not in edges]
        if missing:
            sys.exit('edges not in the network: %s' % ' '.join(missing))
        return ' '.join(names)

    entries = []
    for k in range(size):
        entries += [(-1, k, (1, 0)), (size, k, (-1, 0)), (k, -1, (0, 1)), (k, size, (0, -1))]
    lines = ['<routes>',
             '  <vType id="car" length="4.5" maxSpeed="13.89"/>',
             '  <vType id="lorry" length="10" maxSpeed="11.11" vClass="truck"/>',
             '  <vTypeDistribution id="mix" vTypes="car lorry" probabilities="0.9 0.1"/>']
    for i, (x, y, heading) in enumerate(entries):
        right, left = (heading[1], -heading[0]), (-heading[1], heading[0])
        lines.append('  <routeDistribution id="from%d">' % i)
        for turn, share in ((heading, 0.6), (right, 0.2), (left, 0.2)):
            lines.append('    <route edges="%s" probability="%s"/>' % (edges_from(x, y, heading, turn), share))
        lines.append('  </routeDistribution>')
    for i in range(len(entries)):
        lines.append('  <flow id="entry%d" type="mix" route="from%d" begin="0" end="3600" vehsPerHour="%d" '
                     'departLane="random" departSpeed="max"/>' % (i, i, flow))
    lines.append('</routes>')
    with open(out + '/demand.rou.xml', 'w') as f:
        f.write('\n'.join(lines) + '\n')

    offsets = ['<additional>']
    for logic in root.iter('tlLogic'):
        name = logic.get('id')
        letters = name.rstrip('0123456789')
        row = int(name[len(letters):])
        column = 0
        for c in letters:
            column = column * 26 + ord(c) - ord('A')
        logic.set('programID', 'bench')
        logic.set('offset', str(((column + size - 1 - row) * 15) % 60))
        offsets.append('  ' + ET.tostring(logic, encoding='unicode').strip())
    offsets.append('</additional>')
    with open(out + '/offsets.add.xml', 'w') as f:
        f.write('\n'.join(offsets) + '\n')


if __name__ == '__main__':
    main()
