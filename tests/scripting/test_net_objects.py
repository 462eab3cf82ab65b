"""Network objects made, found, read, changed and removed through the network interface of the
running window, one row per kind, at scale 1 and 0.5 (lengths read back in Default and Metric).
A removed object, and what left the network with it, raises RuntimeError when used and is no
longer listed; closing the network invalidates everything it held."""

import gc

import pytest

import Kovari
from PySide2.QtCore import QObject, QPointF

import netkit
from netkit import DEFAULT, METRIC, is_gone, points

Online = Kovari.Online


@pytest.fixture(scope='module')
def window(app, tmp_path_factory):
    return netkit.main_window(app, tmp_path_factory.mktemp('workspace'))


@pytest.fixture(params=[1.0, 0.5], ids=['scale1', 'scale0.5'])
def scale(request):
    return request.param


@pytest.fixture
def net(window, tmp_path, scale):
    return netkit.fresh_network(tmp_path, scale=scale)


class Base:
    """Links a (0..100 m, two lanes) and b (110..200 m, two lanes) along x, not joined."""

    def __init__(self, net, scale):
        self.net = net
        self.scale = scale
        self.a = netkit.straight_link(net, 0, 100, name='a')
        self.b = netkit.straight_link(net, 110, 200, name='b')

    def join(self, lanes=(1, 2)):
        connector = self.net.createConnector(self.a.id(), self.b.id(), list(lanes), list(lanes), 'a-b', True)
        assert connector is not None
        return connector

    def composition(self):
        car = Kovari._VehicleType()
        car.vehicleTypeName = 'test car'
        car.Length = 4.5
        car.avgSpeed = 50
        assert self.net.createVehicleType(car)
        code = [t.vehicleTypeCode for t in self.net.vehicleTypes() if t.vehicleTypeName == 'test car'][0]
        return self.net.createVehicleComposition('test traffic', [Online.VehiComposition(code, 100)])

    def metres(self, pixels):
        return pixels * self.scale


def ids(objects):
    return sorted(o.id() for o in objects)


def length_in_both_units(read, metres, base):
    """The length reads metres with Metric and scene pixels (metres / scale) by default."""
    assert read(METRIC) == pytest.approx(metres, abs=1e-3)
    assert read(DEFAULT) == pytest.approx(metres / base.scale, abs=1e-3)


# --- The rows: each makes its object on the base network and says how to find, list, read,
# change and remove it, and which objects leave the network with it. ---

def link_row(base):
    net = base.net
    link = net.createLink(points((0, 50), (80, 50)), 3, 'row', True, METRIC)

    def read(obj):
        assert obj.laneCount() == 3 and obj.name() == 'row'
        length_in_both_units(obj.length, 80, base)

    def update(obj):
        obj.setName('renamed')
        assert net.findLink(obj.id()).name() == 'renamed'

    return dict(obj=link, find=net.findLink, listed=net.links, read=read, update=update,
                remove=lambda obj: net.removeLink(obj), dependants=lambda obj: list(obj.lanes()))


def connector_row(base):
    net = base.net
    connector = base.join()

    def read(obj):
        assert (obj.fromLink().id(), obj.toLink().id()) == (base.a.id(), base.b.id())
        assert obj.length(METRIC) == pytest.approx(base.metres(obj.length(DEFAULT)))
        assert net.findConnectorByLinkIds(base.a.id(), base.b.id()).id() == obj.id()

    def update(obj):
        obj.setName('joined')
        assert net.findConnector(obj.id()).name() == 'joined'

    return dict(obj=connector, find=net.findConnector, listed=net.connectors, read=read, update=update,
                remove=lambda obj: net.removeConnector(obj), dependants=lambda obj: list(obj.laneConnectors()))


def lane_connector_row(base):
    net = base.net
    connector = base.join((1,))
    from_lane, to_lane = base.a.lanes()[1], base.b.lanes()[1]
    lane_connector = net.createLaneConnector(connector, from_lane.id(), to_lane.id())

    def read(obj):
        assert (obj.fromLane().id(), obj.toLane().id()) == (from_lane.id(), to_lane.id())
        assert obj.connector().id() == connector.id()
        assert net.findLaneConnector(from_lane.id(), to_lane.id()).id() == obj.id()
        # Its lanes list it among those leaving and entering them.
        assert from_lane.toLaneObject(obj.id()) is obj and to_lane.fromLaneObject(obj.id()) is obj
        assert ids(from_lane.toLaneConnectors()) == [obj.id()] and ids(to_lane.fromLaneConnectors()) == [obj.id()]
        assert from_lane.fromLaneConnectors() == [] and from_lane.toLaneObject(0) is None

    def removed(obj):
        assert net.removeLaneConnector(obj)
        assert from_lane.toLaneConnectors() == [] and to_lane.fromLaneConnectors() == []

    return dict(obj=lane_connector, find=net.findLaneConnector, listed=connector.laneConnectors, read=read,
                update=None, remove=removed, dependants=lambda obj: [])


def guide_arrow_row(base):
    net = base.net
    lane = base.a.lanes()[0]
    arrow = net.createGuidArrow(lane, 6, 10, Online.GuideArrowType.Straight, METRIC)

    def read(obj):
        assert obj.lane().id() == lane.id()
        length_in_both_units(obj.length, 6, base)
        length_in_both_units(obj.distToTerminal, 10, base)

    return dict(obj=arrow, find=net.findGuidArrow, listed=net.guidArrows, read=read, update=None,
                remove=lambda obj: net.removeGuidArrow(obj), dependants=lambda obj: [])


