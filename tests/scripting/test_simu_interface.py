"""The simulation interface of a running workbench, driven from the script's main thread, from other
Python threads and from inside the plug-in's callbacks: run states and the clock before and during
a run, results read during a run, the refusals of createGVehicle, and run controls that must wait
for the GUI thread (asked for off it, or inside beforeStart, afterPause or afterStop).

The tests share one window (one per process), in any order: what the window answers before any run
started is read when the window is built, before the first test."""

import Kovari
import pytest

import workbench
from workbench import spin_until


PERIOD = 600  # simulated seconds


class Recorder(Kovari.PyCustomerSimulator):
    """Notes each run-level callback; a test puts an action under a callback's name in `once`,
    run (and removed) the next time that callback comes."""

    def __init__(self):
        super().__init__()
        self.calls = []
        self.once = {}
        self.result_dirs = []

    def _called(self, name):
        self.calls.append(name)
        action = self.once.pop(name, None)
        if action:
            action()

    def ref_beforeStart(self, ref_keepOn):
        self._called('beforeStart')

    def afterPause(self):
        self._called('afterPause')

    def afterStop(self):
        self._called('afterStop')

    def afterOneStep(self):
        self._called('afterOneStep')

    def writeSimuResult(self, dataDir):
        self.result_dirs.append(dataDir)


@pytest.fixture(scope='module')
def bench(app, tmp_path_factory):
    recorder = Recorder()
    window = workbench.build(tmp_path_factory.mktemp('simu'), workbench.Plugin('simuInterfaceTest', recorder))
    simu = Kovari.kovariIFace().simuInterface()
    # Long enough that no run here ends at its period: each test stops its runs itself.
    simu.setSimuIntervalScheming(PERIOD)
    recorder.before_any_run = {
        'states': (simu.isRunning(), simu.isPausing()), 'manager': simu.vehicleDrivingManagerTask(),
        'workers': simu.vehicleDrivingTasks(), 'multiple': simu.acceMultiplesReally(),
        'batch length': simu.batchIntervalReally(), 'batch time': simu.timeOnBatchNumber(5),
        'counts': (simu.batchNumber(), simu.vehiCountRunning()),
        'lists': (simu.allVehicle(), simu.getVehisStatus(), simu.catchSnapshotAsString())}
    yield simu, recorder
    workbench.destroy(window)


def start_and_wait(simu, batches=40):
    simu.startSimu()
    assert simu.isRunning()
    assert spin_until(lambda: simu.batchNumber() >= batches), 'the run did not advance'


def test_before_the_first_run_the_clock_answers_from_the_settings(bench):
    simu, recorder = bench
    seen = recorder.before_any_run
    assert seen['states'] == (False, False)
    assert seen['manager'] is None
    assert seen['workers'] == []
    # No manager to measure anything yet: the multiple set, the settings' figures, no batch times.
    assert seen['multiple'] == 100.0
    assert seen['batch length'] >= 0.0  # the settings' last batch length
    assert seen['batch time'] == 0
    assert seen['counts'] == (0, 0)
    assert seen['lists'] == ([], [], '')
    # Between runs (every test stops its own) the settings take a change and nothing is called.
    recorder.calls.clear()
    assert simu.setByCpuTime(False) is True
    simu.setSimuIntervalScheming(7200)
    assert simu.simuIntervalScheming() == 7200
    simu.setSimuIntervalScheming(PERIOD)


def test_a_run_paused_resumed_and_stopped(bench):
    simu, recorder = bench
    recorder.calls.clear()
    start_and_wait(simu)
    assert recorder.calls[0] == 'beforeStart'
    manager = simu.vehicleDrivingManagerTask()
    assert manager is not None and simu.vehicleDrivingTasks()
    assert spin_until(lambda: simu.acceMultiplesReally() > 0.0)  # measured by the manager once it has batches
    assert simu.setByCpuTime(True) is False and simu.byCpuTime() is False

    simu.pauseSimu()
    assert (simu.isRunning(), simu.isPausing()) == (True, True)
    assert recorder.calls[-1] == 'afterPause'
    held = simu.batchNumber()
    spin_until(lambda: False, turns=50)
    assert simu.batchNumber() <= held + 1  # the manager holds at the start of its next batch
    simu.pauseSimuOrNot()
    assert simu.isPausing() is False
    assert spin_until(lambda: simu.batchNumber() > held + 5)

    workbench.stop_run(simu)
    assert (simu.isRunning(), simu.isPausing()) == (False, False)
    assert recorder.calls.count('afterStop') == 1
    # The manager object stays for the next run.
    assert simu.vehicleDrivingManagerTask() is not None


def test_a_pause_asked_while_no_run_runs_changes_nothing_and_the_next_start_is_fresh(bench):
    # A pause flag left set with no run would make the next start resume the finished threads
    # without the fresh start's set-up: a pause asked between runs is not taken.
    simu, recorder = bench
    if simu.vehicleDrivingManagerTask() is None:  # the manager comes with the first run
        start_and_wait(simu)
        workbench.stop_run(simu)
    assert not simu.isRunning()
    recorder.calls.clear()
    simu.pauseSimu()
    simu.pauseSimuOrNot()  # no pause flag: a pause as well
    spin_until(lambda: False, turns=20)
    assert (simu.isRunning(), simu.isPausing()) == (False, False)
    assert recorder.calls == []
    start_and_wait(simu)
    assert recorder.calls[0] == 'beforeStart' and simu.isPausing() is False
    workbench.stop_run(simu)


