"""Answers of a script's hooks that the dispatch refuses, called from native code as the kernel
calls them (the test kit): a number box left at NaN or infinity goes back to the caller's value and
the hook answers False, so the kernel's own law applies; an answer of another type than the hook's
(a str where a bool belongs) is refused the same way. Each is named once per hook and run on
standard error, later ones counted at the run's end. An exception in afterStop leaves the event
loop, and so does Ctrl-C while a script waits in app.exec_()."""

import math
import signal
import subprocess
import sys
import textwrap
import time

import Kovari
import pytest
import shiboken2

from kovarikit import TIMEOUT_SCALE, address, run_with_run
from test_hook_answers import BOXES, KIT, SIM, call_out_hook, with_override
from test_hook_errors import end_run

# Boxed hooks of the simulator with their values handed over; every box is a number box.
NUMBER_HOOKS = [
    ('reSetAcce', [1.0]),
    ('calcAcce', [0.5]),
    ('reSetSpeed', [12.0]),
    ('reCalcdesirSpeed', [13.5]),
    ('reSetFollowingParam', [1.5, 2.0]),
    ('reSetDistanceFront', [40.0, 2.0]),
    ('calcMaxLimitedSpeed', [20.0]),
    ('reCalcAngle', [10.0]),
]
BAD_NUMBERS = [('nan', math.nan), ('inf', math.inf), ('-inf', -math.inf)]


@pytest.mark.parametrize('hook, given', NUMBER_HOOKS, ids=[h for h, _ in NUMBER_HOOKS])
@pytest.mark.parametrize('label, bad', BAD_NUMBERS, ids=[b for b, _ in BAD_NUMBERS])
def test_a_non_finite_box_answer_is_refused_once_per_hook_and_the_callers_value_kept(capsys, hook, given, label,
                                                                                     bad):
    end_run()
    capsys.readouterr()

    def override(self, *args):
        boxes = [a for a in args if isinstance(a, BOXES)]
        boxes[-1].value = bad  # the last box bad, the others changed as a sound answer would
        for box in boxes[:-1]:
            box.value = box.value + 1
        return True

    obj = with_override(SIM, 'ref_' + hook, override)
    for _ in range(3):
        answer, values, _ = call_out_hook(obj, hook, given, None)
        assert answer == 0, 'the kernel uses its own law'
        assert values[-1] == given[-1]
        assert all(math.isfinite(v) for v in values)
    err = capsys.readouterr().err
    assert err.count('warning') == 1, err
    assert 'ref_%s answered %s in a value box; the answer is not used' % (
        hook, 'NaN' if label == 'nan' else 'an infinite number') in err
    end_run()
    assert 'ref_%s gave 3 answer(s) that were not used in this run' % hook in capsys.readouterr().err


@pytest.mark.parametrize('method', ['angle', 'desirSpeed'])
@pytest.mark.parametrize('label, bad', BAD_NUMBERS, ids=[b for b, _ in BAD_NUMBERS])
def test_a_non_finite_number_returned_by_an_override_is_refused_once_and_the_native_answer_used(capsys, method,
                                                                                               label, bad):
    end_run()
    capsys.readouterr()
    native = Kovari.IVehicle()
    own = KIT.kit_vehicle_number(address(native), method.encode())
    answers = [bad, bad, 7.5]
    obj = with_override(Kovari.IVehicle, method, lambda self: answers.pop(0))
    assert [KIT.kit_vehicle_number(address(obj), method.encode()) for _ in range(3)] == [own, own, 7.5]
    err = capsys.readouterr().err
    assert err.count('warning') == 1, err
    assert '%s answered %s; the answer is not used' % (method, 'NaN' if label == 'nan' else 'an infinite number') in err
    end_run()
    assert '%s gave 2 answer(s) that were not used in this run' % method in capsys.readouterr().err


ANSWERS_OF_ANOTHER_TYPE = [('str', 'yes'), ('list', [True]), ('None', None)]


@pytest.mark.parametrize('method', ['road', 'dynaInfo'])
@pytest.mark.parametrize('kind, answer', ANSWERS_OF_ANOTHER_TYPE, ids=[k for k, _ in ANSWERS_OF_ANOTHER_TYPE])
def test_an_untyped_pointer_answer_of_another_type_is_warned_about_and_null(recwarn, method, kind, answer):
    obj = with_override(Kovari.IVehicle, method, lambda self: answer)
    assert KIT.kit_vehicle_pointer(address(obj), method.encode()) is None
    assert ('Invalid return value in function IVehicle.%s, expected void *, got %s.' % (method, type(answer).__name__)
            in [str(w.message) for w in recwarn])
    obj = with_override(Kovari.IVehicle, method, lambda self: shiboken2.VoidPtr(1234))
    assert KIT.kit_vehicle_pointer(address(obj), method.encode()) == 1234


@pytest.mark.parametrize('kind, answer', ANSWERS_OF_ANOTHER_TYPE, ids=[k for k, _ in ANSWERS_OF_ANOTHER_TYPE])
def test_an_answer_of_another_type_is_named_and_refused(capsys, kind, answer):
    end_run()
    capsys.readouterr()

    def override(self, vehicle, box):
        box.value = -2.0
        return answer

    obj = with_override(SIM, 'ref_reSetAcce', override)
    assert call_out_hook(obj, 'reSetAcce', [1.0], None)[0] == 0
    err = capsys.readouterr().err
    assert ('ref_reSetAcce answered a %s where a bool belongs; the answer is not used'
            % type(answer).__name__) in err, err
    end_run()
    capsys.readouterr()


def test_a_sound_answer_is_used_without_a_word(capsys):
    end_run()
    capsys.readouterr()

    def override(self, vehicle, box):
        box.value = -2.0
        return True

    obj = with_override(SIM, 'ref_reSetAcce', override)
    assert call_out_hook(obj, 'reSetAcce', [1.0], None)[:2] == (1, [-2.0])
    assert capsys.readouterr().err == ''


def test_an_exception_in_after_stop_leaves_the_event_loop(tmp_path, workspace):
    # A minute's run of the crossroads, started after loading; its afterStop raises before it
    # could quit the loop itself.
    run = run_with_run('''
        class Simulator(Kovari.PyCustomerSimulator):
            def afterStop(self):
                raise ValueError('afterStop failed before app.quit()')

        window = build(Simulator())
        print('exec returned', app.exec_(), flush=True)
    ''', tmp_path, workspace, timeout=180)
    assert 'exec returned 1' in run.stdout, run.stdout + run.stderr
    assert 'ValueError: afterStop failed before app.quit()' in run.stderr


def test_ctrl_c_leaves_the_event_loop(tmp_path):
    script = tmp_path / 'wait.py'
    script.write_text(textwrap.dedent('''
        import Kovari
        from PySide2.QtWidgets import QApplication
        app = QApplication([])
        print('waiting', flush=True)
        try:
            app.exec_()
        except KeyboardInterrupt:
            print('interrupted', flush=True)
    '''), encoding='utf-8')
    child = subprocess.Popen([sys.executable, str(script)], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True, encoding='utf-8', errors='replace', cwd=str(tmp_path))
    try:
        assert child.stdout.readline().strip() == 'waiting'
        time.sleep(0.5)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=30 * TIMEOUT_SCALE)
    finally:
        if child.poll() is None:
            child.kill()
            child.communicate()
    assert 'interrupted' in out, out + err
    assert child.returncode == 0