def dispatch_point_row(base):
    net = base.net
    point = net.createDispatchPoint(base.a, 'entry', True)
    composition = base.composition()

    def read(obj):
        assert obj.link().id() == base.a.id() and obj.name() == 'entry'

    def update(obj):
        assert obj.addDispatchInterval(composition, 600, 120) > 0
        intervals = net.findDispatchPoint(obj.id()).dispatchIntervals()
        # The window counts from its first second, 1, to its last.
        assert [(i.fromTime, i.toTime, i.vehiCount) for i in intervals] == [(1, 600, 120)]

    def removed(obj):
        assert net.removeDispatchPoint(obj)

    return dict(obj=point, find=net.findDispatchPoint, listed=net.dispatchPoints, read=read, update=update,
                remove=removed, dependants=lambda obj: [])


def decision_point_row(base):
    net = base.net
    base.join()
    point = net.createDecisionPoint(base.a, 20, 'choice', METRIC)

    def read(obj):
        assert obj.link().id() == base.a.id() and obj.name() == 'choice'
        length_in_both_units(obj.distance, 20, base)

    def update(obj):
        routing = net.createDeciRouting(obj, [base.a, base.b])
        assert routing is not None and routing.deciPointId() == obj.id()
        assert ids(net.findDecisionPoint(obj.id()).routings()) == [routing.id()]

    def removed(obj):
        assert net.removeDecisionPoint(obj)

    return dict(obj=point, find=net.findDecisionPoint, listed=net.decisionPoints, read=read, update=update,
                remove=removed, dependants=lambda obj: list(obj.routings()))


def routing_row(base):
    net = base.net
    connector = base.join()
    point = net.createDecisionPoint(base.a, 20, 'choice', METRIC)
    routing = net.createDeciRouting(point, [base.a, base.b])

    def read(obj):
        assert [link.id() for link in obj.getLinks()] == [base.a.id(), base.b.id()]
        assert obj.contain(connector) and obj.contain(base.b)
        assert obj.calcuLength(METRIC) == pytest.approx(base.metres(obj.calcuLength(DEFAULT)))

    def removed(obj):
        assert net.removeDeciRouting(point, obj)

    return dict(obj=routing, find=net.findRouting, listed=point.routings, read=read, update=None,
                remove=removed, dependants=lambda obj: [])


def collector_row(base):
    net = base.net
    lane = base.a.lanes()[0]
    collector = net.createVehiCollectorOnLink(lane, 30, METRIC)

    def read(obj):
        assert obj.onLink() and obj.lane().id() == lane.id() and obj.link().id() == base.a.id()
        length_in_both_units(obj.distToStart, 30, base)

    def update(obj):
        obj.setDistToStart(40, METRIC)
        obj.setName('counting')
        found = net.findVehiInfoCollector(obj.id())
        assert found.collName() == 'counting'
        length_in_both_units(found.distToStart, 40, base)

    def removed(obj):
        assert net.removeVehiCollector(obj)

    return dict(obj=collector, find=net.findVehiInfoCollector, listed=net.vehiInfoCollectors, read=read,
                update=update, remove=removed, dependants=lambda obj: [])


def queue_counter_row(base):
    net = base.net
    lane = base.a.lanes()[1]
    counter = net.createVehiQueueCounterOnLink(lane, 90, METRIC)

    def read(obj):
        assert obj.onLink() and obj.lane().id() == lane.id()
        length_in_both_units(obj.distToStart, 90, base)

    def update(obj):
        obj.setAggregateInterval(60)
        assert net.findVehiQueueCounter(obj.id()).aggregateInterval() == 60

    # The interface has no removal of its own for a queue counter: it leaves with its link.
    return dict(obj=counter, find=net.findVehiQueueCounter, listed=net.vehiQueueCounters, read=read,
                update=update, remove=lambda obj: net.removeLink(base.a), dependants=lambda obj: [])


def travel_detector_row(base):
    net = base.net
    base.join()
    pair = net.createVehicleTravelDetector_link2link(base.a, base.b, 10, 50, METRIC)
    assert len(pair) >= 1

    def read(obj):
        assert obj.link_startDetector().id() == base.a.id() and obj.link_endDetector().id() == base.b.id()
        length_in_both_units(obj.distance_startDetector, 10, base)
        length_in_both_units(obj.distance_endDetector, 50, base)

    def update(obj):
        obj.setName('trip')
        assert net.findVehiTravelDetector(obj.id()).detectorName() == 'trip'

    # No removal of its own either: removing its start link takes it.
    return dict(obj=pair[0], find=net.findVehiTravelDetector, listed=net.vehiTravelDetectors, read=read,
                update=update, remove=lambda obj: net.removeLink(base.a), dependants=lambda obj: list(pair[1:]))


def signal_lamp_row(base):
    net = base.net
    connector = base.join((1,))
    lane_connector = connector.laneConnectors()[0]
    controller = net.createSignalController('junction')
    plan = net.createSignalPlan(controller, 'fixed', 60, 0, 0, 3600)
    phase = net.createSignalPlanSignalPhase(plan, 'main', [Online.ColorInterval('G', 27),
                                                           Online.ColorInterval('Y', 3),
                                                           Online.ColorInterval('R', 30)])
    lamp = net.createSignalLamp(phase, 'lamp', lane_connector.fromLane().id(), lane_connector.toLane().id(), 0.5)

    def read(obj):
        assert obj.signalPhase().id() == phase.id() and obj.name() == 'lamp'
        assert type(obj.laneObject()) is Kovari.ILaneConnector and obj.laneObject().id() == lane_connector.id()
        assert ids(net.findSignalPhase(phase.id()).signalLamps()) == [obj.id()]

    def update(obj):
        obj.setName('renamed')
        assert net.findSignalLamp(obj.id()).name() == 'renamed'

    # A lamp leaves with the lane connector it stands on.
    return dict(obj=lamp, find=net.findSignalLamp, listed=net.signalLamps, read=read, update=update,
                remove=lambda obj: net.removeConnector(connector), dependants=lambda obj: [lane_connector])


