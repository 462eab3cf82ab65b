"""Per-vehicle callbacks of a script's simulator in runs of the crossroads sample with four workers:
a law in the metre form of ref_calcAcce that changes the run, the unit it is asked in, the threads
it is called on, the vehicle objects it receives (valid during their run only) and what a script
may not do with them (setDynaInfo). Also a stop asked from a per-vehicle hook.

One window per process: every case runs on the same window with the same simulator, whose
behaviour the case switches."""

import os
import threading

import Kovari
import pytest
import shiboken2

import workbench
from workbench import spin_until

METRIC = Kovari.UnitOfMeasure.Metric


class Law(Kovari.PyCustomerSimulator):
    """ref_calcAcce_unit as the case says: None declines (the kernel's own law), a number caps the
    speed of every vehicle asked at that many metres per second. Keeps what it was called with."""

    def __init__(self):
        super().__init__()
        self.reset()
        self.stops = 0
        self.pauses = 0

    def reset(self, cap=None, stop_after=None, pause_after=None):
        self.cap, self.stop_after, self.pause_after = cap, stop_after, pause_after
        self.calls = 0
        self.threads = set()
        self.units = set()
        self.asked_speeds = []
        self.kept = []
        self.dyna = None
        self.speeds = []
        self.started_objects = []

    def ref_calcAcce_unit(self, vehicle, acce, unit):
        self.calls += 1
        self.threads.add(threading.get_ident())
        self.units.add(unit.value)
        if len(self.kept) < 5:
            self.kept.append((vehicle, vehicle.vehicleDriving(), vehicle.id()))
        if self.dyna is None:
            self.dyna = [vehicle.dynaInfo()]
            # Memory Python owns: an address object and a bound object (whose native pointer the
            # conversion would pass), both refused; a plain int is no address for the conversion.
            for attached in (shiboken2.VoidPtr(id(self.asked_speeds)), Kovari.objreal(1.0), id(self)):
                try:
                    vehicle.setDynaInfo(attached)
                    self.dyna.append('accepted')
                except (TypeError, ValueError) as e:
                    self.dyna.append(type(e).__name__ + ': ' + str(e))
            self.dyna.append(vehicle.dynaInfo())
        if self.stop_after is not None and self.calls == self.stop_after:
            Kovari.kovariIFace().simuInterface().stopSimu()  # posted to the GUI thread
        if self.pause_after is not None and self.calls == self.pause_after:
            Kovari.kovariIFace().simuInterface().pauseSimu()  # posted too
        if self.cap is None:
            return False
        speed = vehicle.currSpeed(METRIC)
        self.asked_speeds.append(speed)
        acce.value = -4.0 if speed > self.cap else 0.5
        unit.value = METRIC
        return True

    def afterOneStep(self):
        simu = Kovari.kovariIFace().simuInterface()
        self.speeds += [s.mrSpeed for s in simu.getVehisStatus()]
        if len(self.started_objects) < 3:
            self.started_objects += simu.allVehiStarted()[:1]

    def afterStop(self):
        self.stops += 1

    def afterPause(self):
        self.pauses += 1


@pytest.fixture(scope='module')
def bench(app, tmp_path_factory):
    law = Law()
    window = workbench.build(tmp_path_factory.mktemp('vehicle-hooks'), workbench.Plugin('vehicleHooksTest', law))
    simu = Kovari.kovariIFace().simuInterface()
    simu.setThreadCount(4)
    yield simu, law
    workbench.destroy(window)


def run(simu, law, seconds=90, **case):
    law.reset(**case)
    simu.setSimuIntervalScheming(seconds)
    stops = law.stops
    simu.startSimu()
    assert spin_until(lambda: law.stops > stops), 'the run did not end'


def mean(values):
    return sum(values) / len(values)


