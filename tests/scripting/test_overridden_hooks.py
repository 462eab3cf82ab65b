"""Which per-vehicle hooks (and the lamp step's per-lamp hook) a script's simulator overrides, as the
kernel asks once per run (through the test kit): the plain name, the ref_ name or the ref_..._unit
name on a script class or on the object counts; a native simulator, a class answering attribute
lookups itself and a bound class other than the simulator classes are asked for every hook."""

import Kovari
import pytest

from kovarikit import KIT, address


def answer(simulator):
    text = KIT.kit_overridden_hooks(address(simulator) if simulator is not None else None).decode()
    return text if text == '*' else set(filter(None, text.split(',')))


class Quiet(Kovari.PyCustomerSimulator):
    def afterStop(self):  # not a per-vehicle hook
        pass


class Boxed(Kovari.PyCustomerSimulator):
    def ref_calcAcce(self, vehicle, acce):
        return False


class Metric(Kovari.PyCustomerSimulator):
    def ref_reSetSpeed_unit(self, vehicle, speed, unit):
        return False


class Plain(Kovari.PyCustomerSimulator):
    def afterStep(self, vehicle):
        pass

    def reCalcToLeftLane(self, vehicle):
        return False


class Lamps(Kovari.PyCustomerSimulator):
    def calcLampColor(self, lamp):  # the lamp step's per-lamp hook
        return False


class Inherited(Boxed, Plain):
    pass


class Direct(Kovari.CustomerSimulator):
    def isStopDriving(self, vehicle):
        return False


class Dynamic(Kovari.PyCustomerSimulator):
    def __getattr__(self, name):
        raise AttributeError(name)


def given_on_the_object():
    simulator = Quiet()
    simulator.nextPoint = lambda vehicle, result: False
    return simulator


CASES = [
    ('nothing', Quiet, set()),
    ('bare-class', Kovari.PyCustomerSimulator, set()),
    ('boxed', Boxed, {'calcAcce'}),
    ('unit-form', Metric, {'reSetSpeed'}),
    ('plain', Plain, {'afterStep', 'reCalcToLeftLane'}),
    ('lamp-hook', Lamps, {'calcLampColor'}),
    ('inherited', Inherited, {'calcAcce', 'afterStep', 'reCalcToLeftLane'}),
    ('base-class', Direct, {'isStopDriving'}),
    ('on-the-object', given_on_the_object, {'nextPoint'}),
    ('getattr', Dynamic, '*'),
    ('native', None, '*'),
]


@pytest.mark.parametrize('make, expected', [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_the_hooks_a_simulator_overrides(make, expected):
    simulator = make() if make is not None else None
    assert answer(simulator) == expected


def test_a_hook_given_later_is_in_the_next_answer():
    simulator = Quiet()
    assert answer(simulator) == set()
    Quiet.beforeMergingToLane = lambda self, vehicle, keep_on: None
    try:
        assert answer(simulator) == {'beforeMergingToLane'}
    finally:
        del Quiet.beforeMergingToLane
    assert answer(simulator) == set()
