"""Value records crossing the scripting boundary: defaults, copies that stay independent, field
conversions and the errors of refused writes, for the network records and every Online record."""

import copy
import math

import pytest

import Kovari
from PySide2.QtCore import QPointF
from PySide2.QtGui import QColor, QVector3D
from test_module_core import TYPES, bound

INF = math.inf
# Records made only from their values (the native classes have no default constructor).
VALUE_MADE = {'Online.ColorInterval': ('green', 30), 'Online.VehiComposition': (1, 0.5),
              'Online.RoutingFlowRatio': (5, 0.25)}
RECORDS = [t for t in TYPES if (t.startswith('_') or t.startswith('Online.')) and t not in
           ('Online.Pedestrian', 'Online.TollStation', 'Online.ParkingLot', 'Online.Junction')] + ['IPedestrianType']


def fields(cls):
    """The record's field attributes (data descriptors), in declared order."""
    return [n for n, v in vars(cls).items() if not n.startswith('_') and hasattr(v, '__set__')]


@pytest.mark.parametrize('qualified', RECORDS)
def test_record_copies_are_independent_and_fields_cannot_be_deleted(qualified):
    cls = bound(qualified)
    if qualified in VALUE_MADE:
        with pytest.raises(TypeError):
            cls()
        rec = cls(*VALUE_MADE[qualified])
    else:
        rec = cls()
    names = fields(cls)
    assert names, qualified
    for copier in (cls, copy.copy, lambda r: r.__copy__()):
        other = copier(rec)
        assert type(other) is cls and other is not rec
    for name in names:
        with pytest.raises(TypeError, match="'%s' may not be deleted" % name):
            delattr(rec, name)


# (record, field, default)
DEFAULTS = [
    ('_Link', 'linkID', 0), ('_Link', 'linkName', ''), ('_Link', 'laneNumber', 0.0),
    ('_Link', 'nonLinearCoefficient', INF), ('_Link', 'linkSaturationFlow', INF), ('_Link', 'linkTrafficFlow', INF),
    ('_Link', 'addValue', INF), ('_Link', 'mbAutoZ', True), ('_Link', 'centerLinePointsJson', {}),
    ('_Lane', 'serialNumber', 0), ('_Lane', 'emergencyLane', False), ('_Lane', 'otherAttrsJson', {}),
    ('_LaneLimitChange', 'id', 0), ('_LaneLimitChange', 'direction', 0), ('_LaneLimitChange', 'fullLane', False),
    ('_VehicleType', 'vehicleTypeCode', 1), ('_VehicleType', 'vehicleTypeName', '0'), ('_VehicleType', 'Length', 4.5),
    ('Online.SimuConfig', 'simuTimeInterval', -1), ('Online.SimuConfig', 'acceMultiples', -1),
    ('Online.SimuConfig', 'threadCount', -1), ('Online.VehicleParking', 'roadType', 'L'),
    ('Online.Pedestrian.LayerInfo', 'name', '图层'),
]


@pytest.mark.parametrize('qualified,field,default', DEFAULTS)
def test_record_defaults(qualified, field, default):
    assert getattr(bound(qualified)(), field) == default


# (record, field, a good value, a wrong value, the declared type the message names)
WRITES = [
    ('_Link', 'linkID', 42, 'x', 'long'),
    ('_Link', 'laneNumber', 3.0, 'x', 'double'),
    ('_Link', 'linkName', 'Ring 环路', 5, 'QString'),
    ('_Link', 'otherAttrsJson', {'a': 1}, [1, 2], 'QJsonObject'),
    ('_Lane', 'serialNumber', 2, 'x', 'int'),
    ('_LaneLimitChange', 'id', 2**40, 'x', 'qlonglong'),
    ('_LaneLimitChange', 'location', 1.5, None, 'qreal'),
    ('Online.VehicleStatus', 'vehiId', 7, 'x', 'long'),
    ('Online.SimuConfig', 'acceMultiples', 100, 'x', 'int'),
    # Real numbers and 64-bit ids are named as the records declare them to scripts.
    ('_VehicleType', 'Length', 4.5, 'x', 'qreal'),
    ('_DecisionPoint', 'X', 10.0, 'x', 'qreal'),
    ('_RoutingFLowRatio', 'ratio', 0.25, 'x', 'qreal'),
    ('_LaneConnector', 'mrLength', 12.0, 'x', 'qreal'),
    ('_Connector', 'ext1', 1.0, 'x', 'qreal'),
    ('Online.VehicleStatus', 'mrSpeed', 13.5, 'x', 'qreal'),
    ('Online.VehiInfoAggregated', 'occupancy', 0.5, 'x', 'qreal'),
    ('Online.FollowingModelParam', 'safeDistance', 2.5, 'x', 'qreal'),
    ('Online.DynaRoadWorkZoneParam', 'limitSpeed', 40.0, 'x', 'qreal'),
    ('Online.Location', 'distToStart', 3.0, 'x', 'qreal'),
    ('Online.Pedestrian.LayerInfo', 'height', 3.0, 'x', 'qreal'),
    ('Online.TollStation.DynaTollLane', 'startTime', 2**40, 'x', 'qlonglong'),
    ('Online.ParkingLot.DynaParkingRegion', 'parkingSpeed', 5.0, 'x', 'qreal'),
    ('Online.ParkingLot.DynaParkingTimeDis', 'id', 2**40, 'x', 'qlonglong'),
    ('Online.DynaRoadWorkZoneParam', 'createCPUTime', 2**40, 'x', 'qint64'),
    # Objects held in place take their own type, never None (the colour conversion would take it).
    ('Online.VehicleStatus', 'mColor', QColor(200, 30, 40), None, 'QColor'),
    ('Online.VehicleStatus', 'mEuler', QVector3D(1, 2, 3), None, 'QVector3D'),
    ('Online.Location', 'point', QPointF(1, 2), None, 'QPointF'),
]


