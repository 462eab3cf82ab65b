"""A script hook's exception and SystemExit, and the end of a script's process: the exception is
printed once per hook and run and counted, the hook answers its zero result and stays overridden;
a SystemExit stops the run and leaves the event loop with its code instead of ending the process
inside the hook; at interpreter exit a run is stopped and the window destroyed."""

import ctypes
import os
import re

import pytest

import Kovari
from kovarikit import KIT, address, run_with_run

from PySide2.QtCore import QTimer

INTERFACES = ctypes.CDLL(os.path.join(os.path.dirname(Kovari.__file__), 'libKovaInterfaces.so'))


def end_run():
    """The kernel's end-of-run call, as a stop makes it."""
    address = ctypes.c_void_p.in_dll(INTERFACES, '_ZN15KovaScriptHooks9gRunEndedE').value
    assert address, 'run end hook not set by the module'
    ctypes.CFUNCTYPE(None)(address)()


class Failing(Kovari.PyCustomerSimulator):
    def __init__(self):
        super().__init__()
        self.calls = 0

    def afterOneStep(self):
        self.calls += 1
        raise ValueError('step %d failed' % self.calls)

    def isCalcVehicleVector3D(self):
        raise KeyError('no answer')


def test_exceptions_printed_once_per_hook_and_run_then_counted(capsys):
    end_run()  # a clean count
    capsys.readouterr()
    simulator = Failing()
    KIT.kit_after_one_step(address(simulator), 3)
    KIT.kit_after_one_step_on_threads(address(simulator), 3, 4, 1)
    assert KIT.kit_is_calc_vehicle_vector3d(address(simulator)) == 0  # the zero result
    assert simulator.calls == 15  # the override stays in use after it raised
    err = capsys.readouterr().err
    assert err.count('Traceback') == 2  # one per hook
    assert 'afterOneStep raised an exception' in err and "ValueError: step 1 failed" in err
    assert 'isCalcVehicleVector3D raised an exception' in err and "KeyError: 'no answer'" in err
    end_run()
    err = capsys.readouterr().err
    assert re.search(r'afterOneStep raised 15 exception\(s\) in this run', err)
    assert re.search(r'isCalcVehicleVector3D raised 1 exception\(s\) in this run', err)
    # The next run prints its first traceback again, and an end without errors prints nothing.
    KIT.kit_after_one_step(address(simulator), 1)
    assert 'ValueError: step 16 failed' in capsys.readouterr().err
    end_run()
    capsys.readouterr()
    end_run()
    assert capsys.readouterr().err == ''


class Exiting(Kovari.PyCustomerSimulator):
    def __init__(self, code):
        super().__init__()
        self.code = code
        self.calls = 0

    def afterOneStep(self):
        self.calls += 1
        raise SystemExit(self.code)


@pytest.mark.parametrize('code, status, printed', [
    (7, 7, ''),
    (None, 0, ''),
    ('bad settings', 1, 'bad settings\n'),
])
def test_system_exit_in_a_native_thread_quits_the_event_loop(app, capsys, code, status, printed):
    simulator = Exiting(code)
    KIT.kit_after_one_step_on_threads(address(simulator), 2, 2, 1)
    assert simulator.calls == 4  # the process lived on and the hook went on being called
    guard = QTimer(singleShot=True)  # no quit request: fail rather than hang
    guard.timeout.connect(lambda: app.exit(-99))
    guard.start(20000)
    assert app.exec_() == status
    guard.stop()
    err = capsys.readouterr().err
    assert 'SystemExit' in err and 'Traceback' not in err
    assert err.startswith(printed)


STOPPING = '''
class Stopping(Kovari.PyCustomerSimulator):
    def __init__(self):
        super().__init__()
        self.steps = 0

    def afterOneStep(self):
        self.steps += 1
        if HOOK == 'afterOneStep' and self.steps == 20:
            sys.exit(3)

    def writeSimuResult(self, folder):
        print('results written', flush=True)

    def afterStop(self):
        print('afterStop', flush=True)
        if HOOK == 'afterStop':
            sys.exit(5)

window = build(Stopping(), __simutimeinterval=PERIOD)
code = app.exec_()
print('event loop left with', code, 'result files:', len(result_files()) > 0, flush=True)
sys.exit(code)
'''


@pytest.mark.parametrize('hook, period, code', [
    ('afterOneStep', 3600, 3),  # manager thread, in the middle of a run
    ('afterStop', 20, 5),  # GUI thread, the run ended by its period
])
def test_system_exit_in_a_run_hook(tmp_path, workspace, hook, period, code):
    out = run_with_run('HOOK = %r\nPERIOD = %d\n' % (hook, period) + STOPPING, tmp_path, workspace, timeout=120)
    assert out.returncode == code, out.stderr
    assert 'results written' in out.stdout and 'afterStop' in out.stdout
    assert 'event loop left with %d result files: True' % code in out.stdout
    assert 'Traceback' not in out.stderr


def test_interpreter_exit_stops_the_run_and_destroys_the_window(tmp_path, workspace):
    out = run_with_run('''
        class Running(Kovari.PyCustomerSimulator):
            def __init__(self):
                super().__init__()
                self.steps = 0

            def afterOneStep(self):
                self.steps += 1
                if self.steps == 20:  # the manager thread: the quit is queued to the application's
                    QMetaObject.invokeMethod(app, 'quit', Qt.QueuedConnection)

            def afterStop(self):
                print('afterStop; running:', Kovari.kovariIFace().simuInterface().isRunning(), flush=True)

        from PySide2.QtCore import QMetaObject, Qt
        window = build(Running(), __simutimeinterval=3600)
        app.exec_()
        print('leaving; running:', Kovari.kovariIFace().simuInterface().isRunning(), flush=True)
    ''', tmp_path, workspace, timeout=120)
    assert out.returncode == 0, out.stderr
    lines = out.stdout.splitlines()
    assert lines[-3:] == ['leaving; running: True', 'afterStop; running: False', 'plugin unloaded']
    assert any(files for _, _, files in os.walk(workspace / 'SimuResult'))


def test_base_folder_without_workspace_is_the_libraries_folder():
    assert KIT.kit_base_folder().decode() == os.path.dirname(os.path.realpath(Kovari.__file__)) + '/'