def test_results_during_a_run(bench):
    simu, recorder = bench
    # Vehicles enter every few simulated seconds on each of the four approaches.
    start_and_wait(simu, batches=20 * 12)
    assert spin_until(lambda: len(simu.allVehiStarted()) >= 2)
    simu.pauseSimu()
    spin_until(lambda: False, turns=20)  # the batch under way when the pause came ends
    started = simu.allVehiStarted()
    assert simu.vehiCountRunning() == len(started)
    assert simu.vehiCountTotal() >= len(started)
    first = started[0]
    assert simu.getVehicle(first.id()) is simu.getVehicle(first.id())
    assert simu.getVehicle(987654) is None
    assert first.id() in [v.id() for v in simu.vehisInLink(first.roadId())] + \
        [v.id() for v in simu.vehisInConnector(first.roadId())]
    assert simu.vehisInLane(987654) == []

    statuses = simu.getVehisStatus()
    assert {s.vehiId for s in statuses} >= {v.id() for v in started}
    metric = {s.vehiId: s for s in simu.getVehisStatus(unit=Kovari.UnitOfMeasure.Metric)}
    assert set(metric) == {s.vehiId for s in statuses}
    assert simu.getVehiTrace(987654) == []

    colours = simu.getSignalPhasesColor()
    assert sorted(c.phaseId for c in colours) == [1, 2]
    assert {c.color for c in colours} <= {'R', 'Y', 'G'}
    assert 'G' in {c.color for c in colours}
    workbench.stop_run(simu)


def test_createGVehicle_refuses_what_has_no_place(bench, capfd):
    simu, recorder = bench
    start_and_wait(simu)
    simu.pauseSimu()

    def request(**fields):
        param = Kovari.Online.DynaVehiParam()
        param.roadId, param.laneNumber, param.dist, param.speed = 2, 0, 10.0, 5.0
        for name, value in fields.items():
            setattr(param, name, value)
        return param

    refused = [
        ({'roadId': 987654}, 'link and connector are both null'),
        ({'laneNumber': -1}, 'link and connector are both null'),
        ({'laneNumber': 7}, 'laneNumber 7 is illegal'),
        ({'dist': -1.0}, 'is -1.000000 (negative)'),
        ({'dist': 1.0e6}, 'laneNumber 0 is illegal'),
        ({'toLaneNumber': 9, 'roadId': 987654}, 'link and connector are both null'),
    ]
    for fields, logged in refused:
        capfd.readouterr()
        assert simu.createGVehicle(request(**fields)) is None, fields
        assert logged in capfd.readouterr().err, fields

    made = simu.createGVehicle(request(name='scripted'), bStarted=True)
    assert made is not None and made.name() == 'scripted'
    # The same name answers the vehicle that has it.
    assert simu.createGVehicle(request(name='scripted', dist=20.0)).id() == made.id()
    workbench.stop_run(simu)


@pytest.mark.parametrize('callback, control, asked_state, later_state', [
    # Asked inside beforeStart: the pause comes once the start has returned.
    ('beforeStart', 'pauseSimu', (True, False), (True, True)),
    # Asked inside afterPause: the resume comes once the pause has returned.
    ('afterPause', 'pauseSimuOrNot', (True, True), (True, False)),
])
def test_run_controls_asked_inside_a_run_control_wait_for_it(bench, callback, control, asked_state, later_state):
    simu, recorder = bench
    recorder.once[callback] = getattr(simu, control)
    if callback == 'beforeStart':
        simu.startSimu()
    else:
        start_and_wait(simu)
        simu.pauseSimu()
    assert callback not in recorder.once
    assert (simu.isRunning(), simu.isPausing()) == asked_state
    assert spin_until(lambda: (simu.isRunning(), simu.isPausing()) == later_state)
    workbench.stop_run(simu)


def test_a_start_asked_inside_afterStop_starts_the_next_run(bench):
    simu, recorder = bench
    start_and_wait(simu)
    recorder.once['afterStop'] = simu.startSimu
    recorder.calls.clear()
    workbench.stop_run(simu)
    assert 'afterStop' not in recorder.once
    assert spin_until(simu.isRunning), 'the start asked inside afterStop was lost'
    assert recorder.calls.count('beforeStart') == 1
    workbench.stop_run(simu)


def test_run_controls_from_other_threads_are_carried_out_on_the_gui_thread(bench):
    simu, recorder = bench
    workbench.on_other_thread(simu.startSimu)
    assert not simu.isRunning()  # posted: nothing happened on the calling thread
    assert spin_until(simu.isRunning)
    workbench.on_other_thread(simu.pauseSimu)
    assert spin_until(simu.isPausing)
    workbench.on_other_thread(simu.pauseSimuOrNot)
    assert spin_until(lambda: not simu.isPausing())

    # From the manager thread itself: a stop asked in afterOneStep ends the run and writes results.
    recorder.result_dirs.clear()
    recorder.once['afterOneStep'] = simu.stopSimu
    assert spin_until(lambda: not simu.isRunning())
    assert 'afterOneStep' not in recorder.once
    assert len(recorder.result_dirs) == 1