def signal_phase_row(base):
    net = base.net
    connector = base.join((1,))
    lane_connector = connector.laneConnectors()[0]
    controller = net.createSignalController('junction')
    plan = net.createSignalPlan(controller, 'fixed', 60, 0, 0, 3600)
    phase = net.createSignalPlanSignalPhase(plan, 'main', [Online.ColorInterval('G', 30),
                                                           Online.ColorInterval('R', 30)])
    lamp = net.createSignalLamp(phase, 'lamp', lane_connector.fromLane().id(), lane_connector.toLane().id(), 0.5)

    def read(obj):
        assert obj.phaseName() == 'main' and obj.signalPlan().id() == plan.id()
        assert [(c.color, c.interval) for c in obj.listColor()] == [('G', 30), ('R', 30)]
        assert ids(net.findSignalPlanById(plan.id()).phases()) == [obj.id()]
        assert net.findSignalControllerById(controller.id()).name() == 'junction'

    def update(obj):
        obj.setColorList([Online.ColorInterval('G', 40), Online.ColorInterval('R', 40)])
        assert obj.cycleTime() == 80

    return dict(obj=phase, find=net.findSignalPhase, listed=plan.phases, read=read, update=update,
                remove=lambda obj: net.removeSignalPhase(plan, obj.id()), dependants=lambda obj: [lamp])


def bus_line_row(base):
    net = base.net
    base.join()
    line = net.createBusLine([base.a, base.b])

    def read(obj):
        assert [link.id() for link in obj.links()] == [base.a.id(), base.b.id()]
        assert obj.length(METRIC) == pytest.approx(base.metres(obj.length(DEFAULT)))

    def update(obj):
        obj.setName('line 1')
        obj.setDispatchFreq(300)
        found = net.findBusline(obj.id())
        assert found.name() == 'line 1' and found.dispatchFreq() == 300

    def removed(obj):
        assert net.removeBusLine(obj)

    return dict(obj=line, find=net.findBusline, listed=net.buslines, read=read, update=update, remove=removed,
                dependants=lambda obj: [])


def bus_station_row(base):
    net = base.net
    lane = base.a.lanes()[0]
    station = net.createBusStation(lane, 20, 30, 'stop', METRIC)

    def read(obj):
        assert obj.lane().id() == lane.id() and obj.name() == 'stop'
        length_in_both_units(obj.length, 20, base)
        length_in_both_units(obj.distance, 30, base)

    def update(obj):
        obj.setLength(25, METRIC)
        length_in_both_units(net.findBusStation(obj.id()).length, 25, base)

    def removed(obj):
        assert net.removeBusStation(obj)

    return dict(obj=station, find=net.findBusStation, listed=net.busStations, read=read, update=update,
                remove=removed, dependants=lambda obj: [])


def bus_station_line_row(base):
    net = base.net
    base.join()
    line = net.createBusLine([base.a, base.b])
    station = net.createBusStation(base.a.lanes()[0], 20, 50, 'stop', METRIC)
    assert net.addBusStationToLine(line, station)
    stop = line.stationLines()[0]

    def find(ident):
        return next((s for s in net.findBusStationLineByStationId(station.id()) if s.id() == ident), None)

    def read(obj):
        assert (obj.stationId(), obj.lineId()) == (station.id(), line.id())
        assert ids(line.stations()) == [station.id()]

    def update(obj):
        obj.setBusParkingTime(25)
        obj.setGetOutPercent(0.4)
        found = find(obj.id())
        assert found.busParkingTime() == 25 and found.getOutPercent() == pytest.approx(0.4)

    def removed(obj):
        assert net.removeBusStationFromLine(line, station)
        assert line.stations() == [] and not is_gone(station)

    return dict(obj=stop, find=find, listed=line.stationLines, read=read, update=update, remove=removed,
                dependants=lambda obj: [])


def reduce_speed_area_row(base):
    net = base.net
    param = Online.DynaReduceSpeedAreaParam()
    param.name = 'slow'
    param.roadId = base.a.id()
    param.laneNumber = 0
    param.toLaneNumber = -1  # on a link
    param.location = 20
    param.areaLength = 30
    interval = Online.DynaReduceSpeedIntervalParam()
    interval.startTime = 0
    interval.endTime = 600
    param.mlReduceSpeedIntervalParam = [interval]
    area = net.createReduceSpeedArea(param)

    def read(obj):
        assert obj.sectionId() == base.a.id() and obj.name() == 'slow'
        length_in_both_units(obj.location, 20, base)
        length_in_both_units(obj.areaLength, 30, base)

    def removed(obj):
        net.removeReduceSpeedArea(obj)

    return dict(obj=area, find=net.findReduceSpeedArea, listed=net.reduceSpeedAreas, read=read, update=None,
                remove=removed, dependants=lambda obj: list(obj.reduceSpeedIntervals()))


