"""The toll station, roadside parking and junction models driven from a script through the
network interface of the running window: a toll plaza and a parking street built through Python
and run (vehicles stop at the toll points, pass the plaza and park on the stalls), junction flows
edited and path flows built and applied on the crossroads sample, and every object kind of the
three models invalid in Python once the network no longer has it."""

import json
import os
import shutil

import pytest

import Kovari
from PySide2.QtCore import QPointF

import netkit
import workbench
from netkit import METRIC, is_gone
from workbench import spin_until

Online = Kovari.Online
TollStation = Online.TollStation
ParkingLot = Online.ParkingLot

PERIOD = 300            # simulated seconds of the run
FLOW = 600              # vehicles per hour sent from the approach's start
TOLL_LANE_AT, TOLL_LANE_LENGTH, TOLL_POINT_AT = 100, 30, 120   # metres along the plaza link
TOLL_SECONDS = 3        # stop time at an MTC toll point
REGION_AT, STALLS, STALL_LENGTH = 150, 6, 6                   # metres along the parking street
PARK_SECONDS = 60
MIDDLE = 412            # scene units: the middle of the crossroads sample


class Watch(Kovari.PyCustomerSimulator):
    """Each step (on the simulation's manager thread): (vehicle id, x in metres, speed in m/s) of
    the vehicles on the plaza and on the parking street, and the stalls taken; the run's end."""

    def __init__(self):
        super().__init__()
        self.plaza = self.street = 0
        self.stalls = []
        self.plaza_seen = []
        self.street_seen = set()
        self.stalls_used = 0
        self.stops = 0

    def afterOneStep(self):
        if not self.plaza:
            return
        simu = Kovari.kovariIFace().simuInterface()
        self.plaza_seen.append([(v.id(), v.pos(METRIC).x(), v.currSpeed(METRIC)) for v in simu.vehisInLink(self.plaza)])
        self.street_seen.update(v.id() for v in simu.vehisInLink(self.street))
        self.stalls_used = max(self.stalls_used, sum(1 for stall in self.stalls if stall.isUsed()))

    def afterStop(self):
        self.stops += 1


@pytest.fixture(scope='module')
def bench(app, tmp_path_factory):
    workspace = tmp_path_factory.mktemp('models')
    # The toll station and parking models take part in runs only when switched on.
    with open(os.path.join(str(workspace), 'config.json'), 'w', encoding='utf-8') as f:
        json.dump({'__models_actived': 'tollStation, parkingGarage, junctionModel, pedestrianModel'}, f)
    watch = Watch()
    window = Kovari.KovariFactory().build(workbench.Plugin('modelsRunTest', watch), {'__workspace': str(workspace)})
    assert window is not None
    yield workspace, watch
    workbench.destroy(window)


def composition(net):
    car = Kovari._VehicleType()
    car.vehicleTypeName = 'model car'
    car.Length = 4.5
    car.avgSpeed = 50
    assert net.createVehicleType(car)
    code = [t.vehicleTypeCode for t in net.vehicleTypes() if t.vehicleTypeName == 'model car'][0]
    return code, net.createVehicleComposition('model traffic', [Online.VehiComposition(code, 100)])


def toll_distribution(net):
    dis = TollStation.DynaTollParkingTimeDis()
    dis.name = 'plaza'
    parts = []
    for kind in net.vehicleTypes():
        part = TollStation.DynaTollParkingTime()
        part.vehicleTypeId = kind.vehicleTypeCode
        stop = TollStation.DynaMtcTimeDetail()
        stop.time = TOLL_SECONDS
        passing = TollStation.DynaEtcSpeedDetail()
        passing.limitSpeed = 20
        part.timeDisList = [stop]
        part.speedDisList = [passing]
        parts.append(part)
    dis.parkingTimeList = parts
    made = net.createTollParkingTimeDis(dis)
    assert made is not dis and made.id > 0 and dis.id == -1
    return made.id


def toll_lane(net, link, lane, dis_id, at=TOLL_LANE_AT):
    param = TollStation.DynaTollLane()
    param.name = 'booth %d' % lane.number()
    param.roadId = link.id()
    param.laneNumber = lane.number()
    param.location = at
    param.length = TOLL_LANE_LENGTH
    param.tollPointLen = 8
    param.speedId = dis_id
    param.endTime = 9999999
    point = TollStation.DynaTollPoint()
    point.timeDisId = dis_id
    point.location = at + TOLL_POINT_AT - TOLL_LANE_AT
    point.tollType = 1
    point.enable = True
    param.tollPoint = [point]
    made = net.createTollLane(param)
    assert made is not None
    return made


