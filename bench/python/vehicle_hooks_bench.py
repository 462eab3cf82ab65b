#!/usr/bin/python3
"""What a per-vehicle Python hook costs (run through build/bin/kovari_hooks_bench, which points
PYTHONPATH at the module of its build and runs offscreen). The grid sample, accuracy 10, multiple
100 (the run never waits for the clock), 600 simulated seconds, on 1 and on 4 workers, each run in
a fresh interpreter:
  (a) the window without a script simulator;
  (b) a script simulator that overrides nothing;
  (c) ref_calcAcce answering False (the kernel's law goes on), also with the simulation threads'
      start and end hooks switched off (an interpreter thread state made and freed per call);
  (d) the intelligent-driver law of examples/python/idm_override.py in ref_calcAcce_unit;
  (e) afterStep doing nothing (one call per vehicle step; the calls are the vehicle updates).
Printed per run: wall seconds, vehicle updates per second, the time against (a), hook calls and the
microseconds each adds, and the share of the driving threads' time spent waiting for the
interpreter lock. (a), (b) and (c) drive the same vehicles; their updates are counted in (c).
Each figure is the fastest of --repeat runs (default 3).
Usage: kovari_hooks_bench [--seconds N] [--workers 1,4] [--modes a,b,c,c-nohooks,d,e] [--repeat N]
"""

import argparse
import ctypes
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import bench_cli

HERE = os.path.dirname(os.path.abspath(__file__))
GRID = os.path.join(HERE, '..', '..', 'examples', 'grid10x10.kova')
sys.path.insert(0, os.path.join(HERE, '..', '..', 'examples', 'python'))


def one_run(mode, workers, seconds):
    """Runs one mode in this interpreter; a dict of figures."""
    import Kovari
    from PySide2.QtCore import QTimer
    from PySide2.QtWidgets import QApplication
    from idm_override import idm_acceleration

    metric = Kovari.UnitOfMeasure.Metric
    module = ctypes.CDLL(Kovari.__file__)
    module.kovariLockWaitSeconds.restype = ctypes.c_double

    class Quiet(Kovari.PyCustomerSimulator):
        """(b): no per-vehicle or per-step hook; the run's end leaves the event loop (once the
        simulation threads have ended, so no script runs on them while the loop serves it)."""

        def afterStop(self):
            QTimer.singleShot(0, app.quit)

    class Counting(Quiet):
        """(c) and (d): counts the hook's calls and the vehicles driven per batch."""

        def __init__(self):
            super().__init__()
            self.calls = 0
            self.updates = 0

        def afterOneStep(self):
            self.updates += Kovari.kovariIFace().simuInterface().vehiCountRunning()

    class Declining(Counting):
        def ref_calcAcce(self, vehicle, acce):
            self.calls += 1
            return False

    class Idm(Counting):
        def ref_calcAcce_unit(self, vehicle, acce, unit):
            self.calls += 1
            driving = vehicle.vehicleDriving()
            desired = driving.desirSpeed(metric) if driving is not None else 13.9
            speed = vehicle.currSpeed(metric)
            if vehicle.vehicleFront() is None:
                gap, front = 1e6, speed
            else:
                gap, front = vehicle.vehiDistFront(metric), vehicle.vehiSpeedFront(metric)
            acce.value = idm_acceleration(speed, desired, gap, front)
            unit.value = metric
            return True

    class AfterStep(Counting):
        def afterStep(self, vehicle):
            pass

    class Plugin(Kovari.KovaPlugin):
        def __init__(self, simulator):
            super().__init__('hooksBench')
            self.simulator = simulator

        def customerSimulator(self):
            return self.simulator

    simulator = {'a': None, 'b': Quiet(), 'c': Declining(), 'c-nohooks': Declining(),
                 'd': Idm(), 'e': AfterStep()}[mode]
    workspace = tempfile.mkdtemp(prefix='kovari-hooks-bench-')
    network = os.path.join(workspace, 'grid10x10.kova')
    shutil.copy(GRID, network)
    app = QApplication.instance() or QApplication(sys.argv[:1])
    config = {'__netfilepath': network, '__workspace': workspace, '__simuaccuracy': 10, '__accemultiples': 100,
              '__simutimeinterval': seconds, '__threadcount': workers, '__writesimuresult': False}
    plugin = Plugin(simulator) if simulator is not None else None
    window = Kovari.KovariFactory().build(plugin, config)
    if window is None:
        raise SystemExit('the main window could not be built')
    simu = Kovari.kovariIFace().simuInterface()
    net = Kovari.kovariIFace().netInterface()
    while net.linkCount() == 0:
        app.processEvents()
        time.sleep(0.001)
    if mode == 'c-nohooks':
        module.kovariThreadHooks(0)
    module.kovariMeasureLockWait(1)
    if simulator is None:
        # Without a script simulator nothing tells the end of the run: look every 10 ms (no script
        # runs on the simulation threads, so a script timer is safe here).
        seen = []

        def look():
            if simu.isRunning():
                seen.append(True)
            elif seen:
                app.quit()

        poll = QTimer()
        poll.timeout.connect(look)
        poll.start(10)
    start = time.perf_counter()
    simu.startSimu()
    app.exec_()
    wall = time.perf_counter() - start
    module.kovariMeasureLockWait(0)
    figures = {'mode': mode, 'workers': workers, 'wall': wall, 'lock_wait': module.kovariLockWaitSeconds(),
               'calls': getattr(simulator, 'calls', 0), 'updates': getattr(simulator, 'updates', 0)}
    if mode == 'e':
        figures['calls'] = figures['updates']
    shutil.rmtree(workspace, ignore_errors=True)
    return figures