def accident_zone_row(base):
    net = base.net
    param = Online.DynaAccidentZoneParam()
    param.roadId = base.a.id()
    param.name = 'crash'
    param.location = 50
    param.length = 20
    param.duration = 600
    param.mlFromLaneNumber = [0]
    zone = net.createAccidentZone(param)

    def read(obj):
        assert obj.roadId() == base.a.id() and obj.name() == 'crash'
        length_in_both_units(obj.location, 50, base)
        length_in_both_units(obj.zoneLength, 20, base)

    def update(obj):
        # The zone came with one interval over its duration; the next starts at its end or later.
        interval = Online.DynaAccidentZoneIntervalParam()
        interval.startTime, interval.endTime = 600, 900
        interval.length, interval.location, interval.limitedSpeed, interval.controlLength = 20, 50, 10, 40
        interval.mlFromLaneNumber = [0]
        added = obj.addAccidentZoneInterval(interval)
        assert added is not None
        intervals = net.findAccidentZone(obj.id()).accidentZoneIntervals()
        assert [i.intervalId() for i in intervals][1:] == [added.intervalId()]

    return dict(obj=zone, find=net.findAccidentZone, listed=net.accidentZones, read=read, update=update,
                remove=lambda obj: net.removeAccidentZone(obj), dependants=lambda obj: [])


def limited_zone_row(base):
    net = base.net
    param = Online.DynaLimitedZoneParam()
    param.roadId = base.a.id()
    param.name = 'narrow'
    param.location = 30
    param.length = 40
    param.limitSpeed = 30
    param.mlFromLaneNumber = [0]
    zone = net.createLimitedZone(param, METRIC)

    def read(obj):
        assert obj.sectionId() == base.a.id() and obj.name() == 'narrow'
        length_in_both_units(obj.location, 30, base)
        length_in_both_units(obj.zoneLength, 40, base)

    def update(obj):
        param.id = obj.id()
        param.name = 'narrower'
        assert net.updateLimitedZone(param, METRIC)
        assert net.findLimitedZone(obj.id()).name() == 'narrower'

    return dict(obj=zone, find=net.findLimitedZone, listed=net.limitedZones, read=read, update=update,
                remove=lambda obj: net.removeLimitedZone(obj), dependants=lambda obj: [])


def road_work_zone_row(base):
    net = base.net
    param = Online.DynaRoadWorkZoneParam()
    param.roadId = base.a.id()
    param.name = 'works'
    param.location = 40
    param.length = 30
    param.limitSpeed = 40
    param.upCautionLength = param.upTransitionLength = param.upBufferLength = 0
    param.downTransitionLength = param.downTerminationLength = 0
    param.mlFromLaneNumber = [0]
    zone = net.createRoadWorkZone(param, METRIC)

    def read(obj):
        assert obj.sectionId() == base.a.id() and obj.name() == 'works'
        length_in_both_units(obj.location, 40, base)
        length_in_both_units(obj.zoneLength, 30, base)

    return dict(obj=zone, find=net.findRoadWorkZone, listed=net.roadWorkZones, read=read, update=None,
                remove=lambda obj: net.removeRoadWorkZone(obj), dependants=lambda obj: [])


ROWS = [link_row, connector_row, lane_connector_row, guide_arrow_row, dispatch_point_row,
        decision_point_row, routing_row, collector_row, queue_counter_row, travel_detector_row, signal_lamp_row,
        signal_phase_row, bus_line_row, bus_station_row, bus_station_line_row, reduce_speed_area_row,
        accident_zone_row, limited_zone_row, road_work_zone_row]


@pytest.mark.parametrize('make_row', ROWS, ids=[r.__name__[:-4] for r in ROWS])
def test_object_kind_round_trip(net, scale, make_row):
    base = Base(net, scale)
    row = make_row(base)
    obj = row['obj']
    assert obj is not None
    ident = obj.id()
    assert row['find'](ident).id() == ident
    assert ident in ids(row['listed']())
    row['read'](obj)
    if row['update']:
        row['update'](obj)
    dependants = row['dependants'](obj)
    listed_before = ids(row['listed']())

    row['remove'](obj)

    assert is_gone(obj)
    with pytest.raises(RuntimeError):
        obj.id()
    for dependant in dependants:
        assert is_gone(dependant), type(dependant).__name__
    assert row['find'](ident) is None
    assert ids(row['listed']()) == [i for i in listed_before if i != ident]
    # What the removal did not take still works.
    assert base.b.id() > 0


def test_a_removed_link_takes_its_lanes_connectors_and_what_stands_on_them(net, scale):
    base = Base(net, scale)
    connector = base.join()
    lane_connectors = list(connector.laneConnectors())
    lanes = list(base.a.lanes())
    lane_ids = [lane.id() for lane in lanes]
    collector = net.createVehiCollectorOnLink(lanes[0], 30, METRIC)
    counter = net.createVehiQueueCounterOnLink(lanes[1], 90, METRIC)
    arrow = net.createGuidArrow(lanes[0], 6, 10, Online.GuideArrowType.Straight, METRIC)
    point = net.createDecisionPoint(base.a, 20, 'choice', METRIC)
    routing = net.createDeciRouting(point, [base.a, base.b])
    departure = net.createDispatchPoint(base.a, 'entry', True)
    controller = net.createSignalController('junction')
    plan = net.createSignalPlan(controller, 'fixed', 60, 0, 0, 3600)
    phase = net.createSignalPlanSignalPhase(plan, 'main', [Online.ColorInterval('G', 60)])
    lamp = net.createSignalLamp(phase, 'lamp', lane_ids[0], base.b.lanes()[0].id(), 0.5)
    kept = [base.b] + list(base.b.lanes()) + [controller, plan, phase]

    net.removeLink(base.a)

    gone = [base.a, connector, collector, counter, arrow, point, routing, departure, lamp] + lanes + lane_connectors
    assert [type(o).__name__ for o in gone if not is_gone(o)] == []
    assert [type(o).__name__ for o in kept if is_gone(o)] == []
    assert [net.findLane(i) for i in lane_ids] == [None, None]
    assert net.links()[0].id() == base.b.id() and net.linkCount() == 1
    assert net.connectors() == [] and net.vehiInfoCollectors() == [] and net.vehiQueueCounters() == []
    assert net.signalLamps() == [] and phase.signalLamps() == []


