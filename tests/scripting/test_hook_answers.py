"""What a script's callbacks answer against what the native caller receives, called from native code
as the kernel and the window call them (the test kit): every out-parameter callback of the script
adaptors, boxed (ref_ with the unit form of each pair) and by its plain name (copies), the text
callbacks, and the drawing and view callbacks that hand a script the caller's own colour, brush,
pen, painter or event. Whatever the script kept of those arguments is invalid once the call is
over, also when the override raised."""

import ctypes

import Kovari
import pytest
from PySide2.QtGui import QColor

from kovarikit import KIT, address

U = Kovari.UnitOfMeasure
BOXES = (Kovari.objbool, Kovari.objint, Kovari.objreal, Kovari.objstring, Kovari.objUnitOfMeasure)
# A value each kind of box takes.
BOX_VALUES = {Kovari.objbool: True, Kovari.objint: 1, Kovari.objreal: 1.0, Kovari.objstring: 'x',
              Kovari.objUnitOfMeasure: U.Metric}


def box_value_of(box):
    return next(value for kind, value in BOX_VALUES.items() if isinstance(box, kind))

KIT.kit_out_hook.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_double),
                             ctypes.POINTER(ctypes.c_int)]
KIT.kit_text_hook.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int]
KIT.kit_draw_hook.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_uint)]

VOID = 2  # the kit's answer for a callback without a result
SIM, NET = Kovari.PyCustomerSimulator, Kovari.PyCustomerNet

# Callback, adaptor, whether it answers, the values the caller hands over, the values the script
# writes into the boxes, and whether it is one of a pair with a unit form.
OUT_HOOKS = [
    ('beforeStart', SIM, False, [True], [False], False),
    ('beforeCreateGVehiclesForBusLine', SIM, False, [True], [False], False),
    ('beforeCalcLampColor', SIM, True, [True], [False], False),
    ('beforeToLeftFreely', SIM, False, [False], [True], False),
    ('beforeToRightFreely', SIM, False, [True], [False], False),
    ('beforeMergingToLane', SIM, False, [True], [False], False),
    ('beforeNextRoad', SIM, False, [True], [False], False),
    ('beforeNextPoint', SIM, False, [True], [False], False),
    ('nextPoint', SIM, True, [False], [True], False),
    ('reCheckIfError', SIM, True, [False], [True], False),
    ('reSetFollowingType', SIM, True, [1], [3], False),
    ('reSetChangeLaneFreelyParam', SIM, True, [2, 50.0, 0.5], [4, 80.0, 0.75], False),
    ('leaveOffChangingTrace', SIM, True, [1.5], [2.5], False),
    ('paintVehicleWithRotation', SIM, True, [90.0], [45.0], False),
    ('reCalcAngle', SIM, True, [10.0], [20.0], False),
    ('recentTimeOfSpeedAndPos', SIM, True, [5], [9], False),
    ('reCalcdesirSpeed', SIM, True, [13.5], [11.0], True),
    ('reSetFollowingParam', SIM, True, [1.5, 2.0], [1.8, 3.5], True),
    ('reSetDistanceFront', SIM, True, [40.0, 2.0], [35.0, 2.5], True),
    ('reSetSpeed', SIM, True, [12.0], [8.0], True),
    ('calcSpeedLimitByLane', SIM, True, [16.6], [10.0], True),
    ('calcMaxLimitedSpeed', SIM, True, [20.0], [15.0], True),
    ('calcDistToEventObj', SIM, True, [100.0], [60.0], True),
    ('calcChangeLaneSafeDist', SIM, True, [30.0], [25.0], True),
    ('calcAcce', SIM, True, [0.5], [-1.5], True),
    ('reSetAcce', SIM, True, [1.0], [-2.0], True),
    ('curvaturePrecision', NET, True, [1.0, 2.0, 0.5], [3.0, 4.0, 0.25], False),
    ('curvatureMinDist', NET, True, [5.0], [7.5], False),
    ('labelNameAndFont', NET, False, [0, 10.0], [2, 12.5], False),
]
# Each pair twice: the plain form, and the unit form asked in metres and answered in pixels.
OUT_CASES = [(hook, base, answers, given, written, None) for hook, base, answers, given, written, _ in OUT_HOOKS]
OUT_CASES += [(hook, base, answers, given, written, U.Metric)
              for hook, base, answers, given, written, paired in OUT_HOOKS if paired]


def call_out_hook(obj, hook, given, unit):
    """(answer, values, unit) as the native caller sees them after the call."""
    values = (ctypes.c_double * 3)(*given)
    measure = ctypes.c_int(-1 if unit is None else int(unit))
    answer = KIT.kit_out_hook(address(obj), hook.encode(), values, ctypes.byref(measure))
    assert answer != -1, 'the kit does not know ' + hook
    return answer, list(values)[:len(given)], measure.value


