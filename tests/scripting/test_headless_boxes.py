"""A headless script never waits on a box: without a window the host prints every box on standard
error and answers it as closing it would (unless the script installed a dialog service of its own),
so that building the host on a network whose read shows a notice returns. Each case is a script in
its own interpreter with a time bound."""

import os
import shutil
import sqlite3

import pytest

from conftest import EXAMPLES
from kovarikit import run_script

SCRIPT = '''
import sys
import Kovari
from PySide2.QtWidgets import QApplication
app = QApplication([])

class Plugin(Kovari.KovaPlugin):
    def __init__(self):
        super().__init__('boxes')

iface = Kovari.KovariHeadless().build(Plugin(), {'__netfilepath': sys.argv[1], '__workspace': sys.argv[2],
                                                 '__simuafterload': False})
print('built', iface is not None, flush=True)
'''

# A file the read refuses is the build's ValueError with the read's reason (the build never waits on
# a box); a file the read takes with a row left out is built, the notice printed.
CASES = [
    ('refused file', 'update DbVersion set versionId=7', '版本 7 高于本软件支持的版本', False),
    ('row not loaded', 'update Connector set EndLinkID=99999 where ConnID=(select min(ConnID) from Connector)',
     '以下 1 行未加载', True),
]


@pytest.mark.parametrize('name,change,expected,built', CASES, ids=[c[0] for c in CASES])
def test_a_notice_of_the_read_is_printed_and_the_build_returns(tmp_path, name, change, expected, built):
    network = tmp_path / 'network.kova'
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), network)
    with sqlite3.connect(str(network)) as db:
        db.execute(change)
    db.close()
    before = network.read_bytes()
    workspace = tmp_path / 'workspace'
    workspace.mkdir()
    done = run_script(SCRIPT, tmp_path, timeout=120, args=[str(network), str(workspace)])
    if built:
        assert done.returncode == 0, done.stderr
        assert 'built True' in done.stdout, done.stdout + done.stderr
    else:
        assert done.returncode == 1, done.stdout + done.stderr
        assert 'ValueError' in done.stderr and 'built' not in done.stdout, done.stdout + done.stderr
    assert expected in done.stderr, done.stderr
    if name == 'refused file':
        assert network.read_bytes() == before, 'the refused file was written'


PIPE_SCRIPT = '''
import os, sys
import Kovari
from PySide2.QtWidgets import QApplication
app = QApplication([])
iface = Kovari.KovariHeadless().build(None, {'__netfilepath': sys.argv[1], '__workspace': sys.argv[2],
                                             '__simuafterload': False})
for path in sys.argv[3:]:
    try:
        iface.netInterface().openNetFle(path)
        print('opened', path, flush=True)
    except (ValueError, FileNotFoundError) as e:
        print(type(e).__name__, e, flush=True)
print('links', iface.netInterface().linkCount(), flush=True)
'''


def test_a_path_that_is_no_regular_file_is_refused_without_being_opened(tmp_path):
    """A named pipe would block the open for ever: it, a folder and a device are refused saying what
    they are, and the open network stays."""
    network = tmp_path / 'network.kova'
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), network)
    workspace = tmp_path / 'workspace'
    workspace.mkdir()
    pipe = tmp_path / 'pipe.kova'
    os.mkfifo(str(pipe))
    folder = tmp_path / 'folder.kova'
    folder.mkdir()
    done = run_script(PIPE_SCRIPT, tmp_path, timeout=120,
                      args=[str(network), str(workspace), str(pipe), str(folder), '/dev/zero'])
    assert done.returncode == 0, done.stderr
    assert 'opened' not in done.stdout, done.stdout
    for what in ('命名管道', '文件夹', '字符设备'):
        assert 'ValueError' in done.stdout and '不是普通文件（%s）' % what in done.stdout, done.stdout
    assert 'links 0' not in done.stdout, done.stdout