def parking(net, street, car, share=0.5, at=REGION_AT):
    dis = ParkingLot.DynaParkingTimeDis()
    dis.name = '%d s' % PARK_SECONDS
    entry = ParkingLot.DynaParkingParkTime()
    entry.time = PARK_SECONDS
    entry.prop = 1.0
    dis.parkingTimeList = [entry]
    dis_id = net.createParkingTimeDis(dis).id
    assert dis_id > 0
    region = ParkingLot.DynaParkingRegion()
    region.name = 'kerb'
    region.roadId = street.id()
    region.laneNumber = 0
    region.location = at
    region.length = STALLS * STALL_LENGTH + 4
    region.findParkingStallStrategy = 2
    region.parkingStallPos = 1
    region.arrangeType = 4
    region.menaValue = 3
    region.variance = 0
    region.parkingSpeed = 4
    region.joinGap = 3
    region.stallLength = STALL_LENGTH
    region.stallWidth = 2.5
    stalls = []
    for i in range(STALLS):
        stall = ParkingLot.DynaParkingStall()
        stall.parkingStallType = car
        stall.location = at + 0.1 + STALL_LENGTH * i
        stalls.append(stall)
    region.parkingStalls = stalls
    made = net.createParkingRegion(region)
    assert made is not None and len(made.parkingStalls()) == STALLS
    point = net.createParkingDecisionPoint(street, 20, name='kerb')
    routing = net.createParkingRouting(point, made)
    assert routing is not None and routing.parkingRegionId() == made.id()
    paths = point.parkDisInfoList() or [ParkingLot.DynaParkDisInfo()]
    for path in paths:
        detail = ParkingLot.DynaParkRegionVehicleDisDetail()
        detail.parkingRoutingID = routing.id()
        detail.parkingRegionID = made.id()
        detail.vehicleType = car
        detail.prop = share
        detail.parkingTimeDisId = dis_id
        detail.parkingSelection = 1
        always = ParkingLot.DynaRoutingDisVehicleInfo()
        always.vehicleDisDetailList = [detail]
        path.disVehiclsInfoList = [always]
    assert point.updateParkDisInfo(paths)
    return made, point, routing


def build_plaza_and_street(net):
    """Approach a (0..200 m) -> toll plaza b (210..510 m, a toll lane on each lane) -> parking
    street c (520..820 m), two lanes each, the traffic sent from a's start."""
    a = netkit.straight_link(net, 0, 200, name='approach')
    b = netkit.straight_link(net, 210, 510, name='plaza')
    c = netkit.straight_link(net, 520, 820, name='street')
    for x, y in ((a, b), (b, c)):
        assert net.createConnector(x.id(), y.id(), [1, 2], [1, 2], '', True) is not None
    car, mix = composition(net)
    departure = net.createDispatchPoint(a, 'entry', True)
    assert departure.addDispatchInterval(mix, PERIOD, FLOW) > 0
    dis_id = toll_distribution(net)
    lanes = [toll_lane(net, b, lane, dis_id) for lane in b.lanes()]
    choice = net.createTollDecisionPoint(a, 20, 'toll choice')
    routings = [net.createTollRouting(choice, lane) for lane in lanes]
    assert None not in routings
    region, point, routing = parking(net, c, car)
    return a, b, c, lanes, choice, routings, region, point, routing


