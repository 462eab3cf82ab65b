#!/usr/bin/python3
"""What reading the running pedestrians costs a script (run through build/bin/kovari_pedestrians_bench,
which points PYTHONPATH at the module of its build and runs offscreen). A 400 x 120 m plaza built
through the network interface, --starts start points along its west edge (the model holds back a
start point's arrivals while the point is crowded, about one pedestrian in seven seconds each)
with paths to end points on its east edge; the run goes on until --pedestrians are walking.
From then on the script's afterOneStep (on the simulation's own thread) measures, each step:
  (a) allPedestrianStarted() and getPedestriansStatusByRegionId() of every region;
  (b) the same list read through the IPedestrian getters, per pedestrian (getId, getPos, getSpeed,
      getRegion).
Printed: the pedestrians walking, and for (a) and (b) pedestrians per second (the fastest step of
--samples). The aim is above 250,000 pedestrians per second, as for the vehicles' statuses.
Usage: kovari_pedestrians_bench [--pedestrians N] [--samples N] [--starts N]
"""

import os
import sys
import tempfile
import time

import bench_cli

import Kovari
from PySide2.QtCore import QPointF, QTimer
from PySide2.QtWidgets import QApplication

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'examples', 'python'))
from pedestrians import give_flow  # noqa: E402
WIDTH, DEPTH = 400.0, 120.0  # m
PER_START_PER_S = 10  # asked; the crowding rule gives far fewer


class Measure(Kovari.PyCustomerSimulator):
    def __init__(self, wanted, samples):
        super().__init__()
        self.wanted = wanted
        self.samples = samples
        self.region_ids = []
        self.walking = 0
        self.reported = -1
        self.done = False
        self.statuses = []  # pedestrians per second, (a)
        self.getters = []   # pedestrians per second, (b)

    def afterOneStep(self):
        simu = Kovari.kovariIFace().simuInterface()
        if len(self.statuses) >= self.samples:
            return
        started = simu.allPedestrianStarted()
        if len(started) < self.wanted:
            now = int(simu.simuTimeIntervalWithAcceMutiples() / 1000)
            if now // 30 != self.reported:
                self.reported = now // 30
                print('%d s: %d pedestrians walking' % (now, len(started)), file=sys.stderr, flush=True)
            return
        t0 = time.perf_counter()
        started = simu.allPedestrianStarted()
        count = 0
        for region_id in self.region_ids:
            count += len(simu.getPedestriansStatusByRegionId(region_id))
        t1 = time.perf_counter()
        for p in started:
            p.getId()
            p.getPos()
            p.getSpeed()
            p.getRegion()
        t2 = time.perf_counter()
        self.walking = len(started)
        self.statuses.append(len(started) / (t1 - t0))
        self.getters.append(len(started) / (t2 - t1))
        if len(self.statuses) >= self.samples:
            # The GUI thread stops the run (this thread has no event loop for a timer).
            self.done = True

    def afterStop(self):
        QTimer.singleShot(0, QApplication.instance().quit)


class Plugin(Kovari.KovaPlugin):
    def __init__(self, simulator):
        super().__init__('pedestrianBench')
        self.simulator = simulator

    def customerSimulator(self):
        return self.simulator


def build(net, starts):
    area = net.createPedestrianRectRegion(QPointF(0, 0), QPointF(WIDTH, DEPTH))
    paths = []
    for i in range(starts):
        y = DEPTH * (i + 0.5) / starts
        start = net.createPedestrianPathStartPoint(QPointF(2, y))
        end = net.createPedestrianPathEndPoint(QPointF(WIDTH - 2, DEPTH - y))
        path = net.createPedestrianPath(start, end, [])
        if None in (start, end, path):
            raise RuntimeError('start, end or path not made')
        if not give_flow(net, start, path, PER_START_PER_S * 3600):
            raise RuntimeError('flow not set')
        paths.append(path)
    return [area.getId()]


def main():
    ap = bench_cli.parser()
    ap.add_argument('--pedestrians', type=int, default=5000)
    ap.add_argument('--samples', type=int, default=20)
    ap.add_argument('--starts', type=int, default=240)
    args = ap.parse_args()
    workspace = tempfile.mkdtemp(prefix='kovari-pedestrian-bench-')
    app = QApplication.instance() or QApplication(sys.argv[:1])
    measure = Measure(args.pedestrians, args.samples)
    window = Kovari.KovariFactory().build(Plugin(measure), {'__workspace': workspace})
    net = Kovari.kovariIFace().netInterface()
    path = os.path.join(workspace, 'plaza.kova')
    net.createEmptyNetFile(path)
    net.openNetFle(path)
    net.setPixelRatio(1.0)
    measure.region_ids = build(net, args.starts)
    simu = Kovari.kovariIFace().simuInterface()
    simu.setAcceMultiples(100)
    simu.setSimuIntervalScheming(3600)
    started = time.perf_counter()
    watch = QTimer()
    watch.timeout.connect(lambda: measure.done and simu.isRunning() and simu.stopSimu())
    watch.start(50)
    simu.startSimu()
    app.exec_()
    print('walking: %d pedestrians (after %.0f s of wall time)' % (measure.walking, time.perf_counter() - started))
    if not measure.statuses:
        print('too few pedestrians: the run ended first', file=sys.stderr)
        os._exit(1)
    print('(a) allPedestrianStarted + statuses of every region: %.0f pedestrians/s (aim > 250,000)'
          % max(measure.statuses))
    print('(b) IPedestrian getters per pedestrian (4 calls each):  %.0f pedestrians/s' % max(measure.getters))
    sys.stdout.flush()
    os._exit(0)


if __name__ == '__main__':
    main()
