"""Shared set-up of the Python tests: a scratch configuration folder and workspace per test process
(set before the module or the toolkit reads them), one offscreen application, and the crossroads
sample copied into the workspace for the tests that open it."""

import os
import shutil
import tempfile

import pytest

_scratch = tempfile.mkdtemp(prefix='kovari-pytest-')
os.environ['XDG_CONFIG_HOME'] = os.path.join(_scratch, 'config')
# Without a workspace what the system writes goes to the user's data folder: a scratch one here.
os.environ['XDG_DATA_HOME'] = os.path.join(_scratch, 'data')
os.environ.setdefault('QT_QPA_PLATFORM', 'offscreen')
os.environ.pop('LANG', None)
os.makedirs(os.environ['XDG_CONFIG_HOME'], exist_ok=True)

EXAMPLES = os.environ.get('KOVA_EXAMPLES', os.path.join(os.path.dirname(__file__), '..', '..', 'examples'))


@pytest.fixture(scope='session')
def app():
    """The one QApplication of the process (widgets need it before any window is built)."""
    from PySide2.QtWidgets import QApplication
    return QApplication.instance() or QApplication(['pytest'])


@pytest.fixture
def workspace(tmp_path):
    """A scratch "__workspace" folder holding a copy of the crossroads sample."""
    folder = tmp_path / 'workspace'
    folder.mkdir()
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), folder / 'crossroads.kova')
    return folder


def pytest_sessionfinish(session, exitstatus):
    shutil.rmtree(_scratch, ignore_errors=True)
    # A passing run leaves nothing behind: its tests' folders (networks, runs' results) take
    # hundreds of MB over the suite. A failing one keeps them to be looked at.
    factory = getattr(session.config, '_tmp_path_factory', None)
    if exitstatus == 0 and factory is not None:
        shutil.rmtree(factory.getbasetemp(), ignore_errors=True)