def test_vehicles_stop_at_the_toll_points_pass_the_plaza_and_park(bench, tmp_path):
    workspace, watch = bench
    net = netkit.fresh_network(tmp_path, 'plaza.kova')
    a, b, c, lanes, choice, routings, region, point, routing = build_plaza_and_street(net)
    # What the script built reads back through the objects.
    assert [len(lane.tollPoints()) for lane in lanes] == [1, 1]
    assert [t.tollLane().id() for lane in lanes for t in lane.tollPoints()] == [lane.id() for lane in lanes]
    assert lanes[0].dynaTollLane().location == pytest.approx(TOLL_LANE_AT)
    assert sorted(r.tollLaneId() for r in choice.routings()) == sorted(lane.id() for lane in lanes)
    # Each toll routing runs a, the connector a-b, b: nextRoad walks it in that order.
    joint = net.connectors()[0]
    for r in routings:
        assert r.contain(a) and r.contain(joint) and r.contain(b) and not r.contain(c) and not r.contain(None)
        walked = [a]
        while walked[-1] is not None and len(walked) < 5:
            walked.append(r.nextRoad(walked[-1]))
        assert [(s.isLink(), s.id()) for s in walked[:-1]] == [(True, a.id()), (False, joint.id()), (True, b.id())]
        assert r.nextRoad(None) is None and r.nextRoad(c) is None
    assert [s.parkingRegionId() for s in region.parkingStalls()] == [region.id()] * STALLS
    assert routing.getLinks()[0].id() == c.id() and routing.calcuLength() == pytest.approx(REGION_AT - 20)
    assert net.saveRoadNet()

    watch.plaza, watch.street = b.id(), c.id()
    watch.stalls = list(region.parkingStalls())
    simu = Kovari.kovariIFace().simuInterface()
    simu.setAcceMultiples(100)
    simu.setSimuIntervalScheming(PERIOD)
    simu.startSimu()
    assert spin_until(lambda: watch.stops > 0), 'the run did not end at its period'

    # Every vehicle that stood still at a toll point drove on into the street beyond the plaza.
    booth = TOLL_POINT_AT + 210
    stopped = {ident for step in watch.plaza_seen for ident, x, speed in step
               if booth - 12 <= x <= booth + 2 and speed < 0.1}
    assert len(stopped) >= 10, stopped
    assert stopped <= watch.street_seen | {ident for ident, _, _ in watch.plaza_seen[-1]}
    assert len(stopped & watch.street_seen) >= 5
    assert watch.stalls_used >= 2, 'no vehicle parked on the stalls'


def test_records_cross_as_copies_and_changes_go_back_through_the_methods(bench, tmp_path):
    net = netkit.fresh_network(tmp_path, 'records.kova')
    a, b, c, lanes, choice, routings, region, point, routing = build_plaza_and_street(net)
    # A toll lane's record is a copy; handed back through updateTollLane it moves the lane.
    record = lanes[0].dynaTollLane()
    record.location = 5
    assert lanes[0].dynaTollLane().location == pytest.approx(TOLL_LANE_AT)
    record.location = TOLL_LANE_AT + 20
    points = record.tollPoint
    points[0].location = TOLL_POINT_AT + 20
    record.tollPoint = points
    assert net.updateTollLane(record) is lanes[0]
    assert lanes[0].distance() == pytest.approx(TOLL_LANE_AT + 20)
    assert [p.distance() for p in lanes[0].tollPoints()] == [pytest.approx(TOLL_POINT_AT + 20)]
    # The toll point keeps answering False to setEnabled and changes nothing; its sisters store.
    booth = lanes[1].tollPoints()[0]
    assert booth.isEnabled() and booth.setEnabled(False) is False and booth.isEnabled()
    assert booth.setTollType(2) is True and booth.tollType() == 2
    assert booth.setTimeDisId(booth.timeDisId()) is True
    # Distribution sets: a list of independent copies.
    sets = net.tollParkingTimeDis()
    names = [s.name for s in sets]
    assert 'plaza' in names
    for s in sets:
        s.name = 'changed'
    assert [s.name for s in net.tollParkingTimeDis()] == names
    # A decision point's shares go in as nested lists of records (assigned back level by level)
    # and come back as copies, per static path and interval of the point.
    infos = choice.tollDisInfoList()
    assert infos and all(info.disTollInfoList for info in infos)
    car = [k.vehicleTypeCode for k in net.vehicleTypes() if k.vehicleTypeName == 'model car'][0]
    for info in infos:
        intervals = info.disTollInfoList
        for interval in intervals:
            share = TollStation.DynaVehicleTollDisDetail()
            share.tollRoutingID, share.tollLaneID, share.prop = routings[0].id(), lanes[0].id(), 0.25
            per_type = TollStation.DynaVehicleTollDisInfo()
            per_type.vehicleType = car
            per_type.list = [share]
            interval.vehicleDisInfoList = [per_type]
        info.disTollInfoList = intervals
    choice.updateTollDisInfoList(infos)
    back = [[(v.vehicleType, [d.prop for d in v.list]) for v in i.vehicleDisInfoList]
            for x in choice.tollDisInfoList() for i in x.disTollInfoList]
    assert back and all(shares == [(car, [0.25])] for shares in back)
    # Parking: the region's record is a copy with its stalls; a decision point takes any list.
    copy = region.dynaParkingRegion()
    assert len(copy.parkingStalls) == STALLS and copy.location == pytest.approx(REGION_AT)
    copy.parkingStalls = []
    assert len(region.dynaParkingRegion().parkingStalls) == STALLS
    assert point.updateParkDisInfo([]) is True
    assert [e.time for e in net.parkingTimeDis()[0].parkingTimeList] == [PARK_SECONDS]