def table(results):
    base = {r['workers']: r for r in results if r['mode'] == 'a'}
    counted = {r['workers']: r['updates'] for r in results if r['mode'] == 'c'}
    for r in results:
        updates = r['updates'] or counted.get(r['workers'], 0)
        line = '(%s) %d worker%s: %.2f s' % (r['mode'], r['workers'], '' if r['workers'] == 1 else 's', r['wall'])
        if updates:
            line += ', %.0f vehicle updates/s' % (updates / r['wall'])
        a = base.get(r['workers'])
        if a and r is not a:
            line += ', %.2f x (a)' % (r['wall'] / a['wall'])
            if r['calls']:
                line += ', %d hook calls, %.2f us each over (a)' % (r['calls'], (r['wall'] - a['wall']) / r['calls'] * 1e6)
        if r['calls']:
            threads = r['workers'] + 1  # the workers and the manager thread drive vehicles
            line += ', lock wait %.1f %% of the driving threads\' time (%.2f s)' % (
                100.0 * r['lock_wait'] / (r['wall'] * threads), r['lock_wait'])
        print(line, flush=True)


def main():
    parser = bench_cli.parser()
    parser.add_argument('--seconds', type=int, default=600)
    parser.add_argument('--workers', default='1,4')
    parser.add_argument('--modes', default='a,b,c,c-nohooks,d')
    parser.add_argument('--repeat', type=int, default=3, help='runs per mode and worker count; the fastest counts')
    parser.add_argument('--one', help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.one:
        mode, workers = args.one.split(':')
        print(json.dumps(one_run(mode, int(workers), args.seconds)), flush=True)
        # The window and the plug-in belong to the system; leave without tearing them down.
        os._exit(0)
    results = []
    for workers in (int(w) for w in args.workers.split(',')):
        for mode in args.modes.split(','):
            # On a shared machine the fastest of a few runs is the figure least disturbed by others.
            best = None
            for _ in range(args.repeat):
                out = subprocess.run([sys.executable, __file__, '--seconds', str(args.seconds), '--one',
                                      '%s:%d' % (mode, workers)], capture_output=True, text=True)
                lines = [line for line in out.stdout.splitlines() if line.startswith('{')]
                if out.returncode != 0 or not lines:
                    sys.stderr.write('(%s) %d workers failed:\n%s%s' % (mode, workers, out.stdout, out.stderr))
                    return 1
                figures = json.loads(lines[-1])
                if best is None or figures['wall'] < best['wall']:
                    best = figures
            results.append(best)
    table(results)
    return 0


if __name__ == '__main__':
    sys.exit(main())