@pytest.mark.parametrize('qualified,field,good,wrong,declared', WRITES)
def test_record_field_writes(qualified, field, good, wrong, declared):
    rec = bound(qualified)()
    setattr(rec, field, good)
    assert getattr(rec, field) == good
    with pytest.raises(TypeError, match="wrong type attributed to '%s', '%s' or convertible type expected"
                       % (field, declared)):
        setattr(rec, field, wrong)
    assert getattr(rec, field) == good


def test_integer_fields_refuse_what_does_not_fit():
    rec = Kovari.Online.SimuConfig()
    with pytest.raises(OverflowError):
        rec.acceMultiples = 2**70
    assert rec.acceMultiples == -1


def test_a_parking_regions_attraction_is_not_offered_to_scripts():
    region = Kovari.Online.ParkingLot.DynaParkingRegion()
    assert 'attract' not in fields(type(region))
    assert not hasattr(region, 'attract')
    assert region.parkingType == 0 and region.startTime == 0  # its neighbours are


def test_copies_do_not_share_texts_or_json():
    link = Kovari._Link()
    link.linkName = 'A'
    link.otherAttrsJson = {'k': 'v'}
    other = copy.copy(link)
    other.linkName = 'B'
    attrs = other.otherAttrsJson
    attrs['k'] = 'changed'  # a read is a new value: changing it changes no record
    assert link.linkName == 'A' and other.otherAttrsJson == {'k': 'v'} and link.otherAttrsJson == {'k': 'v'}


def test_records_of_a_script_subclass_are_accepted_by_the_copying_constructor():
    class MyConnector(Kovari._Connector):
        pass

    mine = MyConnector()
    mine.connName = 'c1'
    assert Kovari._Connector(mine).connName == 'c1'


def test_online_records_nest_and_refuse_none_where_a_record_is_taken():
    status = Kovari.Online.VehicleStatus()
    with pytest.raises(TypeError):
        Kovari.Online.VehicleStatus(None)
    with pytest.raises(TypeError):
        Kovari.Online.VehicleStatus(Kovari._Link())
    assert Kovari.Online.VehicleStatus(status).vehiId == 0


def _stall(location):
    stall = Kovari.Online.ParkingLot.DynaParkingStall()
    stall.location = location
    return stall


def _point(location):
    point = Kovari.Online.TollStation.DynaTollPoint()
    point.location = location
    return point


def _period(minutes):
    entry = Kovari.Online.ParkingLot.DynaParkingParkTime()
    entry.time = minutes
    return entry


# An assigned list replaces the attribute's whole content (it was appended to the old one); a
# refused one leaves it as it was.
LIST_FIELDS = [
    ('Online.TollStation.DynaTollLane', 'tollPoint', _point, 'location'),
    ('Online.ParkingLot.DynaParkingRegion', 'parkingStalls', _stall, 'location'),
    ('Online.ParkingLot.DynaParkingTimeDis', 'parkingTimeList', _period, 'time'),
]


@pytest.mark.parametrize('qualified,field,make,value', LIST_FIELDS, ids=[f[1] for f in LIST_FIELDS])
def test_an_assigned_list_replaces_the_old_one(qualified, field, make, value):
    record = bound(qualified)()
    setattr(record, field, [make(1), make(2)])
    read = getattr(record, field)
    read.append(make(3))
    setattr(record, field, read)
    assert [getattr(e, value) for e in getattr(record, field)] == [1, 2, 3]
    setattr(record, field, [make(7)])
    assert [getattr(e, value) for e in getattr(record, field)] == [7]
    with pytest.raises(TypeError, match="'QList'"):
        setattr(record, field, [make(8), None])
    assert [getattr(e, value) for e in getattr(record, field)] == [7]


def _share(end, routing, start=0, ratio=1.0):
    share = Kovari._RoutingFLowRatio()
    share.endDateTime, share.routingID, share.startDateTime, share.ratio = end, routing, start, ratio
    return share


# Route shares order by the end of their interval, then by routing; the id, the start and the ratio
# take no part, and an end time is signed.
SHARE_ORDER = [
    ((100, 9), (200, 1), True),
    ((200, 1), (100, 9), False),
    ((5, 1), (5, 2), True),
    ((5, 2), (5, 1), False),
    ((5, 2, 0, 0.1), (5, 2, 99, 0.9), False),
    ((5, 2, 99, 0.9), (5, 2, 0, 0.1), False),
    ((-5, 7), (3, 1), True),
]


@pytest.mark.parametrize('left,right,less', SHARE_ORDER)
def test_route_shares_order_by_end_time_then_routing(left, right, less):
    assert (_share(*left) < _share(*right)) is less


def test_route_shares_sort_and_compare_with_nothing_else():
    shares = sorted([_share(3, 2), _share(1, 9), _share(3, 1), _share(-2, 4)])
    assert [(s.endDateTime, s.routingID) for s in shares] == [(-2, 4), (1, 9), (3, 1), (3, 2)]

    class MyShare(Kovari._RoutingFLowRatio):
        pass

    assert MyShare() < _share(1, 0)
    for other in (3, Kovari._DecisionPoint()):
        with pytest.raises(NotImplementedError, match='operator not implemented.'):
            _share(1, 1) < other
    with pytest.raises(TypeError):
        hash(_share(1, 1))
    first = _share(1, 1)
    assert first == first and first != _share(1, 1)
    assert hash(Kovari._DecisionPoint()) is not None
