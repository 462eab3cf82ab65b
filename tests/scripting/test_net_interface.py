"""The network interface of the running window from a script: calling forms and their exact texts,
None where an object argument accepts it, the clean answers of the kinds whose models are not
built, locating points on the crossroads sample, and the interface's own bodies. Off the GUI thread
its methods that change the network raise RuntimeError naming the method and change nothing; its
queries answer from any thread. A save that cannot write its file answers False (offscreen its box
is printed, nothing waits)."""

import gc
import os
import warnings
import weakref

import pytest

import Kovari
from PySide2.QtCore import QPointF

import netkit
from netkit import METRIC
from workbench import on_other_thread

Online = Kovari.Online


@pytest.fixture(scope='module')
def window(app, tmp_path_factory):
    return netkit.main_window(app, tmp_path_factory.mktemp('workspace'))


@pytest.fixture
def net(window, tmp_path):
    return netkit.fresh_network(tmp_path)


CALLING_FORMS = [
    ('createLink', lambda n: n.createLink([], 1, 'x', True, METRIC, 5), TypeError,
     'Kovari.NetInterface.createLink(): too many arguments'),
    ('createLink', lambda n: n.createLink([]), TypeError, 'Kovari.NetInterface.createLink(): not enough arguments'),
    ('createLink', lambda n: n.createLink([], 1, 'x', linkName='y'), TypeError,
     "Kovari.NetInterface.createLink(): got multiple values for keyword argument 'linkName'."),
    ('locateOnCrid', lambda n: n.locateOnCrid(QPointF(), 1, cellCount=2), TypeError,
     "Kovari.NetInterface.locateOnCrid(): got multiple values for keyword argument 'cellCount'."),
    ('findLaneConnector', lambda n: n.findLaneConnector(1, 2, 3), TypeError,
     'findLaneConnector expected at most 2 arguments, got 3'),
    ('findLaneConnector', lambda n: n.findLaneConnector(), TypeError,
     'findLaneConnector expected at least 1 argument, got 0'),
    ('findLaneConnector', lambda n: n.findLaneConnector('x'), TypeError,
     "'Kovari.NetInterface.findLaneConnector' called with wrong argument types:\n"
     "  Kovari.NetInterface.findLaneConnector(str)\n"
     "Supported signatures:\n"
     "  Kovari.NetInterface.findLaneConnector(int, int)\n"
     "  Kovari.NetInterface.findLaneConnector(int)"),
    ('removeLink', lambda n: n.removeLink(1), TypeError,
     "'Kovari.NetInterface.removeLink' called with wrong argument types:\n"
     "  Kovari.NetInterface.removeLink(int)\n"
     "Supported signatures:\n"
     "  Kovari.NetInterface.removeLink(Kovari.ILink)"),
]


@pytest.mark.parametrize('name, call, error, text', CALLING_FORMS, ids=[c[0] + str(i) for i, c in enumerate(CALLING_FORMS)])
def test_calling_forms_and_their_texts(net, name, call, error, text):
    with pytest.raises(error) as raised:
        call(net)
    # The keyword messages may end in a full stop.
    assert str(raised.value).rstrip('.') == text.rstrip('.')


NONE_ARGUMENTS = [
    ('removeLink', lambda n: n.removeLink(None), None),
    ('removeConnector', lambda n: n.removeConnector(None), None),
    ('removeLaneConnector', lambda n: n.removeLaneConnector(None), False),
    ('createGuidArrow', lambda n: n.createGuidArrow(None, 5, 5, Online.GuideArrowType.Straight), None),
    ('createDispatchPoint', lambda n: n.createDispatchPoint(None), None),
    ('removeDispatchPoint', lambda n: n.removeDispatchPoint(None), False),
    ('createDecisionPoint', lambda n: n.createDecisionPoint(None, 1), None),
    ('removeDecisionPoint', lambda n: n.removeDecisionPoint(None), False),
    ('createDeciRouting', lambda n: n.createDeciRouting(None, []), None),
    ('createVehiCollectorOnLink', lambda n: n.createVehiCollectorOnLink(None, 1), None),
    ('removeVehiCollector', lambda n: n.removeVehiCollector(None), False),
    ('createVehiQueueCounterOnLink', lambda n: n.createVehiQueueCounterOnLink(None, 1), None),
    ('createBusStation', lambda n: n.createBusStation(None, 1, 1), None),
    ('removeBusLine', lambda n: n.removeBusLine(None), False),
    ('createSignalPlan', lambda n: n.createSignalPlan(None, 'p', 60, 0, 0, 3600), None),
    ('crossPoints', lambda n: n.crossPoints(None), []),
    ('removeAccidentZone', lambda n: n.removeAccidentZone(None), None),
    ('removeReconstruction', lambda n: n.removeReconstruction(None), None),
]


