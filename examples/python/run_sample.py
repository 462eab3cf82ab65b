#!/usr/bin/python3
"""Runs the crossroads sample offscreen from a script and prints what it sees.

    QT_QPA_PLATFORM=offscreen scripts/kovari-python examples/python/run_sample.py [workspace]

The network is copied into the workspace folder (a new temporary folder when none is given) and
run for 300 simulated seconds at a multiple of 100. Each simulated minute the script prints the
vehicles running; at the end the folder the results were written to. Exit code 0 when the run
wrote its results.

Standard output holds only these lines (<n> a whole number, <x> a decimal one, <text> any text);
diagnostics go to standard error:
    minute <n>: <n> vehicles running
    Result folder: <text>
"""

import os
import shutil
import sys
import tempfile

import Kovari
from PySide2.QtCore import QTimer
from PySide2.QtWidgets import QApplication

import window_interfaces

PERIOD = 300  # simulated seconds
HERE = os.path.dirname(os.path.abspath(__file__))


class SampleSimulator(Kovari.PyCustomerSimulator):
    def __init__(self):
        super().__init__()
        self.result_dir = None
        self.stopped = False
        self.minutes = 0

    def afterOneStep(self):
        simu = window_interfaces.simu()
        # Steps per simulated second: the accuracy; a minute is 60 of them.
        steps_per_minute = 60 * max(1, simu.simuAccuracy())
        batch = simu.batchNumber()
        if batch > 0 and batch % steps_per_minute == 0:
            self.minutes += 1
            print('minute %d: %d vehicles running' % (self.minutes, simu.vehiCountRunning()), flush=True)

    def writeSimuResult(self, dataDir):
        self.result_dir = dataDir
        print('Result folder: %s' % os.path.normpath(dataDir), flush=True)

    def afterStop(self):
        # The results are written: leave from the event loop (closing the window would ask to save).
        self.stopped = True
        QTimer.singleShot(0, QApplication.instance().quit)


class SamplePlugin(Kovari.KovaPlugin):
    def __init__(self, simulator):
        super().__init__('pythonSample')
        self.simulator = simulator

    def customerSimulator(self):
        return self.simulator


def main():
    workspace = sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp(prefix='kovari-sample-')
    os.makedirs(workspace, exist_ok=True)
    network = os.path.join(workspace, 'crossroads.kova')
    shutil.copy(os.path.join(HERE, '..', 'crossroads.kova'), network)

    app = QApplication.instance() or QApplication(sys.argv[:1])
    simulator = SampleSimulator()
    plugin = SamplePlugin(simulator)
    config = {
        '__netfilepath': network,
        '__simuafterload': True,
        '__accemultiples': 100,
        '__simutimeinterval': PERIOD,
        '__workspace': workspace,
    }
    window = Kovari.KovariFactory().build(plugin, config)
    if window is None:
        print('the main window could not be built', file=sys.stderr)
        return 1
    app.exec_()
    ok = simulator.stopped and simulator.result_dir and os.path.isdir(simulator.result_dir)
    # The window and the plug-in belong to the system: the module destroys them at interpreter exit.
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