def test_closing_the_network_invalidates_everything_it_held(net, scale, tmp_path):
    base = Base(net, scale)
    connector = base.join()
    held = [base.a, base.b, connector] + list(base.a.lanes()) + list(connector.laneConnectors())
    held.append(net.createSignalController('junction'))
    netkit.fresh_network(tmp_path, name='other.kova', scale=scale)
    assert [type(o).__name__ for o in held if not is_gone(o)] == []


def test_sections_and_lane_objects_reach_python_as_their_own_kind(net, scale):
    base = Base(net, scale)
    connector = base.join()
    sections = {s.id() if s.isLink() else -s.id(): s for s in net.sections()}
    assert type(sections[base.a.id()]) is Kovari.ILink
    assert type(sections[-connector.id()]) is Kovari.IConnector
    # Through the bound bases: ISection answers, ILaneObject answers.
    assert type(base.a.toSection(connector.id())) is Kovari.IConnector
    assert type(connector.fromSection()) is Kovari.ILink
    lane_objects = base.a.laneObjects()
    assert {type(o) for o in lane_objects} == {Kovari.ILane}
    lane_connector = connector.laneConnectors()[0]
    assert type(lane_connector.fromLaneObject()) is Kovari.ILane
    assert type(lane_connector.toLaneObject()) is Kovari.ILane
    assert {type(o) for o in connector.laneObjects()} == {Kovari.ILaneConnector}
    assert type(lane_connector.section()) is Kovari.IConnector
    assert type(base.a.lanes()[0].section()) is Kovari.ILink
    # The same native object is the same Python object whichever base handed it out.
    assert base.a.toSection(connector.id()) is connector
    assert connector.fromSection() is base.a
    assert lane_connector.section() is connector


@pytest.mark.parametrize('unit', [DEFAULT, METRIC], ids=['Default', 'Metric'])
def test_lane_get_point_by_dist_fills_the_point_in_place(net, scale, unit):
    base = Base(net, scale)
    lane = base.a.lanes()[0]
    length = lane.length(unit)
    point = QPointF(-1, -1)
    assert lane.getPointByDist(length / 4, point, unit)
    start = lane.centerBreakPoints(unit)[0]
    assert point.x() == pytest.approx(start.x() + length / 4, abs=1e-3)
    assert point.y() == pytest.approx(start.y(), abs=1e-3)
    for beyond in (-1.0, length * 1.5):
        untouched = QPointF(7, 7)
        assert not lane.getPointByDist(beyond, untouched, unit)
        assert (untouched.x(), untouched.y()) == (7, 7)


def test_link_from_lane_points_keyed_left_center_right(net, scale):
    from PySide2.QtGui import QVector3D

    def line(y):
        return [QVector3D(0, y, 0), QVector3D(60, y, 0)]

    # Two lanes of 3.5 m on each side of y = 0 (metres): right boundary first.
    lanes = [{'right': line(-3.5), 'center': line(-1.75), 'left': line(0)},
             {'right': line(0), 'center': line(1.75), 'left': line(3.5)}]
    link = net.createLink3DWithLanePoints(line(0), lanes, 'from points', True, METRIC)
    assert link is not None and link.laneCount() == 2
    assert link.length(METRIC) == pytest.approx(60, abs=1e-3)
    assert link.length(DEFAULT) == pytest.approx(60 / scale, abs=1e-3)
    for lane, key_points in zip(link.lanes(), lanes):
        for key, read in (('right', lane.rightBreakPoint3Ds), ('center', lane.centerBreakPoint3Ds),
                          ('left', lane.leftBreakPoint3Ds)):
            got = [(round(p.x(), 3), round(p.y(), 3)) for p in read(METRIC)]
            want = [(round(p.x(), 3), round(p.y(), 3)) for p in key_points[key]]
            assert got == want, key
        assert lane.width(METRIC) == pytest.approx(3.5, abs=1e-3)


def test_the_scene_reached_through_the_view_or_an_item_is_the_live_one(net, scale):
    import shiboken2

    Base(net, scale)
    scene = net.graphicsScene()
    ways = [('view', lambda: net.graphicsView().scene()), ('item', lambda: scene.items()[0].scene()),
            ('network', net.graphicsScene)]
    # Each way twice, in turn: none may leave an object behind that another way then hands out dead.
    for name, reach in ways + ways:
        reached = reach()
        assert shiboken2.isValid(reached), name
        assert reached is scene and len(reached.items()) == len(scene.items()), name
    assert shiboken2.isValid(scene)


def delete_in_view_and_undo(window, net, item_type, still_there):
    """Selects the scene item of that type, deletes it as the user does (the Delete key in the
    view), then undoes through the window's undo action; answers whether the deletion took it
    out (still_there() false in between)."""
    from PySide2.QtCore import QEvent, Qt
    from PySide2.QtGui import QKeyEvent
    from PySide2.QtWidgets import QAction, QApplication

    scene = net.graphicsScene()
    scene.clearSelection()
    matches = [item for item in scene.items() if item.type() == item_type]
    assert len(matches) == 1, 'items of type %d in the scene: %d' % (item_type, len(matches))
    matches[0].setSelected(True)
    QApplication.sendEvent(net.graphicsView(), QKeyEvent(QEvent.KeyRelease, Qt.Key_Delete, Qt.NoModifier))
    removed = not still_there()
    window.findChild(QAction, 'actionOperBack').trigger()
    return removed


