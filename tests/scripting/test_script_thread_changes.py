"""A thread of the script's own may not change a running vehicle while the run goes on (a worker may
be stepping it at the same time): the vehicle setters refuse it with a RuntimeError, as they refuse a
per-vehicle callback changing another vehicle; afterOneStep, which runs while the workers wait, still
changes it. Headless, on the crossroads sample, in its own interpreter."""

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
