#!/usr/bin/python3
"""The per-call costs kovari_bench and kovari_hooks_bench measure for the Python module, taken the
same way through SUMO's in-process library (libsumo, Debian packages sumo and sumo-tools), so that the
two can be read side by side on one machine at one time:
  - the position and the speed of every running vehicle, read one vehicle at a time
    (getIDList, getPosition, getSpeed): microseconds a vehicle, as kovari_bench's
    "position and speed through the vehicle objects";
  - the intelligent-driver law of examples/python/idm_override.py written as a script loop over the
    vehicles (getLeader, getSpeed, getAllowedSpeed, then setSpeed with the answer): microseconds a
    vehicle, beside kovari_hooks_bench's (d), where the kernel asks the law inside its step;
  - an empty Python function called once a vehicle, the floor of any per-vehicle script work
    (libsumo has no callbacks: a script's per-vehicle work is its own loop).
The network is the peer's grid: the folder run.sh of the peer tool makes (grid.net.xml,
demand.rou.xml, offsets.add.xml), on the 10 x 10 grid with 350 veh/h an entry, 0.1 s steps, as
bench/simu_grid. Each figure is the best and the median of --repeat timed steps, each a loop over
every running vehicle after --seconds simulated seconds.
Usage: libsumo_calls_bench.py [--sumo-dir DIR] [--seconds 600] [--repeat 12]
"""

import os
import statistics
import sys
import time

import bench_cli

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'examples', 'python'))
STEP = 0.1  # s


def timed(loop, repeat, advance):
    """Microseconds a vehicle of `loop` (which answers how many vehicles it went over): best and
    median of `repeat` steps, the simulation advanced one step between them (not timed)."""
    per_vehicle = []
    for _ in range(repeat):
        start = time.perf_counter()
        vehicles = loop()
        elapsed = time.perf_counter() - start
        if vehicles:
            per_vehicle.append(elapsed / vehicles * 1e6)
        advance()
    return min(per_vehicle), statistics.median(per_vehicle)


def main():
    parser = bench_cli.parser()
    parser.add_argument('--sumo-dir', default=os.path.join(os.environ.get('PEER_WORK', '/tmp/peer-sumo-matched'),
                                                           'grid10'))
    parser.add_argument('--seconds', type=int, default=600)
    parser.add_argument('--repeat', type=int, default=12)
    args = parser.parse_args()
    try:
        import libsumo
    except ImportError:
        raise SystemExit('libsumo_calls_bench: no libsumo (apt-get install sumo sumo-tools)')
    try:
        # The law of the example the module's hook benchmark runs, so both sides do the same
        # arithmetic (the example imports the module Kovari: run through build/bin/libsumo_calls_bench).
        from idm_override import idm_acceleration as law
    except ImportError as error:
        raise SystemExit('libsumo_calls_bench: %s' % error)

    files = [os.path.join(args.sumo_dir, name) for name in ('grid.net.xml', 'demand.rou.xml', 'offsets.add.xml')]
    missing = [name for name in files if not os.path.exists(name)]
    if missing:
        raise SystemExit('libsumo_calls_bench: %s missing; make the peer grid first (the peer tool\'s run.sh)'
                         % ', '.join(missing))
    libsumo.start(['sumo', '-n', files[0], '-r', files[1], '-a', files[2], '--step-length', str(STEP),
                   '--no-step-log', '--no-warnings', '--begin', '0', '--end', str(args.seconds + 3600)])
    vehicle = libsumo.vehicle
    for _ in range(int(round(args.seconds / STEP))):
        libsumo.simulationStep()
    running = len(vehicle.getIDList())

    def positions_and_speeds():
        ids = vehicle.getIDList()
        [(vehicle.getPosition(v), vehicle.getSpeed(v)) for v in ids]
        return len(ids)

    def empty(_):
        return None

    def empty_calls():
        ids = vehicle.getIDList()
        for v in ids:
            empty(v)
        return len(ids)

    def idm_loop():
        ids = vehicle.getIDList()
        for v in ids:
            leader = vehicle.getLeader(v, 100.0)
            if not leader or not leader[0]:
                continue
            speed = vehicle.getSpeed(v)
            acce = law(speed, vehicle.getAllowedSpeed(v), max(leader[1], 0.1), vehicle.getSpeed(leader[0]))
            vehicle.setSpeed(v, max(0.0, speed + acce * STEP))
        return len(ids)

    def advance():
        libsumo.simulationStep()

    step_start = time.perf_counter()
    for _ in range(10):
        libsumo.simulationStep()
    step = (time.perf_counter() - step_start) / 10
    reads = timed(positions_and_speeds, args.repeat, advance)
    calls = timed(empty_calls, args.repeat, advance)
    idm = timed(idm_loop, args.repeat, advance)
    libsumo.close()
    print('libsumo on the peer grid after %d simulated seconds, %d vehicles, one step %.2f ms' %
          (args.seconds, running, step * 1e3), flush=True)
    print('position and speed (getIDList, getPosition, getSpeed): %.2f us a vehicle best, %.2f median' % reads,
          flush=True)
    print('empty Python function a vehicle: %.2f us best, %.2f median' % calls, flush=True)
    print('intelligent-driver law as a script loop (getLeader, getSpeed, getAllowedSpeed, setSpeed): '
          '%.2f us a vehicle best, %.2f median' % idm, flush=True)


if __name__ == '__main__':
    main()