def test_calcu_length_of_toll_and_parking_routings_is_in_metres(bench, tmp_path):
    # At 0.5 m per scene unit the roads' scene lengths are twice their metres: a sum of both would
    # not match the route's metres.
    net = netkit.fresh_network(tmp_path, 'half.kova', scale=0.5)
    a, b, _ = netkit.two_joined_links(net)
    car, _ = composition(net)
    dis_id = toll_distribution(net)
    lane = toll_lane(net, b, b.lanes()[0], dis_id, at=40)
    choice = net.createTollDecisionPoint(a, 40, 'choice')   # scene units: 20 m along a
    assert choice.distance() == pytest.approx(20)
    toll_route = net.createTollRouting(choice, lane)
    # 80 m of a (100 m) after the point, the connector's 10 m, then b up to the toll lane at 40 m.
    assert net.connectors()[0].length(METRIC) == pytest.approx(10)
    assert toll_route.calcuLength() == pytest.approx(80 + 10 + 40)
    region, point, parking_route = parking(net, b, car, at=40)
    # The point stands 20 scene units (10 m) along b, the region 40 m from b's start.
    assert point.distance() == pytest.approx(10)
    assert parking_route.calcuLength() == pytest.approx(40 - 10)


def test_junction_flows_paths_and_path_flows_on_the_crossroads(bench, tmp_path):
    shutil.copy(os.path.join(netkit_examples(), 'crossroads.kova'), tmp_path / 'crossroads.kova')
    net = Kovari.kovariIFace().netInterface()
    net.openNetFle(str(tmp_path / 'crossroads.kova'))
    assert net.linkCount() > 0
    junction = net.createJunction(QPointF(MIDDLE - 30, MIDDLE - 30), QPointF(MIDDLE + 30, MIDDLE + 30), 'J')
    assert junction is not None and net.findJunction(junction.getId()) is junction
    assert junction.getJunctionLinks() and junction.getJunctionConnectors()
    turns = junction.getAllTurnningInfo()
    assert len(turns) == 12 and [t.turningNum for t in turns] == list(range(1, 13))
    assert [t.turningId for t in turns] == sorted(t.turningId for t in turns)
    assert all(isinstance(t.fromLink, Kovari.ILink) and t.connectors for t in turns)
    assert junction.getTurnningInfo(turns[3].turningId).strTurningName == turns[3].strTurningName
    assert junction.getTurnningInfo(99999).turningId == 0
    assert net.updateJunctionName(junction.getId(), 'centre') and junction.name() == 'centre'
    junction.setName('')
    assert junction.name() == 'centre'

    period = net.addFlowTimeInterval()
    assert isinstance(period, Online.Junction.FlowTimeInterval) and period.timeId == 1
    assert net.updateFlowTimeInterval(period.timeId, 1, 3600).endTime == 3600
    assert [(p.timeId, p.startTime, p.endTime) for p in net.getFlowTimeIntervals()] == [(1, 1, 3600)]
    for i, turn in enumerate(turns):
        assert net.updateFlow(period.timeId, junction.getId(), turn.turningId, 100 + 10 * i)
    # A period the network does not have takes no flow (calculateFlows would answer it).
    for unknown in (0, period.timeId + 1, -1):
        assert net.updateFlow(unknown, junction.getId(), turns[0].turningId, 50) is False
    flows = net.getJunctionFlows(junction.getId())
    assert [f.inputFlowValue for f in flows] == [100 + 10 * i for i in range(12)]
    assert all(f.pJunction is junction and f.flowTimeInterval.timeId == 1 for f in flows)
    assert net.updateFlowAlgorithmParams(0.2, 0.15, 4, 50)

    paths = net.buildAndApplyPaths(minPathNum=1)
    keys = list(paths)
    assert keys and all(isinstance(k, tuple) and len(k) == 2 and all(isinstance(i, int) for i in k) for k in keys)
    assert keys == sorted(keys)
    for links in paths.values():
        assert isinstance(links, list) and links
        assert all(isinstance(path, list) and path and all(isinstance(l, Kovari.ILink) for l in path)
                   for path in links)
    # A link on several paths is one Python object in all of them.
    objects = {}
    for links in paths.values():
        for path in links:
            for link in path:
                objects.setdefault(link.id(), set()).add(id(link))
    assert objects and all(len(kinds) == 1 for kinds in objects.values())
    assert net.buildAndApplyPaths(6) == {}
    with pytest.raises(TypeError, match='too many arguments'):
        net.buildAndApplyPaths(1, minPathNum=1)

    answer = net.calculateFlows()
    assert answer and all(isinstance(k, int) for k in answer) and list(answer) == [period.timeId]
    for turnings in answer.values():
        assert all(isinstance(f, Online.Junction.FlowTurning) and f.pJunction is junction for f in turnings)
        assert any(f.realFlow > 0 for f in turnings)


