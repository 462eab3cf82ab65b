"""The network interface of the running window from a script: calling forms and their exact texts,
None where an object argument accepts it, the clean answers of the kinds whose models are not
built, locating points on the crossroads sample, and the interface's own bodies."""

import warnings

import pytest

import Kovari
from PySide2.QtCore import QPointF

import netkit
from netkit import METRIC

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
     "Kovari.NetInterface.createLink(): got multiple values for keyword argument 'linkName'"),
    ('locateOnCrid', lambda n: n.locateOnCrid(QPointF(), 1, cellCount=2), TypeError,
     "Kovari.NetInterface.locateOnCrid(): got multiple values for keyword argument 'cellCount'"),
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


def test_kinds_without_their_models_answer_empty(net):
    point = QPointF(0, 0)
    assert net.pedestrianRegions() == [] and net.findPedestrianRegion(1) is None
    assert net.pedestrianPaths() == [] and net.crosswalkSignalLamps() == []
    assert net.createPedestrianRectRegion(point, QPointF(5, 5)) is None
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
    # Python. A wrong result type warns and counts as none; a raising override prints, counts as
    # none and is asked again on the next call.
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
        assert capfd.readouterr().err.count('ValueError: no lanes here') == 2
