#!/usr/bin/python3
"""Builds a signalised T-junction from nothing through the network interface, saves it, opens it
again, checks what came back, runs it and prints the queues it measured.

    QT_QPA_PLATFORM=offscreen scripts/kovari-python examples/python/build_network.py [workspace]

Everything is given in metres. Three arms (west, east, south) of two lanes each way meet at the
junction; cars and lorries enter at each arm, a decision point on each approach shares them over
the two ways on, and a fixed-time controller with two phases (the main road, then the side road)
switches the lamps on the lane connectors. A queue counter stands near the stop line of each
approach. The network file is written into the workspace folder (a new temporary folder when none
is given) and run for 300 simulated seconds. Exit code 0 when the counts read back, both phases
switched between green and red and the run delivered queue figures for every approach.

Standard output holds only these lines (<n> a whole number, <x> a decimal one, <text> any text);
diagnostics go to standard error:
    built:    <text>
    reopened: <text>
    <text> approach: <n> intervals, average queue <x> m, longest <x> m
    <text> approach: no queue figures
    phase <n> showed <text>
"""

import os
import sys
import tempfile

import Kovari
from PySide2.QtCore import QPointF, QTimer
from PySide2.QtWidgets import QApplication

import window_interfaces

METRIC = Kovari.UnitOfMeasure.Metric
Online = Kovari.Online

PERIOD = 300  # simulated seconds
ARM = 150.0  # length of each link, m
GAP = 12.0  # from the junction's centre to the links' ends, m
OFFSET = 3.6  # from the arm's axis to each link's centre line, m
CYCLE = 60  # s: main road 27 green, 3 yellow; side road the same half a cycle later
AGGREGATE = 60  # s: the queue counters' aggregation interval
FLOWS = {'west': 120, 'east': 100, 'south': 60}  # vehicles per arm in the run
# Share of each approach's traffic per way on (the first way is the main movement).
SHARES = {'west': (('east', 0.7), ('south', 0.3)),
          'east': (('west', 0.6), ('south', 0.4)),
          'south': (('west', 0.5), ('east', 0.5))}
MAIN_ROAD = ('west', 'east')


def arm_points(arm, inbound):
    """Start and end of an arm's link (metres): inbound links end at the junction."""
    # Unit vector from the centre out along the arm, and its left-hand normal.
    out = {'west': (-1.0, 0.0), 'east': (1.0, 0.0), 'south': (0.0, 1.0)}[arm]
    side = (-out[1], out[0])
    sign = 1.0 if inbound else -1.0
    near = (out[0] * GAP + side[0] * OFFSET * sign, out[1] * GAP + side[1] * OFFSET * sign)
    far = (out[0] * (GAP + ARM) + side[0] * OFFSET * sign, out[1] * (GAP + ARM) + side[1] * OFFSET * sign)
    return (far, near) if inbound else (near, far)