@pytest.mark.parametrize('name, call, answer', NONE_ARGUMENTS, ids=[c[0] for c in NONE_ARGUMENTS])
def test_none_for_an_object_argument_gives_the_empty_answer(net, name, call, answer):
    netkit.two_joined_links(net)
    links = net.linkCount()
    assert call(net) == answer
    assert net.linkCount() == links


# A keyword that names no parameter (a misspelt `unit` or `linkName`) would otherwise be dropped
# and the call answered in the default unit or made without the name: it is refused, naming the
# method and the keyword, before anything is asked of the network.
UNKNOWN_KEYWORDS = [
    ('createLink', lambda n, a, b, c: n.createLink(netkit.points((0, 50), (100, 50)), 2, linkname='x'),
     'Kovari.NetInterface.createLink', 'linkname'),
    ('createConnector', lambda n, a, b, c: n.createConnector(a.id(), b.id(), [1], [1], bAddToSene=True),
     'Kovari.NetInterface.createConnector', 'bAddToSene'),
    ('sceneWidth', lambda n, a, b, c: n.sceneWidth(uint=METRIC), 'Kovari.NetInterface.sceneWidth', 'uint'),
    ('ILane.width', lambda n, a, b, c: a.lanes()[0].width(units=METRIC), 'Kovari.ILane.width', 'units'),
    ('ILink.length', lambda n, a, b, c: a.length(Unit=METRIC), 'Kovari.ILink.length', 'Unit'),
    ('IConnector.fromSection', lambda n, a, b, c: c.fromSection(ID=a.id()), 'Kovari.IConnector.fromSection', 'ID'),
    ('KovaPlugin', lambda n, a, b, c: Kovari.KovaPlugin(name='p', versoin='2'), 'Kovari.KovaPlugin', 'versoin'),
    ('KovariFactory.build', lambda n, a, b, c: Kovari.KovariFactory().build(None, jsonconfig={}),
     'Kovari.KovariFactory.build', 'jsonconfig'),
]


@pytest.mark.parametrize('name, call, owner, keyword', UNKNOWN_KEYWORDS, ids=[c[0] for c in UNKNOWN_KEYWORDS])
def test_a_keyword_no_parameter_has_is_refused_and_nothing_is_made(net, name, call, owner, keyword):
    a, b, c = netkit.two_joined_links(net)
    counts = (net.linkCount(), net.connectorCount())
    with pytest.raises(AttributeError) as raised:
        call(net, a, b, c)
    assert str(raised.value) == "%s(): unsupported keyword '%s'" % (owner, keyword)
    assert (net.linkCount(), net.connectorCount()) == counts


def test_kinds_without_their_models_answer_empty(net):
    point = QPointF(0, 0)
    assert net.pedestrianRegions() == [] and net.findPedestrianRegion(1) is None
    assert net.pedestrianPaths() == [] and net.crosswalkSignalLamps() == []
    # Regions are made whether the pedestrian model is on or not; a start point needs an area.
    assert net.createPedestrianPathStartPoint(point) is None and net.findPedestrianPath(1) is None
    assert net.tollLanes() == [] and net.findTollLane(1) is None and net.tollDecisionPoints() == []
    assert net.parkingRegions() == [] and net.findParkingRegion(1) is None
    assert net.getAllJunctions() == [] and net.findJunction(1) is None and net.removeJunction(1) is False


