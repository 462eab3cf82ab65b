"""A callback that does not return (afterOneStep waiting on an event nobody sets) on the crossroads:
stopSimu() from the script waits a bounded time, says which callback holds the run, and returns;
the stop ends once the callback returns. Ctrl-C ends the process, with the script in app.exec_()
or in stopSimu() itself, and names the callback (exit status 130, as the interpreter's own).
Each in its own interpreter, in the window and in the headless host."""

import signal
import subprocess
import sys
import textwrap

import pytest

from kovarikit import TIMEOUT_SCALE, WINDOW_PROLOGUE, run_with_run

HANGING = '''
    simu = lambda: Kovari.kovariIFace().simuInterface()
    gate = threading.Event()      # set by the script only when it lets the callback go
    hanging = threading.Event()

    class Hanging(Kovari.PyCustomerSimulator):
        def __init__(self):
            super().__init__()
            self.batches = 0
            self.stopped = False

        def afterOneStep(self):
            self.batches += 1
            if self.batches == 30:
                hanging.set()
                gate.wait()

        def afterStop(self):
            self.stopped = True

    def wait_for(condition):
        deadline = time.monotonic() + 120
        while not condition() and time.monotonic() < deadline:
            app.processEvents()
            time.sleep(0.01)
        return condition()

    simulator = Hanging()
    host = build(simulator, headless={headless}, __simutimeinterval=600)
    assert wait_for(hanging.is_set)
    print('hanging', flush=True)
'''

STOP_THEN_LET_GO = '''
    simu().stopSimu()
    print('stopSimu returned; running: %s; afterStop: %s' % (simu().isRunning(), simulator.stopped), flush=True)
    gate.set()
    print('stopped:', wait_for(lambda: not simu().isRunning()), '; afterStop:', simulator.stopped, flush=True)
    print('results:', len(result_files()) > 0, flush=True)
'''


@pytest.mark.parametrize('headless', [False, True], ids=['window', 'headless'])
def test_a_stop_held_up_by_a_callback_names_it_and_ends_once_it_returns(tmp_path, workspace, headless):
    out = run_with_run(HANGING.format(headless=headless) + STOP_THEN_LET_GO, tmp_path, workspace, timeout=120)
    assert out.returncode == 0, out.stderr
    assert 'stopSimu returned; running: True; afterStop: False' in out.stdout, out.stdout + out.stderr
    assert "stopSimu has waited" in out.stderr
    assert "afterOneStep (the run's manager thread) has not returned" in out.stderr
    assert 'stopped: True ; afterStop: True' in out.stdout, out.stdout + out.stderr
    assert 'results: True' in out.stdout


# Ctrl-C while the script waits in the event loop, or in stopSimu() itself.
IN_EXEC = '''
    app.exec_()
    print('exec_ returned', flush=True)
'''
IN_STOP = '''
    print('stopping', flush=True)
    simu().stopSimu()
    print('stopSimu returned', flush=True)
'''


@pytest.mark.parametrize('headless', [False, True], ids=['window', 'headless'])
@pytest.mark.parametrize('where, ready', [(IN_EXEC, 'hanging'), (IN_STOP, 'stopping')], ids=['exec', 'stopSimu'])
def test_ctrl_c_ends_a_process_whose_callback_never_returns(tmp_path, workspace, headless, where, ready):
    script = tmp_path / 'script.py'
    script.write_text(WINDOW_PROLOGUE + textwrap.dedent(HANGING.format(headless=headless) + where), encoding='utf-8')
    child = subprocess.Popen([sys.executable, '-X', 'faulthandler', str(script), str(workspace)],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, cwd=str(tmp_path))
    try:
        for line in child.stdout:
            if line.startswith(ready):
                break
        child.send_signal(signal.SIGINT)
        rest, err = child.communicate(timeout=60 * TIMEOUT_SCALE)
    finally:
        child.kill()
    assert child.returncode == 130, err
    assert 'KeyboardInterrupt' in err
    assert "the run could not be stopped: afterOneStep (the run's manager thread) has not returned" in err, err
    assert 'returned' not in rest
