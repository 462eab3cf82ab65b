"""What a script user reads with help() and an editor: every class, enum and public method of the
module has a docstring that begins with its signature texts (every overload, which
inspect.signature cannot show), the written texts of the documented areas say what the methods do,
and the stubs installed beside the module (Kovari.pyi) import and hold every class and method."""

import importlib.machinery
import importlib.util
import inspect
import os

import pytest

import Kovari

STUBS = os.path.join(os.path.dirname(Kovari.__file__), 'Kovari.pyi')


def module_types(owner=Kovari, prefix=''):
    """(qualified name, type) of every class and enum the module defines, nested ones included."""
    found = []
    for name, value in sorted(vars(owner).items()):
        if isinstance(value, type) and value.__module__ == 'Kovari' and not name.startswith('__'):
            qualified = prefix + name
            if value.__qualname__.split('.')[-1] != name:
                continue
            found.append((qualified, value))
            found += module_types(value, qualified + '.')
    return found


def public_methods(cls):
    return [(name, value) for name, value in sorted(vars(cls).items())
            if not name.startswith('_') and (inspect.ismethoddescriptor(value) or inspect.isbuiltin(value))]


TYPES = module_types()


def test_the_walk_finds_the_module():
    names = {name for name, _ in TYPES}
    assert {'NetInterface', 'ITollLane', 'Online.TollStation.DynaTollLane', 'Online.Junction.FlowTurning',
            'UnitOfMeasure', 'KovariFactory'} <= names
    assert len(TYPES) > 150


def test_every_class_enum_and_public_method_has_a_docstring():
    missing = [name for name, cls in TYPES if not (cls.__doc__ or '').strip()]
    missing += ['%s.%s' % (name, method) for name, cls in TYPES for method, value in public_methods(cls)
                if not (value.__doc__ or '').strip()]
    missing += [name for name in ('kovariIFace', 'kvrIFace', 'kovariPlugin', 'kvrPlugin', 'm2p', 'p2m')
                if not (getattr(Kovari, name).__doc__ or '').strip()]
    assert missing == []


DOC_SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripting', 'docs')


def written_keys():
    """The names that the docstring sources give a written text."""
    keys = set()
    for name in os.listdir(DOC_SOURCES):
        if name.endswith('.txt'):
            with open(os.path.join(DOC_SOURCES, name), encoding='utf-8') as source:
                keys.update(line[3:].strip() for line in source if line.startswith('== '))
    return keys


def test_every_class_public_method_and_record_attribute_has_a_written_text():
    # Beyond the generated signature lines: a new method without a text of its own shows here.
    keys = written_keys()
    missing = [name for name, _ in TYPES if name not in keys]
    for name, cls in TYPES:
        # An enum's members and its own name getter carry no text of their own: the enum's text lists them.
        attributes = [] if type(cls).__name__ == 'EnumMeta' else [
            (attribute, value) for attribute, value in sorted(vars(cls).items())
            if not attribute.startswith('_') and inspect.isgetsetdescriptor(value)]
        members = public_methods(cls) + attributes
        missing += ['%s.%s' % (name, member) for member, _ in members if '%s.%s' % (name, member) not in keys]
    assert missing == []


def test_a_method_docstring_begins_with_every_overload():
    doc = Kovari.NetInterface.findLaneConnector.__doc__.split('\n\n')[0].split('\n')
    assert doc == ['NetInterface.findLaneConnector(self, id: long) -> Kovari.ILaneConnector',
                   'NetInterface.findLaneConnector(self, fromLaneId: long, toLaneId: long) -> Kovari.ILaneConnector']


