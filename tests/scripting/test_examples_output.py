"""Each example's standard output is data a caller may read: it holds only the lines the example's
docstring documents (its "Standard output" list), and the libraries' diagnostics (the pedestrian
paths computed, the flows applied, the links removed) and the module's own messages go to standard
error. Each example runs as a user runs it, in its own interpreter, workspace and configuration
folder."""

import ast
import os
import re
import subprocess
import sys

import pytest

from conftest import EXAMPLES
from kovarikit import TIMEOUT_SCALE

EXAMPLE_NAMES = ['run_sample.py', 'build_network.py', 'idm_override.py', 'pedestrians.py']
PLACEHOLDERS = {'<n>': r'-?\d+', '<x>': r'-?\d+(?:\.\d+)?', '<text>': r'.+?'}


def documented_lines(path):
    """The example's documented standard output lines as regular expressions."""
    with open(path, encoding='utf-8') as f:
        doc = ast.get_docstring(ast.parse(f.read()))
    section = doc.split('Standard output', 1)[1].split('\n\n', 1)[0]
    patterns = []
    for line in section.splitlines()[1:]:
        if not line.startswith('    '):
            continue
        text = re.escape(line.strip())
        for word, pattern in PLACEHOLDERS.items():
            text = text.replace(re.escape(word), pattern)
        # Padded columns (%-6s) leave runs of blanks where the documentation shows one.
        patterns.append(re.compile(text.replace(r'\ ', r'\s+')))
    return patterns


@pytest.mark.parametrize('name', EXAMPLE_NAMES)
def test_an_examples_standard_output_holds_only_its_documented_lines(tmp_path, name):
    path = os.path.join(EXAMPLES, 'python', name)
    patterns = documented_lines(path)
    assert patterns, 'no documented standard output in ' + name
    env = dict(os.environ, XDG_CONFIG_HOME=str(tmp_path / 'config'))
    run = subprocess.run([sys.executable, '-X', 'faulthandler', path, str(tmp_path / 'workspace')],
                         capture_output=True, text=True, encoding='utf-8', errors='replace', env=env,
                         timeout=300 * TIMEOUT_SCALE, cwd=str(tmp_path))
    assert run.returncode == 0, run.stdout + run.stderr
    lines = run.stdout.splitlines()
    assert lines, run.stderr
    for line in lines:
        assert any(p.fullmatch(line) for p in patterns), 'undocumented line on standard output: %r\n%s' % (
            line, run.stderr[-2000:])
    assert '//' not in run.stdout
