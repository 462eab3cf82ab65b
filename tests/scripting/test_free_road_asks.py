"""The acceleration hook's help says what the run does: the hook is asked for vehicles with a free
road as well as for those that follow another, and on a free road vehicleFront() is None while the
distance and the speed ahead read their stand-ins (1000 m less half the vehicle's length, 280 m/s).
The crossroads sample run headless under its default law, in its own interpreter."""

import Kovari

from kovarikit import run_with_run

ASKING = '''
    import collections
    METRIC = Kovari.UnitOfMeasure.Metric

    class Asking(Kovari.PyCustomerSimulator):
        def __init__(self):
            super().__init__()
            self.asks = collections.Counter()

        def ref_calcAcce_unit(self, vehicle, acce, unit):
            stand_in = (abs(vehicle.vehiDistFront(METRIC) - (1000 - Kovari.p2m(vehicle.length()) / 2)) < 1e-6
                        and vehicle.vehiSpeedFront(METRIC) == 280)
            self.asks['front' if vehicle.vehicleFront() is not None else 'none',
                      'stand-ins' if stand_in else 'values'] += 1
            return False

        def afterStop(self):
            for (front, read), count in sorted(self.asks.items()):
                print('asks', front, read, count, flush=True)
            QTimer.singleShot(0, app.quit)

    host = build(Asking(), headless=True, __simutimeinterval=120)
    app.exec_()
'''


def test_free_road_vehicles_are_asked_and_read_the_stand_ins_the_help_names(tmp_path, workspace):
    out = run_with_run(ASKING, tmp_path, workspace, timeout=120)
    assert out.returncode == 0, out.stderr
    asks = {(words[1], words[2]): int(words[3]) for words in
            (line.split() for line in out.stdout.splitlines() if line.startswith('asks '))}
    total = sum(asks.values())
    assert asks.get(('front', 'values'), 0) > 0, asks
    # A third of the asks on the crossroads have a free road, and read the stand-ins.
    assert asks.get(('none', 'stand-ins'), 0) > total / 4, asks
    assert asks.get(('front', 'stand-ins'), 0) == 0, asks
    assert asks.get(('none', 'values'), 0) < total / 500, asks
    for hook in ('calcAcce', 'ref_calcAcce', 'ref_calcAcce_unit'):
        text = ' '.join(getattr(Kovari.PyCustomerSimulator, hook).__doc__.split())
        assert 'one with a free road too' in text, hook
        assert 'On a free road vehicleFront() is None' in text, hook
        assert 'vehiSpeedFront() 280 m/s' in text, hook