T = Kovari.NetItemType


def undo_decision_point(base):
    base.join()
    point = base.net.createDecisionPoint(base.a, 20, 'choice', METRIC)
    routing = base.net.createDeciRouting(point, [base.a, base.b])
    return point, base.net.findDecisionPoint, T.GDecisionType, [routing]


def undo_dispatch_point(base):
    return base.net.createDispatchPoint(base.a, 'entry', True), base.net.findDispatchPoint, T.GDeparturePointType, []


def undo_guide_arrow(base):
    arrow = base.net.createGuidArrow(base.a.lanes()[0], 6, 10, Online.GuideArrowType.Straight, METRIC)
    return arrow, base.net.findGuidArrow, T.GGuideArrowType, []


def undo_collector(base):
    collector = base.net.createVehiCollectorOnLink(base.a.lanes()[0], 30, METRIC)
    return collector, base.net.findVehiInfoCollector, T.GVehicleDrivInfoCollecterType, []


def undo_queue_counter(base):
    counter = base.net.createVehiQueueCounterOnLink(base.a.lanes()[0], 30, METRIC)
    return counter, base.net.findVehiQueueCounter, T.GVehicleQueueCounterType, []


def undo_bus_station(base):
    station = base.net.createBusStation(base.a.lanes()[0], 20, 30, 'stop', METRIC)
    return station, base.net.findBusStation, T.GBusStationType, []


UNDO_ROWS = [undo_decision_point, undo_dispatch_point, undo_guide_arrow, undo_collector, undo_queue_counter,
             undo_bus_station]


@pytest.mark.parametrize('make', UNDO_ROWS, ids=[r.__name__[5:] for r in UNDO_ROWS])
def test_an_undone_removal_comes_back_as_a_new_python_object(window, net, scale, make):
    base = Base(net, scale)
    obj, find, item_type, dependants = make(base)
    obj.kept_by_script = 'attribute of the old object'
    ident = obj.id()

    assert delete_in_view_and_undo(window, net, item_type, lambda: find(ident) is not None)

    assert is_gone(obj) and [is_gone(d) for d in dependants] == [True] * len(dependants)
    back = find(ident)
    assert back is not None and back is not obj and back.id() == ident
    assert not hasattr(back, 'kept_by_script')


def test_accident_zone_intervals_update_between_their_neighbours_and_removed_ones_are_gone(net, scale):
    base = Base(net, scale)
    param = Online.DynaAccidentZoneParam()
    param.roadId = base.a.id()
    param.location, param.length, param.duration = 50, 20, 900
    param.mlFromLaneNumber = [0]
    zone = net.createAccidentZone(param)

    def interval(start, end, ident=-1):
        record = Online.DynaAccidentZoneIntervalParam()
        record.id, record.accidentZoneId = ident, zone.id()
        record.startTime, record.endTime = start, end
        record.length, record.location, record.limitedSpeed, record.controlLength = 20, 50, 10, 40
        record.mlFromLaneNumber = [0]
        return record

    # The zone comes with one interval over its duration; two more follow it.
    first = zone.accidentZoneIntervals()[0]
    assert (first.startTime(), first.endTime()) == (0, 900)
    second, third = [zone.addAccidentZoneInterval(interval(s, s + 100)) for s in (1000, 1200)]
    assert None not in (second, third)
    # Earlier intervals change within the gap their neighbours leave; the last no longer has to
    # move past itself.
    assert zone.updateAccidentZoneInterval(interval(50, 1000, first.intervalId()))
    assert (first.startTime(), first.endTime()) == (50, 1000)
    assert not zone.updateAccidentZoneInterval(interval(950, 1100, second.intervalId()))  # into the first
    assert zone.updateAccidentZoneInterval(interval(1000, 1200, second.intervalId()))
    assert zone.updateAccidentZoneInterval(interval(1250, 1300, third.intervalId()))
    assert not zone.updateAccidentZoneInterval(interval(1199, 1300, third.intervalId()))
    assert [(i.startTime(), i.endTime()) for i in zone.accidentZoneIntervals()] == [(50, 1000), (1000, 1200),
                                                                                     (1250, 1300)]
    zone.removeAccidentZoneInterval(second.intervalId())
    assert is_gone(second) and not is_gone(first)
    # A zone left without intervals takes any valid one as its first.
    zone.removeAccidentZoneInterval(first.intervalId())
    zone.removeAccidentZoneInterval(third.intervalId())
    assert zone.accidentZoneIntervals() == []
    only = zone.addAccidentZoneInterval(interval(0, 10))
    assert only is not None and (only.startTime(), only.endTime()) == (0, 10)
    net.removeAccidentZone(zone)
    assert is_gone(zone) and is_gone(only)