class Junction:
    """The objects the script made, by arm."""

    def __init__(self, net):
        self.net = net
        self.inbound = {}
        self.outbound = {}
        self.counters = {}

    def build(self):
        net = self.net
        for arm in SHARES:
            for inbound, table in ((True, self.inbound), (False, self.outbound)):
                start, end = arm_points(arm, inbound)
                name = '%s %s' % (arm, 'in' if inbound else 'out')
                link = net.createLink([QPointF(*start), QPointF(*end)], 2, name, True, METRIC)
                if link is None:
                    raise RuntimeError('link %s not made' % name)
                table[arm] = link
        self.build_connectors_and_signals()
        self.build_demand()
        for arm, link in self.inbound.items():
            lane = link.lanes()[0]
            counter = net.createVehiQueueCounterOnLink(lane, link.length(METRIC) - 5, METRIC)
            if counter is None:
                raise RuntimeError('queue counter on %s not made' % arm)
            counter.setName('%s approach' % arm)
            counter.setAggregateInterval(AGGREGATE)
            self.counters[counter.id()] = arm

    def build_connectors_and_signals(self):
        net = self.net
        controller = net.createSignalController('T-junction')
        plan = net.createSignalPlan(controller, 'fixed time', CYCLE, 0, 0, 3600)
        if plan is None:
            raise RuntimeError('signal plan not made')
        green = [Online.ColorInterval('G', 27), Online.ColorInterval('Y', 3), Online.ColorInterval('R', 30)]
        red_first = [Online.ColorInterval('R', 30), Online.ColorInterval('G', 27), Online.ColorInterval('Y', 3)]
        phases = {'main': net.createSignalPlanSignalPhase(plan, 'main road', green),
                  'side': net.createSignalPlanSignalPhase(plan, 'side road', red_first)}
        for arm, ways in SHARES.items():
            for k, (to, _share) in enumerate(ways):
                # The main movement uses both lanes, the other one lane on its own side.
                lanes = [1, 2] if len(ways) == 2 and k == 0 and arm in MAIN_ROAD else [k + 1]
                connector = net.createConnector(self.inbound[arm].id(), self.outbound[to].id(), lanes, lanes,
                                                '%s to %s' % (arm, to), True)
                if connector is None:
                    raise RuntimeError('connector %s to %s not made' % (arm, to))
                phase = phases['main' if arm in MAIN_ROAD else 'side']
                for lane_connector in connector.laneConnectors():
                    lamp = net.createSignalLamp(phase, '%s lamp' % arm, lane_connector.fromLane().id(),
                                                lane_connector.toLane().id(), 0.5)
                    if lamp is None:
                        raise RuntimeError('lamp on %s to %s not made' % (arm, to))

    def vehicle_type(self, name, length, speed):
        for known in self.net.vehicleTypes():
            if known.vehicleTypeName == name:
                return known.vehicleTypeCode
        kind = Kovari._VehicleType()
        kind.vehicleTypeName = name
        kind.Length = length
        kind.avgSpeed = speed
        if not self.net.createVehicleType(kind):
            raise RuntimeError('vehicle type %s not made' % name)
        return [t.vehicleTypeCode for t in self.net.vehicleTypes() if t.vehicleTypeName == name][0]

    def build_demand(self):
        net = self.net
        car = self.vehicle_type('junction car', 4.5, 50)
        lorry = self.vehicle_type('junction lorry', 10, 40)
        composition = net.createVehicleComposition('junction traffic', [Online.VehiComposition(car, 85),
                                                                        Online.VehiComposition(lorry, 15)])
        if composition <= 0:
            raise RuntimeError('vehicle composition not made')
        for arm, ways in SHARES.items():
            link = self.inbound[arm]
            point = net.createDecisionPoint(link, 30, '%s choice' % arm, METRIC)
            shares = []
            for to, share in ways:
                connector = net.findConnectorByLinkIds(link.id(), self.outbound[to].id())
                routing = net.createDeciRouting(point, [link, self.outbound[to]])
                if routing is None or connector is None:
                    raise RuntimeError('route %s to %s not made' % (arm, to))
                ratio = Kovari._RoutingFLowRatio()
                ratio.routingID = routing.id()
                ratio.endDateTime = PERIOD
                ratio.ratio = share
                shares.append(ratio)
            values = Kovari._DecisionPoint()
            values.deciPointID = point.id()
            values.deciPointName = point.name()
            if net.updateDecipointPoint(values, shares) is None:
                raise RuntimeError('shares on %s not set' % arm)
            entry = net.createDispatchPoint(link, '%s entry' % arm, True)
            if entry is None or entry.addDispatchInterval(composition, PERIOD, FLOWS[arm]) <= 0:
                raise RuntimeError('flow on %s not made' % arm)

    def counts(self):
        net = self.net
        return {'links': net.linkCount(), 'connectors': net.connectorCount(), 'lamps': net.signalLampCount(),
                'controllers': net.SignalControllerCount(), 'decision points': len(net.decisionPoints()),
                'dispatch points': len(net.dispatchPoints()), 'queue counters': len(net.vehiQueueCounters())}


