#!/usr/bin/python3
"""Builds a signalised crosswalk over a two-lane road from nothing through the network interface,
runs it for 300 simulated seconds and prints how many pedestrians crossed in each green.
    QT_QPA_PLATFORM=offscreen scripts/kovari-python examples/python/pedestrians.py [workspace]
Everything is given in metres (the network's scale is one metre a scene pixel). A 100 m road runs
along x; a side walk lies on each side of it, a crosswalk joins them in the middle, and a lamp at
each end of the crosswalk shows the walk phase of a fixed-time controller (60 s cycle, 20 s green).
Pedestrians start on the south side walk, cross and leave at the far end of the north one; cars
come along the road. The script's simulator watches each step which pedestrians are on the
crosswalk and on the north side walk and the lamp's colour. The network file is written into the
workspace folder (a new temporary folder when none is given). Exit code 0 when the run ended and
pedestrians crossed.

Standard output holds only these lines (<n> a whole number, <x> a decimal one, <text> any text);
diagnostics go to standard error:
    pedestrians started: <n>
    green <n> (<n>-<n> s): <n> pedestrians crossed
    stepped onto the crosswalk while it was not green: <n>
    crossed in all: <n>
"""

import os
import sys
import tempfile
import typing

import Kovari
from PySide2.QtCore import QPointF
from PySide2.QtWidgets import QApplication

import window_interfaces

Online = Kovari.Online
METRIC = Kovari.UnitOfMeasure.Metric

PERIOD = 300  # simulated seconds
ROAD = 100.0  # m
WALK_Y = 7.5  # m from the road's centre line to each side walk's
CYCLE, GREEN, YELLOW = 60, 20, 3  # s
PEDESTRIANS_PER_HOUR = 1200
CARS_PER_HOUR = 400


class CrossingWatch(Kovari.PyCustomerSimulator):
    """Each step: the lamp's colour, the pedestrians on the crosswalk and those on the north side
    walk; a pedestrian seen on the crosswalk and later on the north side walk has crossed, in the
    green (counted from 1) during which it stepped onto the crosswalk (0 when it was not green)."""

    def __init__(self):
        super().__init__()
        self.lamp: typing.Optional[Kovari.ICrosswalkSignalLamp] = None  # set before the run starts
        self.crosswalk_id = 0
        self.north_id = 0
        self.green = 0
        self.last_colour = None
        self.entered = {}  # pedestrian id -> green it entered in
        self.crossed = {}  # green -> pedestrians crossed
        self.started = set()
        self.stopped = False

    def afterOneStep(self):
        simu = window_interfaces.simu()
        assert self.lamp is not None
        colour = self.lamp.color()
        if colour == 'G' and self.last_colour != 'G':
            self.green += 1
        self.last_colour = colour
        self.started.update(p.getId() for p in simu.allPedestrianStarted())
        for status in simu.getPedestriansStatusByRegionId(self.crosswalk_id):
            self.entered.setdefault(status.id, self.green if colour == 'G' else 0)
        for status in simu.getPedestriansStatusByRegionId(self.north_id):
            green = self.entered.pop(status.id, None)
            if green is not None:
                self.crossed[green] = self.crossed.get(green, 0) + 1

    def afterStop(self):
        self.stopped = True
        QApplication.instance().quit()


class CrossingPlugin(Kovari.KovaPlugin):
    def __init__(self, simulator):
        super().__init__('pedestrianCrossing')
        self.simulator = simulator

    def customerSimulator(self):
        return self.simulator


def required(made, what):
    if made is None:
        raise RuntimeError('%s not made' % what)
    return made


def give_flow(net, start, path, per_hour):
    """Pedestrians from the start point for the first hour, all on the path, of the composition the
    start point got when it was made; whether the network took it."""
    info = net.findPedestrianStartPointConfigInfo(start.getId())
    generation = Online.Pedestrian.GenPedestrianInfo()
    generation.timeInterval = 3600
    generation.pedestrianCount = per_hour
    generation.pedestrianCompositionCode = info.genPedestrianConfigInfo[0].pedestrianCompositionCode
    split = Online.Pedestrian.PedestrianTrafficDistributionInfo()
    split.timeInterval = 3600
    split.trafficRatio = {path.getId(): 1}
    info.genPedestrianConfigInfo = [generation]
    info.pedestrianTrafficDistributionConfigInfo = [split]
    return net.updatePedestrianStartPointConfigInfo(info)