def test_locating_points_on_the_crossroads_sample(window, workspace):
    net = Kovari.kovariIFace().netInterface()
    net.openNetFle(str(workspace / 'crossroads.kova'))
    assert net.linkCount() > 0
    link = net.links()[0]
    lane = link.lanes()[0]
    centre = lane.centerBreakPoints(METRIC)
    at = QPointF((centre[0].x() + centre[-1].x()) / 2, (centre[0].y() + centre[-1].y()) / 2)
    half = lane.length(METRIC) / 2

    net.buildNetGrid(25, METRIC)
    on_grid = net.locateOnCrid(at, 1, METRIC)
    on_link = net.locateOnSections(at, [link], 0, METRIC)
    for found in (on_grid, on_link):
        hits = [loc for loc in found if loc.pLaneObject is not None and loc.pLaneObject.id() == lane.id()]
        assert hits, [loc.pLaneObject.id() for loc in found]
        assert type(hits[0].pLaneObject) is Kovari.ILane
        assert hits[0].leastDist == pytest.approx(0, abs=0.05)
        assert hits[0].distToStart == pytest.approx(half, rel=0.02)
    assert link.id() in [s.id() for s in net.findSectionOn1Cell(at, METRIC) if s.isLink()]
    # Each call answers new records: changing one changes nothing in the network.
    on_link[0].distToStart = -5
    assert net.locateOnSections(at, [link], 0, METRIC)[0].distToStart != -5
    assert net.locateOnSections(at, [], 0, METRIC) == []


def test_the_interface_made_by_a_script_answers_its_own_bodies():
    own = Kovari.NetInterface()
    assert own.linkCount() == 0 and own.links() == [] and own.findLink(1) is None
    assert (own.sceneWidth(), own.sceneHeigth(), own.sceneScale()) == (1024.0, 768.0, 1.0)
    assert own.initSequence() is True


@pytest.mark.parametrize('mode, found, warned', [('wrong', 0, True), ('raise', 0, False), ('lanes', 2, False)])
def test_a_script_section_override_reached_from_native_code(net, mode, found, warned, capfd):
    # locateOnSections asks each section for its lane objects: a script's section answers from
    # Python. A wrong result type warns and counts as none; a raising override counts as none and is
    # asked again on the next call (its first traceback is printed, later ones only counted).
    a, _b, _connector = netkit.two_joined_links(net)

    class ScriptLink(Kovari.ILink):
        def __init__(self):
            super().__init__()
            self.calls = 0

        def laneObjects(self):
            self.calls += 1
            if mode == 'wrong':
                return 5
            if mode == 'raise':
                raise ValueError('no lanes here')
            return list(a.laneObjects())

    mine = ScriptLink()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        results = [net.locateOnSections(QPointF(5, 0), [mine], 0, METRIC) for _ in range(2)]
    assert [len(r) for r in results] == [found, found]
    assert mine.calls == 2
    texts = [str(w.message) for w in caught if w.category is RuntimeWarning]
    assert texts == (['Invalid return value in function ILink.laneObjects, expected list, got int.'] * 2
                     if warned else [])
    if mode == 'raise':
        assert capfd.readouterr().err.count('ValueError: no lanes here') == 1


CHANGE_PREFIXES = ('create', 'remove', 'update', 'set', 'move', 'add', 'transfer', 'open', 'save')
# Changing methods whose names do not say so.
OTHER_CHANGES = {'reSetDeciPoint', 'reSetLaneConnector', 'reCalcPassagewayLength', 'deleteFlowTimeInterval',
                 'buildAndApplyPaths', 'calculateFlows', 'beginImportData', 'endImportData'}


def error_off_the_gui_thread(call):
    """The text of the RuntimeError call raises on another thread (any other error as its repr);
    None when it raised none."""
    def attempt():
        try:
            call()
        except RuntimeError as error:
            return str(error)
        except Exception as error:
            return repr(error)
        return None
    return on_other_thread(attempt)


