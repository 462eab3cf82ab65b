#!/usr/bin/python3
"""Takes the pictures of the user handbook (doc/images/*.png) from the workbench itself, under Xvfb:

    scripts/handbook-screenshots.sh            (writes doc/images/)

drawing.png   a new network with two links and a connector, the link tool chosen (its hint in the status bar)
window.png    the crossroads sample (examples/crossroads.kova, a copy) in the window
signal.png    the signal controller window of the crossroads
run.png       the crossroads paused during a run
results.png   the queue counter results window

The objects of drawing.png are made through the network interface, where a user draws them with the tools
the handbook describes. Each picture is scaled to at most 1000 pixels wide, so the committed files stay small.
"""

import os
import shutil
import sys
import tempfile
import time

from PySide2.QtCore import QCoreApplication, QEvent, QPointF, Qt
from PySide2.QtGui import QImage, QMouseEvent
from PySide2.QtWidgets import QAction, QApplication, QGraphicsView, QTableView

import Kovari

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, '..', 'examples')
METRIC = Kovari.UnitOfMeasure.Metric
WIDTH = 1000


def spin(seconds=0.5, until=None):
    """Runs the event loop for a while, or until the condition holds (at most 60 s)."""
    app = QApplication.instance()
    end = time.time() + (60 if until else seconds)
    while time.time() < end:
        app.processEvents()
        if until and until():
            return True
        time.sleep(0.01)
    return until() if until else True


def save(widget, folder, name):
    image = widget.grab().toImage()
    if image.width() > WIDTH:
        image = image.scaledToWidth(WIDTH, Qt.SmoothTransformation)
    path = os.path.join(folder, name)
    if not image.save(path, 'PNG'):
        raise SystemExit('cannot write %s' % path)
    print('wrote %s (%d x %d)' % (path, image.width(), image.height()))


def click(widget, point):
    """A left click at the point of the widget, as the mouse gives it."""
    for kind, buttons in ((QEvent.MouseButtonPress, Qt.LeftButton), (QEvent.MouseButtonRelease, Qt.NoButton)):
        QApplication.sendEvent(widget, QMouseEvent(kind, QPointF(point), widget.mapToGlobal(point), Qt.LeftButton,
                                                   buttons, Qt.NoModifier))


def action(window, name):
    found = window.findChild(QAction, name)
    if found is None:
        raise SystemExit('no action %s in the window' % name)
    return found


def newest_window(before):
    """The top-level window shown since `before` (a set of windows)."""
    for widget in QApplication.topLevelWidgets():
        if widget.isVisible() and widget not in before:
            return widget
    return None


def main():
    if len(sys.argv) != 2:
        raise SystemExit('usage: handbook_screenshots.py OUT_FOLDER')
    out = os.path.abspath(sys.argv[1])
    os.makedirs(out, exist_ok=True)
    app = QApplication.instance() or QApplication(sys.argv[:1])
    workspace = tempfile.mkdtemp(prefix='kovari-handbook-')
    window = Kovari.KovariFactory().build(None, {'__workspace': workspace, '__accemultiples': 4,
                                                 '__simutimeinterval': 600})
    if window is None:
        raise SystemExit('the main window could not be built')
    window.showNormal()
    window.resize(1280, 800)
    spin(1)
    net = Kovari.kovariIFace().netInterface()

    # A new network: two links of two lanes joined by a connector, the link tool chosen.
    drawn = os.path.join(workspace, 'drawn.kova')
    if not net.createEmptyNetFile(drawn):
        raise SystemExit('cannot make %s' % drawn)
    net.openNetFle(drawn)
    spin(1)
    west = net.createLink([QPointF(20, 100), QPointF(170, 100)], 2, 'west', True, METRIC)
    east = net.createLink([QPointF(195, 100), QPointF(345, 100)], 2, 'east', True, METRIC)
    if west is None or east is None:
        raise SystemExit('links not made')
    if net.createConnector(west.id(), east.id(), [1, 2], [1, 2], 'west to east', True) is None:
        raise SystemExit('connector not made')
    action(window, 'actionZoomFullExtent').trigger()
    tool = action(window, 'actionCreateGLink')
    tool.trigger()
    spin(1)
    save(window, out, 'drawing.png')
    action(window, 'actionNullGMapTool').trigger()
    if not net.saveRoadNet():
        raise SystemExit('the drawn network was not saved')

    # The crossroads sample.
    sample = os.path.join(workspace, 'crossroads.kova')
    shutil.copy(os.path.join(EXAMPLES, 'crossroads.kova'), sample)
    net.openNetFle(sample)
    if not spin(until=lambda: net.linkCount() > 0):
        raise SystemExit('the crossroads did not load')
    action(window, 'actionZoomFullExtent').trigger()
    spin(1)
    save(window, out, 'window.png')

    before = set(QApplication.topLevelWidgets())
    action(window, 'action_signalControlScheme').trigger()
    spin(1)
    controller = newest_window(before)
    if controller is None:
        raise SystemExit('the signal controller window did not open')
    # The controller chosen, then its plan: the window lists the plan's phases.
    tables = [t for t in controller.findChildren(QTableView) if t.isVisible()]
    for table in sorted(tables, key=lambda t: t.mapTo(controller, t.rect().topLeft()).x()):
        if table.model() is not None and table.model().rowCount() > 0:
            click(table.viewport(), table.visualRect(table.model().index(0, 1)).center())
            spin(0.5)
    save(controller, out, 'signal.png')
    controller.close()

    simu = Kovari.kovariIFace().simuInterface()
    simu.setAcceMultiples(20)
    simu.startSimu()
    # 90 simulated seconds: the first queues have formed at the red lamps.
    batches = 90 * simu.simuAccuracy()
    if not spin(until=lambda: simu.batchNumber() >= batches):
        raise SystemExit('the run did not reach 90 s')
    simu.pauseSimu()
    # Close to the crossing, where the queues stand at the red lamps.
    view = max(window.findChildren(QGraphicsView), key=lambda v: v.width() * v.height())
    view.resetTransform()
    view.scale(4, 4)
    view.centerOn(412, 412)
    spin(1)
    save(window, out, 'run.png')
    simu.stopSimu()
    spin(until=lambda: not simu.isRunning())
    spin(1)

    before = set(QApplication.topLevelWidgets())
    action(window, 'actionVehiQueueChart').trigger()
    spin(1)
    results = newest_window(before)
    if results is None:
        raise SystemExit('the queue counter results window did not open')
    save(results, out, 'results.png')
    sys.stdout.flush()
    os._exit(0)


if __name__ == '__main__':
    main()
