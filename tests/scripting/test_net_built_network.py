"""The T-junction of examples/python/build_network.py built from a script at scale 1 and 0.5, saved
and reopened: every lane connector joins lanes the network knows on its connector's links, every
route starts on its decision point's link and runs over joined links with shares summing to 1,
every lamp stands on a lane connector with a phase, and lengths given in metres read back so.
Each lane lists the lane connectors that leave and enter it, before saving and after reopening.
Lane connectors keep their lanes and connector across the save but not their ids: the network file
stores a lane connector by its connector and its two lanes only, and reading gives it a new id."""

import importlib.machinery
import os
import sys
import types

import pytest

import Kovari

import netkit
from conftest import EXAMPLES
from netkit import DEFAULT, METRIC


def example_module():
    path = os.path.join(EXAMPLES, 'python', 'build_network.py')
    # As when it runs as a script: its folder's modules (window_interfaces) can be imported.
    if os.path.dirname(path) not in sys.path:
        sys.path.append(os.path.dirname(path))
    loader = importlib.machinery.SourceFileLoader('build_network', path)
    module = types.ModuleType(loader.name)
    module.__file__ = path
    loader.exec_module(module)
    return module


@pytest.fixture(scope='module')
def window(app, tmp_path_factory):
    return netkit.main_window(app, tmp_path_factory.mktemp('workspace'))


def expect_consistent(net):
    joined = set()
    lane_connectors = {}
    for connector in net.connectors():
        joined.add((connector.fromLink().id(), connector.toLink().id()))
        assert connector.laneConnectors(), connector.id()
        for lc in connector.laneConnectors():
            from_lane, to_lane = lc.fromLane(), lc.toLane()
            assert net.findLane(from_lane.id()) is from_lane and net.findLane(to_lane.id()) is to_lane
            assert from_lane.link() is connector.fromLink() and to_lane.link() is connector.toLink()
            assert net.findLaneConnector(from_lane.id(), to_lane.id()) is lc
            assert lc in from_lane.toLaneConnectors() and lc in to_lane.fromLaneConnectors()
            assert from_lane.toLaneObject(lc.id()) is lc and to_lane.fromLaneObject(lc.id()) is lc
            lane_connectors[lc.id()] = lc
    for point in net.decisionPoints():
        assert sum(r.ratio for r in point.routingFLowRatios()) == pytest.approx(1.0)
        for routing in point.routings():
            links = routing.getLinks()
            assert len(links) >= 2 and links[0] is point.link()
            for first, second in zip(links, links[1:]):
                assert (first.id(), second.id()) in joined, 'route %d breaks after %d' % (routing.id(), first.id())
    for lamp in net.signalLamps():
        assert type(lamp.laneObject()) is Kovari.ILaneConnector
        assert lamp.laneObject() is lane_connectors[lamp.laneObject().id()]
        assert lamp.signalPhase() is not None


def lane_pairs(net):
    """Each lane connector by its connector and lanes, with the lanes' own lists of leaving and
    entering lane connectors told the same way."""
    def pair(lc):
        return lc.connector().id(), lc.fromLane().id(), lc.toLane().id()
    joins = sorted(pair(lc) for c in net.connectors() for lc in c.laneConnectors())
    leaving = sorted(pair(lc) for link in net.links() for lane in link.lanes() for lc in lane.toLaneConnectors())
    entering = sorted(pair(lc) for link in net.links() for lane in link.lanes() for lc in lane.fromLaneConnectors())
    assert leaving == joins and entering == joins
    return joins


@pytest.mark.parametrize('scale', [1.0, 0.5], ids=['scale1', 'scale0.5'])
def test_the_junction_built_from_a_script_is_whole_after_saving_and_reopening(window, tmp_path, scale):
    example = example_module()
    net = netkit.fresh_network(tmp_path, 'junction.kova', scale)
    junction = example.Junction(net)
    junction.build()
    built = junction.counts()
    expect_consistent(net)
    pairs_built = lane_pairs(net)
    held = list(net.links())

    assert net.saveRoadNet()
    net.openNetFle(str(tmp_path / 'junction.kova'))

    assert [netkit.is_gone(link) for link in held] == [True] * len(held)
    assert junction.counts() == built
    assert built['links'] == 6 and built['queue counters'] == 3
    assert net.sceneScale() == pytest.approx(scale)
    expect_consistent(net)
    assert lane_pairs(net) == pairs_built
    for link in net.links():
        assert link.length(METRIC) == pytest.approx(example.ARM, abs=1e-3)
        assert link.length(DEFAULT) == pytest.approx(example.ARM / scale, abs=1e-3)
        assert len(link.lanes()) == 2
    for counter in net.vehiQueueCounters():
        assert counter.aggregateInterval() == example.AGGREGATE
        assert counter.distToStart(METRIC) == pytest.approx(example.ARM - 5, abs=1e-3)