def test_changing_calls_off_the_gui_thread_raise_and_change_nothing(net, tmp_path):
    a, b, connector = netkit.two_joined_links(net)
    path = net.netFilePath()
    other = str(tmp_path / 'other.kova')
    calls = [
        ('createLink', lambda: net.createLink(netkit.points((0, 50), (100, 50)), 2, 'c', True, METRIC)),
        ('removeLink', lambda: net.removeLink(a)),
        ('removeConnector', lambda: net.removeConnector(connector)),
        ('createDispatchPoint', lambda: net.createDispatchPoint(a)),
        ('moveLinks', lambda: net.moveLinks([a], QPointF(10, 10), METRIC)),
        ('setPixelRatio', lambda: net.setPixelRatio(2.0)),
        ('createEmptyNetFile', lambda: net.createEmptyNetFile(other)),
        ('openNetFle', lambda: net.openNetFle(other)),
        ('saveRoadNet', lambda: net.saveRoadNet()),
    ]
    start = a.centerBreakPoints(METRIC)[0]
    for name, call in calls:
        message = error_off_the_gui_thread(call)
        assert message.startswith('Kovari.NetInterface.%s(): changes the network; call it on the GUI thread, ' % name)
        assert "make the change in the simulator's afterPause" in message, message
    assert not os.path.exists(other)
    assert net.netFilePath() == path and net.sceneScale() == pytest.approx(1.0)
    assert sorted(link.id() for link in net.links()) == sorted([a.id(), b.id()])
    assert net.connectorCount() == 1 and net.dispatchPoints() == []
    assert a.centerBreakPoints(METRIC)[0] == start
    # The same calls on the GUI thread go through.
    assert net.createLink(netkit.points((0, 50), (100, 50)), 2, 'c', True, METRIC) is not None
    assert net.linkCount() == 3


def test_every_method_named_as_a_change_needs_the_gui_thread(net):
    # The check comes before the arguments are looked at: a call with a placeholder reaches nothing.
    # A method of one argument is given one (Python refuses the call of none before the method runs).
    def call(method):
        def attempt():
            try:
                method()
            except TypeError as error:
                if 'exactly one argument' not in str(error):
                    raise
                method(None)
        return attempt

    names = [n for n in dir(Kovari.NetInterface) if n.startswith(CHANGE_PREFIXES) or n in OTHER_CHANGES]
    assert OTHER_CHANGES <= set(names)
    assert {'createLink', 'removeLink', 'updateLink', 'setSceneSize', 'moveLinks', 'addSignalPhaseToLamp',
            'transferSignalPhase', 'openNetFle', 'saveRoadNet'} <= set(names)
    refused = {n: error_off_the_gui_thread(call(getattr(net, n))) for n in names}
    assert {n: m for n, m in refused.items() if m is None or 'GUI thread' not in m} == {}


def test_queries_answer_from_any_thread(net):
    a, b, connector = netkit.two_joined_links(net)
    queries = [
        lambda: net.linkCount(),
        lambda: sorted(link.id() for link in net.links()),
        lambda: net.findLink(a.id()).name(),
        lambda: [lane.id() for lane in net.findLink(b.id()).lanes()],
        lambda: net.findConnector(connector.id()).id(),
        lambda: net.connectorCount(),
        lambda: os.path.basename(net.netFilePath()),
        lambda: net.sceneScale(),
    ]
    for query in queries:
        assert on_other_thread(query) == query()


def test_a_script_made_interface_is_collected_cleanly():
    # When Python collects an interface a script made, its native destructor announces the object
    # gone while the wrapper itself is being freed: the announcement must not reach the freed
    # wrapper (this file also runs under AddressSanitizer), and nothing of it stays alive.
    class Own(Kovari.NetInterface):
        def linkCount(self):
            return 7

    for made in (Own, Kovari.NetInterface):
        refs = []
        for _ in range(20):
            own = made()
            refs.append(weakref.ref(own))
            assert own.linkCount() == (7 if made is Own else 0)
            assert own.findLink(1) is None
            del own
            gc.collect()
        assert all(ref() is None for ref in refs)


