"""Pedestrian areas in Python: every kind made through the network interface of the running window
and as a script's subclass, handed to Python through each of its native bases (the network
interface, the test kit's native casts) and called through each of them; found, listed, saved,
reopened, removed. An area's region parts lie at places that differ between the system's item and
a script's wrapper of the same class, so each object is found under its own part addresses."""

import ctypes
import gc

import pytest

import Kovari
from PySide2.QtCore import QPointF
from PySide2.QtGui import QPolygonF

import kovarikit
import netkit

KIT = kovarikit.KIT_HOLDING_LOCK
KIT.kit_area_part.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p]
KIT.kit_area_part.restype = ctypes.c_void_p
KIT.kit_part_to_python.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
KIT.kit_part_to_python.restype = ctypes.py_object
KIT.kit_part_call.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_double]
KIT.kit_part_call.restype = ctypes.c_double
KIT.kit_delete_area.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
kovarikit.MODULE.kovariRecordedRegionParts.restype = ctypes.c_long

ALL_PARTS = ('IPedestrianRegion', 'IPedestrianPathRegionBase', 'IObstacleRegion', 'IPassengerRegion')
WALKABLE = ('IPedestrianRegion', 'IPedestrianPathRegionBase')


def pts(*xy):
    return [QPointF(x, y) for x, y in xy]


# Class, its native region bases, how the network makes one (points in metres at scale 1, the
# rectangle's in scene pixels, the same here), its typed finder and remover.
AREAS = [
    ('IPedestrianRectRegion', ALL_PARTS, lambda net: net.createPedestrianRectRegion(*pts((0, 0), (20, 10))), 'Rect'),
    ('IPedestrianEllipseRegion', ALL_PARTS, lambda net: net.createPedestrianEllipseRegion(*pts((30, 0), (50, 10))),
     'Ellipse'),
    ('IPedestrianTriangleRegion', ALL_PARTS,
     lambda net: net.createPedestrianTriangleRegion(*pts((60, 0), (80, 10))), 'Triangle'),
    ('IPedestrianFanShapeRegion', ALL_PARTS,
     lambda net: net.createPedestrianFanShapeRegion(*pts((90, 0), (110, 0))), 'FanShape'),
    ('IPedestrianPolygonRegion', ALL_PARTS,
     lambda net: net.createPedestrianPolygonRegion(QPolygonF(pts((0, 30), (20, 30), (20, 50)))), 'Polygon'),
    ('IPedestrianSideWalkRegion', WALKABLE,
     lambda net: net.createPedestrianSideWalkRegion(pts((0, 60), (40, 60))), 'SideWalk'),
    ('IPedestrianCrossWalkRegion', WALKABLE,
     lambda net: net.createPedestrianCrossWalkRegion(*pts((50, 60), (50, 80))), 'CrossWalk'),
    ('IPedestrianStairRegion', ('IPedestrianPathRegionBase',),
     lambda net: net.createPedestrianStairRegion(*pts((70, 60), (90, 60))), 'Stair'),
]
IDS = [a[0] for a in AREAS]


@pytest.fixture(scope='module')
def window(app, tmp_path_factory):
    return netkit.main_window(app, tmp_path_factory.mktemp('workspace'))


@pytest.fixture
def net(window, tmp_path):
    return netkit.fresh_network(tmp_path)


def part(obj, cls, base):
    address = KIT.kit_area_part(kovarikit.address(obj), cls.encode(), base.encode())
    assert address, '%s has no %s part' % (cls, base)
    return address


def through(obj, cls, base):
    """The Python object the native part `base` of obj converts to."""
    return KIT.kit_part_to_python(part(obj, cls, base), base.encode())


def call(obj, cls, base, op, value=0.0):
    return KIT.kit_part_call(part(obj, cls, base), base.encode(), op.encode(), value)


def recorded_parts():
    return kovarikit.MODULE.kovariRecordedRegionParts()


def scripted(cls):
    """A script's subclass of the area class whose overrides answer what no system area would."""

    class Scripted(getattr(Kovari, cls)):
        def getId(self):
            return 4242

        def getName(self):
            return 'scripted'

        def getElevation(self):
            return 3.5

        def isObstacle(self):
            return True

        def isBoardingArea(self):
            return True

        def type(self):
            return 65536 + 99

    return Scripted


