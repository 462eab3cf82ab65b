"""A script's stop answers at once on the 10 x 10 grid sample, on four driving workers: stopSimu()
from the script's own loop (a timer's slot on the main thread) returns with the run ended, one from
afterOneStep (on the manager thread: the stop is carried to the main thread) ends the run, and
Ctrl-C while app.exec_() waits ends the script, its running threads stopped, each well within a
second (the bound only catches a stop that waits for the workers' next wake, which came 2 s
later). Each in its own interpreter; five stops a case, each on a fresh run (three processes for
Ctrl-C), so that one that finds the workers back at their handshake is among them."""

import os
import shutil
import signal
import subprocess
import sys
import textwrap
import time

import pytest

from kovarikit import TIMEOUT_SCALE, WINDOW_PROLOGUE, run_with_run

EXAMPLES = os.environ.get('KOVA_EXAMPLES', os.path.join(os.path.dirname(__file__), '..', '..', 'examples'))

STOPPING = '''
    MODE = {mode!r}
    simu = lambda: Kovari.kovariIFace().simuInterface()

    class Stopping(Kovari.PyCustomerSimulator):
        def __init__(self):
            super().__init__()
            self.batches = 0
            self.asked = None
            self.ended = None

        def afterOneStep(self):
            self.batches += 1
            if MODE == 'hook' and self.batches == 30 and self.asked is None:
                self.asked = time.monotonic()
                simu().stopSimu()

        def afterStop(self):
            self.ended = time.monotonic()
            QTimer.singleShot(0, app.quit)

    def stop_from_the_loop():
        if simulator.batches < 30 or simulator.asked is not None:
            return
        simulator.asked = time.monotonic()
        simu().stopSimu()
        print('stopSimu returned; running:', simu().isRunning(), flush=True)

    simulator = Stopping()
    window = build(simulator, __netfilepath=os.path.join(WORKSPACE, 'grid10x10.kova'), __threadcount=4,
                   __simutimeinterval=3600, __accemultiples=100)
    timer = QTimer()
    if MODE == 'loop':
        timer.timeout.connect(stop_from_the_loop)
        timer.start(5)
    for attempt in range(5):
        if attempt > 0:
            simulator.batches, simulator.asked, simulator.ended = 0, None, None
            simu().startSimu()
        app.exec_()
        print('stop %d took %.0f ms; running: %s' % (attempt, (simulator.ended - simulator.asked) * 1000,
                                                     simu().isRunning()), flush=True)
    os._exit(0)
'''


@pytest.mark.parametrize('mode', ['loop', 'hook'])
def test_a_stop_ends_the_grid_run_within_a_second(tmp_path, workspace, mode):
    shutil.copy(os.path.join(EXAMPLES, 'grid10x10.kova'), workspace / 'grid10x10.kova')
    out = run_with_run(STOPPING.format(mode=mode), tmp_path, workspace, timeout=300)
    assert out.returncode == 0, out.stderr
    took = [line for line in out.stdout.splitlines() if line.startswith('stop ')]
    assert len(took) == 5, out.stdout + out.stderr
    bound = 1000 * TIMEOUT_SCALE
    for line in took:
        assert line.endswith('running: False'), line
        assert float(line.split()[3]) < bound, line
    if mode == 'loop':
        assert out.stdout.count('stopSimu returned; running: False') == 5


INTERRUPTED = '''
    class Running(Kovari.PyCustomerSimulator):
        def __init__(self):
            super().__init__()
            self.batches = 0

        def afterOneStep(self):
            self.batches += 1
            if self.batches == 30:
                print('running', flush=True)

    window = build(Running(), __netfilepath=os.path.join(WORKSPACE, 'grid10x10.kova'), __threadcount=4,
                   __simutimeinterval=3600, __accemultiples=100)
    try:
        app.exec_()
    except KeyboardInterrupt:
        print('interrupted', flush=True)
'''


def test_ctrl_c_ends_a_script_running_the_grid_within_a_second(tmp_path, workspace):
    shutil.copy(os.path.join(EXAMPLES, 'grid10x10.kova'), workspace / 'grid10x10.kova')
    script = tmp_path / 'script.py'
    script.write_text(WINDOW_PROLOGUE + textwrap.dedent(INTERRUPTED), encoding='utf-8')
    for attempt in range(3):
        child = subprocess.Popen([sys.executable, '-X', 'faulthandler', str(script), str(workspace)],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, cwd=str(tmp_path))
        try:
            for line in child.stdout:
                if line.startswith('running'):
                    break
            sent = time.monotonic()
            child.send_signal(signal.SIGINT)
            rest, err = child.communicate(timeout=60 * TIMEOUT_SCALE)
            took = (time.monotonic() - sent) * 1000
        finally:
            child.kill()
        assert child.returncode == 0, err
        assert 'interrupted' in rest
        assert took < 1000 * TIMEOUT_SCALE, 'attempt %d: the script ended %.0f ms after Ctrl-C' % (attempt, took)