def test_reconstruction_record_names_its_limited_zone_and_leaves_with_it(net, scale):
    # A road-work zone on the left lane of a link, and the lanes of the link beside it running
    # the other way borrowed past it.
    link = net.createLink(points((0, 0), (500, 0)), 2, 'works road', True, METRIC)
    opposite = net.createLink(points((500, -9), (0, -9)), 2, 'opposite', True, METRIC)
    works = Online.DynaRoadWorkZoneParam()
    works.roadId = link.id()
    works.location, works.length, works.limitSpeed = 200, 100, 40
    works.upCautionLength = works.upTransitionLength = works.upBufferLength = 0
    works.downTransitionLength = works.downTerminationLength = 0
    works.mlFromLaneNumber = [1]
    zone = net.createRoadWorkZone(works, METRIC)
    assert zone is not None
    zone_id = zone.id()
    param = Online.DynaReconstructionParam()
    param.roadWorkZoneId = zone_id
    param.beBorrowedLinkId = opposite.id()
    param.passagewayLimitedSpeed = 15
    param.borrowedNum = 1
    reconstruction = net.createReconstruction(param, METRIC)
    assert reconstruction is not None
    assert reconstruction.limitedZoneId() > 0
    record = reconstruction.dynaReconstructionParam()
    assert record.limitedZoneId == reconstruction.limitedZoneId()
    assert (record.roadWorkZoneId, record.beBorrowedLinkId) == (zone_id, opposite.id())
    # While the lanes are borrowed, zones made for the two sides stand in for the source zone,
    # which the reconstruction holds out of the network.
    assert is_gone(zone)
    limited = net.findLimitedZone(reconstruction.limitedZoneId())
    assert limited is not None and limited.sectionId() == opposite.id()

    net.removeReconstruction(reconstruction)
    assert is_gone(reconstruction)
    assert net.reconstructions() == []
    assert is_gone(limited) and net.findLimitedZone(record.limitedZoneId) is None
    # Reverted, the source zone is back: a new Python object.
    back = net.findRoadWorkZone(zone_id)
    assert back is not None and back is not zone and back.id() == zone_id


def signal_tree(base):
    """A controller with a 0..3600 s plan of one phase, shown by a lamp on the lane connector a-b."""
    net = base.net
    lane_connector = base.join((1,)).laneConnectors()[0]
    controller = net.createSignalController('junction')
    plan = net.createSignalPlan(controller, 'fixed', 60, 0, 0, 3600)
    phase = net.createSignalPlanSignalPhase(plan, 'main', [Online.ColorInterval('G', 30),
                                                           Online.ColorInterval('R', 30)])
    lamp = net.createSignalLamp(phase, 'lamp', lane_connector.fromLane().id(), lane_connector.toLane().id(), 0.5)
    return controller, plan, phase, lamp


def test_a_signal_plan_of_the_network_keeps_its_window_and_is_one_python_object(net, scale):
    controller, plan, phase, lamp = signal_tree(Base(net, scale))
    assert type(plan) is Kovari.ISignalPlan and isinstance(plan, QObject)
    assert (plan.name(), plan.cycleTime(), plan.fromTime(), plan.toTime()) == ('fixed', 60, 0, 3600)
    assert ids(plan.phases()) == [phase.id()]
    # Reached again from anywhere, the plan is the same Python object.
    assert controller.IPlans() == [plan] and controller.IPlans()[0] is plan
    assert phase.signalPlan() is plan and lamp.signalPlan() is plan
    assert net.findSignalPlanById(plan.id()) is plan and net.findSignalPlanByName('fixed') is plan
    assert plan in net.signalPlans()
    # Out-of-window values are not taken; a cycle below a second is refused at the module's edge.
    for setter, value in [(plan.setFromTime, 3600), (plan.setFromTime, -1), (plan.setToTime, 0)]:
        setter(value)
    for cycle in (0, -60):
        with pytest.raises(ValueError, match=r'setCycleTime\(\): argument 1 is out of range: give 1 to 864000'):
            plan.setCycleTime(cycle)
    assert (plan.cycleTime(), plan.fromTime(), plan.toTime()) == (60, 0, 3600)
    plan.setFromTime(600)
    plan.setToTime(1800)
    plan.setName('peak')
    assert (plan.name(), plan.fromTime(), plan.toTime()) == ('peak', 600, 1800)
    # The plan names its controller as the controller is called now.
    assert plan.trafficName() == 'junction'
    controller.setName('main junction')
    assert plan.trafficName() == 'main junction'
    # The system's controllers leave plan membership to the network interface.
    controller.addPlan(Kovari.ISignalPlan())
    controller.removePlan(plan)
    controller.removePlan(None)
    assert controller.IPlans() == [plan] and controller.isValid()


def test_script_made_signal_plans_and_groups(window):
    plan = Kovari.ISignalPlan(objectName='evening')
    assert plan.objectName() == 'evening'
    assert (plan.id(), plan.cycleTime(), plan.fromTime(), plan.toTime()) == (0, 0, 0, 0)
    assert (plan.name(), plan.trafficName(), plan.phases()) == ('', '', [])
    with pytest.raises(AttributeError, match='nonsense'):
        Kovari.ISignalPlan(nonsense=1)
    group = Kovari.ISignalGroup()
    assert (group.id(), group.periodTime(), group.fromTime(), group.toTime()) == (0, 0, 0, 0)
    assert (group.groupName(), group.phases()) == ('', [])
    controller = Kovari.ISignalController()
    assert (controller.id(), controller.name(), controller.IPlans(), controller.isValid()) == (0, '', [], True)

    class Timed(Kovari.ISignalGroup):
        def __init__(self):
            super().__init__()
            self.title = ''

        def groupName(self):
            return self.title

        def setName(self, name):
            self.title = name

        def periodTime(self):
            return 90

    timed = Timed()
    timed.setName('arterial')
    assert (timed.groupName(), timed.periodTime(), timed.fromTime()) == ('arterial', 90, 0)


def remove_controller_in_scheme_window(window, controller_id):
    """Opens the signal-control scheme window from its menu action, selects the controller's row
    and deletes it with the window's delete button, as a user does."""
    from PySide2.QtCore import QItemSelectionModel
    from PySide2.QtWidgets import QAction, QApplication, QPushButton, QTableView, QWidget

    window.findChild(QAction, 'action_signalControlScheme').trigger()
    scheme = window.findChild(QWidget, 'CreatSignalControlSchemeClass')
    if scheme is None:
        scheme = [w for w in QApplication.topLevelWidgets() if w.objectName() == 'CreatSignalControlSchemeClass'][0]
    table = scheme.findChild(QTableView, 'tableView')
    model = table.model()
    rows = [r for r in range(model.rowCount()) if str(model.index(r, 0).data()) == str(controller_id)]
    assert len(rows) == 1, 'the controller is not listed once'
    index = model.index(rows[0], 0)
    table.setCurrentIndex(index)
    table.selectionModel().select(index, QItemSelectionModel.ClearAndSelect)
    table.clicked.emit(index)
    scheme.findChild(QPushButton, 'pushButton_2').click()
    scheme.close()