def check_system_area(net, cls, parts, area, kind):
    assert type(area) is getattr(Kovari, cls)
    for base in parts + ('QGraphicsItem',):
        assert through(area, cls, base) is area, base
    assert getattr(net, 'findPedestrian%sRegion' % kind)(area.getId()) is area
    assert call(area, cls, 'IPedestrianPathRegionBase', 'getId') == area.getId()
    assert call(area, cls, 'QGraphicsItem', 'type') == area.type() == area.getGType()
    call(area, cls, 'QGraphicsItem', 'setZValue', 7.0)
    assert area.zValue() == 7.0
    if 'IPedestrianRegion' in parts:
        assert any(r is area for r in net.pedestrianRegions())
        assert net.findPedestrianRegion(area.getId()) is area
        area.setElevation(2.5)
        assert call(area, cls, 'IPedestrianRegion', 'getElevation') == 2.5
        call(area, cls, 'IPedestrianRegion', 'setElevation', 1.25)
        assert area.getElevation() == 1.25
    if 'IObstacleRegion' in parts:
        call(area, cls, 'IObstacleRegion', 'setObstacle', 1)
        assert area.isObstacle() is True
        area.setIsBoardingArea(True)
        assert call(area, cls, 'IPassengerRegion', 'isBoardingArea') == 1


def check_script_area(cls, parts, obj):
    for base in parts + ('QGraphicsItem',):
        assert through(obj, cls, base) is obj, base
    # The system's calls through every base reach the script's overrides.
    assert call(obj, cls, 'IPedestrianPathRegionBase', 'getId') == 4242
    assert call(obj, cls, 'QGraphicsItem', 'type') == 65536 + 99
    if 'IPedestrianRegion' in parts:
        assert call(obj, cls, 'IPedestrianRegion', 'getElevation') == 3.5
    if 'IObstacleRegion' in parts:
        assert call(obj, cls, 'IObstacleRegion', 'isObstacle') == 1
        assert call(obj, cls, 'IPassengerRegion', 'isBoardingArea') == 1


@pytest.mark.parametrize('cls, parts, make, kind', AREAS, ids=IDS)
def test_a_system_area_is_one_object_through_every_base(net, cls, parts, make, kind):
    check_system_area(net, cls, parts, make(net), kind)


@pytest.mark.parametrize('cls, parts, make, kind', AREAS, ids=IDS)
def test_a_script_area_is_one_object_through_every_base_and_its_overrides_answer(cls, parts, make, kind):
    obj = scripted(cls)()
    check_script_area(cls, parts, obj)
    assert obj.getName() == 'scripted'


@pytest.mark.parametrize('cls, parts, make, kind', AREAS, ids=IDS)
def test_both_kinds_of_a_class_are_found_whichever_crosses_first(net, cls, parts, make, kind):
    # The places of the region parts are those of each object: a script's object first, then the
    # system's, then another script's.
    first = scripted(cls)()
    check_script_area(cls, parts, first)
    check_system_area(net, cls, parts, make(net), kind)
    check_script_area(cls, parts, scripted(cls)())


@pytest.mark.parametrize('cls, parts, make, kind', AREAS, ids=IDS)
def test_a_script_area_its_native_owner_deletes_is_invalid_and_leaves_no_part_behind(cls, parts, make, kind):
    gc.collect()
    before = recorded_parts()
    obj = scripted(cls)()
    assert recorded_parts() > before or parts == ('IPedestrianPathRegionBase',) and recorded_parts() >= before
    KIT.kit_delete_area(kovarikit.address(obj), cls.encode())
    assert recorded_parts() == before
    with pytest.raises(RuntimeError):
        obj.getPosition()


@pytest.mark.parametrize('cls, parts, make, kind', AREAS, ids=IDS)
def test_a_removed_area_and_the_points_in_it_raise(net, cls, parts, make, kind):
    before = recorded_parts()
    area = make(net)
    area_id = area.getId()
    assert recorded_parts() >= before
    getattr(net, 'removePedestrian%sRegion' % kind)(area)
    assert getattr(net, 'findPedestrian%sRegion' % kind)(area_id) is None
    assert recorded_parts() == before
    with pytest.raises(RuntimeError):
        area.getId()
    with pytest.raises(RuntimeError):
        area.zValue()
    # None is accepted and removes nothing.
    getattr(net, 'removePedestrian%sRegion' % kind)(None)


