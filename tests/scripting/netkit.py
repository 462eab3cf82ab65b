"""Shared pieces of the network tests: the one main window of a test process (a process holds at
most one), a fresh empty network file opened through the network interface at a chosen scale, and
the small networks the tests stand their objects on. Lengths given to the builders are metres."""

import os

import pytest

import Kovari
from PySide2.QtCore import QPointF

METRIC = Kovari.UnitOfMeasure.Metric
DEFAULT = Kovari.UnitOfMeasure.Default

_window = []


def main_window(app, folder):
    """Builds the window once per process (its workspace in folder) and answers it afterwards."""
    if not _window:
        window = Kovari.KovariFactory().build(None, {'__workspace': str(folder)})
        assert window is not None
        _window.append(window)
    return _window[0]


def fresh_network(folder, name='net.kova', scale=1.0):
    """Creates an empty network file in folder, opens it through the interface and sets its scale
    (metres per scene pixel); answers the network interface."""
    net = Kovari.kovariIFace().netInterface()
    path = os.path.join(str(folder), name)
    assert net.createEmptyNetFile(path)
    net.openNetFle(path)
    assert os.path.samefile(net.netFilePath(), path)
    assert net.linkCount() == 0
    net.setPixelRatio(scale)
    assert net.sceneScale() == pytest.approx(scale)
    return net


def points(*xy):
    return [QPointF(x, y) for x, y in xy]


def straight_link(net, x0, x1, lanes=2, y=0.0, name=''):
    """A link along x from x0 to x1 at height y (metres), lanes 3.5 m wide."""
    link = net.createLink(points((x0, y), (x1, y)), lanes, name, True, METRIC)
    assert link is not None
    return link


def two_joined_links(net, lanes=2):
    """Links a (0..100 m) and b (110..200 m) along x, joined lane by lane by one connector."""
    a = straight_link(net, 0, 100, lanes, name='a')
    b = straight_link(net, 110, 200, lanes, name='b')
    numbers = list(range(1, lanes + 1))
    connector = net.createConnector(a.id(), b.id(), numbers, numbers, 'a-b', True)
    assert connector is not None and len(connector.laneConnectors()) == lanes
    return a, b, connector


def is_gone(obj):
    """True when using obj raises the error of an object the system no longer has."""
    probe = getattr(obj, 'id', None) or getattr(obj, 'intervalId')
    try:
        probe()
    except RuntimeError:
        return True
    return False
