#!/usr/bin/python3
"""Drives the crossroads sample with a car-following law written in Python: the intelligent-driver
model, answered from the simulator's acceleration hook for every vehicle it drives.

    QT_QPA_PLATFORM=offscreen scripts/kovari-python examples/python/idm_override.py [workspace]

The network is copied into the workspace folder (a new temporary folder when none is given) and run
twice for 600 simulated seconds at a multiple of 100: first with the kernel's own law, then with the
Python law. Each run's vehicle statuses are read once a simulated second in afterOneStep, and its
trajectory file is read back at the end. Printed per run: the mean speed of the statuses and of the
trajectory points, and how many vehicles finished their trip. Exit code 0 when both runs wrote their
trajectories, the Python law was asked and the mean speeds differ.

Standard output holds only these lines, one per run (<n> a whole number, <x> a decimal one, <text>
any text); diagnostics go to standard error:
    <text> mean speed <x> m/s (statuses), <x> m/s (trajectory), <n> vehicles finished, law asked <n> times
    <text> mean speed <x> m/s (statuses), none m/s (trajectory), <n> vehicles finished, law asked <n> times

What the law sees and when it is asked:
- The kernel asks the plug-in for an acceleration for every vehicle it drives, one with a free
  road too (vehicleFront() is None then, and the distance and speed ahead read stand-ins: the law
  takes a free road for those), first in scene units (ref_calcAcce, which this script leaves
  alone), then in metres (ref_calcAcce_unit, answered here).
- The hook runs on the simulation's worker threads, one Python call at a time; it reads the vehicle
  through IVehicle and IVehicleDriving and changes nothing but its answer.
"""

import csv
import glob
import math
import os
import shutil
import sys
import tempfile
import time

import Kovari
from PySide2.QtCore import QTimer
from PySide2.QtWidgets import QApplication

import window_interfaces

PERIOD = 600  # simulated seconds
HERE = os.path.dirname(os.path.abspath(__file__))
METRIC = Kovari.UnitOfMeasure.Metric

# Intelligent-driver parameters (metres, seconds).
MAX_ACCE = 1.5  # m/s²
COMFORT_DECE = 2.0  # m/s²
HEADWAY = 1.2  # s
MIN_GAP = 2.0  # m
EXPONENT = 4
HARDEST_DECE = 7.5  # m/s², the answer's floor (a vehicle type's usual maximum deceleration)


def idm_acceleration(speed, desired, gap, front_speed, hardest=HARDEST_DECE):
    """The intelligent-driver acceleration (m/s²) of a vehicle at speed (m/s) that wants desired
    (m/s), gap metres behind a vehicle at front_speed (m/s), braking at most `hardest` m/s²."""
    desired = max(desired, 0.1)
    free = 1.0 - (speed / desired) ** EXPONENT
    wanted_gap = MIN_GAP + max(0.0, speed * HEADWAY + speed * (speed - front_speed) /
                               (2.0 * math.sqrt(MAX_ACCE * COMFORT_DECE)))
    interaction = (wanted_gap / max(gap, 0.1)) ** 2
    return max(-hardest, MAX_ACCE * (free - interaction))


class IdmSimulator(Kovari.PyCustomerSimulator):
    def __init__(self):
        super().__init__()
        self.law = False
        self.asked = 0
        self.statuses = []
        self.finished = 0
        self.stopped = False

    def ref_calcAcce_unit(self, vehicle, acce, unit):
        if not self.law:
            return False  # the kernel's own law
        self.asked += 1
        driving = vehicle.vehicleDriving()
        desired = driving.desirSpeed(METRIC) if driving is not None else 13.9
        speed = vehicle.currSpeed(METRIC)
        if vehicle.vehicleFront() is None:
            gap, front_speed = 1e6, speed
        else:
            gap, front_speed = vehicle.vehiDistFront(METRIC), vehicle.vehiSpeedFront(METRIC)
        # An answer beyond the vehicle's own bounds would be refused: brake at most as it can.
        acce.value = idm_acceleration(speed, desired, gap, front_speed, Kovari.p2m(vehicle.maxDece()))
        unit.value = METRIC
        return True

    def afterOneStep(self):
        simu = window_interfaces.simu()
        if simu.batchNumber() % max(1, simu.simuAccuracy()) == 0:
            self.statuses += [status.mrSpeed for status in simu.getVehisStatus()]
            self.finished = simu.vehiCountTotal() - simu.vehiCountRunning()

    def afterStop(self):
        # The results are written: leave the event loop (closing the window would ask to save).
        self.stopped = True
        QTimer.singleShot(0, QApplication.instance().quit)


