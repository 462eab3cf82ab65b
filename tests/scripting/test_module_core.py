"""The module as a script first meets it: import, the bound types in their namespaces, the module
functions before any window exists, enums, boxes and the constant holders."""

import subprocess
import sys

import pytest

import Kovari

NAMESPACES = ['Online', 'Online.Pedestrian', 'Online.TollStation', 'Online.ParkingLot', 'Online.Junction']
BOXES = ['objstring', 'objreal', 'objlong', 'objint64', 'objint', 'objbool', 'objUnitOfMeasure']
# Every bound class and namespace, in the module's registration order.
TYPES = (BOXES + [
    '_VehicleType', '_RoutingFLowRatio', '_Link', '_LaneLimitChange', '_LaneConnector', '_Lane', '_DecisionPoint',
    '_Connector', 'VehicleOtherPropertyType', 'KovariFactory', 'KovaPlugin', 'KovaInterfaces', 'SimuInterface',
    'Online', 'Online.VehicleCompositionList', 'Online.VehiTravelDetected', 'Online.VehiTravelAggregated',
    'Online.VehiQueueCounted', 'Online.VehiQueueAggregated', 'Online.VehiInfoCollected', 'Online.VehiInfoAggregated',
    'Online.VehiComposition', 'Online.TollStation', 'Online.SimuConfig', 'Online.SignalPhaseColor',
    'Online.SignalContralParam', 'Online.RoutingFlowRatio', 'Online.Pedestrian',
    'Online.Pedestrian.PedestrianTrafficDistributionInfo', 'Online.Pedestrian.PedestrianPathStartPointConfigInfo',
    'Online.Pedestrian.PedestrianDecisionPointConfigInfo', 'Online.Pedestrian.PedestrianComposition',
    'Online.ParkingLot', 'NetItemType', 'Online.Pedestrian.LayerInfo', 'Online.Junction', 'Online.Junction.JunctionFlow',
    'IVehicleTravelDetector', 'IVehicleSupervisor', 'IVehicleQueueCounter', 'IVehicleDrivingTask',
    'IVehicleDrivingManagerTask', 'IVehicleDriving', 'IVehicleDrivInfoCollector', 'IVehicle', 'ITollRouting',
    'ITollPoint', 'ITollLane', 'ITollDecisionPoint', 'ISignalPhase', 'ISignalLamp', 'ISignalGroup', 'ISignalController',
    'ISection', 'IRouting', 'IRoadWorkZone', 'IRoadNet', 'IReduceSpeedVehiType', 'IReduceSpeedInterval',
    'IReduceSpeedArea', 'IReconstruction', 'IPedestrianType', 'IPedestrianPathRegionBase', 'IPedestrianRegion',
    'IPedestrianPath', 'IPedestrian', 'IPassengerRegion', 'IParkingStall', 'IParkingRouting', 'IParkingRegion',
    'IParkingDecisionPoint', 'IObstacleRegion', 'ILink', 'Online.Junction.TurnningBaseInfo', 'ILimitedZone',
    'ILaneObject', 'ILaneConnector', 'ILane', 'IJunction', 'IGuidArrow', 'IDispatchPoint', 'IDecisionPoint',
    'IConnectorArea', 'IConnector', 'IBusStationLine', 'IBusStation', 'IBusLine', 'IAccidentZoneInterval',
    'IAccidentZone', 'GuiInterface', 'Online.Pedestrian.GenPedestrianInfo', 'Online.FollowingParamByVehiType',
    'Online.FollowingModelParam', 'Online.Junction.FlowTimeInterval', 'Online.Junction.FlowTurning',
    'Online.TollStation.DynaVehicleTollDisInfo', 'Online.TollStation.DynaVehicleTollDisDetail', 'Online.DynaVehiParam',
    'Online.TollStation.DynaTollPoint', 'Online.TollStation.DynaTollParkingTimeDis',
    'Online.TollStation.DynaTollParkingTime', 'Online.TollStation.DynaTollLane', 'Online.TollStation.DynaTollDisInfo',
    'Online.ParkingLot.DynaRoutingDisVehicleInfo', 'Online.TollStation.DynaRoutingDisTollInfo',
    'Online.DynaRoadWorkZoneParam', 'Online.DynaReduceSpeedVehiTypeParam', 'Online.DynaReduceSpeedIntervalParam',
    'Online.DynaReduceSpeedAreaParam', 'Online.DynaReconstructionParam', 'Online.ParkingLot.DynaParkingTimeDis',
    'Online.ParkingLot.DynaParkingStall', 'Online.ParkingLot.DynaParkingRegion', 'Online.ParkingLot.DynaParkingParkTime',
    'Online.ParkingLot.DynaParkRegionVehicleDisDetail', 'Online.ParkingLot.DynaParkDisInfo',
    'Online.TollStation.DynaMtcTimeDetail', 'Online.DynaLimitedZoneParam', 'Online.TollStation.DynaEtcTollInfo',
    'Online.TollStation.DynaEtcSpeedDetail', 'Online.DynaAccidentZoneParam', 'Online.DynaAccidentZoneIntervalParam',
    'Online.DispatchInterval', 'Online.DecipointFlowRatioByInterval', 'CustomerSimulator', 'PyCustomerSimulator',
    'CustomerNet', 'PyCustomerNet', 'Online.ColorInterval', 'Online.VehiclePosition', 'Online.VehicleParking',
    'Online.VehicleStatus', 'IPedestrianEllipseRegion', 'IPedestrianRectRegion', 'IPedestrianTriangleRegion',
    'IPedestrianPolygonRegion', 'IPedestrianPathPoint', 'IPedestrianFanShapeRegion', 'IPedestrianCrossWalkRegion',
    'ICrosswalkSignalLamp', 'IPedestrianStairRegion', 'IPedestrianSideWalkRegion', 'Online.Pedestrian.PedestrianStatus',
    'NetInterface', 'Online.Location', 'Online.CrossPoint', 'KovaInterface', 'ISignalPlan'])


