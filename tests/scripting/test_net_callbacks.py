"""The network callbacks of a script's PyCustomerNet, reached along the user's path: the load of a
network file calls the load hooks on the GUI thread, the boxed callbacks answer the window's file
dialogs (their name filter) and the network interface's links and connectors (the least distance
between centre-line points, the control legs of a connector's curves), and the drawing callbacks
stay off unless the script turns them on."""

import ctypes
import os
import threading

import Kovari
import pytest
from PySide2.QtGui import QVector3D
from PySide2.QtWidgets import QAction

import netkit
from kovarikit import KIT

KIT.kit_record_file_dialogs.argtypes = [ctypes.c_char_p]
KIT.kit_last_dialog_filter.restype = ctypes.c_char_p


class Net(Kovari.PyCustomerNet):
    """Answers through the boxes what its attributes say (None: declines)."""

    def __init__(self):
        super().__init__()
        self.calls = []
        self.filter = self.legs = self.min_dist = None

    def ref_netFileSuffix(self, suffix):
        self.calls.append(('ref_netFileSuffix', suffix.value))
        if self.filter is None:
            return False
        suffix.value = self.filter
        return True

    def ref_curvaturePrecision(self, item_type, item_id, extend1, extend2, precision):
        self.calls.append(('ref_curvaturePrecision', item_type, item_id, threading.get_ident()))
        if self.legs is None:
            return False
        extend1.value = extend2.value = self.legs
        return True

    def ref_curvatureMinDist(self, item_type, item_id, min_dist):
        self.calls.append(('ref_curvatureMinDist', min_dist.value))
        if self.min_dist is None:
            return False
        min_dist.value = self.min_dist
        return True

    def beforeLoadNet(self):
        self.calls.append(('beforeLoadNet', threading.get_ident()))

    def afterLoadNet(self):
        self.calls.append(('afterLoadNet', threading.get_ident()))


class Plugin(Kovari.KovaPlugin):
    def __init__(self, net):
        super().__init__('netCallbacksTest')
        self.net = net

    def customerNet(self):
        return self.net


@pytest.fixture(scope='module')
def net_hooks(app, tmp_path_factory):
    hooks = Net()
    window = Kovari.KovariFactory().build(Plugin(hooks), {'__workspace': str(tmp_path_factory.mktemp('net-hooks'))})
    assert window is not None
    yield window, hooks
    window.deleteLater()


def test_loading_a_network_calls_the_load_hooks_on_the_gui_thread(net_hooks, tmp_path):
    _, net_hooks = net_hooks
    net_hooks.calls.clear()
    netkit.fresh_network(tmp_path)
    names = [c for c in net_hooks.calls if c[0] in ('beforeLoadNet', 'afterLoadNet')]
    # Making the empty file loads it once, opening it loads it again: each load is one pair.
    assert names and [c[0] for c in names] == ['beforeLoadNet', 'afterLoadNet'] * (len(names) // 2)
    assert {c[1] for c in names} == {threading.get_ident()}


def test_drawing_callbacks_stay_off_without_an_override(net_hooks):
    _, net_hooks = net_hooks
    assert net_hooks.isPermitForCustDraw() is False


@pytest.fixture
def dialogs():
    """The window's file dialogs answered by the test kit; (answer(path), last filter)."""
    yield (lambda path: KIT.kit_record_file_dialogs(str(path).encode()),
           lambda: KIT.kit_last_dialog_filter().decode())
    KIT.kit_restore_dialogs()


def test_the_new_and_open_dialogs_offer_the_filter_the_script_answers(net_hooks, dialogs, tmp_path):
    window, hooks = net_hooks
    answer, last_filter = dialogs
    new, open_ = window.findChild(QAction, 'actionNewFile'), window.findChild(QAction, 'actionOpenFile')
    path = tmp_path / 'script.kova'
    hooks.filter = 'Script networks (*.kova)'
    try:
        answer(path)
        new.trigger()
        assert last_filter() == 'Script networks (*.kova)'
        assert os.path.samefile(Kovari.kovariIFace().netInterface().netFilePath(), str(path))
        answer(path)
        open_.trigger()
        assert last_filter() == 'Script networks (*.kova)'
    finally:
        hooks.filter = None
    # Asked with the built-in filter, which stays when the script declines.
    asked = [c[1] for c in hooks.calls if c[0] == 'ref_netFileSuffix']
    assert asked[:2] == ['KOVARI Files (*.kova)', 'KOVARI Files (*.kova);;KOVARI Files (*.backup)']
    answer('')  # cancelled
    open_.trigger()
    assert last_filter() == 'KOVARI Files (*.kova);;KOVARI Files (*.backup)'


def test_links_and_connectors_made_by_a_script_follow_the_distances_its_callbacks_answer(net_hooks, tmp_path):
    _, hooks = net_hooks
    net = netkit.fresh_network(tmp_path)

    def link(points, name):
        made = net.createLink(points, 1, name, True, netkit.METRIC)
        assert made is not None
        return made

    def link_from_lane_points(y, name):
        """A one-lane link from its lane's points (metres): 21 points 2 m apart; its centre points."""
        def line(dy):
            return [QVector3D(x, y + dy, 0) for x in range(0, 42, 2)]
        made = net.createLink3DWithLanePoints(line(0), [{'right': line(-1.75), 'center': line(0), 'left': line(1.75)}],
                                              name, True, netkit.METRIC)
        assert made is not None
        return len(made.centerBreakPoints())

    def corner(dy):
        """Two one-lane links meeting at a right angle, joined by a connector; its lane's length."""
        a = link(netkit.points((0.0, dy), (100.0, dy)), 'a')
        b = link(netkit.points((130.0, dy + 30.0), (130.0, dy + 130.0)), 'b')
        connector = net.createConnector(a.id(), b.id(), [1], [1], '', True)
        assert connector is not None
        return connector, connector.laneConnectors()[0].length(netkit.METRIC)

    hooks.calls.clear()
    kept = link_from_lane_points(0.0, 'declined')
    plain, plain_length = corner(0.0)
    hooks.min_dist, hooks.legs = 5.0, 0.5
    try:
        thinned = link_from_lane_points(50.0, 'answered')
        answered, answered_length = corner(400.0)
    finally:
        hooks.min_dist = hooks.legs = None
    assert kept == 21 and thinned < kept
    # Short control legs pull the curve towards the straight chord between the two lane ends.
    chord = ((130.0 - 100.0) ** 2 + 30.0 ** 2) ** 0.5
    assert chord <= answered_length < plain_length
    asked = [c for c in hooks.calls if c[0] == 'ref_curvaturePrecision']
    assert {(c[1], c[2]) for c in asked} >= {(answered.gtype(), answered.id()), (plain.gtype(), plain.id())}
    assert {c[3] for c in asked} == {threading.get_ident()}