def test_a_speed_cap_in_the_metre_form_slows_the_vehicles_it_is_asked_for(bench):
    simu, law = bench
    run(simu, law)
    free = mean(law.speeds)
    assert law.calls > 100 and law.units == {METRIC}
    run(simu, law, cap=5.0)
    capped = mean(law.speeds)
    # Only followers are asked: leaderless vehicles keep the kernel's law, so the mean of all falls
    # well below the free run's while it stays above the cap's share.
    assert capped < 0.8 * free, (free, capped)
    late = law.asked_speeds[len(law.asked_speeds) // 2:]
    assert max(late) < 5.0 + 1.0, max(late)


def test_the_hook_runs_on_the_workers_and_each_call_gets_the_unit_it_was_asked_in(bench):
    simu, law = bench
    run(simu, law, seconds=60)
    assert threading.get_ident() not in law.threads
    assert len(law.threads) >= 2, 'the per-vehicle hook reached one thread only'
    assert law.units == {METRIC}


def test_vehicle_objects_are_invalid_once_their_vehicles_went_back_to_the_pool(bench):
    simu, law = bench
    run(simu, law, seconds=30)
    kept, started = law.kept, law.started_objects
    assert kept and started
    for vehicle, driving, _ in kept:
        with pytest.raises(RuntimeError):
            vehicle.id()
        with pytest.raises(RuntimeError):
            driving.followingType()
    for vehicle in started:
        with pytest.raises(RuntimeError):
            vehicle.currSpeed()
    # The same pool slots in the next run come back as new objects that answer.
    run(simu, law, seconds=30)
    old = {id(v) for v, _, _ in kept}
    assert law.kept and all(id(v) not in old for v, _, _ in law.kept)
    assert all(isinstance(i, int) and i > 0 for _, _, i in law.kept)


def test_setDynaInfo_is_refused_and_dynaInfo_stays_readable(bench):
    simu, law = bench
    run(simu, law, seconds=20)
    before, as_address, as_object, as_int, after = law.dyna
    assert before is None and after is None
    assert as_address.startswith('TypeError') and 'setJsonProperty' in as_address
    assert as_object.startswith('TypeError') and 'setJsonProperty' in as_object
    assert as_int.startswith('TypeError')


def test_stop_called_from_a_per_vehicle_hook_ends_the_run(bench):
    simu, law = bench
    run(simu, law, seconds=600, stop_after=50)
    assert not simu.isRunning() and simu.batchNumber() < 600 * 20


def test_the_result_folder_the_script_answers_receives_the_runs_results(bench, tmp_path):
    simu, law = bench
    asked = []
    (tmp_path / 'moved').mkdir()  # the folder answered must exist; its levels below are made

    def result_dir(folder):
        asked.append(folder.value)
        folder.value = str(tmp_path / 'moved')
        return True

    law.ref_reSetSimuResultDir = result_dir
    try:
        run(simu, law, seconds=10)
    finally:
        del law.ref_reSetSimuResultDir
    assert asked == ['']  # once per run, asked with no folder
    written = [os.path.join(folder, name) for folder, _, names in os.walk(tmp_path / 'moved' / 'SimuResult')
               for name in names]
    assert written, 'no result file in the folder the script answered'


# The steps-per-call gate of a vehicle's hooks: "__custsimubysteps" in the run's configuration
# switches it on (absent or false: every batch, whatever the vehicle's counts), and the vehicle's
# setSteps_ counts then hold once it is past its first ten batches.
GATES = [
    (None, None),  # the configuration does not name the switch; no count set
    (False, 4),  # a count set, the gate off
    (True, 4),
    (True, 3),
]


@pytest.mark.parametrize('by_steps, steps', GATES, ids=['plain', 'count-without-switch', 'every-4th', 'every-3rd'])
def test_afterStep_reaches_every_running_vehicle_each_batch_unless_the_gate_is_on(bench, by_steps, steps):
    simu, law = bench
    iface = Kovari.kovariIFace()
    seen = {}

    def after_step(vehicle):
        batches = seen.setdefault(vehicle.id(), [])
        if steps and not batches:
            vehicle.setSteps_afterStep(steps)  # from the vehicle's own hook, on its worker
        batches.append(vehicle.currBatchNumber())

    # Assigning a callable makes the simulator look for its hooks again (it had no afterStep).
    law.afterStep = after_step
    if by_steps is not None:
        iface.setConfigProperty('__custsimubysteps', by_steps)
    try:
        run(simu, law, seconds=20)
    finally:
        iface.setConfigProperty('__custsimubysteps', False)
        del law.afterStep
    assert len(seen) > 5
    if not by_steps:
        for vehicle, batches in seen.items():
            assert batches == list(range(batches[0], batches[0] + len(batches))), vehicle
        return
    gated = 0
    for vehicle, batches in seen.items():
        first = batches[0]
        # The vehicle started at or just before its first call: it is asked in every batch of its
        # first ten (the first eight from its first call, whatever that lag), and only on
        # multiples of the count after them.
        early = [b for b in batches if b - first < 8]
        late = [b for b in batches if b - first >= 10]
        assert early == list(range(first, first + len(early))), (vehicle, batches)
        assert all(b % steps == 0 for b in late), (vehicle, batches)
        if late:
            assert late == list(range(late[0], late[-1] + 1, steps)), (vehicle, batches)
            gated += 1
    assert gated > 5


# What a query sweep leaves out: methods that change the vehicle or drive it, and drawing.
CHANGING = ('set', 'init', 'board', 'alight', 'useCache', 'driving', 'picture', 'toLeftLane', 'toRightLane',
            'stopVehicle', 'move', 'calcTraceLength', 'nextPoint')


def queries(obj):
    """The bound query methods of obj that take no argument."""
    found = []
    for name in dir(type(obj)):
        if name.startswith('_') or name.startswith(CHANGING):
            continue
        method = getattr(obj, name)
        if callable(method):
            found.append((name, method))
    return found


def test_every_vehicle_query_from_the_workers_during_a_run(bench):
    simu, law = bench
    answered, refused = set(), set()

    def sweep(vehicle, acce, unit):
        # The registry and the run's queries, from the worker that drives this vehicle.
        if simu.getVehicle(vehicle.id()) is vehicle:  # the object this hook holds, not a second one
            answered.add('getVehicle')
        registry = (simu.allVehiStarted(), simu.getVehisStatus(), simu.vehiCountRunning(), simu.batchNumber(),
                    simu.getSignalPhasesColor(), simu.isRunning())
        answered.add('registry' if registry else '')
        objects = [vehicle, vehicle.vehicleDriving()]
        for obj in objects:
            for name, method in queries(obj):
                try:
                    method()
                    answered.add(name)
                except TypeError:
                    refused.add(name)  # needs arguments
        return False

    law.ref_calcAcce_unit = sweep
    try:
        run(simu, law, seconds=20)
    finally:
        del law.ref_calcAcce_unit
    assert {'registry', 'getVehicle', 'currSpeed', 'vehicleFront', 'vehiDistFront', 'lane', 'routing', 'followingType',
            'getCurrRoad', 'laneNumber'} <= answered


def test_pause_called_from_a_per_vehicle_hook_pauses_the_run(bench):
    simu, law = bench
    law.reset(pause_after=50)
    simu.setSimuIntervalScheming(600)
    pauses, stops = law.pauses, law.stops
    simu.startSimu()
    assert spin_until(lambda: law.pauses > pauses), 'the run did not pause'
    batch = simu.batchNumber()
    assert spin_until(lambda: False, turns=200) is False  # a while paused
    assert simu.batchNumber() == batch
    workbench.stop_run(simu)
    assert law.stops > stops


def test_a_hook_given_during_a_run_is_heard_from_the_next_run_on(bench):
    simu, law = bench
    # The kernel asks once per run which hooks the simulator overrides: one given to it while the
    # run goes (here from a manager-thread hook) is not called until the next run.
    reached = []

    def give_after_step():
        if 'afterStep' not in law.__dict__:
            law.afterStep = lambda vehicle: reached.append(vehicle.id())

    law.afterOneStep = give_after_step
    try:
        run(simu, law, seconds=10)
        assert 'afterStep' in law.__dict__
        assert reached == []
        run(simu, law, seconds=10)
        assert len(reached) > 100
    finally:
        del law.afterOneStep
        law.__dict__.pop('afterStep', None)
