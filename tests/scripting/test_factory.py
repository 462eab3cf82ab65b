"""Building the workbench from a script: the refusals that used to abort the process or break the
window library's globals, and the module functions once a window runs. Each case runs in its own
interpreter, since a process holds at most one factory-built window."""

import textwrap

from kovarikit import run_script


def run_with_window(body, tmp_path, plugin='None'):
    """Runs body after building the window (as `window`, with the plug-in expression given) in a
    scratch workspace; the process leaves with os._exit once the body is done."""
    workspace = tmp_path / 'ws'
    workspace.mkdir()
    prologue = textwrap.dedent('''
        import gc, os, Kovari, shiboken2
        from PySide2.QtWidgets import QApplication, QMainWindow
        app = QApplication([])
    ''')
    build = 'window = Kovari.KovariFactory().build(%s, {"__workspace": %r})\n' % (plugin, str(workspace))
    # os._exit leaves without flushing: what the body printed must be out first (a pipe buffers it).
    ending = '\nimport sys\nsys.stdout.flush()\nos._exit(0)\n'
    out = run_script(prologue + textwrap.dedent(body).replace('#BUILD\n', build) + ending, tmp_path)
    assert out.returncode == 0, out.stderr
    return out.stdout


def test_build_without_application_is_refused(tmp_path):
    out = run_script('''
        import Kovari
        try:
            Kovari.KovariFactory().build(None, {})
        except RuntimeError as error:
            print('refused:', error)
        print('interface:', Kovari.kovariIFace())
    ''', tmp_path)
    assert out.returncode == 0, out.stderr
    assert 'refused: Kovari.KovariFactory.build(): make the QApplication before building the window' in out.stdout
    assert 'interface: None' in out.stdout


def test_build_argument_checks(tmp_path):
    out = run_script('''
        import Kovari
        from PySide2.QtWidgets import QApplication
        app = QApplication([])
        factory = Kovari.KovariFactory()
        for args, kwargs in [((), {}), ((), {'pPlugin': None}), ((None, {}), {'jsonConfig': {}}),
                             ((None, []), {}), (('plugin',), {})]:
            try:
                factory.build(*args, **kwargs)
                print('built')
            except TypeError as error:
                print('TypeError')
        print('interface:', Kovari.kovariIFace())
    ''', tmp_path)
    assert out.returncode == 0, out.stderr
    assert out.stdout.count('TypeError') == 5 and 'built' not in out.stdout
    assert 'interface: None' in out.stdout


def test_build_then_module_functions_and_a_second_build(tmp_path):
    out = run_with_window('''
        #BUILD
        print('window:', isinstance(window, QMainWindow))
        iface = Kovari.kovariIFace()
        print('same:', iface is Kovari.kovariIFace(), isinstance(iface, Kovari.KovaInterface))
        print('plugin:', Kovari.kovariPlugin())
        print('roundtrip:', abs(Kovari.m2p(Kovari.p2m(3.0)) - 3.0) < 1e-9, type(Kovari.m2p(2)).__name__)
        try:
            Kovari.KovariFactory().build(None)
        except RuntimeError as error:
            print('second:', error)
    ''', tmp_path)
    assert 'window: True' in out
    assert 'same: True True' in out
    assert 'plugin: None' in out
    assert 'roundtrip: True float' in out
    assert 'second: Kovari.KovariFactory.build(): the main window is already built' in out


def test_a_plugin_the_script_drops_stays_alive_while_registered(tmp_path):
    out = run_with_window('''
        class Mine(Kovari.KovaPlugin):
            def __init__(self):
                super().__init__('dropped')
                self.marker = 'still here'

            def projName(self):
                return 'from python'

        #BUILD
        gc.collect()
        plugin = Kovari.kovariPlugin()
        print('plugin:', type(plugin).__name__, plugin.name(), plugin.marker, plugin.projName())
        print('same:', plugin is Kovari.kvrPlugin())
    ''', tmp_path, plugin='Mine()')
    assert 'plugin: Mine dropped still here from python' in out
    assert 'same: True' in out


def test_a_file_opened_right_after_the_build_is_read_once_and_its_notice_shown_once(tmp_path):
    """The window opens its start-up network a moment after it is shown; a script that opens a file
    before that moment has its file read once, and the notice of the rows the read left out is
    shown once (the start-up's open used to read the same file again inside the script's open)."""
    import os
    import shutil
    import sqlite3
    from conftest import EXAMPLES
    network = tmp_path / 'unread.kova'
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), network)
    os.chmod(network, 0o644)
    with sqlite3.connect(str(network)) as db:
        db.execute('update Connector set EndLinkID = 99999 where ConnID = (select min(ConnID) from Connector)')
    workspace = tmp_path / 'ws'
    workspace.mkdir()
    out = run_script('''
        import os, sys, Kovari
        from PySide2.QtWidgets import QApplication
        app = QApplication([])
        window = Kovari.KovariFactory().build(None, {"__workspace": %r})
        net = Kovari.kovariIFace().netInterface()
        net.openNetFle(%r)
        from PySide2.QtCore import QEventLoop, QTimer
        loop = QEventLoop()  # the start-up's moment passes
        QTimer.singleShot(300, loop.quit)
        loop.exec_()
        print('links', net.linkCount(), os.path.basename(net.netFilePath()), flush=True)
        sys.stderr.flush()
        os._exit(0)
    ''' % (str(workspace), str(network)), tmp_path)
    assert out.returncode == 0, out.stderr
    assert 'unread.kova' in out.stdout, out.stdout + out.stderr
    assert out.stderr.count('路网未能完整读取') == 1, out.stderr
