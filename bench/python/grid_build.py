#!/usr/bin/python3
"""Grid-build benchmark of the Python network interface (run through build/bin/kovari_grid_bench,
which points PYTHONPATH at the module of its build and runs offscreen). In one window:
  - the 10 x 10 grid of samplenets::buildGrid built natively (the small reference library, loaded
    through ctypes) into a fresh network file: its time in all;
  - the same grid built by a script through Kovari.NetInterface into another fresh file: the time
    per created link, connector, route and lamp and in all, and the ratio to the native build;
  - links() and sections() of the script-built grid read back: objects per second.
The native build makes its links and connectors with the network builder directly; a script has
only the interface's createLink and createConnector, which go through the link and connector
editors. Everything else (controllers, plans, phases, lamps, decision points, routes, shares,
departure points) is the same interface call on both sides.
Usage: kovari_grid_bench [--repeat N: script builds, best taken, default 1]
"""

import ctypes
import os
import shutil
import sys
import tempfile
import time

import bench_cli

import Kovari
from PySide2.QtCore import QPointF
from PySide2.QtWidgets import QApplication

Online = Kovari.Online
METRIC = Kovari.UnitOfMeasure.Metric

# The sizes and constants of samplenets::buildGrid (examples/samplenets).
SIZE, LENGTH, FLOW, DEMAND = 10, 200, 350, 3600
LANE, BOX, MARGIN = 3.5, 12, 100
LAMP_DISTANCE, DECISION_DISTANCE, CYCLE, PLAN_END = 0.5, 20, 60, 86400
SHARES = (0.6, 0.2, 0.2)  # straight on, right, left
DX, DY = (1, 0, -1, 0), (0, 1, 0, -1)  # east, south, west, north


def right_of(d):
    return (d + 1) % 4


def left_of(d):
    return (d + 3) % 4


def step(cell, d):
    return cell[0] + DX[d], cell[1] + DY[d]


def inside(cell):
    return 0 <= cell[0] < SIZE and 0 <= cell[1] < SIZE


class Timed:
    """Wall time and count of one kind of call."""

    def __init__(self):
        self.seconds, self.count = 0.0, 0

    def __call__(self, call, *args):
        start = time.perf_counter()
        result = call(*args)
        self.seconds += time.perf_counter() - start
        self.count += 1
        if result is None:
            raise RuntimeError('%s%r failed' % (getattr(call, '__name__', call), args[:2]))
        return result


class ScriptGrid:
    """The street grid of samplenets::buildGrid, call for call, through the network interface."""

    def __init__(self, net):
        self.net = net
        self.spacing = LENGTH + 2 * BOX
        self.links = {}
        self.entries = []
        self.kinds = {kind: Timed() for kind in ('link', 'connector', 'lamp', 'route', 'other')}

    def centre(self, cell):
        origin = MARGIN + LENGTH + BOX
        return origin + cell[0] * self.spacing, origin + cell[1] * self.spacing

    def make_link(self, a, d):
        b = step(a, d)
        right = (-DY[d], DX[d])
        (ax, ay), (bx, by) = self.centre(a), self.centre(b)
        start = QPointF(ax + DX[d] * BOX + right[0] * LANE, ay + DY[d] * BOX + right[1] * LANE)
        end = QPointF(bx - DX[d] * BOX + right[0] * LANE, by - DY[d] * BOX + right[1] * LANE)
        name = '%d,%d>%d,%d' % (a + b)
        link = self.kinds['link'](self.net.createLink, [start, end], 2, name, True)
        self.links[a + b] = link
        if not inside(a):
            self.entries.append((link, a, d))

    def build_links(self):
        for y in range(SIZE):
            for x in range(SIZE):
                for d in range(4):
                    self.make_link((x, y), d)
                    n = step((x, y), d)
                    if not inside(n):
                        self.make_link(n, (d + 2) % 4)

    def build_crossings(self):
        net, other = self.net, self.kinds['other']
        for y in range(SIZE):
            for x in range(SIZE):
                c = (x, y)
                name = '路口%d,%d' % c
                controller = other(net.createSignalController, name)
                plan = other(net.createSignalPlan, controller, '定时方案', CYCLE, ((x + y) * 15) % CYCLE, 0, PLAN_END)
                phases = (
                    other(net.createSignalPlanSignalPhase, plan, '东西向',
                          [Online.ColorInterval('G', 27), Online.ColorInterval('Y', 3), Online.ColorInterval('R', 30)]),
                    other(net.createSignalPlanSignalPhase, plan, '南北向',
                          [Online.ColorInterval('R', 30), Online.ColorInterval('G', 27), Online.ColorInterval('Y', 3)]))
                for t in range(4):
                    into = self.links[step(c, (t + 2) % 4) + c]
                    for exit_direction, lanes in ((t, [1, 2]), (right_of(t), [1]), (left_of(t), [2])):
                        out = self.links[c + step(c, exit_direction)]
                        connector = self.kinds['connector'](net.createConnector, into.id(), out.id(), lanes, lanes,
                                                            '', True)
                        for lc in connector.laneConnectors():
                            self.kinds['lamp'](net.createSignalLamp, phases[t % 2], name + '信号灯',
                                               lc.fromLane().id(), lc.toLane().id(), LAMP_DISTANCE)

    def route(self, outer, direction, turn_at, turn):
        cells = [outer]
        c = step(outer, direction)
        n = 0
        while inside(c):
            cells.append(c)
            if n == turn_at:
                direction = turn
            c = step(c, direction)
            n += 1
        cells.append(c)
        return [self.links[a + b] for a, b in zip(cells, cells[1:])]

    def vehicle_type(self, name, length, speed):
        for t in self.net.vehicleTypes():
            if t.vehicleTypeName == name:
                return t.vehicleTypeCode
        record = Kovari._VehicleType()
        record.vehicleTypeName, record.Length, record.avgSpeed = name, length, speed
        self.net.createVehicleType(record)
        return [t.vehicleTypeCode for t in self.net.vehicleTypes() if t.vehicleTypeName == name][0]

    def build_demand(self):
        net, other = self.net, self.kinds['other']
        car, coach = self.vehicle_type('小轿车', 4.5, 50), self.vehicle_type('大巴', 10, 40)
        composition = other(net.createVehicleComposition, '混合车流',
                            [Online.VehiComposition(car, 90), Online.VehiComposition(coach, 10)])
        turn_at = (SIZE - 1) // 2
        for link, outer, d in self.entries:
            point = other(net.createDecisionPoint, link, DECISION_DISTANCE, link.name(), METRIC)
            shares = []
            for k, turn in enumerate((d, right_of(d), left_of(d))):
                routing = self.kinds['route'](net.createDeciRouting, point, self.route(outer, d, turn_at, turn))
                share = Kovari._RoutingFLowRatio()
                share.routingID, share.endDateTime, share.ratio = routing.id(), DEMAND, SHARES[k]
                shares.append(share)
            values = Kovari._DecisionPoint()
            values.deciPointID, values.deciPointName = point.id(), point.name()
            other(net.updateDecipointPoint, values, shares)
            departure = other(net.createDispatchPoint, link, link.name())
            if departure.addDispatchInterval(composition, DEMAND, FLOW) <= 0:
                raise RuntimeError('departure flow on %d not made' % link.id())

    def build(self):
        self.net.beginImportData()
        try:
            self.build_links()
            self.build_crossings()
            self.build_demand()
        finally:
            self.net.endImportData()


