"""The handbook's runnable examples (the Python code blocks of doc/python-api-intro.md that open with
"# 示例"), each run as its own script on a copy of the crossroads sample: the headless run ends by
itself with exit status 0 after its steps, and the stepped loop takes its steps and stops."""

import os
import re

import pytest

import handbook_snippets
from kovarikit import run_script

HANDBOOK = os.path.join(os.path.dirname(__file__), '..', '..', 'doc', 'python-api-intro.md')
EXAMPLES = [text for text in handbook_snippets.snippets(HANDBOOK) if text.startswith(handbook_snippets.RUNNABLE)]
# What each example prints: the headless run's steps over 60 s (the sample's accuracy: 10 steps a
# second at least), the loop's steps of 30 simulated seconds (the sample's 20 steps a second).
PRINTS = {'headless.py': re.compile(r'^steps (\d+) running (\d+) vehicle steps [1-9]\d*$', re.M),
          'stepping.py': re.compile(r'^batch (\d+) running (\d+)$', re.M)}
STEPS = {'headless.py': lambda steps: steps >= 600 and steps % 60 in (0, 1),
         'stepping.py': lambda batch: abs(batch - 30 * 20) <= 1}


def test_the_handbook_has_its_runnable_examples():
    assert sorted(text.split()[2] for text in EXAMPLES) == sorted(PRINTS)


@pytest.mark.parametrize('text', EXAMPLES, ids=[text.split()[2] for text in EXAMPLES])
def test_a_handbook_example_runs_to_its_end(tmp_path, workspace, text):
    name = text.split()[2]
    run = run_script(text, tmp_path, timeout=180, args=[str(workspace / 'crossroads.kova')])
    assert run.returncode == 0, run.stdout + run.stderr
    found = PRINTS[name].search(run.stdout)
    assert found, run.stdout + run.stderr
    assert STEPS[name](int(found.group(1))), run.stdout
    assert int(found.group(2)) > 0, run.stdout
    assert 'Traceback' not in run.stderr and 'Kovari: warning' not in run.stderr, run.stderr
