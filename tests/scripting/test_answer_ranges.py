"""Speeds and accelerations a script hands to a vehicle, through a hook's answer or a vehicle
setter, follow the vehicle's range rules: a boxed speed answer below 0 and a boxed acceleration
beyond the vehicle's own bounds are refused once per hook and run with a warning (the kernel's own
value applies, as for NaN), as is a driven speed above the vehicle's maximum; a setter refuses a value outside its field's range with a ValueError
naming the range; a per-vehicle callback changes only the vehicle it was handed. Called from
native code as the kernel calls it (the test kit)."""

import ctypes

import Kovari
import pytest

from kovarikit import KIT, address
from test_hook_answers import BOXES, SIM, U, call_out_hook, with_override
from test_hook_errors import end_run

# Speed hooks, boxed, with the speed handed over: a speed below 0 is refused in either form.
SPEED_HOOKS = ['reSetSpeed', 'reCalcdesirSpeed', 'calcMaxLimitedSpeed', 'calcSpeedLimitByLane']
SPEED_CASES = [(hook, unit) for hook in SPEED_HOOKS for unit in (None, U.Metric)]


def answering(name, value, unit=None):
    """A script simulator whose `name` writes value (and unit) into its boxes and answers True."""

    def override(self, *args):
        boxes = [a for a in args if isinstance(a, BOXES)]
        boxes[0].value = value
        if unit is not None:
            boxes[-1].value = unit
        return True

    return with_override(SIM, name, override)


@pytest.mark.parametrize('hook, unit', SPEED_CASES, ids=[h + ('' if u is None else '_unit') for h, u in SPEED_CASES])
def test_a_speed_answer_below_zero_is_refused_once_per_hook_and_run(capsys, hook, unit):
    end_run()
    capsys.readouterr()
    name = 'ref_' + hook + ('' if unit is None else '_unit')
    refused = answering(name, -50 / 3.6)
    for _ in range(3):
        answer, values, _ = call_out_hook(refused, hook, [12.0], unit)
        assert (answer, values) == (0, [12.0]), 'the kernel keeps its own speed'
    err = capsys.readouterr().err
    assert err.count('warning') == 1, err
    assert '%s answered a speed below 0 in a value box (-13.8889, give 0 or more)' % name in err
    end_run()
    assert '%s gave 3 answer(s) that were not used in this run' % name in capsys.readouterr().err
    # Standing still is a speed.
    assert call_out_hook(answering(name, 0.0), hook, [12.0], unit)[:2] == (1, [0.0])


# The interface's own vehicle: maximum acceleration 5, maximum deceleration 7.5 (scene units; with
# no network open a metre is a scene unit). (hook form, answer, taken)
ACCELERATION_CASES = [
    ('calcAcce', 5.0, True), ('calcAcce', -7.5, True), ('calcAcce', 0.0, True),
    ('calcAcce', 5.5, False), ('calcAcce', -8.0, False), ('calcAcce', 1e9, False),
    ('calcAcce_unit', 4.0, True), ('calcAcce_unit', -7.6, False),
    ('reSetAcce', -2.0, True), ('reSetAcce', 6.0, False),
]


def asked_on_a_kit_vehicle(capsys, ask):
    """ask(vehicle) on a fresh interface vehicle in a run of its own; (its answer, standard error)."""
    end_run()
    capsys.readouterr()
    vehicle = KIT.kit_new_vehicle()
    try:
        result = ask(vehicle)
    finally:
        KIT.kit_delete_vehicle(vehicle)
    err = capsys.readouterr().err
    end_run()
    return result, err


def acceleration_of(simulator, form, vehicle, given):
    value = ctypes.c_double(given)
    if form == 'calcAcce':
        return KIT.kit_calc_acce_of(address(simulator), vehicle, ctypes.byref(value)), value.value
    if form == 'reSetAcce':
        return KIT.kit_reset_acce_of(address(simulator), vehicle, ctypes.byref(value)), value.value
    unit = ctypes.c_int(int(U.Metric))
    return KIT.kit_calc_acce_unit_of(address(simulator), vehicle, ctypes.byref(value), ctypes.byref(unit)), value.value


@pytest.mark.parametrize('form, answer, taken', ACCELERATION_CASES)
def test_an_acceleration_answer_beyond_the_vehicles_bounds_is_refused(capsys, form, answer, taken):
    simulator = answering('ref_' + form, answer, U.Metric if form.endswith('_unit') else None)
    result, err = asked_on_a_kit_vehicle(capsys, lambda vehicle: acceleration_of(simulator, form, vehicle, 1.0))
    assert result == ((1, answer) if taken else (0, 1.0))
    if taken:
        assert err == ''
    else:
        assert 'ref_%s answered an acceleration beyond the vehicle\'s bounds in a value box' % form in err
        assert 'give -7.5 to 5' in err


