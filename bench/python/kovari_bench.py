#!/usr/bin/python3
"""Timing program of the Python module Kovari (run through build/bin/kovari_bench, which points
PYTHONPATH at the module of its build and runs offscreen). Prints:
  - import time: the toolkit's four modules, then Kovari on top, each in a fresh interpreter
    (median of five);
  - trivial bound calls: a module function, a method of a script-made object, a box field read;
  - an empty afterOneStep override called from a native thread, inside the thread hooks the
    kernel's threads call (one interpreter thread state for the thread's life) and without them
    (a state made and freed per call); and a hook the script does not override, for reference;
  - the boxed acceleration hook (ref_calcAcce_unit) called natively for one vehicle, answering a
    constant and with the intelligent-driver law;
  - getVehisStatus() on the 10 x 10 grid sample during a run: statuses per second (aim 250,000),
    and the position and speed of every running vehicle read through its object (microseconds a
    vehicle).
Usage: kovari_bench [--seconds N: simulated seconds before the statuses are read, default 600]
"""

import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import timeit

import bench_cli

HERE = os.path.dirname(os.path.abspath(__file__))
GRID = os.path.join(HERE, '..', '..', 'examples', 'grid10x10.kova')

IMPORT_PROBE = '''
import time
t0 = time.perf_counter()
import PySide2.QtCore, PySide2.QtGui, PySide2.QtWidgets, PySide2.QtSql
t1 = time.perf_counter()
import Kovari
t2 = time.perf_counter()
print(t1 - t0, t2 - t1)
'''


def import_times():
    toolkit, module = [], []
    for _ in range(5):
        out = subprocess.run([sys.executable, '-c', IMPORT_PROBE], check=True, capture_output=True, text=True)
        a, b = (float(x) for x in out.stdout.split())
        toolkit.append(a)
        module.append(b)
    print('import: PySide2 (4 modules) %.1f ms, Kovari on top %.1f ms (median of 5 fresh interpreters)'
          % (statistics.median(toolkit) * 1e3, statistics.median(module) * 1e3), flush=True)


def per_call(statement, scope, number):
    best = min(timeit.repeat(statement, globals=scope, number=number, repeat=5))
    return best / number * 1e9


def bound_calls(Kovari):
    plugin = Kovari.KovaPlugin('bench')
    box = Kovari.objint(7)
    scope = {'Kovari': Kovari, 'plugin': plugin, 'box': box}
    print('bound call: Kovari.kovariIFace() %.0f ns, KovaPlugin.name() %.0f ns, objint.value %.0f ns'
          % (per_call('Kovari.kovariIFace()', scope, 200000), per_call('plugin.name()', scope, 200000),
             per_call('box.value', scope, 200000)), flush=True)


def native_hooks(Kovari):
    caller = ctypes.CDLL(os.path.join(os.path.dirname(Kovari.__file__), 'libKovaBenchHookCaller.so'))
    caller.kovaBenchAfterOneStep.restype = ctypes.c_double
    caller.kovaBenchAfterOneStep.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    import shiboken2

    class Empty(Kovari.PyCustomerSimulator):
        def afterOneStep(self):
            pass

    empty, plain = Empty(), Kovari.PyCustomerSimulator()

    def run(obj, calls, hooks):
        # ctypes releases the interpreter lock for the call: the native thread takes it per hook.
        return caller.kovaBenchAfterOneStep(shiboken2.getCppPointer(obj)[0], calls, hooks)

    run(empty, 1000, 1)  # warm-up
    boxed_hooks(Kovari, caller)
    print('empty hook from a native thread: %.2f us with the thread hooks, %.2f us without; '
          'not overridden %.0f ns' % (run(empty, 200000, 1) / 1e3, run(empty, 5000, 0) / 1e3,
                                      run(plain, 1000000, 1)), flush=True)