def build(net, watch):
    road = required(net.createLink([QPointF(0, 0), QPointF(ROAD, 0)], 2, 'road', True, METRIC), 'road')
    south = required(net.createPedestrianSideWalkRegion([QPointF(0, -WALK_Y), QPointF(ROAD, -WALK_Y)]),
                     'south side walk')
    north = required(net.createPedestrianSideWalkRegion([QPointF(0, WALK_Y), QPointF(ROAD, WALK_Y)]),
                     'north side walk')
    crosswalk = required(net.createPedestrianCrossWalkRegion(QPointF(ROAD / 2, -WALK_Y), QPointF(ROAD / 2, WALK_Y)),
                         'crosswalk')
    south.setName('south side walk')
    north.setName('north side walk')

    controller = required(net.createSignalController('crosswalk'), 'signal controller')
    plan = required(net.createSignalPlan(controller, 'fixed time', CYCLE, 0, 0, 3600), 'signal plan')
    walk = required(net.createSignalPlanSignalPhase(plan, 'walk', [Online.ColorInterval('G', GREEN),
                                                                   Online.ColorInterval('Y', YELLOW),
                                                                   Online.ColorInterval('R', CYCLE - GREEN - YELLOW)]),
                    'walk phase')
    lamps = []
    for name, y, positive in (('south lamp', -WALK_Y + 1, True), ('north lamp', WALK_Y - 1, False)):
        lamp = required(net.createCrossWalkSignalLamp(controller, name, crosswalk.getId(), QPointF(ROAD / 2, y),
                                                      positive), name)
        net.addCrossWalkSignalPhaseToLamp(walk.id(), lamp)
        lamps.append(lamp)

    start = required(net.createPedestrianPathStartPoint(QPointF(5, -WALK_Y)), 'start point')
    end = required(net.createPedestrianPathEndPoint(QPointF(ROAD - 5, WALK_Y)), 'end point')
    path = required(net.createPedestrianPath(start, end, [QPointF(ROAD / 2, 0)]), 'path')
    if not give_flow(net, start, path, PEDESTRIANS_PER_HOUR):
        raise RuntimeError('pedestrian flow not set')

    compositions = net.vehicleCompositions()
    entry = required(net.createDispatchPoint(road, 'road entry', True), 'dispatch point')
    if compositions and entry.addDispatchInterval(compositions[0].vehicleConsCode, PERIOD, CARS_PER_HOUR * PERIOD // 3600) <= 0:
        raise RuntimeError('car flow not set')

    watch.lamp = lamps[0]
    watch.crosswalk_id = crosswalk.getId()
    watch.north_id = north.getId()


def main():
    workspace = sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp(prefix='kovari-pedestrians-')
    os.makedirs(workspace, exist_ok=True)
    path = os.path.join(workspace, 'crosswalk.kova')
    if os.path.exists(path):
        os.remove(path)

    app = QApplication.instance() or QApplication(sys.argv[:1])
    watch = CrossingWatch()
    # The statuses by region are kept only when asked for.
    config = {'__accemultiples': 100, '__simutimeinterval': PERIOD, '__workspace': workspace,
              '__enablecachepedestriansinregion': True}
    window = Kovari.KovariFactory().build(CrossingPlugin(watch), config)
    if window is None:
        print('the main window could not be built', file=sys.stderr)
        os._exit(1)
    net = window_interfaces.net()
    if not net.createEmptyNetFile(path):
        print('no network file at %s' % path, file=sys.stderr)
        os._exit(1)
    net.openNetFle(path)
    net.setPixelRatio(1.0)
    try:
        build(net, watch)
    except RuntimeError as error:
        print(error, file=sys.stderr)
        os._exit(1)
    net.saveRoadNet()

    window_interfaces.simu().startSimu()
    app.exec_()
    print('pedestrians started: %d' % len(watch.started))
    for green in sorted(g for g in watch.crossed if g > 0):
        start = (green - 1) * CYCLE
        print('green %d (%d-%d s): %d pedestrians crossed' % (green, start, start + GREEN, watch.crossed[green]))
    if watch.crossed.get(0):
        print('stepped onto the crosswalk while it was not green: %d' % watch.crossed[0])
    total = sum(watch.crossed.values())
    print('crossed in all: %d' % total)
    sys.stdout.flush()
    os._exit(0 if watch.stopped and total > 0 else 1)


if __name__ == '__main__':
    main()
