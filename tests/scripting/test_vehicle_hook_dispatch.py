"""The acceleration hook, both forms of its pair, called from native code as the kernel calls it
(the test kit): what a script's override receives and what the native caller gets back, on this
thread and on several native threads at once."""

import ctypes

import Kovari
import pytest

from kovarikit import KIT, address

U = Kovari.UnitOfMeasure
NULL_UNIT = 99


def calc_acce(simulator, acce, unit):
    """(answer, acce, unit) as the native caller sees them; unit -1 asks the plain form."""
    value, measure = ctypes.c_double(acce), ctypes.c_int(unit)
    answer = KIT.kit_calc_acce(address(simulator), ctypes.byref(value), ctypes.byref(measure))
    return bool(answer), value.value, measure.value


class PlainForm(Kovari.CustomerSimulator):
    """The one Python method serving both forms of the pair; keeps what it received."""

    def __init__(self):
        super().__init__()
        self.received = []

    def calcAcce(self, vehicle, acce, unit='none given'):
        self.received.append((vehicle, acce, unit))
        return True


class Boxed(Kovari.PyCustomerSimulator):
    """Answers in another unit than it was asked in, through the boxes."""

    def __init__(self):
        super().__init__()
        self.received = []

    def ref_calcAcce(self, vehicle, acce):
        self.received.append(('plain', acce.value))
        return False

    def ref_calcAcce_unit(self, vehicle, acce, unit):
        self.received.append(('unit', acce.value, unit.value))
        acce.value = 2.5
        unit.value = U.Pixel
        return True


class Raising(Kovari.PyCustomerSimulator):
    def ref_calcAcce_unit(self, vehicle, acce, unit):
        acce.value = 3.0
        raise ValueError('the law failed')


@pytest.mark.parametrize('unit, received', [
    (-1, (None, 1.5, 'none given')),
    (int(U.Metric), (None, 1.5, U.Metric)),
    (int(U.Pixel), (None, 1.5, U.Pixel)),
    (int(U.Default), (None, 1.5, U.Default)),
    (NULL_UNIT, (None, 1.5, None)),
])
def test_the_plain_name_gets_copies_and_the_unit_the_caller_designates(unit, received):
    simulator = PlainForm()
    answer, acce, back = calc_acce(simulator, 1.5, unit)
    assert simulator.received == [received]
    # A copy: the caller's value and unit are unchanged, only the answer comes back.
    assert (answer, acce, back) == (True, 1.5, unit)


def test_the_boxed_chain_writes_value_and_unit_back():
    simulator = Boxed()
    assert calc_acce(simulator, 1.5, -1) == (False, 1.5, -1)
    assert calc_acce(simulator, 1.5, int(U.Metric)) == (True, 2.5, int(U.Pixel))
    assert simulator.received == [('plain', 1.5), ('unit', 1.5, U.Metric)]


def test_a_raising_law_gives_false_and_its_box_is_still_copied_back(capfd):
    simulator = Raising()
    assert calc_acce(simulator, 1.5, int(U.Metric)) == (False, 3.0, int(U.Metric))
    assert 'the law failed' in capfd.readouterr().err
    # Tried again on the next call.
    assert calc_acce(simulator, 1.0, int(U.Metric)) == (False, 3.0, int(U.Metric))


def test_several_native_threads_reach_the_override_one_call_at_a_time():
    simulator = Boxed()
    answered = KIT.kit_calc_acce_on_threads(address(simulator), 4, 500)
    assert answered == 2000
    assert len(simulator.received) == 2000
    assert all(r == ('unit', 0.0, U.Metric) for r in simulator.received)
