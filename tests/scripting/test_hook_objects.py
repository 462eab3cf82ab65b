"""The objects a per-vehicle hook hands to a script are made once and used again: a vehicle's object
while the vehicle is there, the value boxes of the calls that did not keep theirs, and the script's
override, looked up once. Called from native code as the kernel calls it (the test kit)."""

import ctypes
import gc
import weakref

import Kovari
import pytest

from kovarikit import KIT, address


def calc_acce_of(simulator, vehicle, acce):
    """(answer, acce) as the native caller sees them, from the plain form for that native vehicle."""
    value = ctypes.c_double(acce)
    answer = KIT.kit_calc_acce_of(address(simulator), vehicle, ctypes.byref(value))
    return bool(answer), value.value


@pytest.fixture
def vehicles():
    """Makes native vehicles (vehicles.gone(v) deletes one); the rest are deleted at the end."""
    made = []

    def make():
        made.append(KIT.kit_new_vehicle())
        return made[-1]

    def gone(vehicle):
        made.remove(vehicle)
        KIT.kit_delete_vehicle(vehicle)

    make.gone = gone
    yield make
    for vehicle in made:
        KIT.kit_delete_vehicle(vehicle)


class Counting(Kovari.PyCustomerSimulator):
    """Counts its calls on the vehicle object itself (without keeping the object), notes each box's
    value, keeps the boxes when asked, and answers the value plus one."""

    def __init__(self, keep_boxes=False):
        super().__init__()
        self.counts = []
        self.seen = []
        self.boxes = []
        self.keep_boxes = keep_boxes

    def ref_calcAcce(self, vehicle, acce):
        vehicle.calls = getattr(vehicle, 'calls', 0) + 1
        self.counts.append(vehicle.calls)
        self.seen.append(acce.value)
        if self.keep_boxes:
            self.boxes.append(acce)
        acce.value += 1
        return True


def test_a_vehicle_keeps_its_object_until_it_goes(vehicles):
    simulator = Counting()
    first, second = vehicles(), vehicles()
    for vehicle in (first, first, second, first):
        calc_acce_of(simulator, vehicle, 0.0)
    # The script's attribute stays on the vehicle's object between calls, one object per vehicle.
    assert simulator.counts == [1, 2, 1, 3]

    kept = []
    simulator.ref_calcAcce = lambda vehicle, acce: kept.append(vehicle) or True
    calc_acce_of(simulator, first, 0.0)
    vehicles.gone(first)
    with pytest.raises(RuntimeError):
        kept[0].id()
    del simulator.ref_calcAcce
    # A vehicle made afterwards (often at the freed address) comes as a new object.
    for vehicle in (vehicles(), second):
        calc_acce_of(simulator, vehicle, 0.0)
    assert simulator.counts[-2:] == [1, 2]


@pytest.mark.parametrize('keep_boxes', [False, True], ids=['boxes let go', 'boxes kept'])
def test_each_call_gets_a_box_with_the_callers_value(vehicles, keep_boxes):
    simulator = Counting(keep_boxes)
    vehicle = vehicles()
    # Answers within the vehicle's bounds (-7.5 to 5), which the dispatch takes.
    answers = [calc_acce_of(simulator, vehicle, value) for value in (1.5, -2.0, 3.25)]
    assert answers == [(True, 2.5), (True, -1.0), (True, 4.25)]
    assert simulator.seen == [1.5, -2.0, 3.25]
    for box in simulator.boxes:
        with pytest.raises(RuntimeError):
            box.value


class Nesting(Kovari.PyCustomerSimulator):
    """Asks another simulator's hook from inside its own: two boxes of one kind lent at once."""

    def __init__(self, inner, vehicle):
        super().__init__()
        self.inner, self.vehicle = inner, vehicle

    def ref_calcAcce(self, vehicle, acce):
        before = acce.value
        self.inner_answer = calc_acce_of(self.inner, self.vehicle, 2.0)
        self.untouched = acce.value == before
        acce.value = before * 2
        return True


def test_a_hook_asked_inside_another_gets_a_box_of_its_own(vehicles):
    inner = Counting()
    vehicle = vehicles()
    outer = Nesting(inner, vehicle)
    assert calc_acce_of(outer, vehicle, 2.5) == (True, 5.0)
    assert outer.inner_answer == (True, 3.0)
    assert outer.untouched
    # Both boxes went back: the next calls still get the callers' values.
    assert calc_acce_of(outer, vehicle, 1.0) == (True, 2.0)
    assert inner.seen == [2.0, 2.0]


def test_the_override_looked_up_once_follows_the_scripts_changes(vehicles):
    class Law(Kovari.PyCustomerSimulator):
        def ref_calcAcce(self, vehicle, acce):
            acce.value = 1.0
            return True

    class Derived(Law):
        pass

    def answering(value):
        def law(*args):
            args[-1].value = value
            return True
        return law

    simulator, vehicle = Derived(), vehicles()
    answers = [calc_acce_of(simulator, vehicle, 0.0)[1]]
    Law.ref_calcAcce = answering(2.0)  # a base class of the object's class changed
    answers.append(calc_acce_of(simulator, vehicle, 0.0)[1])
    simulator.ref_calcAcce = answering(3.0)  # set on the object itself
    answers.append(calc_acce_of(simulator, vehicle, 0.0)[1])
    del simulator.ref_calcAcce
    answers.append(calc_acce_of(simulator, vehicle, 0.0)[1])
    Derived.ref_calcAcce = answering(4.0)  # the object's own class changed
    answers.append(calc_acce_of(simulator, vehicle, 0.0)[1])
    assert answers == [1.0, 2.0, 3.0, 2.0, 4.0]


class Negative(Kovari.PyCustomerSimulator):
    def ref_calcAcce(self, vehicle, acce):
        acce.value = -5.0
        return True


def test_a_simulator_the_script_drops_goes_and_a_new_one_answers_for_itself(vehicles):
    vehicle = vehicles()
    simulator = Counting()
    calc_acce_of(simulator, vehicle, 0.0)
    gone = weakref.ref(simulator)
    del simulator
    gc.collect()
    assert gone() is None
    # New simulators, of two classes in turn, often at a freed one's address.
    answers = []
    for cls in (Negative, Counting, Negative, Counting):
        simulator = cls()
        answers.append(calc_acce_of(simulator, vehicle, 0.0))
        del simulator
        gc.collect()
    assert answers == [(True, -5.0), (True, 1.0), (True, -5.0), (True, 1.0)]


@pytest.mark.parametrize('keys, stride', [
    (40, 8),      # few keys: most operations meet a key that is there
    (3000, 64),   # many: the table grows several times, long probe runs
    (3000, 4096), # page-aligned, as large objects are
])
@pytest.mark.parametrize('seed', [1, 2])
def test_the_table_of_kept_objects_agrees_with_a_map(keys, stride, seed):
    # The vehicles' objects are found again by their native address in a table of the module's
    # own; erasing shifts entries back, the part a wrong step would lose objects in.
    assert KIT.kit_address_table_against_a_map(60000, keys, stride, seed) == -1
