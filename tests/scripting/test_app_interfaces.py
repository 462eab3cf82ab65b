"""The application and GUI interfaces of a workbench built in this process on the crossroads
sample: configuration, plug-in registration and release, the window's widgets and commands, the
GUI thread rule, and the interface objects once the window is gone.

One window per process: the tests share it and run in file order; the last one deletes it."""

import gc

import Kovari
import pytest
import shiboken2
from PySide2.QtCore import Qt
from PySide2.QtWidgets import (QAction, QDockWidget, QMenu, QMenuBar, QMessageBox, QStatusBar, QTabWidget,
                               QToolBar)

import workbench
from workbench import spin_until

PLUGIN = 'appInterfaceTest'


@pytest.fixture(scope='module')
def window(app, tmp_path_factory):
    window = workbench.build(tmp_path_factory.mktemp('app'), workbench.Plugin(PLUGIN))
    yield window
    if shiboken2.isValid(window):
        workbench.destroy(window)


@pytest.fixture
def iface(window):
    return Kovari.kovariIFace()


def test_config_is_a_copy_and_changes_go_through_setConfigProperty(iface):
    first = iface.config()
    first['__mine'] = 1
    assert '__mine' not in iface.config()
    assert iface.config() is not iface.config()
    iface.setConfigProperty('__refreshrate', 200)
    assert iface.config()['__refreshrate'] == 200
    iface.setConfigProperty('__refreshrate', None)  # a null value changes nothing
    assert iface.config()['__refreshrate'] == 200


@pytest.mark.parametrize('value, key', [(None, -1), ('12', 12), (12, 0), ('x1', 0)])
def test_workerKey(iface, value, key):
    if value is not None:
        iface.setConfigProperty('__workerkey', value)
    assert iface.workerKey() == key


def test_plugin_registration_refusals(iface, capfd):
    current = Kovari.kovariPlugin()
    assert isinstance(current, workbench.Plugin)
    capfd.readouterr()
    # The same name again: refused after the window's box (printed offscreen); nothing changes.
    assert iface.loadPluginFromMem(workbench.Plugin(PLUGIN)) is False
    assert Kovari.kovariPlugin() is current
    assert '[] 加载插件失败' in capfd.readouterr().err
    # No plug-in: nothing to register, no box.
    assert iface.loadPluginFromMem(None) is False
    assert Kovari.kovariPlugin() is current
    assert capfd.readouterr().err == ''


def test_a_script_made_KovaInterface_has_the_base_behaviour():
    mine = Kovari.KovaInterface()
    assert (mine.config(), mine.workerKey(), mine.guiInterface()) == ({}, 0, None)
    assert mine.loadPluginFromMem(None) is False


def test_interface_getters_answer_one_object_each(iface):
    assert iface.guiInterface() is iface.guiInterface()
    assert iface.simuInterface() is iface.simuInterface()
    assert isinstance(iface.netInterface(), Kovari.NetInterface)


# Set only once a tool was triggered.
MISSING_COMMANDS = {'actionTriggered'}
MENUS = ['aboutMenu', 'editorMenu', 'fileMenu', 'menu3D', 'netMenu', 'pluginMenu', 'routingMenu', 'simuMenu',
         'viewMenu']
TOOL_BARS = ['fileToolBar', 'netToolBar', 'operToolBar', 'pedestrianToolBar', 'simuToolBar', 'systemToolBar']


def inside(widget, window):
    while widget is not None:
        if widget is window:
            return True
        widget = widget.parent()
    return False


def test_gui_getters_are_the_window_and_its_children(window, iface):
    gui = iface.guiInterface()
    assert gui.mainWindow() is window
    for name, kind in [('menuBar', QMenuBar), ('statusBar', QStatusBar), ('mainTabWidget', QTabWidget)] + \
            [(m, QMenu) for m in MENUS] + [(t, QToolBar) for t in TOOL_BARS]:
        got = getattr(gui, name)()
        assert isinstance(got, kind), name
        assert inside(got, window), name
    commands = [n for n in dir(Kovari.GuiInterface) if n.startswith('action')]
    assert len(commands) == 57
    for name in commands:
        got = getattr(gui, name)()
        if name in MISSING_COMMANDS:
            assert got is None, name
        else:
            assert isinstance(got, QAction), name
    assert (gui.winWidth(), gui.winHeight()) == (float(window.width()), float(window.height()))
    assert (gui.winX(), gui.winY()) == (float(window.x()), float(window.y()))
    assert isinstance(gui.screenScaling(), float) and gui.screenScaling() > 0


