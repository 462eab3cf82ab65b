"""Toll objects made by a script through the network interface of the running window: a toll
lane with numbered toll points on the second of two joined links, a toll decision point on the
first with a toll route over the connector into the toll lane's lane, found, listed, saved with
the network, reopened, and removed."""

import pytest

import Kovari

import netkit

Online = Kovari.Online


@pytest.fixture(scope='module')
def window(app, tmp_path_factory):
    return netkit.main_window(app, tmp_path_factory.mktemp('workspace'))


@pytest.fixture
def net(window, tmp_path):
    return netkit.fresh_network(tmp_path)


def toll_lane_param(link, lane_number, points):
    param = Online.TollStation.DynaTollLane()
    param.name = 'west'
    param.roadId = link.id()
    param.laneNumber = lane_number
    param.location = 40
    param.length = 30
    param.tollPointLen = 8
    param.speedId = 1
    param.startTime = 0
    param.endTime = 3600
    made = []
    for i in range(points):
        point = Online.TollStation.DynaTollPoint()
        point.timeDisId = 1
        point.location = 42 + 10 * i
        point.tollType = 1 + i % 2
        point.enable = True
        made.append(point)
    param.tollPoint = made
    return param


def test_toll_objects_from_a_script_are_kept_by_the_network_file(net, tmp_path):
    a, b, _ = netkit.two_joined_links(net)
    lane_number = b.lanes()[0].number()
    toll_lane = net.createTollLane(toll_lane_param(b, lane_number, 2))
    assert toll_lane is not None
    assert [p.id() for p in toll_lane.tollPoints()] == [1, 2]
    assert [p.tollType() for p in toll_lane.tollPoints()] == [1, 2]
    assert net.createTollLane(toll_lane_param(b, 99, 1)) is None
    point = net.createTollDecisionPoint(a, 20.0, 'upstream')
    assert point is not None and point.name() == 'upstream'
    route = net.createTollRouting(point, toll_lane)
    assert route is not None and route.tollLaneId() == toll_lane.id()
    assert [link.id() for link in route.getLinks()] == [a.id(), b.id()]
    assert net.createTollRouting(point, toll_lane) is None
    assert net.findTollLane(toll_lane.id()).id() == toll_lane.id()
    assert [p.id() for p in net.tollDecisionPoints()] == [point.id()]

    lane_id, point_id = toll_lane.id(), point.id()
    assert net.saveRoadNet()
    net.openNetFle(str(tmp_path / 'net.kova'))
    assert [t.id() for t in net.tollLanes()] == [lane_id]
    assert [len(t.tollPoints()) for t in net.tollLanes()] == [2]
    back = net.findTollDecisionPoint(point_id)
    assert back is not None and len(back.routings()) == 1

    net.removeTollDecisionPointById(point_id)
    net.removeTollLaneById(lane_id)
    assert net.tollLanes() == [] and net.tollDecisionPoints() == []


def test_a_toll_point_takes_only_a_service_distribution_the_network_has(net, capfd):
    _, b, _ = netkit.two_joined_links(net)
    point = net.createTollLane(toll_lane_param(b, b.lanes()[0].number(), 1)).tollPoints()[0]
    made = net.createTollParkingTimeDis(Online.TollStation.DynaTollParkingTimeDis())
    have = sorted(s.id for s in net.tollParkingTimeDis())
    assert made.id in have and point.timeDisId() == 1
    assert point.setTimeDisId(made.id) is True and point.timeDisId() == made.id
    unknown = max(have) + 12345
    with pytest.raises(ValueError, match=r"^Kovari\.ITollPoint\.setTimeDisId\(\): argument 1 is not a service "
                                         r"distribution set's id: give one of %s \(%d\)$"
                                         % (', '.join(map(str, have)), unknown)):
        point.setTimeDisId(unknown)
    assert point.timeDisId() == made.id
    # A value past the column, past the C++ int too or not a number: one kind of refusal, giving the range.
    for given, shown in ((-5, '(-5)'), (1e18, '(1e+18)'), (10 ** 18, '(1000000000000000000)'), (float('nan'), '')):
        with pytest.raises(ValueError, match=r'^Kovari\.ITollPoint\.setTimeDisId\(\): argument 1 is .*give (a whole '
                                             r'number of )?0 to 2147483647'):
            point.setTimeDisId(given)
        assert point.timeDisId() == made.id, shown
    # A set removed is no longer one to take.
    net.removeTollParkingTimeDis(made.id)
    with pytest.raises(ValueError, match="not a service distribution set's id"):
        point.setTimeDisId(made.id)


def toll_lane_with(link, field, value, point_field=None):
    param = toll_lane_param(link, link.lanes()[0].number(), 1)
    if point_field:
        point = param.tollPoint[0]
        setattr(point, point_field, value)
        param.tollPoint = [point]
    else:
        setattr(param, field, value)
    return param


def parking_region_with(link, field, value):
    region = Online.ParkingLot.DynaParkingRegion()
    region.name = 'kerb'
    region.roadId = link.id()
    region.location = 10
    region.length = 30
    region.findParkingStallStrategy = 2
    region.parkingStallPos = 1
    region.stallLength = 6
    region.stallWidth = 2.5
    setattr(region, field, value)
    return region


