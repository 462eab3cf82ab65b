"""A bus line with a stop built from a script, saved, reopened and run: the line's buses come to a
standstill at the stop, dwell there, and drive on. The run is watched from the script's simulator
(afterOneStep, on the simulation's own thread)."""

import pytest

import Kovari

import netkit
import workbench
from netkit import METRIC
from workbench import spin_until

PERIOD = 150  # simulated seconds
STOP_FROM, STOP_LENGTH = 40, 20  # metres along the first link (0 to 100 m)
PARKING = 15  # seconds a bus stands at the stop at least


class BusWatch(Kovari.PyCustomerSimulator):
    """Each step: the simulated time and (vehicle id, x in metres, speed in m/s) of every vehicle on
    the first link; the run's end."""

    def __init__(self):
        super().__init__()
        self.link_id = 0
        self.samples = []
        self.stops = 0

    def afterOneStep(self):
        simu = Kovari.kovariIFace().simuInterface()
        now = simu.simuTimeIntervalWithAcceMutiples() / 1000.0
        self.samples.append((now, [(v.id(), v.pos(METRIC).x(), v.currSpeed(METRIC))
                                   for v in simu.vehisInLink(self.link_id)]))

    def afterStop(self):
        self.stops += 1


@pytest.fixture(scope='module')
def bench(app, tmp_path_factory):
    watch = BusWatch()
    workspace = tmp_path_factory.mktemp('buses')
    window = Kovari.KovariFactory().build(workbench.Plugin('busRunTest', watch), {'__workspace': str(workspace)})
    assert window is not None
    yield workspace, watch
    workbench.destroy(window)


def build_bus_line(net):
    a, b, _ = netkit.two_joined_links(net)
    line = net.createBusLine([a, b])
    line.setDispatchStartTime(0)
    line.setDispatchEndTime(PERIOD)
    line.setDispatchFreq(60)
    station = net.createBusStation(a.lanes()[0], STOP_LENGTH, STOP_FROM, 'stop', METRIC)
    assert net.addBusStationToLine(line, station)
    line.stationLines()[0].setBusParkingTime(PARKING)
    return a


def dwells(samples):
    """Per vehicle: the simulated seconds it stood still on the stop, and whether it was seen past
    the stop afterwards."""
    standing, last_still, past = {}, {}, {}
    for now, vehicles in samples:
        for ident, x, speed in vehicles:
            at_stop = STOP_FROM - 5 <= x <= STOP_FROM + STOP_LENGTH + 5
            if at_stop and speed < 0.1:
                if ident in last_still:
                    standing[ident] = standing.get(ident, 0.0) + now - last_still[ident]
                last_still[ident] = now
            else:
                last_still.pop(ident, None)
                if x > STOP_FROM + STOP_LENGTH + 5 and standing.get(ident, 0) > 0:
                    past[ident] = True
    return {ident: (seconds, past.get(ident, False)) for ident, seconds in standing.items()}


def test_buses_of_a_line_built_from_a_script_dwell_at_their_stop(bench, tmp_path):
    workspace, watch = bench
    net = netkit.fresh_network(tmp_path, 'buses.kova')
    build_bus_line(net)
    assert net.saveRoadNet()
    net.openNetFle(str(tmp_path / 'buses.kova'))
    assert len(net.buslines()) == 1 and len(net.buslines()[0].stationLines()) == 1
    assert net.buslines()[0].stationLines()[0].busParkingTime() == PARKING
    watch.link_id = net.buslines()[0].links()[0].id()

    simu = Kovari.kovariIFace().simuInterface()
    simu.setAcceMultiples(100)
    simu.setSimuIntervalScheming(PERIOD)
    simu.startSimu()
    assert spin_until(lambda: watch.stops > 0), 'the run did not end at its period'

    seen = dwells(watch.samples)
    # One bus a minute from the start: three in the period, each standing its parking time at the
    # stop (its passengers add little) and driving on.
    assert len(seen) == 3, seen
    assert all(PARKING - 1 <= seconds <= PARKING + 10 and drove_on for seconds, drove_on in seen.values()), seen