class IdmPlugin(Kovari.KovaPlugin):
    def __init__(self, simulator):
        super().__init__('pythonIdm')
        self.simulator = simulator

    def customerSimulator(self):
        return self.simulator


def trajectory_speeds(folder):
    """The speeds (m/s) of every point of the newest trajectory file under folder."""
    files = sorted(glob.glob(os.path.join(folder, '**', '轨迹_车辆轨迹.csv'), recursive=True), key=os.path.getmtime)
    if not files:
        return None
    with open(files[-1], encoding='utf-8-sig', newline='') as f:
        rows = list(csv.reader(f))
    if not rows:
        return None
    # The speed column by its name ("当前速度(m/s)" in a chosen header); the third in the default one.
    named = [i for i, name in enumerate(rows[0]) if name.startswith('当前速度')]
    column = named[0] if named else 2
    return [float(row[column]) for row in rows[1:] if len(row) > column]


def mean(values):
    return sum(values) / len(values) if values else float('nan')


def run(app, simulator, workspace, law):
    simulator.law, simulator.asked, simulator.statuses, simulator.stopped = law, 0, [], False
    simu = window_interfaces.simu()
    simu.setSimuIntervalScheming(PERIOD)
    # The trajectory output is the run's own switch (the configuration's keys do not reach it).
    simu.setIsRecordTrace(True)
    # Each run's trajectories go to a folder of their own.
    before = set(glob.glob(os.path.join(workspace, '**', '轨迹_车辆轨迹.csv'), recursive=True))
    simu.startSimu()
    app.exec_()
    after = set(glob.glob(os.path.join(workspace, '**', '轨迹_车辆轨迹.csv'), recursive=True))
    new = sorted(after - before, key=os.path.getmtime) or sorted(after, key=os.path.getmtime)
    speeds = trajectory_speeds(os.path.dirname(new[-1])) if new else None
    name = 'Python intelligent-driver law' if law else "kernel's own law"
    print('%-30s mean speed %.2f m/s (statuses), %s m/s (trajectory), %d vehicles finished, law asked %d times'
          % (name, mean(simulator.statuses), '%.2f' % mean(speeds) if speeds else 'none', simulator.finished,
             simulator.asked), flush=True)
    return speeds


def main():
    workspace = sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp(prefix='kovari-idm-')
    os.makedirs(workspace, exist_ok=True)
    network = os.path.join(workspace, 'crossroads.kova')
    shutil.copy(os.path.join(HERE, '..', 'crossroads.kova'), network)

    app = QApplication.instance() or QApplication(sys.argv[:1])
    simulator = IdmSimulator()
    plugin = IdmPlugin(simulator)
    config = {
        '__netfilepath': network,
        '__accemultiples': 100,
        '__simutimeinterval': PERIOD,
        '__workspace': workspace,
        '__threadcount': 4,
    }
    window = Kovari.KovariFactory().build(plugin, config)
    if window is None:
        print('the main window could not be built', file=sys.stderr)
        return 1
    net = window_interfaces.net()
    for _ in range(60000):  # the network loads in the background
        if net.linkCount() > 0:
            break
        app.processEvents()
        time.sleep(0.001)
    plain = run(app, simulator, workspace, law=False)
    with_law = run(app, simulator, workspace, law=True)
    # The law was asked, both runs wrote their trajectories, and the law changed the traffic.
    ok = bool(plain) and bool(with_law) and simulator.asked > 0 and abs(mean(plain) - mean(with_law)) > 0.01
    window.deleteLater()
    app.processEvents()
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
