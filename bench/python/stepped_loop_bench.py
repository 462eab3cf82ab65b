#!/usr/bin/python3
"""What a script that steps the run itself pays per step (run through build/bin/kovari_stepped_bench,
which points PYTHONPATH at the module of its build and runs offscreen), beside libsumo's
simulationStep on SUMO's version of the same grid, in one sitting:
  - Kovari, headless host: the loop the handbook recommends, stepSimu() and then a wait for the
    simulator's afterOneStep (a threading.Event), at the multiples 100 and 4; the window's loop at
    the multiple 100; and, for reference, the same batches run freely (no stepping, the highest
    multiple, 100), timed from one afterOneStep to the next;
  - libsumo (Debian's sumo and sumo-tools), from /usr/bin/python3: simulationStep() on the peer's grid
    (the folder the peer tool's run.sh makes: grid.net.xml, demand.rou.xml, offsets.add.xml).
Both run the same states: libsumo is given the grid sample's own step (one over the accuracy the
sample stores, 20 steps a simulated second: 0.05 s), so that the same simulated seconds are warmed
and timed in the same number of steps. Each measurement runs in a fresh interpreter (one window or
host a process): --warm simulated seconds are stepped first (not timed), then --steps steps are
timed. The kinds take turns,
--rounds times; printed per kind: milliseconds a step, the best and the median of the rounds, and
the running vehicles at the end of the timed steps.
Usage: kovari_stepped_bench [--sumo-dir DIR] [--warm 300] [--steps 1000] [--rounds 5]
"""

import argparse
import json
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

import bench_cli

HERE = os.path.dirname(os.path.abspath(__file__))
GRID = os.path.join(HERE, '..', '..', 'examples', 'grid10x10.kova')


def grid_step():
    """The grid sample's step, s: one over the steps a simulated second it stores (its accuracy)."""
    with sqlite3.connect('file:%s?mode=ro' % os.path.abspath(GRID), uri=True) as db:
        (accuracy,) = db.execute('select simuAccuracy from SimulateConfiguration').fetchone()
    return 1.0 / accuracy


STEP = grid_step()  # s: the Kovari runs' step, and libsumo's


def kovari_child(kind, multiple, warm, steps):
    """One measurement of the module; prints a JSON line {ms, vehicles}."""
    import threading

    import Kovari
    from PySide2.QtWidgets import QApplication

    app = QApplication.instance() or QApplication(sys.argv[:1])
    workspace = tempfile.mkdtemp(prefix='kovari-stepped-bench-')
    network = os.path.join(workspace, 'grid10x10.kova')
    shutil.copy(GRID, network)
    stepped = threading.Event()
    warm_steps = int(round(warm / STEP))
    marks = []

    class Stepped(Kovari.PyCustomerSimulator):
        def afterOneStep(self):
            if kind == 'free':
                batch = Kovari.kovariIFace().simuInterface().batchNumber()
                if warm_steps <= batch <= warm_steps + steps:
                    marks.append(time.perf_counter())
                if batch >= warm_steps + steps:
                    stepped.set()
            else:
                stepped.set()

    class Plugin(Kovari.KovaPlugin):
        def __init__(self, simulator):
            super().__init__('steppedBench')
            self.simulator = simulator

        def customerSimulator(self):
            return self.simulator

    config = {'__netfilepath': network, '__workspace': workspace, '__accemultiples': multiple,
              '__simutimeinterval': int(warm + steps * STEP) + 60, '__writesimuresult': False}
    if kind == 'free':
        config['__simuafterload'] = True
    if kind == 'window':
        Kovari.KovariFactory().build(Plugin(Stepped()), config)
        while Kovari.kovariIFace().netInterface().linkCount() == 0:
            app.processEvents()
            time.sleep(0.001)
    else:
        Kovari.KovariHeadless().build(Plugin(Stepped()), config)
    simu = Kovari.kovariIFace().simuInterface()
    if kind == 'free':
        while not stepped.is_set():
            app.processEvents()
            time.sleep(0.001)
        elapsed = marks[-1] - marks[0]
        timed = len(marks) - 1
    else:
        # The recommended loop: one step asked for, then its afterOneStep waited for.
        def step():
            stepped.clear()
            simu.stepSimu()
            stepped.wait()

        for _ in range(warm_steps):
            step()
        start = time.perf_counter()
        for _ in range(steps):
            step()
        elapsed = time.perf_counter() - start
        timed = steps
    print(json.dumps({'ms': elapsed / timed * 1e3, 'vehicles': simu.vehiCountRunning()}), flush=True)
    # The host and the plug-in belong to the system; leave without tearing them down from here.
    os._exit(0)


