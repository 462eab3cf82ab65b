"""A plug-in mistake that would leave the run going without the script's simulator (and app.exec_()
waiting for ever for its afterStop) ends the run: the simulator's __init__ that forgets
super().__init__(), a customerSimulator() without a return statement and one returning something
else than a simulator are each named once on standard error, and the event loop quits with code 1,
in the window and on the headless host; a script waiting for the window's network outside the event
loop gets the mistake as a RuntimeError from its processEvents() instead. A customerSimulator() that answers None on purpose (one of
its returns gives a value) is a plug-in without a simulator, whose run goes to its end. Each case in
its own interpreter on the crossroads sample."""

import textwrap

import pytest

from kovarikit import run_with_run

# The plug-in or simulator of each case, and what standard error must name.
MISTAKES = [
    ('init without super', '''
        class Unmade(Kovari.PyCustomerSimulator):
            def __init__(self):
                self.steps = 0
        simulator, plugin = Unmade(), Plugin
    ''', "customerSimulator() returned a Unmade that was never made: its __init__ does not call super().__init__()"),
    ('no return', '''
        class NoReturn(Plugin):
            def customerSimulator(self):
                self.simulator
        simulator, plugin = Kovari.PyCustomerSimulator(), NoReturn
    ''', 'customerSimulator() returned None: it has no return statement'),
    ('returns 42', '''
        class Answer(Plugin):
            def customerSimulator(self):
                return 42
        simulator, plugin = Kovari.PyCustomerSimulator(), Answer
    ''', 'customerSimulator() returned 42 (a int), not a simulator'),
]

ENDING = '''
    print('exec returned', app.exec_(), flush=True)
    print('running after exec:', Kovari.kovariIFace().simuInterface().isRunning(), flush=True)
'''


@pytest.mark.parametrize('headless', [False, True], ids=['window', 'headless'])
@pytest.mark.parametrize('body, named', [m[1:] for m in MISTAKES], ids=[m[0] for m in MISTAKES])
def test_a_plugin_mistake_ends_the_run_with_its_name_and_code_1(tmp_path, workspace, body, named, headless):
    start = 'host = build(simulator, plugin=plugin, headless=%r, __simutimeinterval=3600)\n' % headless
    run = run_with_run(textwrap.dedent(body) + start + textwrap.dedent(ENDING), tmp_path, workspace, timeout=120)
    assert 'exec returned 1' in run.stdout.splitlines(), run.stdout + run.stderr
    assert 'running after exec: False' in run.stdout.splitlines(), run.stdout + run.stderr
    assert run.stderr.count('Kovari: ' + named) == 1, run.stderr
    assert 'the run stops and the event loop quits with code 1' in run.stderr, run.stderr


# A script that waits for the window's network outside the event loop, as the stepped benchmark does.
WAITING = '''
    deadline = time.monotonic() + 60
    try:
        while Kovari.kovariIFace().netInterface().linkCount() == 0 and time.monotonic() < deadline:
            app.processEvents()
            time.sleep(0.01)
        print('waited; links:', Kovari.kovariIFace().netInterface().linkCount(), flush=True)
    except RuntimeError as error:
        print('wait ended:', error, flush=True)
    print('running:', Kovari.kovariIFace().simuInterface().isRunning(), flush=True)
'''


@pytest.mark.parametrize('body, named', [m[1:] for m in MISTAKES], ids=[m[0] for m in MISTAKES])
def test_a_plugin_mistake_ends_a_wait_for_the_network_outside_the_event_loop(tmp_path, workspace, body, named):
    # Leaving the event loops would leave the window's read of the network too: the wait never ended.
    start = 'host = build(simulator, plugin=plugin, __simutimeinterval=3600, __simuafterload=False)\n'
    run = run_with_run(textwrap.dedent(body) + start + textwrap.dedent(WAITING), tmp_path, workspace, timeout=120)
    lines = run.stdout.splitlines()
    assert 'wait ended: Kovari: ' + named in '\n'.join(lines), run.stdout + run.stderr
    assert 'running: False' in lines
    assert run.stderr.count('Kovari: ' + named) == 1, run.stderr


def test_a_simulator_withheld_on_purpose_lets_the_run_end(tmp_path, workspace):
    # None from a method that gives a simulator in another branch: the plug-in has none this time.
    run = run_with_run('''
        class Withheld(Plugin):
            def customerSimulator(self):
                if getattr(self, 'wanted', False):
                    return self.simulator
                return None

        host = build(Kovari.PyCustomerSimulator(), plugin=Withheld, headless=True, __simutimeinterval=5)
        simu = Kovari.kovariIFace().simuInterface()
        deadline = time.monotonic() + 60
        started = False
        while time.monotonic() < deadline and not (started and not simu.isRunning()):
            started = started or simu.isRunning()
            app.processEvents()
            time.sleep(0.01)
        print('run ended:', started and not simu.isRunning(), flush=True)
    ''', tmp_path, workspace, timeout=120)
    assert 'run ended: True' in run.stdout.splitlines(), run.stdout + run.stderr
    assert 'customerSimulator() returned' not in run.stderr, run.stderr


# The handbook's stepped loop: the script steps the run itself and waits for afterOneStep, outside
# any event loop. After the mistake no step would ever come: the step and the start are refused
# with the mistake the build named.
STEPPING = '''
    simu = Kovari.kovariIFace().simuInterface()
    stepped = threading.Event()
    for control in ('stepSimu', 'startSimu'):
        try:
            stepped.clear()
            getattr(simu, control)()
            print(control, 'accepted; stepped:', stepped.wait(5), flush=True)
        except RuntimeError as error:
            print(control, 'raised:', error, flush=True)
    print('running:', simu.isRunning(), flush=True)
    os._exit(0)
'''


@pytest.mark.parametrize('headless', [False, True], ids=['window', 'headless'])
@pytest.mark.parametrize('body, named', [m[1:] for m in MISTAKES], ids=[m[0] for m in MISTAKES])
def test_a_plugin_mistake_refuses_a_scripts_own_step_and_start(tmp_path, workspace, body, named, headless):
    start = 'host = build(simulator, plugin=plugin, headless=%r, __simutimeinterval=3600, __simuafterload=False)\n' \
        % headless
    run = run_with_run(textwrap.dedent(body) + start + textwrap.dedent(STEPPING), tmp_path, workspace, timeout=120)
    lines = run.stdout.splitlines()
    for control in ('stepSimu', 'startSimu'):
        assert '%s raised: Kovari: %s' % (control, named) in '\n'.join(lines), run.stdout + run.stderr
    assert 'running: False' in lines, run.stdout + run.stderr
