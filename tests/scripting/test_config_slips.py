"""A slip in the configuration a script builds the window or the headless host with is refused by
the build, naming the key, before anything is built: a "__netfilepath" that names no readable
network file, or a file that is not one, a "__simutimeinterval" or "__threadcount" its setter
refuses (a run of such a period would never end; NaN and None included, which a run would take as
the network's own value), and an "__accemultiples" or "__simuaccuracy" that is no whole number or
lies outside its setter's range. A key nothing reads is named once on standard error and the build
goes on; the examples' configurations name none. Each case in its own interpreter."""

import glob
import os
import re

import pytest

from kovarikit import run_script, run_with_run

NAN = float('nan')

# The configuration's slip, the error the build raises and what it says.
SLIPS = [
    ('missing network', {'__netfilepath': 'WORKSPACE/crossroad.kova'}, 'FileNotFoundError',
     'the setting "__netfilepath" names no readable network file (WORKSPACE/crossroad.kova)'),
    ('not a network', {'__netfilepath': 'WORKSPACE/notes.kova'}, 'ValueError',
     'the setting "__netfilepath" is not a network file (WORKSPACE/notes.kova)'),
    ('a folder', {'__netfilepath': 'WORKSPACE'}, 'FileNotFoundError',
     'the setting "__netfilepath" names no readable network file'),
    ('period 0', {'__simutimeinterval': 0}, 'ValueError',
     'the setting "__simutimeinterval" is 0: give a whole number of 1 to 864000 s'),
    ('period -5', {'__simutimeinterval': -5}, 'ValueError', 'the setting "__simutimeinterval" is -5'),
    ('period 2.5', {'__simutimeinterval': 2.5}, 'ValueError', 'the setting "__simutimeinterval" is 2.5'),
    ('period as text', {'__simutimeinterval': '600'}, 'ValueError', 'the setting "__simutimeinterval" is "600"'),
    # NaN and None would be an absent key (the network's own period, the sample's 600 s).
    ('period NaN', {'__simutimeinterval': NAN}, 'ValueError',
     'the setting "__simutimeinterval" is nan: give a whole number of 1 to 864000 s'),
    ('period None', {'__simutimeinterval': None}, 'ValueError', 'the setting "__simutimeinterval" is None'),
    # The run would take one worker for these, and the machine's cores less one for a million.
    ('workers -3', {'__threadcount': -3}, 'ValueError',
     'the setting "__threadcount" is -3: give a whole number of 1 to 1024 threads, as setThreadCount() takes'),
    ('workers 0', {'__threadcount': 0}, 'ValueError', 'the setting "__threadcount" is 0'),
    ('workers as text', {'__threadcount': 'four'}, 'ValueError', 'the setting "__threadcount" is "four"'),
    ('workers a million', {'__threadcount': 10 ** 6}, 'ValueError', 'the setting "__threadcount" is 1000000'),
    ('multiple NaN', {'__accemultiples': NAN}, 'ValueError',
     'the setting "__accemultiples" is nan: give a whole number of 1 to 100 times real time, as setAcceMultiples() '
     'takes'),
    ('multiple None', {'__accemultiples': None}, 'ValueError', 'the setting "__accemultiples" is None'),
    ('accuracy NaN', {'__simuaccuracy': NAN}, 'ValueError',
     'the setting "__simuaccuracy" is nan: give a whole number of 1 to 100 steps a simulated second'),
    # Outside its range as its setter refuses it (a run would otherwise take it at the nearer bound).
    ('multiple a million', {'__accemultiples': 10 ** 6}, 'ValueError', 'the setting "__accemultiples" is 1000000'),
    ('accuracy 0', {'__simuaccuracy': 0}, 'ValueError', 'the setting "__simuaccuracy" is 0'),
    ('accuracy as text', {'__simuaccuracy': '10'}, 'ValueError', 'the setting "__simuaccuracy" is "10"'),
]


@pytest.mark.parametrize('headless', [False, True], ids=['window', 'headless'])
@pytest.mark.parametrize('config, error, text', [s[1:] for s in SLIPS], ids=[s[0] for s in SLIPS])
def test_a_configuration_slip_is_refused_by_the_build_with_its_key(tmp_path, workspace, config, error, text,
                                                                     headless):
    (workspace / 'notes.kova').write_text('not a network', encoding='utf-8')
    given = {key: value.replace('WORKSPACE', str(workspace)) if isinstance(value, str) else value
             for key, value in config.items()}
    run = run_with_run('''
        nan = float('nan')
        try:
            build(Kovari.PyCustomerSimulator(), headless=%r, **%r)
            print('built', flush=True)
        except Exception as error:
            print('%%s: %%s' %% (type(error).__name__, error), flush=True)
        print('interface:', Kovari.kovariIFace() is not None, flush=True)
    ''' % (headless, given), tmp_path, workspace, timeout=120)
    host = 'KovariHeadless' if headless else 'KovariFactory'
    lines = run.stdout.splitlines()
    assert any(line.startswith('%s: Kovari.%s.build(): %s' % (error, host, text.replace('WORKSPACE', str(workspace))))
               for line in lines), run.stdout + run.stderr
    # Refused before anything was built: no window, no host.
    assert 'interface: False' in lines, run.stdout + run.stderr
    assert run.returncode == 0, run.stderr


def test_a_key_nothing_reads_is_named_once_and_the_run_goes_on(tmp_path, workspace):
    run = run_with_run('''
        class Ending(Kovari.PyCustomerSimulator):
            def afterStop(self):
                QTimer.singleShot(0, app.quit)

        build(Ending(), headless=True, __simutimeinterval=5, __recordtrace=True, netfilepath='x')
        print('exec returned', app.exec_(), flush=True)
    ''', tmp_path, workspace, timeout=120)
    assert 'exec returned 0' in run.stdout.splitlines(), run.stdout + run.stderr
    for key in ('__recordtrace', 'netfilepath'):
        assert run.stderr.count('nothing reads the setting "%s"' % key) == 1, run.stderr
    assert run.stderr.count('nothing reads the setting') == 2, run.stderr


# The keys the examples hand to their builds (their config dictionaries' '__' keys).
EXAMPLES = sorted(glob.glob(os.path.join(os.environ.get('KOVA_EXAMPLES', ''), 'python', '*.py')))
EXAMPLE_KEY = re.compile(r"'(__[a-z0-9_]*[a-z0-9])'\s*:")


def test_the_examples_hand_their_builds_no_key_nothing_reads(tmp_path):
    keys = set()
    for path in EXAMPLES:
        with open(path, encoding='utf-8') as source:
            keys |= set(EXAMPLE_KEY.findall(source.read()))
    assert '__simutimeinterval' in keys, EXAMPLES
    run = run_script('''
        import Kovari
        from PySide2.QtWidgets import QApplication
        app = QApplication([])
        keys = %r
        Kovari.KovariHeadless().build(None, {key: 60 for key in keys if key not in ('__netfilepath', '__workspace')})
        print('built', flush=True)
    ''' % sorted(keys), tmp_path, timeout=120)
    assert 'built' in run.stdout.splitlines(), run.stdout + run.stderr
    assert 'nothing reads the setting' not in run.stderr, run.stderr