def sumo_child(sumo_dir, warm, steps):
    import libsumo

    files = [os.path.join(sumo_dir, name) for name in ('grid.net.xml', 'demand.rou.xml', 'offsets.add.xml')]
    libsumo.start(['sumo', '-n', files[0], '-r', files[1], '-a', files[2], '--step-length', str(STEP),
                   '--no-step-log', '--no-warnings', '--begin', '0', '--end', str(warm + steps * STEP + 3600)])
    for _ in range(int(round(warm / STEP))):
        libsumo.simulationStep()
    start = time.perf_counter()
    for _ in range(steps):
        libsumo.simulationStep()
    elapsed = time.perf_counter() - start
    print(json.dumps({'ms': elapsed / steps * 1e3, 'vehicles': len(libsumo.vehicle.getIDList())}), flush=True)
    libsumo.close()


def measure(arguments):
    out = subprocess.run([sys.executable, os.path.abspath(__file__)] + arguments, capture_output=True, text=True,
                         timeout=1800)
    for line in reversed(out.stdout.splitlines()):
        if line.startswith('{'):
            return json.loads(line)
    raise SystemExit('stepped_loop_bench: %s gave no figure:\n%s' % (' '.join(arguments), out.stderr[-2000:]))


def main():
    # The measuring children start without the module's import the shared command line needs.
    parser = argparse.ArgumentParser() if '--child' in sys.argv else bench_cli.parser()
    parser.add_argument('--sumo-dir', default=os.path.join(os.environ.get('PEER_WORK', '/tmp/peer-sumo-matched'),
                                                           'grid10'))
    parser.add_argument('--warm', type=int, default=300)
    parser.add_argument('--steps', type=int, default=1000)
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--child', nargs='+', help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.child:
        if args.child[0] == 'sumo':
            sumo_child(args.sumo_dir, args.warm, args.steps)
        else:
            kovari_child(args.child[0], int(args.child[1]), args.warm, args.steps)
        return

    common = ['--warm', str(args.warm), '--steps', str(args.steps), '--sumo-dir', args.sumo_dir]
    kinds = [('Kovari headless, stepSimu + afterOneStep, multiple 100', ['--child', 'headless', '100']),
             ('Kovari headless, stepSimu + afterOneStep, multiple 4', ['--child', 'headless', '4']),
             ('Kovari window, stepSimu + afterOneStep, multiple 100', ['--child', 'window', '100']),
             ('Kovari running freely (no stepping), for reference', ['--child', 'free', '100'])]
    probe = subprocess.run(['/usr/bin/python3', '-c', 'import libsumo'], capture_output=True)
    have_sumo = probe.returncode == 0 and all(
        os.path.exists(os.path.join(args.sumo_dir, name)) for name in ('grid.net.xml', 'demand.rou.xml'))
    if have_sumo:
        kinds.append(('libsumo simulationStep', ['--child', 'sumo']))
    else:
        print('libsumo: not measured (no libsumo for /usr/bin/python3, or no peer grid in %s: run the peer '
              'tool\'s run.sh)' % args.sumo_dir, flush=True)
    figures = {name: [] for name, _ in kinds}
    vehicles = {}
    for _ in range(args.rounds):
        for name, arguments in kinds:
            figure = measure(arguments + common)
            figures[name].append(figure['ms'])
            vehicles[name] = figure['vehicles']
    print('ms a step over %d steps of %g s after %d simulated seconds (best / median of %d rounds, kinds taking '
          'turns):' % (args.steps, STEP, args.warm, args.rounds))
    for name, _ in kinds:
        print('  %-58s %6.3f / %6.3f ms  (%d vehicles running)'
              % (name, min(figures[name]), statistics.median(figures[name]), vehicles[name]))


if __name__ == '__main__':
    main()
