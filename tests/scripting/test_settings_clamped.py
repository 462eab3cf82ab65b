"""Run settings a script hands to KovariFactory.build that lie outside their range are taken at the
nearer bound, as the window takes them, and standard error says so; one in range is taken as given
without a word. Each case in its own interpreter on the crossroads sample."""

import pytest

from kovarikit import run_with_run

# Setting, value given, value taken, the getter that reads it back.
CLAMPED = [
    ('__accemultiples', 10 ** 6, 100, 'acceMultiples'),
    ('__accemultiples', 0, 1, 'acceMultiples'),
    ('__simuaccuracy', -3, 1, 'simuAccuracy'),
    ('__accemultiples', 20, 20, 'acceMultiples'),
]


@pytest.mark.parametrize('key, given, taken, getter', CLAMPED, ids=['%s=%s' % (c[0], c[1]) for c in CLAMPED])
def test_a_run_setting_outside_its_range_is_taken_at_its_bound_and_said(tmp_path, workspace, key, given, taken,
                                                                         getter):
    run = run_with_run('''
        window = build(None, **{%r: %r, '__simuafterload': False})
        # The network opens (and its settings apply) from the event loop.
        deadline = time.monotonic() + 60
        while Kovari.kovariIFace().netInterface().linkCount() == 0 and time.monotonic() < deadline:
            app.processEvents()
            time.sleep(0.01)
        print('taken', int(Kovari.kovariIFace().simuInterface().%s()), flush=True)
        os._exit(0)
    ''' % (key, given, getter), tmp_path, workspace, timeout=120)
    assert 'taken %d' % taken in run.stdout.splitlines(), run.stdout + run.stderr
    warning = 'the setting "%s" %d is taken as %d' % (key, given, taken)
    assert (warning in run.stderr) == (given != taken), run.stderr
