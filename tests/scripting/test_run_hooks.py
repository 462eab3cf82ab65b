"""The run-level callbacks of a script's simulator against the kernel's use of them, one short run
of the crossroads sample per case: what the override receives, and what its answer does to the
run. Also: the objects a callback receives in place (a box, the run configuration) are invalid
once the callback has returned, whether it returned or raised.

One window per process: every case runs on the same window with the same simulator, whose
behaviour the case switches."""

import datetime

import Kovari
import pytest

import workbench
from workbench import spin_until

STEPS = 20  # batches per simulated second (the sample's accuracy)


class Simulator(Kovari.PyCustomerSimulator):
    """Answers each run-level callback as the current case says (a dict of hook name to callable);
    keeps what it received and what it saw in afterOneStep."""

    def __init__(self):
        super().__init__()
        self.case = {}
        self.kept = {}
        self.colours = {}
        self.total = 0
        self.stops = 0

    def reset(self, case):
        self.case, self.kept, self.colours, self.total = case, {}, {}, 0

    def _answer(self, name, default, *args):
        answer = self.case.get(name)
        if answer is None:
            return default
        return answer(self, *args)

    def ref_beforeStart(self, ref_keepOn):
        self.kept['beforeStart'] = ref_keepOn
        self._answer('beforeStart', None, ref_keepOn)

    def calcSimuConfig(self, config):
        self.kept.setdefault('calcSimuConfig', config)
        return self._answer('calcSimuConfig', False, config)

    def calcDynaSignalContralParameters(self):
        return self._answer('calcDynaSignalContralParameters', [])

    def calcDynaDispatchParameters(self):
        return self._answer('calcDynaDispatchParameters', [])

    def afterStop(self):
        simu = Kovari.kovariIFace().simuInterface()
        self.kept['afterStop'] = (simu.batchNumber(), simu.vehiCountTotal(), simu.vehiCountRunning())
        self.stops += 1

    def afterOneStep(self):
        simu = Kovari.kovariIFace().simuInterface()
        batch = simu.batchNumber()
        self.kept['afterOneStep'] = (batch, simu.vehiCountTotal(), simu.vehiCountRunning())
        if batch % STEPS == 0:
            self.colours[batch // STEPS] = {c.phaseId: c.color for c in simu.getSignalPhasesColor()}
        if batch % (10 * STEPS) == 0:
            self.total = simu.vehiCountTotal()  # the count of the run so far (gone with the run's end)


@pytest.fixture(scope='module')
def bench(app, tmp_path_factory):
    simulator = Simulator()
    window = workbench.build(tmp_path_factory.mktemp('hooks'), workbench.Plugin('runHooksTest', simulator))
    yield Kovari.kovariIFace().simuInterface(), simulator
    workbench.destroy(window)


def run(simu, simulator, case, seconds=12):
    """One run of the given length under the case; the vehicles of the run at its last tenth
    simulated second."""
    simulator.reset(case)
    simu.setSimuIntervalScheming(seconds)
    stops = simulator.stops
    simu.startSimu()
    # The manager ends at the period; the stop that writes the results follows on the GUI thread.
    assert spin_until(lambda: simulator.stops > stops), 'the run did not end at its period'
    return simulator.total


def refuse(simulator, box):
    box.value = False


def shorter_period(simulator, config):
    simulator.kept.setdefault('received', (config.simuTimeInterval, config.acceMultiples, config.simuAccuracy,
                                           config.threadCount))
    config.simuTimeInterval = 5
    return True


def raising_after_a_change(simulator, config):
    config.simuTimeInterval = 5
    if 'raised' in simulator.kept:
        return False
    simulator.kept['raised'] = True
    raise ValueError('the override failed')


def quick_east_west_phase(simulator):
    param = Kovari.Online.SignalContralParam()
    param.signalGroupId = 1
    param.mlPhaseGreen = [2, 50]
    return [param]


def seconds_of_day_now():
    """The run's present as the kernel counts dispatch times: seconds since the local midnight."""
    simu = Kovari.kovariIFace().simuInterface()
    now = datetime.datetime.fromtimestamp((simu.startMSecsSinceEpoch() +
                                           simu.simuTimeIntervalWithAcceMutiples()) / 1000.0)
    return int((now - now.replace(hour=0, minute=0, second=0, microsecond=0)).total_seconds())


def doubled_flows(simulator):
    # Asked each batch; from the second simulated second on, twice the sample's 600 vehicles an hour
    # on each of its four departure points, for the coming hour.
    simu = Kovari.kovariIFace().simuInterface()
    if simu.simuTimeIntervalWithAcceMutiples() < 2000:
        return []
    if 'dispatch' not in simulator.kept:
        entries = []
        start = seconds_of_day_now()
        for point in (1, 2, 3, 4):
            entry = Kovari.Online.DispatchInterval()
            entry.dispatchId, entry.fromTime, entry.toTime, entry.vehiCount = point, start, start + 3600, 1200
            entry.mlVehicleConsDetail = [Kovari.Online.VehiComposition(1, 90.0), Kovari.Online.VehiComposition(2, 10.0)]
            entries.append(entry)
        simulator.kept['dispatch'] = entries
    return simulator.kept['dispatch']


def test_afterStop_reads_the_counters_the_run_ended_with(bench):
    simu, simulator = bench
    run(simu, simulator, {})
    last, ended = simulator.kept['afterOneStep'], simulator.kept['afterStop']
    assert last[0] == 12 * STEPS and last[1] > 0 and last[2] > 0
    assert ended == last
    # Once afterStop has returned, the counters are the next run's.
    assert (simu.batchNumber(), simu.vehiCountRunning()) == (0, 0)


def test_keepOn_false_in_beforeStart_refuses_the_run(bench):
    simu, simulator = bench
    run(simu, simulator, {'beforeStart': refuse})
    assert not simu.isRunning() and simu.batchNumber() == 0
    # The box lived in the caller's frame only.
    with pytest.raises(RuntimeError):
        simulator.kept['beforeStart'].value
    run(simu, simulator, {}, seconds=2)
    assert simulator.colours, 'an unrefused run went on'


@pytest.mark.parametrize('answer, period', [(shorter_period, 5), (raising_after_a_change, 30)])
def test_calcSimuConfig_changes_the_run_settings_in_place(bench, answer, period):
    simu, simulator = bench
    simu.setSimuIntervalScheming(30)
    simulator.reset({'calcSimuConfig': answer})
    stops = simulator.stops
    simu.startSimu()
    assert spin_until(lambda: simu.batchNumber() > 10)
    # A changed period is the run's own from then on; an override that raised changed nothing.
    assert simu.simuIntervalScheming() == period
    if 'received' in simulator.kept:
        assert simulator.kept['received'] == (-1, -1, -1, -1)  # a fresh record at the start
    with pytest.raises(RuntimeError):
        simulator.kept['calcSimuConfig'].simuTimeInterval
    if period == 30:
        workbench.stop_run(simu)
    else:
        assert spin_until(lambda: simulator.stops > stops)


def test_calcDynaSignalContralParameters_switches_the_lamps(bench):
    simu, simulator = bench
    run(simu, simulator, {}, seconds=10)
    # The sample's plan: east-west green for its first 27 seconds, north-south red meanwhile.
    assert simulator.colours[8] == {1: 'G', 2: 'R'}
    run(simu, simulator, {'calcDynaSignalContralParameters': quick_east_west_phase}, seconds=10)
    assert simulator.colours[8][1] != 'G'
    assert 'G' in simulator.colours[8].values()


def test_calcDynaDispatchParameters_doubling_the_flows_raises_the_count(bench):
    simu, simulator = bench
    plain = run(simu, simulator, {}, seconds=61)
    doubled = run(simu, simulator, {'calcDynaDispatchParameters': doubled_flows}, seconds=61)
    assert plain >= 20
    assert doubled >= plain * 1.5, (plain, doubled)
