"""Script callbacks called from native threads, and the waits of the GUI thread for threads that
need the interpreter lock: the simulation threads' start and end hooks, the wait guard, and a run
stopped or queried from scripts while its threads are inside script code."""

import threading

import pytest

import Kovari
from kovarikit import KIT, KIT_HOLDING_LOCK, MODULE, address, run_with_run


class CountingSimulator(Kovari.PyCustomerSimulator):
    """Counts afterOneStep per thread, in a thread-local counter and in a shared table."""

    def __init__(self):
        super().__init__()
        self.local = threading.local()
        self.largest = {}  # thread ident -> largest thread-local count seen

    def afterOneStep(self):
        self.local.count = getattr(self.local, 'count', 0) + 1
        ident = threading.get_ident()
        self.largest[ident] = max(self.largest.get(ident, 0), self.local.count)

    def isCalcVehicleVector3D(self):
        return True


@pytest.mark.parametrize('thread_hooks, kept_count', [
    (1, 40),  # one interpreter thread state for the thread's life: its thread-local data stays
    (0, 1),   # without the hooks each call makes a new state, and forgets what the last one kept
])
def test_native_threads_calling_a_script_hook(thread_hooks, kept_count):
    simulator = CountingSimulator()
    KIT.kit_after_one_step_on_threads(address(simulator), 4, 40, thread_hooks)
    assert len(simulator.largest) == 4
    assert set(simulator.largest.values()) == {kept_count}


class MeetingSimulator(Kovari.PyCustomerSimulator):
    """afterOneStep waits inside the script until the call has reached it on every thread."""

    def __init__(self, threads):
        super().__init__()
        self.meeting = threading.Barrier(threads, timeout=60)
        self.counts = {}

    def afterOneStep(self):
        self.meeting.wait()
        ident = threading.get_ident()
        self.counts[ident] = self.counts.get(ident, 0) + 1


def test_hooks_on_threads_waiting_for_each_other_inside_the_script():
    # Each call waits for the other threads' calls, which must get into the script meanwhile: the
    # threads' queue in front of the interpreter lock must not hold them back (a deadlock here
    # fails through the test's time limit).
    simulator = MeetingSimulator(4)
    KIT.kit_after_one_step_on_threads(address(simulator), 4, 10, 1)
    assert not simulator.meeting.broken
    assert sorted(simulator.counts.values()) == [10, 10, 10, 10]
    assert MODULE.kovariHookGateClosed() == 0


class CallingBack(Kovari.PyCustomerSimulator):
    """afterOneStep calls another simulator's afterOneStep through native code, as a script's call
    into the system can reach a script again."""

    def __init__(self, kit, inner):
        super().__init__()
        self.kit = kit
        self.inner = inner

    def afterOneStep(self):
        self.kit.kit_after_one_step(address(self.inner), 1)


@pytest.mark.parametrize('kit', [KIT_HOLDING_LOCK, KIT], ids=['lock kept', 'lock let go'])
def test_hook_reached_from_a_hook_on_threads(kit):
    inner = CountingSimulator()
    outer = CallingBack(kit, inner)
    KIT.kit_after_one_step_on_threads(address(outer), 4, 25, 1)
    assert sorted(inner.largest.values()) == [25, 25, 25, 25]
    # Once every hook has returned the queue is free again (a nested hook must not keep it).
    assert MODULE.kovariHookGateClosed() == 0


def test_hooks_called_on_this_thread():
    simulator = CountingSimulator()
    KIT.kit_after_one_step(address(simulator), 3)
    assert list(simulator.largest.values()) == [3]
    assert KIT.kit_is_calc_vehicle_vector3d(address(simulator)) == 1
    assert KIT.kit_is_calc_vehicle_vector3d(address(Kovari.PyCustomerSimulator())) == 0


def test_wait_guard_lets_waited_threads_take_the_lock():
    # Called with the interpreter lock held, as a script's call into the system is: the threads'
    # start hooks and calls need the lock, so a join that kept it would never return.
    simulator = CountingSimulator()
    KIT_HOLDING_LOCK.kit_join_threads_under_wait_guard(address(simulator), 3, 20)
    assert sorted(simulator.largest.values()) == [20, 20, 20]
    assert MODULE.kovariHookGateClosed() == 0
    # and the lock is this thread's again
    assert threading.current_thread() is threading.main_thread()


def test_stop_from_a_script_slot_while_the_manager_runs_script_code(tmp_path, workspace):
    # The slot holds the lock while it stops the run; the stop waits for the manager thread, which
    # is inside afterOneStep's Python code and needs the lock to get out of it.
    out = run_with_run('''
        class Busy(Kovari.PyCustomerSimulator):
            def __init__(self):
                super().__init__()
                self.inside = False
                self.steps = 0

            def afterOneStep(self):
                self.inside = True
                self.steps += 1
                end = time.monotonic() + 0.02
                while time.monotonic() < end:
                    pass
                self.inside = False

            def afterStop(self):
                print('afterStop after', self.steps, 'steps', flush=True)
                QTimer.singleShot(0, app.quit)

        simulator = Busy()
        window = build(simulator, __simutimeinterval=3600)

        def stop_when_inside():
            if simulator.inside:
                timer.stop()
                print('stopping inside afterOneStep', flush=True)
                Kovari.kovariIFace().simuInterface().stopSimu()
                print('stopped; running:', Kovari.kovariIFace().simuInterface().isRunning(), flush=True)

        timer = QTimer()
        timer.timeout.connect(stop_when_inside)
        timer.start(5)
        app.exec_()
        print('result files:', len(result_files()) > 0, flush=True)
        os._exit(0)
    ''', tmp_path, workspace, timeout=120)
    assert out.returncode == 0, out.stderr
    assert 'stopping inside afterOneStep' in out.stdout
    assert 'stopped; running: False' in out.stdout
    assert 'afterStop after' in out.stdout
    assert 'result files: True' in out.stdout


def test_angle_hook_querying_the_vehicles_it_is_asked_for(tmp_path, workspace):
    # The angle hook runs once per vehicle and step on the driving threads; a query of the vehicles'
    # states reads every vehicle's history, the asking vehicle's included.
    out = run_with_run('''
        from PySide2.QtGui import QVector3D

        class Angles(Kovari.PyCustomerSimulator):
            def __init__(self):
                super().__init__()
                self.calls = 0
                self.statuses = 0

            def isCalcVehicleVector3D(self):
                return True

            def calcVehicleEuler(self, vehicle, posiDire=True):
                self.calls += 1
                self.statuses = max(self.statuses, len(Kovari.kovariIFace().simuInterface().getVehisStatus()))
                return QVector3D(0, 0, 1)

            def afterStop(self):
                QTimer.singleShot(0, app.quit)

        simulator = Angles()
        window = build(simulator, __simutimeinterval=30)
        app.exec_()
        print('angles asked:', simulator.calls > 0, 'statuses seen:', simulator.statuses > 0, flush=True)
        os._exit(0)
    ''', tmp_path, workspace, timeout=120)
    assert out.returncode == 0, out.stderr
    assert 'angles asked: True statuses seen: True' in out.stdout
