"""A car-following law written in Python gives the same run on one worker and on four: the crossroads
sample driven by the intelligent-driver law of examples/python/idm_override.py for 600 simulated
seconds, twice on one worker and twice on four, each run in its own interpreter and workspace. Every
result file (the run conditions, which give wall-clock times, aside) is compared byte for byte."""

import os
import shutil

from kovarikit import run_script

RUN = '''
import os, sys
sys.path.insert(0, sys.argv[3])
import Kovari
from PySide2.QtWidgets import QApplication
app = QApplication([])
import idm_override
WORKSPACE, WORKERS = sys.argv[1], int(sys.argv[2])

simulator = idm_override.IdmSimulator()
simulator.law = True
plugin = idm_override.IdmPlugin(simulator)
config = {'__netfilepath': os.path.join(WORKSPACE, 'crossroads.kova'), '__workspace': WORKSPACE,
          '__accemultiples': 100, '__simutimeinterval': idm_override.PERIOD, '__simuafterload': True,
          '__threadcount': WORKERS, '__recordtrace': True}
window = Kovari.KovariFactory().build(plugin, config)
app.exec_()
print('asked', simulator.asked, flush=True)
os._exit(0)
'''

# What a run leaves in its workspace that is not a result of the simulation: the run conditions
# (wall-clock times), the window's configuration and logs, the script and the network copy.
NOT_RESULTS = ('运行环境及仿真用时.txt',)
NOT_RESULT_SUFFIXES = ('.json', '.ini', '.log', '.py', '.kova', '.kova-journal', '.kova-wal', '.kova-shm')


def results(tmp_path, name, workers, examples):
    workspace = tmp_path / name
    workspace.mkdir()
    shutil.copy(os.path.join(examples, 'crossroads.kova'), workspace / 'crossroads.kova')
    done = run_script(RUN, tmp_path / name, args=[str(workspace), str(workers), os.path.join(examples, 'python')])
    assert done.returncode == 0, done.stderr[-3000:]
    asked = int(done.stdout.split('asked')[-1].split()[0])
    files = {}
    for folder, _, names in os.walk(workspace):
        for file in names:
            path = os.path.join(folder, file)
            relative = os.path.relpath(path, workspace)
            if file in NOT_RESULTS or file.endswith(NOT_RESULT_SUFFIXES):
                continue
            # By file name: the run's folder is named after the wall-clock time it started.
            assert file not in files, relative
            with open(path, 'rb') as f:
                files[file] = f.read()
    return files, asked


def first_difference(a, b):
    lines_a, lines_b = a.split(b'\n'), b.split(b'\n')
    for i, (x, y) in enumerate(zip(lines_a, lines_b)):
        if x != y:
            return i + 1, x, y
    return min(len(lines_a), len(lines_b)) + 1, b'', b''


def test_the_python_law_gives_the_same_result_files_on_one_and_four_workers(tmp_path):
    from conftest import EXAMPLES
    first, asked = results(tmp_path, 'one-a', 1, EXAMPLES)
    assert asked > 1000, 'the law was asked'
    assert any(name.endswith('轨迹_车辆轨迹.csv') for name in first), sorted(first)
    for name, workers in (('one-b', 1), ('four-a', 4), ('four-b', 4)):
        files, _ = results(tmp_path, name, workers, EXAMPLES)
        assert sorted(files) == sorted(first), name
        for file, content in first.items():
            if files[file] != content:
                line, was, now = first_difference(content, files[file])
                raise AssertionError('%s of run %s on %d workers differs at line %d:\n  %r\n  %r'
                                     % (file, name, workers, line, was, now))
