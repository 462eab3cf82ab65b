"""A run setting has one range, which the configuration a script builds the window or the headless
host with and the setter a script calls during the run share: a value either takes, both take
(without a word, read back as given), and a value either refuses, both refuse with a ValueError
giving that range. Each case in its own interpreter on the crossroads sample."""

import pytest

from kovarikit import run_with_run

# Configuration key, setter, getter (None: the setter has none), and the values tried: each range's
# bounds and the whole numbers just past them.
SETTINGS = [
    ('__accemultiples', 'setAcceMultiples', 'acceMultiples', [0, 1, 100, 101, 1000]),
    ('__simuaccuracy', 'setSimuAccuracy', 'simuAccuracy', [0, 1, 100, 101, 1000]),
    ('__simutimeinterval', 'setSimuIntervalScheming', 'simuIntervalScheming', [0, 1, 864000, 864001]),
    ('__threadcount', 'setThreadCount', None, [0, 1, 1024, 1025]),
]
CASES = [(key, setter, getter, value) for key, setter, getter, values in SETTINGS for value in values]


@pytest.mark.parametrize('key, setter, getter, value', CASES, ids=['%s=%s' % (c[0], c[3]) for c in CASES])
def test_the_configuration_and_the_setter_take_and_refuse_the_same_values(tmp_path, workspace, key, setter, getter,
                                                                         value):
    run = run_with_run('''
        key, setter, getter, value = %r, %r, %r, %r
        try:
            build(None, headless=True, **{key: value, '__simuafterload': False})
            simu = Kovari.kovariIFace().simuInterface()
            print('build took', getattr(simu, getter)() if getter else value, flush=True)
        except ValueError as error:
            print('build refused:', error, flush=True)
            build(None, headless=True, __simuafterload=False)
            simu = Kovari.kovariIFace().simuInterface()
        try:
            getattr(simu, setter)(value)
            print('setter took', getattr(simu, getter)() if getter else value, flush=True)
        except ValueError as error:
            print('setter refused:', error, flush=True)
        os._exit(0)
    ''' % (key, setter, getter, value), tmp_path, workspace, timeout=120)
    lines = run.stdout.splitlines()
    build_line = next((line for line in lines if line.startswith('build ')), '')
    setter_line = next((line for line in lines if line.startswith('setter ')), '')
    assert build_line.startswith('build refused:') == setter_line.startswith('setter refused:'), run.stdout + run.stderr
    if build_line.startswith('build took'):
        assert build_line == 'build took %d' % value and setter_line == 'setter took %d' % value, run.stdout
        assert '(it lies in' not in run.stderr, run.stderr  # not taken at a bound
    else:
        # The same range in both texts.
        given = setter_line.split('give ')[1].split(' (')[0]
        assert 'give a whole number of %s, as %s() takes' % (given, setter) in build_line, run.stdout