def test_removed_path_points_raise_and_a_removed_area_takes_its_points(net):
    area = net.createPedestrianRectRegion(*pts((0, 0), (40, 20)))
    start = net.createPedestrianPathStartPoint(QPointF(5, 10))
    end = net.createPedestrianPathEndPoint(QPointF(35, 10))
    decision = net.createPedestrianDecisionPoint(QPointF(20, 10))
    assert None not in (start, end, decision)
    assert [p.getId() for p in net.pedestrianPathStartPoints()] == [start.getId()]
    assert net.findPedestrianPathEndPoint(end.getId()) is end
    assert net.findPedestrianDecisionPoint(decision.getId()) is decision
    path = net.createPedestrianPath(start, end, [])
    assert path is not None and path.getPathStartPoint() is start
    path_id = path.getId()
    # The start point goes, and the path from it with it.
    net.removePedestrianPathStartPoint(start)
    with pytest.raises(RuntimeError):
        start.getId()
    assert net.findPedestrianPath(path_id) is None
    with pytest.raises(RuntimeError):
        path.getId()
    net.removePedestrianRectRegion(area)
    for gone in (area, end, decision):
        with pytest.raises(RuntimeError):
            gone.getId()
    assert net.pedestrianPathEndPoints() == [] and net.pedestrianPathDecisionPoints() == []


def test_crosswalk_lamps_are_one_object_each_way_and_go_with_their_crosswalk(net):
    crosswalk = net.createPedestrianCrossWalkRegion(*pts((10, -8), (10, 8)))
    controller = net.createSignalController('walk')
    south = net.createCrossWalkSignalLamp(controller, 'south', crosswalk.getId(), QPointF(10, -7), True)
    north = net.createCrossWalkSignalLamp(controller, 'north', crosswalk.getId(), QPointF(10, 7), False)
    assert None not in (south, north)
    assert type(south) is Kovari.ICrosswalkSignalLamp
    assert south.getICrossWalk() is crosswalk and north.getICrossWalk() is crosswalk
    assert crosswalk.getPositiveDirectionSignalLamp() is south
    assert crosswalk.getNegativeDirectionSignalLamp() is north
    assert net.findCrosswalkSignalLamp(south.id()) is south
    assert {lamp.id() for lamp in net.crosswalkSignalLamps()} == {south.id(), north.id()}
    assert south.name() == 'south' and south.color() in ('R', 'G', 'Y', 'gray')
    net.removeCrossWalkSignalLamp(south)
    with pytest.raises(RuntimeError):
        south.id()
    # The crosswalk takes its other lamp with it.
    net.removePedestrianCrossWalkRegion(crosswalk)
    with pytest.raises(RuntimeError):
        north.id()
    assert net.crosswalkSignalLamps() == []


def test_areas_read_from_a_file_answer_their_base_methods_as_plain_regions(net, tmp_path):
    made = {cls: make(net) for cls, parts, make, kind in AREAS}
    expected = {a.getId(): (a.getName(), a.getPosition().x(), a.getGType())
                for cls, a in made.items() if cls != 'IPedestrianStairRegion'}
    assert net.saveRoadNet()
    net.openNetFle(str(tmp_path / 'net.kova'))
    # Handed out first as IPedestrianRegion: plain region objects, whose methods of the base class
    # reach the base part of each native area (a virtual base placed per class).
    regions = net.pedestrianRegions()
    assert sorted(r.getId() for r in regions) == sorted(expected)
    for region in regions:
        assert type(region) is Kovari.IPedestrianRegion
        name, x, gtype = expected[region.getId()]
        assert (region.getName(), region.getGType()) == (name, gtype)
        assert region.getPosition().x() == pytest.approx(x)
        assert region.getPolygon().size() > 0
        assert net.findPedestrianRegion(region.getId()) is region


# Values the open would refuse (a length or point past the network's coordinates, one that is no
# number, a negative width, a share that is no number) are refused where a script hands them over:
# no area is made, a width is not taken, and the network a script then saves opens again whole.
BIG = 1e18
REFUSED_AREAS = [
    ('rect of 1e18', lambda net: net.createPedestrianRectRegion(*pts((0, 0), (BIG, 10)))),
    ('ellipse far away', lambda net: net.createPedestrianEllipseRegion(*pts((-BIG, 0), (0, 10)))),
    ('triangle of 1e18', lambda net: net.createPedestrianTriangleRegion(*pts((0, 0), (10, BIG)))),
    ('fan of 1e18', lambda net: net.createPedestrianFanShapeRegion(*pts((0, 0), (BIG, 0)))),
    ('polygon with a far point', lambda net: net.createPedestrianPolygonRegion(QPolygonF(pts((0, 0), (BIG, 0), (0, 5))))),
    ('side walk 2.7e8 long', lambda net: net.createPedestrianSideWalkRegion(pts((0, 0), (9e7, 0), (9e7, 9e7), (0, 9e7)))),
    ('cross walk of 1e18', lambda net: net.createPedestrianCrossWalkRegion(*pts((0, 0), (0, BIG)))),
    ('stair of 1e18', lambda net: net.createPedestrianStairRegion(*pts((0, 0), (BIG, 0)))),
]


