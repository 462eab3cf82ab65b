"""pauseSimu() from afterOneStep at 300 s on the crossroads: afterPause starts once the batch in
progress has ended its vehicle callbacks (no afterStep runs inside it, on one worker as on four),
and the manager holds at the same batch in every run, so a script that changes the network in
afterPause (a link's speed limit) finds the same number of desired-speed asks after the change run
after run and at every worker count. Each run in its own interpreter."""

import pytest

from kovarikit import run_with_run

PAUSING = '''
    simu = lambda: Kovari.kovariIFace().simuInterface()
    net = lambda: Kovari.kovariIFace().netInterface()

    class Pausing(Kovari.PyCustomerSimulator):
        def __init__(self):
            super().__init__()
            self.paused = False
            self.in_pause = False
            self.steps_in_pause = 0
            self.changed = False
            self.asks_after = 0

        def afterOneStep(self):
            if not self.paused and simu().simuTimeIntervalWithAcceMutiples() >= 300000:
                self.paused = True
                simu().pauseSimu()

        def afterPause(self):
            self.in_pause = True
            time.sleep(0.2)
            for link in net().links():
                link.setLimitSpeed(30.0)
            self.changed = True
            self.in_pause = False
            simu().startSimu()

        def afterStep(self, vehicle):
            if self.in_pause:
                self.steps_in_pause += 1

        def ref_reCalcdesirSpeed(self, vehicle, speed):
            if self.changed:
                self.asks_after += 1
            return False

        def afterStop(self):
            print('afterStep calls inside afterPause:', self.steps_in_pause, flush=True)
            print('desired-speed asks after the change:', self.asks_after, flush=True)
            QTimer.singleShot(0, app.quit)

    window = build(Pausing(), __simutimeinterval=400, __threadcount={workers})
    app.exec_()
'''


def asks_after_the_change(tmp_path, workspace, workers, run):
    folder = tmp_path / ('%d-%d' % (workers, run))
    folder.mkdir()
    out = run_with_run(PAUSING.format(workers=workers), folder, workspace)
    assert out.returncode == 0, out.stderr
    assert 'afterStep calls inside afterPause: 0' in out.stdout, out.stdout
    line = [l for l in out.stdout.splitlines() if l.startswith('desired-speed asks after the change:')]
    assert line, out.stdout + out.stderr
    return int(line[0].split(':')[1])


def test_after_pause_runs_once_the_batch_has_ended_and_its_results_repeat(tmp_path, workspace):
    asks = [asks_after_the_change(tmp_path, workspace, workers, run) for workers, run in ((1, 0), (1, 1), (4, 0))]
    assert asks[0] > 0
    assert asks == [asks[0]] * 3, asks