NAN, INF, BIG = float('nan'), float('inf'), 1e18
# Values the open would refuse in the rows a save writes of them: the object is not made (or not
# changed), and what the script saves then opens again whole.
REFUSED = [
    ('toll lane at nan', lambda net, a, b: net.createTollLane(toll_lane_with(b, 'location', NAN))),
    ('toll lane at 1e18', lambda net, a, b: net.createTollLane(toll_lane_with(b, 'location', BIG))),
    ('toll lane of infinite length', lambda net, a, b: net.createTollLane(toll_lane_with(b, 'length', INF))),
    ('toll lane point length nan', lambda net, a, b: net.createTollLane(toll_lane_with(b, 'tollPointLen', NAN))),
    ('toll point at -inf', lambda net, a, b: net.createTollLane(toll_lane_with(b, None, -INF, 'location'))),
    ('toll lane ending at 1e18', lambda net, a, b: net.createTollLane(toll_lane_with(b, 'endTime', 10 ** 18))),
    ('toll lane changed to nan', lambda net, a, b: net.updateTollLane(updated(net, b, 'location', NAN))),
    ('toll decision point at nan', lambda net, a, b: net.createTollDecisionPoint(a, NAN, 'x')),
    ('toll decision point at -1', lambda net, a, b: net.createTollDecisionPoint(a, -1.0, 'x')),
    ('parking region at nan', lambda net, a, b: net.createParkingRegion(parking_region_with(b, 'location', NAN))),
    ('parking stalls 1e18 wide', lambda net, a, b: net.createParkingRegion(parking_region_with(b, 'stallWidth', BIG))),
    ('parking speed inf', lambda net, a, b: net.createParkingRegion(parking_region_with(b, 'parkingSpeed', INF))),
    ('parking gap -1e18', lambda net, a, b: net.createParkingRegion(parking_region_with(b, 'joinGap', -BIG))),
    ('parking decision point at inf', lambda net, a, b: net.createParkingDecisionPoint(a, INF, 'x')),
]


def updated(net, link, field, value):
    made = net.createTollLane(toll_lane_param(link, link.lanes()[0].number(), 1))
    assert made is not None
    param = toll_lane_with(link, field, value)
    param.id = made.id()
    return param


@pytest.mark.parametrize('what, make', REFUSED, ids=[r[0] for r in REFUSED])
def test_a_model_object_the_open_would_refuse_is_not_made(net, tmp_path, what, make):
    a, b, _ = netkit.two_joined_links(net)
    try:
        made = make(net, a, b)
    except ValueError:  # a number that is not finite: refused by the module itself
        made = None
    assert made is None
    assert [t.dynaTollLane().location for t in net.tollLanes()] in ([], [40])
    assert net.tollDecisionPoints() == [] and net.parkingRegions() == [] and net.parkingDecisionPoints() == []
    assert net.saveRoadNet()
    net.openNetFle(str(tmp_path / 'net.kova'))
    assert net.linkCount() == 2


# Where a toll lane lies on link b (90 m): its start and length in metres, and whether it fits (the
# toll lane editor's rule: its end at least 0.1 m before the link's end).
TOLL_LANE_PLACES = [
    ((40, 30), True),
    ((60, 29.9), True),
    ((60, 30), False),
    ((80, 30), False),
    ((0, 120), False),
]


@pytest.mark.parametrize('scale', [1.0, 0.5])
@pytest.mark.parametrize('place, fits', TOLL_LANE_PLACES, ids=['%s+%s' % p for p, _ in TOLL_LANE_PLACES])
def test_a_toll_lane_past_its_links_end_is_refused(window, tmp_path, capfd, scale, place, fits):
    net = netkit.fresh_network(tmp_path, scale=scale)
    _, b, _ = netkit.two_joined_links(net)
    param = toll_lane_param(b, b.lanes()[0].number(), 1)
    param.location, param.length = place
    param.tollPoint[0].location = place[0] + 1
    made = net.createTollLane(param)
    assert (made is not None) == fits
    assert len(net.tollLanes()) == (1 if fits else 0)
    if not fits:
        assert '收费车道终点超出当前车道长度' in capfd.readouterr().err


# Both kinds of decision point keep the distance a script gives as their stored place along the link,
# which the network holds in scene units (the decision point editors' form); distance() answers
# metres, so at half a metre a scene unit a point made at 40 answers 20.
DECISION_POINT_MAKERS = [
    ('toll', lambda net, link, d: net.createTollDecisionPoint(link, d, 'toll')),
    ('parking', lambda net, link, d: net.createParkingDecisionPoint(link, d, 'parking')),
]


@pytest.mark.parametrize('scale', [1.0, 0.5])
@pytest.mark.parametrize('kind, make', DECISION_POINT_MAKERS, ids=[k for k, _ in DECISION_POINT_MAKERS])
def test_a_decision_point_takes_its_distance_in_scene_units_and_answers_metres(window, tmp_path, scale, kind, make):
    net = netkit.fresh_network(tmp_path, scale=scale)
    a, _, _ = netkit.two_joined_links(net)
    point = make(net, a, 40.0)
    assert point is not None
    assert point.distance() == pytest.approx(40.0 * scale)
    assert point.distance() == pytest.approx(Kovari.p2m(40.0))