def test_an_interface_a_script_made_may_be_changed_from_any_thread():
    own = Kovari.NetInterface()
    assert on_other_thread(lambda: own.createLink(netkit.points((0, 0), (10, 0)), 1, 'x', True, METRIC)) is None
    assert on_other_thread(own.saveRoadNet) is False


def test_a_save_that_cannot_write_its_file_answers_false(net, capfd):
    netkit.two_joined_links(net)
    path = net.netFilePath()
    assert net.saveRoadNet() is True
    # A folder where the file was: the save cannot write it (a permission would not stop root).
    os.remove(path)
    os.mkdir(path)
    capfd.readouterr()
    assert net.saveRoadNet() is False
    printed = capfd.readouterr()
    assert '无法保存' in printed.out + printed.err  # the window's box, printed offscreen
    assert os.path.isdir(path) and os.listdir(path) == []
    assert net.linkCount() == 2


@pytest.mark.parametrize('lanes, text', [
    ((1, 2), '[错误信息] 连接段或车道连接不具有唯一性！'),  # the two links are joined already
    # A lane the link lacks is the script's mistake: a ValueError in the module's words, no box.
    ((3,), 'Kovari.NetInterface.createConnector(): argument 3 names lane 3 of link'),
], ids=['existing', 'bad lane'])
def test_an_editor_refusal_is_none_and_printed_not_a_box_left_open(net, capfd, lanes, text):
    a, b, connector = netkit.two_joined_links(net)
    capfd.readouterr()
    try:
        assert net.createConnector(a.id(), b.id(), list(lanes), list(lanes), 'again', True) is None
        printed = capfd.readouterr().err
    except ValueError as error:
        printed = str(error)
        assert '起始车道' not in capfd.readouterr().err
    assert text in printed
    assert net.connectors() == [connector] and len(connector.laneConnectors()) == 2


def vehicle_type(code, name, speed):
    record = Kovari._VehicleType()
    record.vehicleTypeCode, record.vehicleTypeName, record.avgSpeed = code, name, speed
    return record


# A type to add, whether it is added, the warning it gives (None for none) and the speed the
# network's type of that name has afterwards.
VEHICLE_TYPES = [
    ('a new name and code', vehicle_type(901, 'shuttle', 30), True, None, 30),
    ('a taken name', vehicle_type(902, 'shuttle', 70), False,
     'createVehicleType(): a vehicle type named "shuttle" exists (code {shuttle}): nothing is added, and an '
     'existing type cannot be changed', 30),
    ('a taken code', vehicle_type(1, 'minibus', 45), True,
     'createVehicleType(): the code 1 is the vehicle type "{first}"\'s: the new type "minibus" gets the code', 45),
]


def test_a_vehicle_type_is_added_by_a_new_name_and_never_changed(net, capfd):
    codes = {}
    for label, record, added, warning, speed in VEHICLE_TYPES:
        before = {t.vehicleTypeName: t.vehicleTypeCode for t in net.vehicleTypes()}
        codes.setdefault('first', next(name for name, code in before.items() if code == 1))
        capfd.readouterr()
        assert net.createVehicleType(record) is added, label
        err = capfd.readouterr().err
        types = {t.vehicleTypeName: t for t in net.vehicleTypes()}
        codes['shuttle'] = types['shuttle'].vehicleTypeCode
        if warning is None:
            assert 'createVehicleType' not in err, (label, err)
        else:
            assert warning.format(**codes) in err, (label, err)
        assert types[record.vehicleTypeName].avgSpeed == pytest.approx(speed), label
        if added:
            # Always the code after the largest, never the one given.
            assert types[record.vehicleTypeName].vehicleTypeCode == max(before.values()) + 1, label
    # A changed copy changes nothing.
    copy = [t for t in net.vehicleTypes() if t.vehicleTypeName == 'shuttle'][0]
    copy.avgSpeed = 99
    assert [t.avgSpeed for t in net.vehicleTypes() if t.vehicleTypeName == 'shuttle'] == [pytest.approx(30)]
