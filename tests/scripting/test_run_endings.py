"""A run a script cannot go on with ends as the script's own stop would: the plug-in's
customerSimulator() raising ends the run with exit code 1 and its traceback (as an exception in
afterStop does), and a KeyboardInterrupt raised inside a callback, on the manager thread or on a
driving thread, stops the run and leaves app.exec_() with the interrupt, as Ctrl-C does. Each in
its own interpreter on the crossroads sample."""

import pytest

from kovarikit import run_with_run

# A simulator whose callback `hook` raises KeyboardInterrupt once `when` holds, and what the script
# prints once the event loop is left.
INTERRUPTED = '''
    def simu():
        return Kovari.kovariIFace().simuInterface()

    class Interrupted(Kovari.PyCustomerSimulator):
        def {hook}:
            if {when}:
                raise KeyboardInterrupt

    window = build(Interrupted())
    try:
        app.exec_()
        print('exec returned', flush=True)
    except KeyboardInterrupt:
        print('interrupted', flush=True)
    print('running after exec:', simu().isRunning(), flush=True)
    print('result files:', bool(result_files()), flush=True)
'''

# A script's body for each case, what its standard output and its standard error must hold.
ENDINGS = [
    ('simulator fails', '''
        class NoSimulator(Plugin):
            def customerSimulator(self):
                raise ValueError('the simulator could not be made')

        window = build(None, plugin=NoSimulator)
        print('exec returned', app.exec_(), flush=True)
        print('running after exec:', Kovari.kovariIFace().simuInterface().isRunning(), flush=True)
    ''', ['exec returned 1', 'running after exec: False'],
     ['ValueError: the simulator could not be made', 'customerSimulator raised: the run stops']),
    ('interrupt on the manager thread', INTERRUPTED.format(hook='afterOneStep(self)', when='simu().batchNumber() == 20'),
     ['interrupted', 'running after exec: False', 'result files: True'],
     ['afterOneStep raised KeyboardInterrupt: the run stops']),
    ('interrupt on a driving thread', INTERRUPTED.format(hook='afterStep(self, vehicle)', when='True'),
     ['interrupted', 'running after exec: False', 'result files: True'],
     ['afterStep raised KeyboardInterrupt: the run stops']),
]


@pytest.mark.parametrize('body, out, err', [e[1:] for e in ENDINGS], ids=[e[0] for e in ENDINGS])
def test_a_run_the_script_cannot_go_on_with_ends_and_leaves_the_event_loop(tmp_path, workspace, body, out, err):
    run = run_with_run(body, tmp_path, workspace, timeout=180)
    for line in out:
        assert line in run.stdout.splitlines(), run.stdout + run.stderr
    for text in err:
        assert text in run.stderr, run.stderr
    # Reported once, not per callback.
    assert run.stderr.count(err[-1]) == 1, run.stderr
