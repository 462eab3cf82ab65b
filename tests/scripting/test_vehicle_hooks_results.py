"""A script simulator that does not steer leaves a run's results as they are: the crossroads sample run
for 120 simulated seconds on four workers, each run in its own interpreter and workspace, writes
byte-identical trajectory files without a script simulator, with one that overrides nothing and with
one whose ref_calcAcce declines every vehicle."""

import glob
import os
import shutil

import pytest

from kovarikit import run_script

RUN = '''
import os, sys
import Kovari
from PySide2.QtCore import QTimer
from PySide2.QtWidgets import QApplication
app = QApplication([])
WORKSPACE, KIND = sys.argv[1], sys.argv[2]

class Quiet(Kovari.PyCustomerSimulator):
    def afterStop(self):
        QTimer.singleShot(0, app.quit)

class Declining(Quiet):
    asked = 0
    def ref_calcAcce(self, vehicle, acce):
        Declining.asked += 1
        return False

class Plugin(Kovari.KovaPlugin):
    def __init__(self, simulator):
        super().__init__('resultsTest')
        self.simulator = simulator
    def customerSimulator(self):
        return self.simulator

simulator = {'none': None, 'quiet': Quiet(), 'declining': Declining()}[KIND]
config = {'__netfilepath': os.path.join(WORKSPACE, 'crossroads.kova'), '__workspace': WORKSPACE,
          '__accemultiples': 100, '__simutimeinterval': 120, '__simuafterload': True, '__threadcount': 4,
          '__recordtrace': True}
window = Kovari.KovariFactory().build(Plugin(simulator) if simulator else None, config)
simu = Kovari.kovariIFace().simuInterface()
if simulator is None:
    # The window writes the run's files after the run stops: wait for the trajectory file too.
    import glob
    seen = []
    def look():
        if simu.isRunning():
            seen.append(True)
        elif seen and glob.glob(os.path.join(WORKSPACE, '**', '轨迹_车辆轨迹.csv'), recursive=True):
            app.quit()
    poll = QTimer()
    poll.timeout.connect(look)
    poll.start(10)
app.exec_()
print('asked', Declining.asked, flush=True)
os._exit(0)
'''


def trajectory(tmp_path, kind, examples):
    workspace = tmp_path / kind
    workspace.mkdir()
    shutil.copy(os.path.join(examples, 'crossroads.kova'), workspace / 'crossroads.kova')
    done = run_script(RUN, tmp_path / kind, args=[str(workspace), kind])
    assert done.returncode == 0, done.stderr[-3000:]
    files = glob.glob(str(workspace / '**' / '轨迹_车辆轨迹.csv'), recursive=True)
    assert len(files) == 1, files
    with open(files[0], 'rb') as f:
        return f.read(), done.stdout


def test_a_simulator_that_does_not_steer_leaves_the_trajectories_byte_identical(tmp_path):
    from conftest import EXAMPLES
    plain, _ = trajectory(tmp_path, 'none', EXAMPLES)
    assert plain.count(b'\n') > 1000
    quiet, _ = trajectory(tmp_path, 'quiet', EXAMPLES)
    declining, out = trajectory(tmp_path, 'declining', EXAMPLES)
    asked = int(out.split('asked')[-1].split()[0])
    assert asked > 1000
    assert quiet == plain
    assert declining == plain