# The speeds a vehicle drives at are bounded by its maximum speed (the interface's vehicle: 22.22 scene
# units/s, a metre a scene unit with no network open), as the accelerations by its bounds: 100 m/s
# would drive it at four times its maximum and 1e308 carry it off its road in one step.
# (hook, unit form, answer, taken)
DRIVEN_SPEED_CASES = [
    (hook, unit, answer, taken) for hook in ('reSetSpeed', 'reCalcdesirSpeed') for unit in (False, True)
    for answer, taken in ((20.0, True), (80 / 3.6, True), (100.0, False), (1e308, False))
]


@pytest.mark.parametrize('hook, unit, answer, taken', DRIVEN_SPEED_CASES,
                         ids=['%s%s=%g' % (c[0], '_unit' if c[1] else '', c[2]) for c in DRIVEN_SPEED_CASES])
def test_a_driven_speed_above_the_vehicles_maximum_is_refused(capsys, hook, unit, answer, taken):
    name = 'ref_' + hook + ('_unit' if unit else '')
    simulator = answering(name, answer, U.Metric if unit else None)

    def ask(vehicle):
        speed = ctypes.c_double(12.0)
        measure = ctypes.c_int(int(U.Metric) if unit else -1)
        answered = KIT.kit_driven_speed_of(address(simulator), vehicle, hook.encode(), ctypes.byref(speed),
                                           ctypes.byref(measure))
        return answered, speed.value

    result, err = asked_on_a_kit_vehicle(capsys, ask)
    assert result == ((1, answer) if taken else (0, 12.0))
    if taken:
        assert err == ''
    else:
        assert "%s answered a speed above the vehicle's maximum speed in a value box" % name in err, err
        assert 'give 0 to 22.2222' in err


# Setter, a value outside its range, the range's text, a value inside it.
SETTER_CASES = [
    ('setMaxSpeed', -50, 'give 0 to 9999.99 scene units/s', 30.0),
    ('setDesirSpeed', -50, 'give 0 to 9999.99 scene units/s', 0.0),
    ('setLength', -4, 'give 0.01 to 9999.99 scene units', 4.5),
    ('setLength', 0, 'give 0.01 to 9999.99', 12.0),
    ('setMaxAcce', 1e9, 'give 0 to 9999.99 scene units/s²', 3.5),
    ('setMaxDece', -1, 'give 0 to 9999.99', 7.5),
    ('setDesirAcce', -1, 'give 0 to 9999.99', 2.0),
    ('setDesireDece', 10000, 'give 0 to 9999.99', 3.0),
]


@pytest.mark.parametrize('setter, bad, text, good', SETTER_CASES)
def test_a_vehicle_setter_refuses_a_value_outside_its_fields_range(setter, bad, text, good):
    vehicle = Kovari.IVehicle()
    with pytest.raises(ValueError, match=r'Kovari\.IVehicle\.%s\(\): argument 1 is out of range: %s' % (setter, text)):
        getattr(vehicle, setter)(bad)
    getattr(vehicle, setter)(good)


# What a per-vehicle callback does to its own vehicle and to another one it holds.
CHANGES = [
    ('setMaxSpeed', (20.0,)),
    ('setColor', ('#FF0000',)),
    ('setLength', (5.0,)),
    ('setJsonProperty', ('seen', True)),
]


@pytest.mark.parametrize('method, arguments', CHANGES, ids=[m for m, _ in CHANGES])
def test_a_per_vehicle_callback_changes_only_its_own_vehicle(method, arguments):
    own, other = KIT.kit_new_vehicle(), KIT.kit_new_vehicle()
    outcomes = []
    held = {}

    class Stepping(Kovari.PyCustomerSimulator):
        def afterStep(self, vehicle):
            if 'other' not in held:
                held['other'] = vehicle  # the first call hands over the other vehicle
                return
            for target in (vehicle, held['other']):
                try:
                    getattr(target, method)(*arguments)
                    outcomes.append('changed')
                except RuntimeError as error:
                    outcomes.append(str(error))

    try:
        simulator = Stepping()
        KIT.kit_after_step_of(address(simulator), other)
        KIT.kit_after_step_of(address(simulator), own)
        assert outcomes[0] == 'changed'
        assert outcomes[1].startswith('Kovari.IVehicle.%s(): a per-vehicle callback changes only the vehicle it '
                                      'was handed' % method), outcomes
        # Outside a per-vehicle callback (afterOneStep, a paused run) any vehicle may be changed.
        getattr(held['other'], method)(*arguments)
    finally:
        KIT.kit_delete_vehicle(own)
        KIT.kit_delete_vehicle(other)
