"""A script without a window: importing the module loads no window library, and the headless host
(KovariHeadless) reads a copy of the crossroads through the network document with the plug-in's
network hooks in the read's order, runs it and writes its results, all without ever loading the
window library, and saves it through the network interface; the links and connectors the window's
editors build it refuses, saying so. One host per process: the tests share
it, in order."""

import os
import shutil

import pytest
from PySide2.QtCore import QPointF
from PySide2.QtGui import QVector3D

import Kovari

METRIC = Kovari.UnitOfMeasure.Metric


def mapped_libraries():
    with open('/proc/self/maps') as maps:
        return {line.split()[-1].rsplit('/', 1)[-1] for line in maps if line.rstrip().endswith('.so')}


class Net(Kovari.PyCustomerNet):
    def __init__(self, log):
        super().__init__()
        self.log = log

    def beforeLoadNet(self):
        self.log.append('beforeLoadNet')

    def afterLoadNet(self):
        links = Kovari.kovariIFace().netInterface().linkCount()
        self.log.append('afterLoadNet %d links' % links)


class Simulator(Kovari.PyCustomerSimulator):
    def __init__(self, log):
        super().__init__()
        self.log = log
        self.result_dir = None

    def writeSimuResult(self, dataDir):
        self.result_dir = dataDir

    def afterStop(self):
        self.log.append('afterStop')
        from PySide2.QtCore import QTimer
        from PySide2.QtWidgets import QApplication
        QTimer.singleShot(0, QApplication.instance().quit)


class Plugin(Kovari.KovaPlugin):
    def __init__(self, log):
        super().__init__('headlessScript')
        self.net = Net(log)
        self.simulator = Simulator(log)

    def customerNet(self):
        return self.net

    def customerSimulator(self):
        return self.simulator


def test_importing_the_module_loads_no_window_library():
    assert 'libKOVA_WIN.so' not in mapped_libraries()
    assert 'libKOVA_MODEL_GUI.so' not in mapped_libraries()


@pytest.fixture(scope='module')
def host(app, tmp_path_factory):
    """The host, built once, with the crossroads read and not yet run."""
    folder = tmp_path_factory.mktemp('headless')
    network = folder / 'crossroads.kova'
    from conftest import EXAMPLES
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), network)
    (folder / 'workspace').mkdir()
    log = []
    plugin = Plugin(log)
    config = {'__workspace': str(folder / 'workspace'), '__netfilepath': str(network),
              '__simuafterload': False, '__accemultiples': 100, '__simutimeinterval': 60}
    iface = Kovari.KovariHeadless().build(plugin, config)
    return iface, plugin, log, network


def test_the_host_reads_the_network_with_the_hooks_in_order(host):
    iface, plugin, log, network = host
    assert Kovari.kovariIFace() is not None
    assert Kovari.kovariPlugin() is not None
    assert log[0] == 'beforeLoadNet'
    assert log[1].startswith('afterLoadNet ') and log[1] != 'afterLoadNet 0 links', log
    assert iface.netInterface().linkCount() > 0
    assert not iface.simuInterface().isRunning()


def test_a_second_window_or_host_is_refused(host):
    with pytest.raises(RuntimeError, match='already built'):
        Kovari.KovariHeadless().build(None, {})
    # The window's build names what is there: the headless host, not a main window.
    with pytest.raises(RuntimeError, match='a headless host is already built') as raised:
        Kovari.KovariFactory().build(None, {})
    assert 'main window' not in str(raised.value)


def test_the_host_runs_the_network_and_writes_its_results_without_the_window(app, host):
    iface, plugin, log, network = host
    iface.simuInterface().startSimu()
    assert iface.simuInterface().isRunning()
    app.exec_()
    assert log[-1] == 'afterStop'
    result = plugin.simulator.result_dir
    assert result and os.path.isdir(result)
    assert os.path.isfile(os.path.join(result, '轨迹_车辆轨迹.csv')), os.listdir(result)
    assert 'libKOVA_WIN.so' not in mapped_libraries()


def test_the_host_saves_the_network_through_the_network_interface(host):
    """The window's saveRoadNet, answered by the host: the network goes into its file (one more log
    row, the run period the configuration set stored), still without the window library."""
    import sqlite3
    iface, plugin, log, network = host

    def stored(query):
        with sqlite3.connect('file:%s?mode=ro' % network, uri=True) as db:
            return db.execute(query).fetchone()[0]

    logged = stored('select count(*) from Logger')
    assert iface.netInterface().saveRoadNet() is True
    assert stored('select count(*) from Logger') == logged + 1
    assert stored('select simuTimeInterval from SimulateConfiguration') == 60
    assert 'libKOVA_WIN.so' not in mapped_libraries()


# The creations the window's editors carry out: the host has none, and says so rather than answer None.
POINTS = [QPointF(0, 50), QPointF(100, 50)]
WINDOW_CREATIONS = [
    ('createLink', lambda net: net.createLink(POINTS, 2, 'a', True, METRIC), 'links'),
    ('createLink3D', lambda net: net.createLink3D([QVector3D(0, 50, 0), QVector3D(100, 50, 0)], 2), 'links'),
    ('createLinkWithLaneWidth', lambda net: net.createLinkWithLaneWidth(POINTS, [3.5, 3.5]), 'links'),
    ('createConnector', lambda net: net.createConnector(*first_two_link_ids(net), [1], [1]), 'connectors'),
]


def first_two_link_ids(net):
    ids = sorted(link.id() for link in net.links())
    return ids[0], ids[1]


@pytest.mark.parametrize('method, call, what', WINDOW_CREATIONS, ids=[c[0] for c in WINDOW_CREATIONS])
def test_the_host_refuses_the_creations_of_the_windows_editors(host, method, call, what):
    iface = host[0]
    net = iface.netInterface()
    links, connectors = net.linkCount(), net.connectorCount()
    with pytest.raises(RuntimeError) as refused:
        call(net)
    assert str(refused.value).startswith('Kovari.NetInterface.%s(): the headless host cannot create %s' % (method, what))
    assert 'build the main window (KovariFactory)' in str(refused.value)
    assert (net.linkCount(), net.connectorCount()) == (links, connectors)