def bound(qualified):
    obj = Kovari
    for part in qualified.split('.'):
        obj = getattr(obj, part)
    return obj


def test_import_alone_in_a_fresh_interpreter():
    # The module imports the toolkit modules itself; nothing else is needed first.
    out = subprocess.run([sys.executable, '-c', 'import Kovari, sys; print(sorted(m for m in sys.modules '
                          'if m.startswith("PySide2.Qt")))'], capture_output=True, text=True, timeout=120)
    assert out.returncode == 0, out.stderr
    for name in ('PySide2.QtCore', 'PySide2.QtGui', 'PySide2.QtWidgets', 'PySide2.QtSql'):
        assert name in out.stdout


def test_every_type_is_bound_with_its_qualified_name():
    assert len(TYPES) == 155 and len(set(TYPES)) == 155
    for qualified in TYPES:
        t = bound(qualified)
        assert isinstance(t, type), qualified
        assert t.__module__ == 'Kovari', qualified
        assert t.__qualname__ == qualified, qualified


@pytest.mark.parametrize('qualified', NAMESPACES)
def test_namespaces_cannot_be_instantiated(qualified):
    # The refusal names the type, as the interpreter's own refusals do.
    with pytest.raises(TypeError, match=r"^cannot create 'Kovari\.%s' instances$" % qualified.replace('.', r'\.')):
        bound(qualified)()


def test_module_functions_before_any_window():
    assert Kovari.kovariIFace() is None
    assert Kovari.kvrIFace() is None
    assert Kovari.kovariPlugin() is None
    assert Kovari.kvrPlugin() is None
    # No network interface to read the scale from: refused rather than a made-up scale.
    for fn in (Kovari.m2p, Kovari.p2m):
        with pytest.raises(RuntimeError, match='no application interface'):
            fn(3)


@pytest.mark.parametrize('arg', ['x', None, [1.0]])
def test_conversions_refuse_what_is_not_a_number(arg):
    for fn in (Kovari.m2p, Kovari.p2m):
        with pytest.raises(TypeError):
            fn(arg)


def test_enums_scoping_and_identity():
    assert Kovari.UnitOfMeasure.Metric is Kovari.Metric
    assert Kovari.GraphicsItemPropName.Name is Kovari.Name
    assert int(Kovari.GraphicsItemPropName.None_) == 0
    assert Kovari.ChangeDirection.kLeft is not None and Kovari.StairType.escalator is not None
    assert not hasattr(Kovari, 'kLeft') and not hasattr(Kovari, 'escalator')
    assert [int(Kovari.ChangeDirection.kNormal), int(Kovari.ChangeDirection.kLeft),
            int(Kovari.ChangeDirection.kRight)] == [0, 1, 2]
    assert [int(Kovari.StairType.escalator), int(Kovari.StairType.staircase), int(Kovari.StairType.conveyer)] == [0, 1, 2]
    assert [int(Kovari.Default), int(Kovari.Pixel), int(Kovari.Metric)] == [0, 1, 2]
    assert int(Kovari.Online.MotorOrNonmotor.Nonmotor) == 1
    assert int(Kovari.Online.GuideArrowType.Uturn) == 7


