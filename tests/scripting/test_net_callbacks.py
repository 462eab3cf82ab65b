"""The network callbacks of a script's PyCustomerNet, reached along the user's path: the load of a
network file calls the load hooks on the GUI thread, and the drawing callbacks stay off unless the
script turns them on."""

import threading

import Kovari
import pytest

import netkit


class Net(Kovari.PyCustomerNet):
    def __init__(self):
        super().__init__()
        self.calls = []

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
    yield hooks
    window.deleteLater()


def test_loading_a_network_calls_the_load_hooks_on_the_gui_thread(net_hooks, tmp_path):
    net_hooks.calls.clear()
    netkit.fresh_network(tmp_path)
    names = [c for c in net_hooks.calls if c[0] in ('beforeLoadNet', 'afterLoadNet')]
    # Making the empty file loads it once, opening it loads it again: each load is one pair.
    assert names and [c[0] for c in names] == ['beforeLoadNet', 'afterLoadNet'] * (len(names) // 2)
    assert {c[1] for c in names} == {threading.get_ident()}


def test_drawing_callbacks_stay_off_without_an_override(net_hooks):
    assert net_hooks.isPermitForCustDraw() is False
