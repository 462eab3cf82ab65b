"""Pedestrians run from a script: one walkway area with a start point, an end point and a path
between them, fed 1,800 pedestrians an hour, built through the network interface and run.
The script's simulator watches the run each step (afterOneStep, on the simulation's own thread):
the started pedestrians against the statuses by region, one pedestrian stopped, and pedestrian
objects kept past the moment the model deleted them."""

import pytest

import Kovari
from PySide2.QtCore import QPointF

import netkit
import workbench
from workbench import spin_until

Online = Kovari.Online
PERIOD = 120  # simulated seconds
LENGTH = 60   # metres of walkway


class PedestrianWatch(Kovari.PyCustomerSimulator):
    """Each step: the started pedestrians (ids) and the statuses of every region (ids); whether the
    objects of the step before still answer; the first pedestrian seen is stopped and where it was
    seen recorded."""

    def __init__(self):
        super().__init__()
        self.region_ids = []
        self.steps = []
        self.previous = []
        self.stale_answered = 0
        self.stale_raised = 0
        self.stopped_id = None
        self.stopped_positions = []
        self.stops = 0

    def afterOneStep(self):
        simu = Kovari.kovariIFace().simuInterface()
        started = simu.allPedestrianStarted()
        # The objects of the request before stood for views the model has deleted since.
        for p in self.previous:
            try:
                p.getPos()
                self.stale_answered += 1
            except RuntimeError:
                self.stale_raised += 1
        self.previous = started
        by_region = []
        for region_id in self.region_ids:
            by_region += [s.id for s in simu.getPedestriansStatusByRegionId(region_id)]
        self.steps.append((sorted(p.getId() for p in started), sorted(by_region)))
        if self.stopped_id is None and started:
            self.stopped_id = started[0].getId()
            started[0].stop()
        for p in started:
            if p.getId() == self.stopped_id:
                self.stopped_positions.append((p.getPos().x(), p.getPos().y()))

    def afterStop(self):
        self.stops += 1


@pytest.fixture(scope='module')
def bench(app, tmp_path_factory):
    watch = PedestrianWatch()
    workspace = tmp_path_factory.mktemp('pedestrians')
    window = Kovari.KovariFactory().build(workbench.Plugin('pedestrianRunTest', watch), {'__workspace': str(workspace),
                                                                                      '__enablecachepedestriansinregion': True})
    assert window is not None
    yield workspace, watch
    workbench.destroy(window)


def build_walkway(net):
    """A 60 x 6 m walkway with a path from its west end to its east end, one pedestrian every
    two seconds for the hour."""
    area = net.createPedestrianRectRegion(QPointF(0, 0), QPointF(LENGTH, 6))
    start = net.createPedestrianPathStartPoint(QPointF(2, 3))
    end = net.createPedestrianPathEndPoint(QPointF(LENGTH - 2, 3))
    assert None not in (area, start, end)
    path = net.createPedestrianPath(start, end, [])
    assert path is not None
    info = net.findPedestrianStartPointConfigInfo(start.getId())
    generation = Online.Pedestrian.GenPedestrianInfo()
    generation.timeInterval = 3600
    generation.pedestrianCount = 1800
    generation.pedestrianCompositionCode = info.genPedestrianConfigInfo[0].pedestrianCompositionCode
    split = Online.Pedestrian.PedestrianTrafficDistributionInfo()
    split.timeInterval = 3600
    split.trafficRatio = {path.getId(): 1}
    info.genPedestrianConfigInfo = [generation]
    info.pedestrianTrafficDistributionConfigInfo = [split]
    assert net.updatePedestrianStartPointConfigInfo(info)
    return area


def test_pedestrians_of_a_script_built_walkway_run_and_their_objects_go_with_them(bench, tmp_path):
    workspace, watch = bench
    net = netkit.fresh_network(tmp_path, 'walkway.kova')
    area = build_walkway(net)
    watch.region_ids = [area.getId()]
    simu = Kovari.kovariIFace().simuInterface()
    assert simu.isRecordPedestrianTrace() is False
    simu.setIsRecordPedestrianTrace(True)
    assert simu.isRecordPedestrianTrace() is True
    simu.setIsRecordPedestrianTrace(False)
    simu.setAcceMultiples(100)
    simu.setSimuIntervalScheming(PERIOD)
    simu.startSimu()
    assert spin_until(lambda: watch.stops > 0), 'the run did not end at its period'

    walking = [started for started, _ in watch.steps if started]
    assert len(walking) > PERIOD, 'too few steps with pedestrians'
    # Every started pedestrian is in the one area, and the area's statuses are of those pedestrians.
    bad = [(i, s, r) for i, (s, r) in enumerate(watch.steps) if s != r]
    assert not bad, (len(bad), len(watch.steps), bad[:3])
    # Pedestrians kept coming (the generation's own pace is the model's business); those that
    # reached the end point are gone.
    everyone = set().union(*(set(s) for s in walking))
    assert 10 <= len(everyone) <= PERIOD, len(everyone)
    assert everyone - set(walking[-1]), 'no pedestrian arrived'
    # A stopped pedestrian's walk ends at the next step: it is seen once and never again.
    assert len(watch.stopped_positions) == 1
    # Objects of pedestrians the model deleted raise instead of reaching freed memory.
    assert watch.stale_raised > PERIOD and watch.stale_answered == 0
    # A request after the run makes new views: the objects of the last step raise.
    simu.allPedestrianStarted()
    for p in watch.previous:
        with pytest.raises(RuntimeError):
            p.getId()