class QueueWatch(Kovari.PyCustomerSimulator):
    """Collects the queue counters' aggregates as the run delivers them and leaves at its end."""

    def __init__(self):
        super().__init__()
        self.aggregates = []
        self.colours = {}  # phase id -> colours its lamps showed
        self.stopped = False

    def afterOneStep(self):
        simu = window_interfaces.simu()
        self.aggregates.extend(simu.getVehisQueueAggregated())
        for state in simu.getSignalPhasesColor():
            self.colours.setdefault(state.phaseId, set()).add(state.color)

    def afterStop(self):
        # The interval that ended with the run.
        self.aggregates.extend(window_interfaces.simu().getVehisQueueAggregated())
        self.stopped = True
        QTimer.singleShot(0, QApplication.instance().quit)


class JunctionPlugin(Kovari.KovaPlugin):
    def __init__(self, simulator):
        super().__init__('buildNetwork')
        self.simulator = simulator

    def customerSimulator(self):
        return self.simulator


def build_save_and_reopen(path):
    """Builds the junction into a new file, saves it, opens it again; answers the counts before and
    after, and the counters' arms by id."""
    net = window_interfaces.net()
    if not net.createEmptyNetFile(path):
        raise RuntimeError('network file %s not made' % path)
    net.openNetFle(path)
    junction = Junction(net)
    junction.build()
    built = junction.counts()
    if not net.saveRoadNet():
        raise RuntimeError('network not saved')
    net.openNetFle(path)
    return built, junction.counts(), junction.counters


def report(watch, arms):
    """Prints each approach's queue over the run; answers whether every approach had figures."""
    complete = True
    for counter_id, arm in sorted(arms.items(), key=lambda item: item[1]):
        rows = [a for a in watch.aggregates if a.counterId == counter_id]
        if not rows:
            complete = False
            print('%-6s approach: no queue figures' % arm)
            continue
        average = sum(r.avgQueueLength for r in rows) / len(rows)
        longest = max(r.maxQueueLength for r in rows)
        print('%-6s approach: %d intervals, average queue %.1f m, longest %.1f m'
              % (arm, len(rows), average, longest))
    return complete


def main():
    workspace = sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp(prefix='kovari-junction-')
    os.makedirs(workspace, exist_ok=True)
    path = os.path.join(workspace, 'junction.kova')
    if os.path.exists(path):
        os.remove(path)

    app = QApplication.instance() or QApplication(sys.argv[:1])
    watch = QueueWatch()
    config = {'__accemultiples': 100, '__simutimeinterval': PERIOD, '__workspace': workspace}
    window = Kovari.KovariFactory().build(JunctionPlugin(watch), config)
    if window is None:
        print('the main window could not be built', file=sys.stderr)
        os._exit(1)

    built, reopened, arms = build_save_and_reopen(path)
    print('built:    ' + ', '.join('%s %d' % item for item in built.items()))
    print('reopened: ' + ', '.join('%s %d' % item for item in reopened.items()))
    if built != reopened:
        print('the reopened network differs from the one built', file=sys.stderr)
        os._exit(1)
    # Counter ids are the file's: the same after the reopening.
    net = window_interfaces.net()
    if sorted(c.id() for c in net.vehiQueueCounters()) != sorted(arms):
        print('the queue counters changed on reopening', file=sys.stderr)
        os._exit(1)

    window_interfaces.simu().startSimu()
    app.exec_()
    complete = report(watch, arms)
    for phase, colours in sorted(watch.colours.items()):
        print('phase %d showed %s' % (phase, ' '.join(sorted(colours))))
    # Both phases switched between green and red.
    switched = len(watch.colours) == 2 and all({'G', 'R'} <= c for c in watch.colours.values())
    if not switched:
        print('the lamps did not switch', file=sys.stderr)
    sys.stdout.flush()
    # The window and the plug-in belong to the system; leave without tearing them down from here.
    os._exit(0 if watch.stopped and complete and switched else 1)


if __name__ == '__main__':
    main()