@pytest.mark.parametrize('what, make', REFUSED_AREAS, ids=[a[0] for a in REFUSED_AREAS])
def test_an_area_past_the_networks_bounds_is_not_made(net, tmp_path, what, make):
    assert make(net) is None
    assert net.pedestrianRegions() == []
    assert net.saveRoadNet()


@pytest.mark.parametrize('cls, make', [(a[0], a[2]) for a in AREAS if a[0] in (
    'IPedestrianSideWalkRegion', 'IPedestrianCrossWalkRegion', 'IPedestrianStairRegion')])
def test_a_width_the_open_would_refuse_is_refused_and_the_area_keeps_its_own(net, tmp_path, cls, make):
    area = make(net)
    width = area.getWidth()
    for bad in (1e18, -5.0, float('nan'), float('inf'), 2.0 ** 31 * 1e3):
        with pytest.raises(ValueError):
            area.setWidth(bad)
        assert area.getWidth() == pytest.approx(width)
    area.setWidth(width + 1)
    assert area.getWidth() == pytest.approx(width + 1)
    assert net.saveRoadNet()
    net.openNetFle(str(tmp_path / 'net.kova'))
    assert len(net.pedestrianRegions()) + len(net.pedestrianStairRegions()) == 1


def test_layers_are_listed_added_updated_and_removed_through_the_interface(net):
    before = [layer.id for layer in net.layerInfos()]
    assert before  # an opened network has its first layer
    added = net.addLayerInfo('L2', 3.5, True, False)
    assert (added.name, added.height, added.visible, added.locked) == ('L2', 3.5, True, False)
    assert len(added.pedestrianRegions) == 0
    assert [layer.id for layer in net.layerInfos()] == before + [added.id]

    area = net.createPedestrianRectRegion(*pts((0, 0), (20, 10)))
    assert sum(len(layer.pedestrianRegions) for layer in net.layerInfos()) == 1
    assert net.updateLayerInfo(added.id, 'top', 4.0, False, True)
    assert not net.updateLayerInfo(max(before + [added.id]) + 100, 'none', 0.0, True, False)
    top = net.layerInfos()[-1]
    assert (top.id, top.name, top.height, top.visible, top.locked) == (added.id, 'top', 4.0, False, True)

    net.removeLayerInfo(max(before + [added.id]) + 100)  # no such layer
    assert len(net.layerInfos()) == len(before) + 1
    net.removeLayerInfo(added.id)
    assert [layer.id for layer in net.layerInfos()] == before
    assert net.findPedestrianRectRegion(area.getId()) is area  # it stood on another layer


def test_pedestrian_types_and_compositions_are_the_networks(net):
    # The empty network's own four types and its one even mix of them.
    types = {t.pedestrianTypeCode: t.pedestrianTypeName for t in net.pedestrianTypes()}
    assert types == {1: '男士', 2: '女士', 3: '老人', 4: '儿童'}
    compositions = {c.compositionCode: dict(c.compositionRatio) for c in net.pedestrianCompositions()}
    assert compositions == {1: {1: 25.0, 2: 25.0, 3: 25.0, 4: 25.0}}


ABSTRACT = ['IPedestrianPathRegionBase', 'IPedestrianRegion', 'IPedestrianPath', 'IPedestrian', 'IPassengerRegion',
            'IObstacleRegion', 'IPedestrianEllipseRegion', 'IPedestrianRectRegion', 'IPedestrianTriangleRegion',
            'IPedestrianPolygonRegion', 'IPedestrianPathPoint', 'IPedestrianFanShapeRegion',
            'IPedestrianCrossWalkRegion', 'ICrosswalkSignalLamp', 'IPedestrianStairRegion',
            'IPedestrianSideWalkRegion']


@pytest.mark.parametrize('name', ABSTRACT)
def test_the_pedestrian_classes_are_abstract(name):
    with pytest.raises(NotImplementedError) as raised:
        getattr(Kovari, name)()
    assert str(raised.value) == "'%s' represents a C++ abstract class and cannot be instantiated" % name