def test_a_controller_removed_in_the_scheme_window_takes_its_plans_and_phases(window, net, scale):
    controller, plan, phase, lamp = signal_tree(Base(net, scale))
    other = net.createSignalController('other')
    kept_plan = net.createSignalPlan(other, 'kept', 90, 0, 0, 3600)
    kept_phase = net.createSignalPlanSignalPhase(kept_plan, 'kept', [Online.ColorInterval('G', 90)])
    plan_id, phase_id = plan.id(), phase.id()

    remove_controller_in_scheme_window(window, controller.id())

    # Its lamps go with it.
    assert [type(o).__name__ for o in (controller, plan, phase, lamp) if not is_gone(o)] == []
    assert net.findSignalPlanById(plan_id) is None and net.findSignalPhase(phase_id) is None
    assert ids(net.signalPlans()) == [kept_plan.id()] and ids(net.SignalControllers()) == [other.id()]
    assert not is_gone(kept_plan) and not is_gone(kept_phase) and kept_plan.phases() == [kept_phase]
    assert net.signalLamps() == []


def test_a_connector_area_stays_empty_without_its_connector_and_leaves_with_the_network(net, scale, tmp_path):
    # Every connector lies in a connector area: a new one, or the first it overlaps.
    base = Base(net, scale)
    connector = base.join()
    areas = [a for a in net.allConnectorArea() if connector.id() in ids(a.allConnector())]
    assert len(areas) == 1
    area = areas[0]
    assert net.findConnectorArea(area.id()) is area
    centre_metric, centre = area.centerPoint(METRIC), area.centerPoint(DEFAULT)
    assert centre_metric.x() == pytest.approx(base.metres(centre.x()), abs=1e-3)
    assert 100 <= centre_metric.x() <= 110
    area.setWorkerKey(3)
    assert net.findConnectorArea(area.id()).workerKey() == 3
    # Its only connector removed, the area stays in the network, empty.
    net.removeConnector(connector)
    assert is_gone(connector) and not is_gone(area)
    assert area.allConnector() == [] and ids(net.allConnectorArea()) == [area.id()]

    netkit.fresh_network(tmp_path, name='other.kova', scale=scale)
    assert is_gone(area) and net.allConnectorArea() == []


def returned_by_their_owners(net):
    """(what, call): a call of a method that hands back an object of the network; each call's object
    (the owner) is held by the call."""
    a, b, connector = netkit.two_joined_links(net)
    a_id, connector_id = a.id(), connector.id()
    routing = net.createDeciRouting(net.createDecisionPoint(a, 20, 'choice', METRIC), [a, b])
    del a, b, connector
    lane = net.findLink(a_id).lanes()[0]
    found = net.findConnector(connector_id)
    # Lanes come to the script only in lists or from their lane connectors: this one is held by
    # nothing but the lane connector that returned it.
    lane_connector = found.laneConnectors()[0]
    return [
        ('ILaneConnector.fromLaneObject', lane_connector.fromLaneObject),
        ('NetInterface.findLink', lambda: net.findLink(a_id)),
        ('NetInterface.findConnector', lambda: net.findConnector(connector_id)),
        ('ILane.link', lane.link),
        ('IConnector.fromSection', found.fromSection),
        ('IRouting.nextRoad', lambda: routing.nextRoad(None)),
    ]


def test_an_object_handed_back_lives_as_long_as_the_object_that_returned_it(net):
    for what, call in returned_by_their_owners(net):
        result = call()
        assert result is not None, what
        result.tag_ = what
        del result
        gc.collect()
        assert getattr(call(), 'tag_', None) == what, what


def test_a_result_outlives_its_owner_and_an_owner_that_goes(net):
    a, b, connector = netkit.two_joined_links(net)
    a_id = a.id()
    del a, b
    # The temporary lane and its list go at once; the link it handed back stays usable.
    link = net.findLink(a_id).lanes()[0].link()
    gc.collect()
    assert link.id() == a_id
    # An owner whose native object goes takes none of its results with it.
    from_section = connector.fromSection()
    net.removeConnector(connector)
    assert is_gone(connector)
    assert not is_gone(from_section) and from_section.id() == a_id
    assert net.findLink(a_id) is from_section is link
    # A chain through temporary owners reaches its end.
    assert Kovari.kovariIFace().netInterface().findLink(a_id) is link


def test_an_owner_lets_go_of_the_results_whose_objects_went(net):
    links = [netkit.straight_link(net, 0, 10, y=i * 10.0) for i in range(100)]
    for link in links:
        net.removeLink(link)
    assert all(is_gone(link) for link in links)
    del links
    for i in range(150):
        netkit.straight_link(net, 0, 10, y=2000 + i * 10.0)
    # What the network interface keeps (its references, as the garbage collector sees them): the
    # live links, and of the removed ones fewer than were removed.
    kept = [v for d in gc.get_referents(net) if isinstance(d, dict) for v in d.values()
            if isinstance(v, Kovari.ILink)]
    assert sum(1 for v in kept if not is_gone(v)) == 150
    assert sum(1 for v in kept if is_gone(v)) < 100