def boxed_hooks(Kovari, caller):
    """The acceleration hook's unit form called natively for one vehicle: answering a constant, and
    the intelligent-driver law of examples/python/idm_override.py reading the vehicle."""
    if not hasattr(caller, 'kovaBenchCalcAcce'):
        return
    caller.kovaBenchCalcAcce.restype = ctypes.c_double
    caller.kovaBenchCalcAcce.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
    import shiboken2
    sys.path.insert(0, os.path.join(HERE, '..', '..', 'examples', 'python'))
    from idm_override import idm_acceleration
    metric = Kovari.UnitOfMeasure.Metric

    class Constant(Kovari.PyCustomerSimulator):
        def ref_calcAcce_unit(self, vehicle, acce, unit):
            acce.value = 1.0
            return True

    class Idm(Kovari.PyCustomerSimulator):
        def ref_calcAcce_unit(self, vehicle, acce, unit):
            speed = vehicle.currSpeed(metric)
            acce.value = idm_acceleration(speed, 13.9, vehicle.vehiDistFront(metric), vehicle.vehiSpeedFront(metric))
            unit.value = metric
            return True

    def run(obj, calls):
        return caller.kovaBenchCalcAcce(shiboken2.getCppPointer(obj)[0], None, calls)

    constant, idm = Constant(), Idm()
    run(constant, 1000)  # warm-up
    print('boxed acceleration hook from a native thread: %.2f us answering a constant, %.2f us with the '
          'intelligent-driver law (best of 5)'
          % (min(run(constant, 100000) for _ in range(5)) / 1e3, min(run(idm, 100000) for _ in range(5)) / 1e3),
          flush=True)


def vehicle_statuses(Kovari, seconds):
    from PySide2.QtCore import QTimer
    from PySide2.QtWidgets import QApplication

    metric = Kovari.UnitOfMeasure.Metric

    def rate(call):
        # The machine may be shared: the best and the median of twelve quarter-second windows.
        rates = []
        for _ in range(12):
            statuses, start = 0, time.perf_counter()
            while time.perf_counter() - start < 0.25:
                statuses += len(call())
            rates.append(statuses / (time.perf_counter() - start))
        return max(rates), statistics.median(rates)

    class Measuring(Kovari.PyCustomerSimulator):
        def __init__(self):
            super().__init__()
            self.figures = None

        def afterOneStep(self):
            simu = Kovari.kovariIFace().simuInterface()
            if self.figures is not None or simu.batchNumber() < seconds * max(1, simu.simuAccuracy()):
                return
            vehicles = len(simu.getVehisStatus())

            def positions_and_speeds():
                # What a script reads of each vehicle through its object: the list, then the
                # position and the speed of each.
                return [(v.pos(), v.currSpeed(metric)) for v in simu.allVehiStarted()]

            self.figures = (vehicles, rate(simu.getVehisStatus), rate(lambda: simu.getVehisStatus(0, metric)),
                            rate(positions_and_speeds))

        def afterStop(self):
            QTimer.singleShot(0, QApplication.instance().quit)

    class Plugin(Kovari.KovaPlugin):
        def __init__(self, simulator):
            super().__init__('kovariBench')
            self.simulator = simulator

        def customerSimulator(self):
            return self.simulator

    workspace = tempfile.mkdtemp(prefix='kovari-bench-')
    network = os.path.join(workspace, 'grid10x10.kova')
    shutil.copy(GRID, network)
    app = QApplication.instance() or QApplication(sys.argv[:1])
    simulator = Measuring()
    plugin = Plugin(simulator)
    config = {'__netfilepath': network, '__simuafterload': True, '__accemultiples': 100,
              '__simutimeinterval': seconds + 5, '__workspace': workspace}
    if Kovari.KovariFactory().build(plugin, config) is None:
        print('getVehisStatus: the main window could not be built', file=sys.stderr)
        return False
    app.exec_()
    shutil.rmtree(workspace, ignore_errors=True)
    if simulator.figures is None:
        print('getVehisStatus: the run ended before %d simulated seconds' % seconds, file=sys.stderr)
        return False
    vehicles, plain, metric, objects = simulator.figures
    print('getVehisStatus() on the grid after %d simulated seconds, %d vehicles: %.0f statuses/s best, %.0f median '
          '(aim 250,000); getVehisStatus(0, UnitOfMeasure.Metric) %.0f best, %.0f median'
          % ((seconds, vehicles) + plain + metric), flush=True)
    print('position and speed through the vehicle objects (allVehiStarted, pos, currSpeed): %.2f us a vehicle best, '
          '%.2f median' % (1e6 / objects[0], 1e6 / objects[1]), flush=True)
    return True


def main():
    parser = bench_cli.parser()
    parser.add_argument('--seconds', type=int, default=600)
    args = parser.parse_args()
    import_times()
    import Kovari
    bound_calls(Kovari)
    native_hooks(Kovari)
    ok = vehicle_statuses(Kovari, args.seconds)
    sys.stdout.flush()
    # The window and the plug-in belong to the system; leave without tearing them down from here.
    os._exit(0 if ok else 1)


if __name__ == '__main__':
    main()