def with_override(base, name, body):
    """An object of a script subclass of base whose method `name` is body."""
    return type('Answering', (base,), {name: body})()


@pytest.mark.parametrize('hook, base, answers, given, written, unit', OUT_CASES,
                         ids=[c[0] + ('' if c[5] is None else '_unit') for c in OUT_CASES])
def test_each_boxed_answer_reaches_the_caller_and_the_boxes_end_with_the_call(hook, base, answers, given, written,
                                                                              unit):
    received, kept = [], []
    writes = written + ([U.Pixel] if unit is not None else [])

    def override(self, *args):
        boxes = [a for a in args if isinstance(a, BOXES)]
        received.append([b.value for b in boxes])
        kept.extend(boxes)
        for box, value in zip(boxes, writes):
            box.value = value
        return True if answers else None

    obj = with_override(base, 'ref_' + hook + ('' if unit is None else '_unit'), override)
    answer, values, back = call_out_hook(obj, hook, given, unit)
    assert answer == (1 if answers else VOID)
    assert values == pytest.approx(written)
    assert received == [given + ([unit] if unit is not None else [])]
    if unit is not None:
        assert back == int(U.Pixel)
    assert len(kept) == len(writes)
    for box in kept:
        with pytest.raises(RuntimeError):
            box.value
        # Written after the call: the same error, not a SystemError of a setter that said it worked.
        with pytest.raises(RuntimeError, match='already deleted'):
            box.value = box_value_of(box)


@pytest.mark.parametrize('hook, base, answers, given, written, unit', OUT_CASES,
                         ids=[c[0] + ('' if c[5] is None else '_unit') for c in OUT_CASES])
def test_the_plain_name_answers_with_copies_and_leaves_the_values_alone(hook, base, answers, given, written, unit):
    received = []

    def override(self, *args):
        received.append(args)
        for arg in args:
            assert not isinstance(arg, BOXES)
        return True if answers else None

    obj = with_override(base, hook, override)
    answer, values, back = call_out_hook(obj, hook, given, unit)
    assert len(received) == 1
    assert answer == (1 if answers else VOID)
    assert values == pytest.approx(given)
    if unit is not None:
        assert back == int(U.Metric) and received[0][-1] == U.Metric


# A script calling a unit form itself, as the kernel would: the callee reads the unit the script
# gave, whichever simulator class answers and whether or not the script overrides the boxed form.
UNIT_FORMS = [(hook, given) for hook, base, answers, given, written, paired in OUT_HOOKS if paired]


def unit_form_arguments(hook, given, unit):
    # The lane's number follows the link in the speed limit's form.
    return [None] + ([1] if hook == 'calcSpeedLimitByLane' else []) + list(given) + [unit]


@pytest.mark.parametrize('unit', [U.Default, U.Pixel, U.Metric], ids=lambda u: u.name)
@pytest.mark.parametrize('hook, given', UNIT_FORMS, ids=[f[0] for f in UNIT_FORMS])
def test_a_script_calling_a_unit_form_hands_over_the_unit_it_gave(hook, given, unit):
    received = []

    def override(self, *args):
        received.append([a.value for a in args if isinstance(a, Kovari.objUnitOfMeasure)])
        return True

    arguments = unit_form_arguments(hook, given, unit)
    for plain in (Kovari.CustomerSimulator(), SIM(), type('Plain', (SIM,), {})()):
        assert getattr(plain, hook)(*arguments) in (True, False)
    answering = with_override(SIM, 'ref_' + hook + '_unit', override)
    assert getattr(answering, hook)(*arguments) is True
    assert received == [[unit]]


@pytest.mark.parametrize('hook, base', [('netFileSuffix', NET), ('reSetSimuResultDir', SIM)])
def test_a_text_box_answer_reaches_the_caller(hook, base):
    received, kept = [], []

    def override(self, box):
        received.append(box.value)
        kept.append(box)
        box.value = box.value + '-路网'
        return True

    obj = with_override(base, 'ref_' + hook, override)
    text = ctypes.create_string_buffer('kova'.encode(), 64)
    assert KIT.kit_text_hook(address(obj), hook.encode(), text, 64) == 1
    assert text.value.decode() == 'kova-路网' and received == ['kova']
    with pytest.raises(RuntimeError):
        kept[0].value


# One callback for each kind of box: an override that raises still lets its boxes go, the values it
# wrote reach the caller and the answer is the failure value.
@pytest.mark.parametrize('hook, base, given, written, unit', [
    ('beforeCalcLampColor', SIM, [True], [False], None),
    ('reSetFollowingType', SIM, [1], [3], None),
    ('reSetSpeed', SIM, [12.0], [8.0], U.Metric),
])
def test_boxes_end_with_a_raising_override(hook, base, given, written, unit, capfd):
    kept = []
    writes = written + ([U.Pixel] if unit is not None else [])

    def override(self, *args):
        boxes = [a for a in args if isinstance(a, BOXES)]
        kept.extend(boxes)
        for box, value in zip(boxes, writes):
            box.value = value
        raise ValueError('the callback failed')

    obj = with_override(base, 'ref_' + hook + ('' if unit is None else '_unit'), override)
    answer, values, _ = call_out_hook(obj, hook, given, unit)
    assert answer == 0 and values == pytest.approx(written)
    assert 'the callback failed' in capfd.readouterr().err
    assert len(kept) == len(writes)
    for box in kept:
        with pytest.raises(RuntimeError):
            box.value