def test_tool_bars_dock_widgets_and_the_message_box(window, iface, capfd):
    gui = iface.guiInterface()
    added = gui.addToolBar('scriptBar')
    assert added.objectName() == 'scriptBar' and window.toolBarArea(added) == Qt.TopToolBarArea
    before = gui.insertToolBar(added, 'beforeBar')
    assert window.toolBarArea(before) == Qt.TopToolBarArea
    assert gui.addToolBar('scriptBar') is not added

    dock = QDockWidget('script dock')
    gui.addDockWidgetToMainWindow(Qt.LeftDockWidgetArea, dock)
    assert window.dockWidgetArea(dock) == Qt.LeftDockWidgetArea
    gui.removeDockWidgetFromMainWindow(dock)
    assert shiboken2.isValid(dock) and dock.isHidden()

    capfd.readouterr()
    answer = gui.execCustomMessageBox('标题', '正文', QMessageBox.Yes | QMessageBox.No, parent=None)
    assert answer == int(QMessageBox.No)  # offscreen: printed and answered as closing it would
    assert '[标题] 正文' in capfd.readouterr().err
    with pytest.raises(TypeError, match='not enough arguments'):
        gui.execCustomMessageBox('t', 'x')
    gui.checkToolButtons(True, None)
    gui.checkToolButtons(False)
    with pytest.raises(TypeError):
        gui.checkToolButtons(True, 5)


def test_the_stored_command_is_forgotten_when_it_is_deleted(iface):
    gui = iface.guiInterface()
    assert gui.actionTriggered() is None or isinstance(gui.actionTriggered(), QAction)
    action = QAction('script command')
    gui.setActionTriggered(action)
    assert gui.actionTriggered() is action
    del action
    gc.collect()
    assert gui.actionTriggered() is None


def test_gui_methods_off_the_gui_thread_raise(iface):
    gui = iface.guiInterface()

    def call(method, *args):
        try:
            getattr(gui, method)(*args)
        except RuntimeError as error:
            return str(error)
        return 'no error'

    for method, args in [('mainWindow', ()), ('addToolBar', ('threadBar',)), ('winWidth', ()),
                         ('checkToolButtons', (True,))]:
        message = workbench.on_other_thread(lambda: call(method, *args))
        assert message.startswith('Kovari.GuiInterface.%s(): ' % method), message
        assert 'GUI thread' in message
    assert gui.mainWindow() is not None
    # An object a script made is connected to no window: any thread may use it.
    mine = Kovari.GuiInterface()
    assert workbench.on_other_thread(mine.mainWindow) is None


def test_plugins_are_not_released_while_a_run_goes_on(iface, capfd):
    simu = iface.simuInterface()
    plugin = Kovari.kovariPlugin()
    simu.setSimuIntervalScheming(3600)
    simu.startSimu()
    assert spin_until(lambda: simu.batchNumber() > 20)
    capfd.readouterr()
    iface.releasePlugins()
    assert Kovari.kovariPlugin() is plugin and plugin.name() == PLUGIN
    printed = capfd.readouterr()
    assert 'not released while a simulation runs' in printed.out + printed.err
    workbench.stop_run(simu)
    iface.releasePlugins()
    assert Kovari.kovariPlugin() is None
    with pytest.raises(RuntimeError):
        plugin.name()


def test_interface_objects_fail_cleanly_once_the_window_is_gone(window, iface):
    gui, simu = iface.guiInterface(), iface.simuInterface()
    kept = [gui.fileMenu(), gui.actionRun()]
    workbench.destroy(window)
    assert Kovari.kovariIFace() is None
    for call in [iface.config, gui.mainWindow, simu.isRunning, kept[0].title, kept[1].text]:
        with pytest.raises(RuntimeError):
            call()