# The two enumerations of Online: every item, in order with its value; each is also a name of
# Online itself, the very object of the enumeration.
ONLINE_ENUMS = [
    ('MotorOrNonmotor', ['Motor', 'Nonmotor']),
    ('GuideArrowType', ['Straight', 'Left', 'Right', 'StraightLeft', 'StraightRight', 'StraightLeftRight',
                        'LeftRight', 'Uturn', 'StraightUturn', 'LeftUturn']),
]


@pytest.mark.parametrize('enum,items', ONLINE_ENUMS, ids=[e[0] for e in ONLINE_ENUMS])
def test_online_enum_items_are_names_of_online_too(enum, items):
    cls = getattr(Kovari.Online, enum)
    for value, name in enumerate(items):
        item = getattr(cls, name)
        assert int(item) == value
        assert getattr(Kovari.Online, name) is item
        assert type(getattr(Kovari.Online, name)) is cls


def test_online_enum_items_on_the_namespace_are_taken_where_the_enum_is():
    param = Kovari.Online.FollowingModelParam()
    param.vtype = Kovari.Online.Nonmotor
    assert param.vtype is Kovari.Online.MotorOrNonmotor.Nonmotor
    with pytest.raises(TypeError, match="wrong type attributed to 'vtype', 'MotorOrNonmotor'"):
        param.vtype = 1
    assert int(Kovari.Online.StraightUturn) == 8


# (box, value after the constructor without argument, a value to construct with, field type in messages, wrong value)
BOX_TABLE = [
    ('objint', 0, -7, 'int', 'text'),
    ('objint64', 0, 2**40, 'qint64', 'text'),
    ('objlong', 0, 123456, 'long', 'text'),
    ('objreal', 0.0, 2.5, 'qreal', 'text'),
    ('objstring', '', '道路', 'QString', 3),
    ('objbool', False, True, 'bool', 'text'),
    ('objUnitOfMeasure', Kovari.Metric, Kovari.Pixel, 'UnitOfMeasure', 1),
]


@pytest.mark.parametrize('name,default,value,field,wrong', BOX_TABLE)
def test_boxes(name, default, value, field, wrong):
    cls = getattr(Kovari, name)
    box = cls()
    assert box.value == default
    assert cls(value).value == value
    box.value = value
    assert box.value == value
    with pytest.raises(TypeError, match="wrong type attributed to 'value', '%s' or convertible type expected" % field):
        box.value = wrong
    assert box.value == value  # unchanged by the refused write
    with pytest.raises(TypeError, match="'value' may not be deleted"):
        del box.value
    with pytest.raises(TypeError):
        cls(value, value)
    assert not hasattr(box, '__copy__')


@pytest.mark.parametrize('name', ['objint', 'objlong'])
def test_integer_boxes_refuse_what_does_not_fit(name):
    box = getattr(Kovari, name)()
    with pytest.raises(OverflowError):
        box.value = 2**70
    assert box.value == 0


def test_unit_argument_is_not_an_int_nor_another_enum():
    with pytest.raises(TypeError):
        Kovari.objUnitOfMeasure(2)
    with pytest.raises(TypeError):
        Kovari.objUnitOfMeasure(Kovari.StairType.staircase)


def test_constant_holders():
    assert Kovari.NetItemType.GLinkType == 65538
    assert Kovari.NetItemType.GBaseSurfaceType == 115542
    assert Kovari.VehicleOtherPropertyType.VehicleOriginalColor == 1001
    assert Kovari.VehicleOtherPropertyType.IntersectionAcceDeciderChangeAcce == 1002
    holder = Kovari.NetItemType()
    copy = holder.__copy__()
    assert copy.GLinkType == holder.GLinkType == 65538


def test_empty_interfaces_class():
    assert Kovari.KovaInterfaces() is not None
    assert [n for n in dir(Kovari.KovaInterfaces) if not n.startswith('_')] == []