# What the written texts must say: units, threads, results on failure, the decided behaviour.
SAYS = [
    (Kovari.PyCustomerSimulator.beforeParking, ['every standstill', 'not only in a parking stall']),
    (Kovari.Online.VehicleStatus.mrParkingCount, ['always 0']),
    (Kovari.NetInterface.createTollDecisionPoint, ['scene units', 'm2p(metres)']),
    (Kovari.NetInterface.createParkingDecisionPoint, ['scene units', 'm2p(metres)']),
    (Kovari.NetInterface.createConnector, ['lane numbers from 1', 'ILane.number() plus 1', 'ValueError']),
    (Kovari.ISignalPhase.listColor, ['one form', '红, 黄, 绿', 'Green']),
    (Kovari.IVehicle.setMaxSpeed, ['0 to 9999.99', 'ValueError']),
    (Kovari.PyCustomerSimulator.ref_reSetSpeed_unit, ['speed below 0', 'standard error']),
    (Kovari.PyCustomerSimulator.ref_calcAcce, ['maxDece() to maxAcce()']),
    # Who is asked, what the neighbour readings are without a leader, and when an answer is not
    # the vehicle's acceleration: every form of the acceleration hook says it.
    (Kovari.PyCustomerSimulator.ref_calcAcce, ['one with a free road too', 'about 998 m',
                                               '280 m/s', 'amber', 'with lanes still']),
    (Kovari.PyCustomerSimulator.ref_calcAcce_unit, ['one with a free road too', 'about 998 m']),
    (Kovari.CustomerSimulator.calcAcce, ['one with a free road too', 'amber']),
    (Kovari.IVehicleQueueCounter, ['counterName()', 'no name()']),
    (Kovari.ISignalLamp.color, ['"G"', '绿', 'either form']),
    (Kovari.NetInterface.createVehicleType, ['no change of an existing vehicle type', 'False', 'standard error']),
    (Kovari.NetInterface.vehicleTypes, ['copies', 'no method writes one back']),
    (Kovari.KovariFactory.build, ['FileNotFoundError', 'named once on standard error', '1 to 864000']),
    (Kovari.IVehicle.setDesirSpeed, ['0 to 9999.99 scene units/s']),
    (Kovari.SimuInterface.stepSimu, ['afterOneStep', 'whatever the acceleration multiple', 'threading.Event']),
    (Kovari.SimuInterface.batchNumber, ['0 again once the run has stopped']),
    (Kovari.ITollRouting.calcuLength, ['metres']),
    (Kovari.IParkingRouting.calcuLength, ['metres']),
    (Kovari.ITollPoint.setEnabled, ['change nothing', 'False']),
    (Kovari.ITollLane.setWorkTime, ['simulation seconds']),
    (Kovari.ITollDecisionPoint.distance, ['Metres']),
    (Kovari.IParkingStall.isUsed, ['any thread']),
    (Kovari.IJunction.getTurnningInfo, ['default record']),
    (Kovari.NetInterface.createTollLane, ['None', 'GUI thread only']),
    (Kovari.NetInterface.buildAndApplyPaths, ['tuples', 'ascending', 'list of ILink']),
    (Kovari.NetInterface.calculateFlows, ['period id (int)']),
    (Kovari.NetInterface.removeJunction, ['RuntimeError']),
    (Kovari.NetInterface.findTollLane, ['None']),
    (Kovari.Online.TollStation.DynaTollLane.location, ['metres']),
    (Kovari.IJunction, ['RuntimeError', 'Abstract']),
    (Kovari.UnitOfMeasure, ['Metric']),
    (Kovari.ILink.getPointByDist, ['QPointF', 'False']),
    (Kovari.ILaneObject, ['metres', 'scene units']),
    (Kovari.IVehicle.initLane, ['UnitOfMeasure.Metric', 'metres per second', 'lane number outside']),
    (Kovari.IVehicle.setSteps_calcAcce, ['batches', 'at least 1']),
    (Kovari.IVehicle, ['pool', 'worker']),
    (Kovari.IAccidentZone, ['km/h', 'metres']),
    (Kovari.ISignalPlan.setFromTime, ['seconds', 'keep the old one']),
    (Kovari.CustomerSimulator, ['GUI thread', 'manager thread', 'interpreter lock', 'ref_']),
    (Kovari.CustomerSimulator.calcAcce, ['ref_calcAcce', 'worker']),
    (Kovari.PyCustomerSimulator.ref_calcAcce, ['boxes', 'value']),
    (Kovari.KovaPlugin, ['referenced', 'unload']),
    (Kovari.IPedestrianCrossWalkRegion.getWidth, ['metres']),
    (Kovari.IPedestrian, ['allPedestrianStarted', 'RuntimeError']),
    (Kovari.SimuInterface.getPedestriansStatusByRegionId, ['"__enablecachepedestriansinregion": true']),
    (Kovari.NetInterface.findSignalLamp, ['None']),
    (Kovari.NetInterface.createVehiCollectorOnLink, ['UnitOfMeasure.Metric', 'None', 'GUI thread only']),
    (Kovari.GuiInterface.execCustomMessageBox, ['0 when nothing was shown']),
    (Kovari.Online.VehicleStatus.roadType, ['"L"', '"C"']),
    # Texts made from the tables: a script's own object and the abstract classes.
    (Kovari.ITollLane.name, ['a script made itself', 'empty string']),
    (Kovari.IJunction.getId, ['NotImplementedError']),
]


@pytest.mark.parametrize('obj,words', SAYS, ids=[getattr(o, '__qualname__', str(o)) for o, _ in SAYS])
def test_written_texts_say_what_the_method_does(obj, words):
    doc = obj.__doc__ or ''
    assert doc.strip()
    assert [w for w in words if w not in doc] == []