def fresh(net, reference, folder, name):
    path = os.path.join(folder, name)
    if not net.createEmptyNetFile(path):
        raise RuntimeError('network file %s not made' % path)
    net.openNetFle(path)
    if not reference.kovaBenchPrepareGrid():
        raise RuntimeError('no network open in %s' % path)


def objects_per_second(call):
    best = 0.0
    for _ in range(5):
        count, start = 0, time.perf_counter()
        while time.perf_counter() - start < 0.25:
            count += len(call())
        best = max(best, count / (time.perf_counter() - start))
    return best


def main():
    parser = bench_cli.parser()
    parser.add_argument('--repeat', type=int, default=1)
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix='kovari-grid-bench-')
    try:
        app = QApplication.instance() or QApplication(sys.argv[:1])
        window = Kovari.KovariFactory().build(None, {'__workspace': folder})
        if window is None:
            sys.exit('the main window could not be built')
        reference = ctypes.CDLL(os.path.join(os.path.dirname(Kovari.__file__), 'libKovaBenchGridReference.so'))
        reference.kovaBenchBuildGrid.restype = ctypes.c_double
        net = Kovari.kovariIFace().netInterface()

        fresh(net, reference, folder, 'native.kova')
        counts = [ctypes.c_int() for _ in range(4)]
        native = reference.kovaBenchBuildGrid(*[ctypes.byref(c) for c in counts])
        if native < 0:
            sys.exit('the native grid build failed')
        links, connectors, lamps, routes = (c.value for c in counts)

        best = None
        for k in range(args.repeat):
            fresh(net, reference, folder, 'script%d.kova' % k)
            grid = ScriptGrid(net)
            start = time.perf_counter()
            grid.build()
            total = time.perf_counter() - start
            if best is None or total < best[0]:
                best = (total, grid)
        total, grid = best
        made = {kind: timed.count for kind, timed in grid.kinds.items()}
        if (made['link'], made['connector'], made['lamp'], made['route']) != (links, connectors, lamps, routes):
            sys.exit('the script built %r, natively %r' % (made, (links, connectors, lamps, routes)))
        print('grid %d x %d: %d links, %d connectors, %d lamps, %d routes' % (SIZE, SIZE, links, connectors, lamps,
                                                                             routes))
        for kind in ('link', 'connector', 'route', 'lamp'):
            timed = grid.kinds[kind]
            print('  script: %-9s %8.1f us each (%d, %.2f s)' % (kind, timed.seconds / timed.count * 1e6,
                                                                  timed.count, timed.seconds))
        other = grid.kinds['other']
        print('  script: other calls %6.1f us each (%d, %.2f s)' % (other.seconds / other.count * 1e6, other.count,
                                                                    other.seconds))
        print('in all: script %.2f s, native %.2f s (ratio %.2f; aim within 1.2)' % (total, native, total / native))
        print('read back: links() %.0f objects/s, sections() %.0f objects/s'
              % (objects_per_second(net.links), objects_per_second(net.sections)), flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    # The window belongs to the system; leave without tearing it down from here.
    os._exit(0)


if __name__ == '__main__':
    main()