def netkit_examples():
    return os.environ.get('KOVA_EXAMPLES', os.path.join(os.path.dirname(__file__), '..', '..', 'examples'))


# --- Removal: each row makes objects of one model, says how to remove one, and which Python
# objects must raise afterwards and which must still work. ---

def toll_lane_row(net, built):
    a, b, c, lanes, choice, routings, region, point, routing = built
    gone = [lanes[0]] + list(lanes[0].tollPoints())
    return lambda: net.removeTollLane(lanes[0]), gone, [lanes[1], choice]


def toll_lane_by_id_row(net, built):
    lanes = built[3]
    return lambda: net.removeTollLaneById(lanes[1].id()), [lanes[1]] + list(lanes[1].tollPoints()), [lanes[0]]


def toll_decision_point_row(net, built):
    choice, routings, lanes = built[4], built[5], built[3]
    return lambda: net.removeTollDecisionPoint(choice), [choice] + routings, lanes


def toll_routing_row(net, built):
    choice, routings = built[4], built[5]
    return lambda: net.removeTollRoutingById(routings[0].id()), [routings[0]], [choice, routings[1]]


def parking_region_row(net, built):
    region = built[6]
    return lambda: net.removeParkingRegion(region), [region] + list(region.parkingStalls()), [built[7]]


def parking_decision_point_row(net, built):
    region, point, routing = built[6], built[7], built[8]
    return lambda: net.removeParkingDecisionPointById(point.id()), [point, routing], [region]


def parking_routing_row(net, built):
    region, point, routing = built[6], built[7], built[8]
    return lambda: net.removeParkingRouting(routing), [routing], [region, point]


def removed_link_row(net, built):
    a, b, c = built[:3]
    # The toll lanes stand on b, the parking objects on c: removing c takes the parking objects.
    region, point, routing = built[6], built[7], built[8]
    return (lambda: net.removeLink(c), [c, region, point, routing] + list(region.parkingStalls()),
            [b] + built[3])


def closed_network_row(net, built):
    held = list(built[3]) + [built[4]] + built[5] + [built[6], built[7], built[8]]
    held += [p for lane in built[3] for p in lane.tollPoints()] + list(built[6].parkingStalls())
    folder = os.path.dirname(net.netFilePath())
    return lambda: netkit.fresh_network(folder, name='other.kova'), held, []


ROWS = [toll_lane_row, toll_lane_by_id_row, toll_decision_point_row, toll_routing_row, parking_region_row,
        parking_decision_point_row, parking_routing_row, removed_link_row, closed_network_row]


@pytest.mark.parametrize('make_row', ROWS, ids=[r.__name__[:-4] for r in ROWS])
def test_removed_toll_and_parking_objects_raise(bench, tmp_path, make_row):
    net = netkit.fresh_network(tmp_path)
    built = build_plaza_and_street(net)
    remove, gone, kept = make_row(net, built)
    remove()
    assert [type(o).__name__ for o in gone if not is_gone(o)] == []
    assert [type(o).__name__ for o in kept if is_gone(o)] == []
    with pytest.raises(RuntimeError):
        gone[0].id()


def test_a_removed_parking_region_leaves_no_routing_to_it(bench, tmp_path):
    net = netkit.fresh_network(tmp_path)
    built = build_plaza_and_street(net)
    region, point, routing = built[6], built[7], built[8]
    assert [r.id() for r in point.routings()] == [routing.id()]
    net.removeParkingRegion(region)
    assert point.routings() == []


def test_a_removed_junction_raises(bench, tmp_path):
    shutil.copy(os.path.join(netkit_examples(), 'crossroads.kova'), tmp_path / 'crossroads.kova')
    net = Kovari.kovariIFace().netInterface()
    net.openNetFle(str(tmp_path / 'crossroads.kova'))
    first = net.createJunction(QPointF(MIDDLE - 30, MIDDLE - 30), QPointF(MIDDLE + 30, MIDDLE + 30), 'one')
    second = net.createJunction(QPointF(0, 0), QPointF(50, 50), 'two')
    assert first is not None and second is not None
    ident = first.getId()
    assert net.removeJunction(ident)
    with pytest.raises(RuntimeError):
        first.getId()
    assert second.getId() > 0 and net.findJunction(ident) is None
    assert [j.getId() for j in net.getAllJunctions()] == [second.getId()]
    netkit.fresh_network(tmp_path, name='other.kova')
    with pytest.raises(RuntimeError):
        second.name()