def test_the_factory_documents_the_keys_it_takes():
    doc = Kovari.KovariFactory.build.__doc__
    keys = ['__workspace', '__netfilepath', '__language', '__dbdriver', '__dbhost', '__dbport', '__dbname',
            '__dbuser', '__dbpassword', '__netid', '__todb6', '__pluginlibpath', '__simutimeinterval',
            '__accemultiples', '__simuaccuracy', '__threadcount', '__refreshrate', '__writesimuresult',
            '__efficiency', '__timebycpu', '__custsimubysteps', '__distrlinkbymetis', '__snapshotfilepath',
            '__workerkey']
    assert [k for k in keys if '"%s"' % k not in doc] == []


@pytest.fixture(scope='module')
def stubs():
    assert os.path.isfile(STUBS), 'no stubs beside the module'
    loader = importlib.machinery.SourceFileLoader('kovari_stubs', STUBS)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader('kovari_stubs', loader))
    loader.exec_module(module)
    return module


def test_the_stubs_import_and_hold_every_class_and_method(stubs):
    missing = []
    for name, cls in TYPES:
        stub = stubs
        for part in name.split('.'):
            stub = getattr(stub, part, None)
        if stub is None:
            missing.append(name)
            continue
        missing += ['%s.%s' % (name, m) for m, _ in public_methods(cls) if not hasattr(stub, m)]
    assert missing == []
    assert inspect.cleandoc(stubs.ITollRouting.calcuLength.__doc__) == \
        inspect.cleandoc(Kovari.ITollRouting.calcuLength.__doc__)


def test_the_stubs_give_python_types(stubs):
    hints = stubs.NetInterface.buildAndApplyPaths.__annotations__
    assert hints['return'] == 'typing.Dict[typing.Tuple[int, int], typing.List[typing.List[ILink]]]'
    assert hints['minPathNum'] == 'int'
    assert stubs.NetInterface.calculateFlows.__annotations__['return'] == \
        'typing.Dict[int, typing.List[Online.Junction.FlowTurning]]'
    assert [b.__name__ for b in stubs.ILink.__bases__] == ['ISection']
    # Overloads are marked for type checkers.
    source = open(STUBS, encoding='utf-8').read()
    assert source.count('def findLaneConnector(') == 2 and '@typing.overload' in source


# What a type checker needs to read the examples: answers that may be None, arguments that take None,
# record fields and class constants by their types, nested enums by their full names.
STUB_TYPES = [
    ('NetInterface.findLink', 'return', 'typing.Optional[ILink]'),
    ('KovariFactory.build', 'pPlugin', 'typing.Optional[KovaPlugin]'),
    ('Online.VehicleStatus', 'mrSpeed', 'float'),
    ('Online.VehicleStatus', 'mColor', 'PySide2.QtGui.QColor'),
    ('Online.Pedestrian.PedestrianTrafficDistributionInfo', 'trafficRatio', 'typing.Dict[int, int]'),
    ('_DecisionPoint', 'deciPointName', 'str'),
    ('NetItemType', 'GLinkType', 'typing.ClassVar[int]'),
    ('Online.GuideArrowType', 'Left', 'Online.GuideArrowType'),
    # Items that are names of their namespace or of the module too.
    ('Online', 'Left', 'Online.GuideArrowType'),
    ('Online', 'Nonmotor', 'Online.MotorOrNonmotor'),
]


@pytest.mark.parametrize('owner, name, annotation', STUB_TYPES, ids=['%s.%s' % t[:2] for t in STUB_TYPES])
def test_the_stubs_type_what_scripts_read(stubs, owner, name, annotation):
    target = stubs
    for part in owner.split('.'):
        target = getattr(target, part)
    # A function's annotations name its parameters and result, a class's its fields and constants.
    assert target.__annotations__[name] == annotation


def test_the_stubs_name_the_module_level_enum_items(stubs):
    assert stubs.__annotations__['Metric'] == 'UnitOfMeasure'
    assert stubs.__annotations__['Name'] == 'GraphicsItemPropName'
    assert 'kLeft' not in stubs.__annotations__ and 'escalator' not in stubs.__annotations__


def test_the_plug_in_takes_its_name_in_the_stubs():
    source = open(STUBS, encoding='utf-8').read()
    start = source.index('class KovaPlugin(')
    body = source[start:source.index('\nclass ', start + 1)]
    assert 'def __init__(self, name: str = ...' in body and 'def __init__(self, other: ' in body
