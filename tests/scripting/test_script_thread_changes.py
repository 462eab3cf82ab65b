"""A thread of the script's own may not change a running vehicle while the run goes on (a worker may
be stepping it at the same time): the vehicle setters refuse it with a RuntimeError, as they refuse a
per-vehicle callback changing another vehicle; afterOneStep, which runs while the workers wait, still
changes it. Headless, on the crossroads sample, in its own interpreter."""

import pytest

from kovarikit import run_with_run

CHANGING = '''
    simu = lambda: Kovari.kovariIFace().simuInterface()
    outcomes = []
    ready = threading.Event()
    held = {}

    def change(where, speed):
        try:
            held['vehicle'].setMaxSpeed(speed)
            outcomes.append(where + ': changed')
        except RuntimeError as error:
            outcomes.append(where + ': ' + str(error))

    class Holding(Kovari.PyCustomerSimulator):
        def afterOneStep(self):
            if 'vehicle' not in held:
                started = simu().allVehiStarted()
                if started:
                    held['vehicle'] = started[0]
                    change('afterOneStep', 20.0)
                    ready.set()

        def afterStop(self):
            QTimer.singleShot(0, app.quit)

    def own_thread():
        if ready.wait(60):
            change('own thread', 10.0)

    thread = threading.Thread(target=own_thread)
    thread.start()
    host = build(Holding(), headless=True, __simutimeinterval=100, __accemultiples=20)
    app.exec_()
    thread.join()
    for outcome in outcomes:
        print(outcome, flush=True)
'''


def test_a_scripts_own_thread_cannot_change_a_running_vehicle(tmp_path, workspace):
    out = run_with_run(CHANGING, tmp_path, workspace, timeout=120)
    assert out.returncode == 0, out.stderr
    lines = out.stdout.splitlines()
    assert 'afterOneStep: changed' in lines, out.stdout + out.stderr
    refused = [line for line in lines if line.startswith('own thread: ')]
    assert refused and refused[0].startswith(
        "own thread: Kovari.IVehicle.setMaxSpeed(): a running vehicle is changed from the run's callbacks or the GUI "
        "thread, not from a thread of the script's own"), out.stdout


# The same rule through the vehicle's driving object and the run's interface: each change tried on a
# running vehicle from a thread of the script's own and from another vehicle's afterStep.
DRIVING_CHANGES = [
    ('Kovari.IVehicleDriving.setRouting', 'vehicle.vehicleDriving().setRouting(None)'),
    ('Kovari.IVehicleDriving.setLaneNumber', 'vehicle.vehicleDriving().setLaneNumber(1)'),
    ('Kovari.IVehicleDriving.setAngle', 'vehicle.vehicleDriving().setAngle(3)'),
    ('Kovari.IVehicleDriving.stopVehicle', 'vehicle.vehicleDriving().stopVehicle()'),
    ('Kovari.SimuInterface.stopVehicleDriving', 'simu().stopVehicleDriving(vehicle)'),
]

CHANGING_THROUGH = '''
    simu = lambda: Kovari.kovariIFace().simuInterface()
    CHANGES = %r
    outcomes = []
    ready = threading.Event()
    held = {}

    def try_changes(where):
        vehicle = held['vehicle']
        for name, change in CHANGES:
            try:
                eval(change)
                outcomes.append('%%s %%s: changed' %% (where, name))
            except RuntimeError as error:
                outcomes.append('%%s %%s: %%s' %% (where, name, error))

    class Holding(Kovari.PyCustomerSimulator):
        def afterOneStep(self):
            if 'vehicle' not in held:
                started = simu().allVehiStarted()
                if started:
                    held['vehicle'] = started[0]
                    held['id'] = started[0].id()
                    ready.set()

        def afterStep(self, vehicle):
            if 'vehicle' in held and 'tried' not in held and vehicle.id() != held['id']:
                held['tried'] = True
                try_changes('other vehicle')

        def afterStop(self):
            QTimer.singleShot(0, app.quit)

    def own_thread():
        if ready.wait(60):
            try_changes('own thread')

    thread = threading.Thread(target=own_thread)
    thread.start()
    host = build(Holding(), headless=True, __simutimeinterval=100, __accemultiples=20, __threadcount=%d)
    app.exec_()
    thread.join()
    for outcome in outcomes:
        print(outcome, flush=True)
'''


@pytest.mark.parametrize('workers', [1, 4])
def test_a_running_vehicle_is_changed_through_its_driving_object_by_the_same_rule(tmp_path, workspace, workers):
    out = run_with_run(CHANGING_THROUGH % (DRIVING_CHANGES, workers), tmp_path, workspace, timeout=120)
    assert out.returncode == 0, out.stderr
    lines = out.stdout.splitlines()
    refusals = {'own thread': "a running vehicle is changed from the run's callbacks or the GUI thread, not from a "
                              "thread of the script's own",
                'other vehicle': 'a per-vehicle callback changes only the vehicle it was handed'}
    for where, refusal in refusals.items():
        for name, _ in DRIVING_CHANGES:
            prefix = '%s %s: ' % (where, name)
            seen = [line for line in lines if line.startswith(prefix)]
            assert len(seen) == 1 and seen[0].startswith(prefix + name + '(): ' + refusal), out.stdout + out.stderr
