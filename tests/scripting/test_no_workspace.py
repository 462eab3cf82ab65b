"""A run without "__workspace" (the handbook's headless example, and a factory-built window) writes
its results beside the network file, and nothing into the folder of the
system's libraries (the build's bin/, an install's lib/kovari): no result folder, no config.json;
nor anything into the folder the script runs in.
Each in its own interpreter, on a copy of the crossroads outside any workspace."""

import os
import shutil

import pytest

import Kovari

from conftest import EXAMPLES
from kovarikit import run_script

LIBRARIES = os.path.dirname(os.path.realpath(Kovari.__file__))

RUNNING = '''
import os, sys
import Kovari
from PySide2.QtCore import QTimer
from PySide2.QtWidgets import QApplication
app = QApplication([])

class Ending(Kovari.PyCustomerSimulator):
    def __init__(self):
        super().__init__()
        self.folder = None

    def writeSimuResult(self, dataDir):
        self.folder = dataDir

    def afterStop(self):
        QTimer.singleShot(0, app.quit)

class Plugin(Kovari.KovaPlugin):
    def __init__(self, simulator):
        super().__init__('noWorkspace')
        self.simulator = simulator

    def customerSimulator(self):
        return self.simulator

simulator = Ending()
host = Kovari.KovariHeadless() if {headless} else Kovari.KovariFactory()
window = host.build(Plugin(simulator), {{'__netfilepath': sys.argv[1], '__simuafterload': True,
                                       '__simutimeinterval': 20, '__accemultiples': 100}})
print('exec', app.exec_(), flush=True)
print('results', simulator.folder, flush=True)
os._exit(0)
'''


def library_folder_entries():
    return sorted(os.listdir(LIBRARIES))


@pytest.mark.parametrize('headless', [True, False], ids=['headless', 'window'])
def test_a_run_without_a_workspace_writes_beside_its_network_and_not_into_the_libraries(tmp_path, headless):
    networks = tmp_path / 'networks'
    networks.mkdir()
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), networks / 'crossroads.kova')
    before = library_folder_entries()
    out = run_script(RUNNING.format(headless=headless), tmp_path, timeout=120,
                     args=[str(networks / 'crossroads.kova')])
    assert out.returncode == 0, out.stderr
    assert 'exec 0' in out.stdout.splitlines(), out.stdout + out.stderr
    folder = [line.split(' ', 1)[1] for line in out.stdout.splitlines() if line.startswith('results ')][0]
    assert os.path.realpath(folder).startswith(os.path.realpath(networks / 'SimuResult' / 'crossroads.kova')), folder
    assert os.listdir(folder), folder
    assert library_folder_entries() == before
    assert 'config.json' not in before, 'a config.json in the libraries\' folder: ' + LIBRARIES
    # Nor into the folder the script runs in (the map import's folders go below the data folder).
    assert sorted(os.listdir(tmp_path)) == ['networks', 'script.py']


def test_no_text_file_of_the_libraries_folder_names_the_folders_it_was_built_in():
    # The wrappers of the Python benchmarks find the module and the scripts from their own folder.
    built_in = os.path.dirname(LIBRARIES)
    named = []
    for name in sorted(os.listdir(LIBRARIES)):
        path = os.path.join(LIBRARIES, name)
        if not os.path.isfile(path):
            continue
        with open(path, 'rb') as f:
            head = f.read(1 << 16)
        if b'\0' in head:
            continue  # a library or a program
        if built_in.encode() in head:
            named.append(name)
    assert named == []
