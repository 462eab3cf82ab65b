"""The running window's interfaces for the examples: once KovariFactory.build has made the window
there is one of each, and kovariIFace() and its getters answer None only before that."""

import Kovari


def window() -> Kovari.KovaInterface:
    """The window's interface; the window must be built."""
    interface = Kovari.kovariIFace()
    assert interface is not None, 'build the window with KovariFactory.build first'
    return interface


def simu() -> Kovari.SimuInterface:
    """The simulation interface of the built window."""
    interface = window().simuInterface()
    assert interface is not None
    return interface


def net() -> Kovari.NetInterface:
    """The network interface of the built window."""
    interface = window().netInterface()
    assert interface is not None
    return interface