def test_a_text_box_ends_with_a_raising_override(capfd):
    kept = []

    def override(self, box):
        kept.append(box)
        raise ValueError('no suffix')

    obj = with_override(NET, 'ref_netFileSuffix', override)
    text = ctypes.create_string_buffer(b'kova', 64)
    assert KIT.kit_text_hook(address(obj), b'netFileSuffix', text, 64) == 0
    assert 'no suffix' in capfd.readouterr().err
    with pytest.raises(RuntimeError):
        kept[0].value


RED = QColor(200, 0, 0).rgba()


def paint_red(painter):
    painter.fillRect(0, 0, 4, 4, QColor(200, 0, 0))


# Callback, callback class, what the override does with the caller's objects (its arguments after
# the ids), what it answers, what the caller then sees in its objects, and a use of each kept
# object after the call.
DRAWING = [
    ('linkBrushColor', Kovari.CustomerNet, lambda color: color.setRgb(10, 20, 30), True,
     [QColor(10, 20, 30).rgba()], lambda color: color.red()),
    ('connectorAreaBrushColor', Kovari.CustomerNet, lambda color: color.setRgb(1, 2, 3), True,
     [QColor(1, 2, 3).rgba()], lambda color: color.red()),
    ('laneBrushAndPen', Kovari.CustomerNet,
     lambda brush, pen: (brush.setColor(QColor(1, 2, 3)), pen.setColor(QColor(4, 5, 6))), True,
     [QColor(1, 2, 3).rgba(), QColor(4, 5, 6).rgba()], lambda obj: obj.color()),
    ('paint', Kovari.CustomerNet, paint_red, True, [RED], lambda painter: painter.isActive()),
    ('paintLaneObject', Kovari.CustomerNet, paint_red, True, [RED], lambda painter: painter.isActive()),
    ('paintVehicle', Kovari.CustomerSimulator, paint_red, True, [RED], lambda painter: painter.isActive()),
    ('rePaintVehicle', Kovari.CustomerSimulator, paint_red, None, [RED], lambda painter: painter.isActive()),
    ('afterViewKeyPressEvent', Kovari.CustomerNet, lambda event: event.ignore(), None, [0], lambda e: e.key()),
    ('afterViewKeyReleaseEvent', Kovari.CustomerNet, lambda event: event.ignore(), None, [0], lambda e: e.key()),
    ('afterViewMousePressEvent', Kovari.CustomerNet, lambda event: event.ignore(), None, [0], lambda e: e.pos()),
    ('afterViewMouseMoveEvent', Kovari.CustomerNet, lambda event: event.ignore(), None, [0], lambda e: e.pos()),
    ('afterViewResizeEvent', Kovari.CustomerNet, lambda event: event.ignore(), None, [0], lambda e: e.size()),
    ('afterViewWheelEvent', Kovari.CustomerNet, lambda event: event.ignore(), None, [0], lambda e: e.angleDelta()),
]


# The objects the override received after the ids and the vehicle or lane object (which outlive
# the call): the caller's own.
def drawn_arguments(args):
    return [a for a in args if not isinstance(a, (int, Kovari.IVehicle, Kovari.ILaneObject)) and a is not None]


@pytest.mark.parametrize('raises', [False, True], ids=['returning', 'raising'])
@pytest.mark.parametrize('hook, base, act, answer, seen, use', DRAWING, ids=[d[0] for d in DRAWING])
def test_drawing_and_view_arguments_are_the_callers_own_and_end_with_the_call(hook, base, act, answer, seen, use,
                                                                              raises, capfd):
    kept = []

    def override(self, *args):
        objects = drawn_arguments(args)
        kept.extend(objects)
        act(*objects)
        if raises:
            raise ValueError('drawing failed')
        return answer

    obj = with_override(base, hook, override)
    out = (ctypes.c_uint * 2)()
    result = KIT.kit_draw_hook(address(obj), hook.encode(), out)
    assert result != -1, 'the kit does not know ' + hook
    if answer is None:
        assert result == VOID
    else:
        assert result == (0 if raises else 1)
    assert list(out)[:len(seen)] == seen
    if raises:
        assert 'drawing failed' in capfd.readouterr().err
    assert kept
    for kept_object in kept:
        with pytest.raises(RuntimeError):
            use(kept_object)
