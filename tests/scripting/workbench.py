"""The workbench built in the test process on a copy of the crossroads sample, and the waits of
the tests that drive it. One window per process: a test file builds it once (a module fixture)
and deletes it at the end, so that nothing of it is left for the interpreter's exit."""

import os
import shutil
import threading
import time

import Kovari
import shiboken2
from PySide2.QtCore import QCoreApplication, QEvent
from PySide2.QtWidgets import QApplication

EXAMPLES = os.environ.get('KOVA_EXAMPLES', os.path.join(os.path.dirname(__file__), '..', '..', 'examples'))

# Upper bound of the waits, in event-loop turns of about a millisecond each: far above what any
# wait needs, so that only a fault reaches it (ctest's timeout is the last guard).
TURNS = 60000


class Plugin(Kovari.KovaPlugin):
    """A script's plug-in: a name and the simulator it hands to the system (a plain one when none
    is given), kept referenced by the plug-in."""

    def __init__(self, name, simulator=None):
        super().__init__(name)
        self.simulator = simulator if simulator is not None else Kovari.CustomerSimulator()

    def customerSimulator(self):
        return self.simulator


def spin_until(condition, turns=TURNS):
    """Serves the GUI thread's events until condition() holds; False when it never did. The
    interpreter lock is free while events are served and while sleeping, so the simulation
    threads' callbacks into Python run meanwhile."""
    app = QApplication.instance()
    for _ in range(turns):
        if condition():
            return True
        app.processEvents()
        time.sleep(0.001)
    return condition()


def on_other_thread(call):
    """Runs call on a new Python thread and waits for it; its result."""
    result = []
    thread = threading.Thread(target=lambda: result.append(call()))
    thread.start()
    thread.join()
    return result[0]


def build(workspace, plugin=None):
    """The window on a copy of the crossroads sample in the workspace folder, loaded, with short
    fast runs: 30 simulated seconds at a multiple of 200."""
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), workspace / 'crossroads.kova')
    window = Kovari.KovariFactory().build(plugin, {'__workspace': str(workspace),
                                                   '__netfilepath': str(workspace / 'crossroads.kova')})
    assert window is not None
    net = Kovari.kovariIFace().netInterface()
    assert spin_until(lambda: net.linkCount() > 0), 'the sample did not load'
    simu = Kovari.kovariIFace().simuInterface()
    simu.setAcceMultiples(100)
    simu.setSimuIntervalScheming(30)
    return window


def stop_run(simu):
    """Stops a running run the way a script on another thread does (posted to the GUI thread) and
    waits until it has stopped."""
    on_other_thread(simu.stopSimu)
    assert spin_until(lambda: not simu.isRunning()), 'the run did not stop'


def destroy(window):
    """Deletes the window and runs the deletions it leaves for the event loop. The deletion is
    posted rather than done with shiboken2.delete: with the AddressSanitizer runtime preloaded,
    shiboken2.delete of any widget also destroys the application object."""
    window.deleteLater()
    QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)
    QApplication.instance().processEvents()
