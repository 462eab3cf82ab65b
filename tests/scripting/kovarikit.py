"""The Python tests' access to the native test kit (libKovariTestKit.so beside the module) and to
scripts run in their own interpreter (a process holds at most one factory-built window, and a
script that ends the process must not end the test's)."""

import ctypes
import os
import subprocess
import sys
import textwrap

import Kovari
import shiboken2

_PATH = os.path.join(os.path.dirname(Kovari.__file__), 'libKovariTestKit.so')
# CDLL lets go of the interpreter lock for each call, as a native caller would not hold it;
# PyDLL keeps it, as the GUI thread does inside a script's call into the system.
KIT = ctypes.CDLL(_PATH)
KIT_HOLDING_LOCK = ctypes.PyDLL(_PATH)
for _lib in (KIT, KIT_HOLDING_LOCK):
    _lib.kit_after_one_step.argtypes = [ctypes.c_void_p, ctypes.c_int]
    _lib.kit_is_calc_vehicle_vector3d.argtypes = [ctypes.c_void_p]
    _lib.kit_after_one_step_on_threads.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int]
    _lib.kit_join_threads_under_wait_guard.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    _lib.kit_base_folder.restype = ctypes.c_char_p
    _lib.kit_calc_acce.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_int)]
    _lib.kit_calc_acce_on_threads.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    _lib.kit_new_vehicle.restype = ctypes.c_void_p
    _lib.kit_delete_vehicle.argtypes = [ctypes.c_void_p]
    _lib.kit_vehicle_number.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    _lib.kit_vehicle_number.restype = ctypes.c_double
    _lib.kit_vehicle_pointer.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    _lib.kit_vehicle_pointer.restype = ctypes.c_void_p
    _lib.kit_vehicle_id.argtypes = [ctypes.c_void_p]
    _lib.kit_vehicle_id.restype = ctypes.c_long
    _lib.kit_calc_acce_of.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
    _lib.kit_calc_acce_unit_of.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(ctypes.c_double),
                                           ctypes.POINTER(ctypes.c_int)]
    _lib.kit_reset_acce_of.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
    _lib.kit_after_step_of.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    _lib.kit_driven_speed_of.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_char_p,
                                         ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_int)]
    _lib.kit_overridden_hooks.argtypes = [ctypes.c_void_p]
    _lib.kit_overridden_hooks.restype = ctypes.c_char_p
    _lib.kit_address_table_against_a_map.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_uint]


# The module's own symbols for the tests (no Python name is added for them).
MODULE = ctypes.CDLL(Kovari.__file__)


def address(obj):
    return shiboken2.getCppPointer(obj)[0]


# Instrumented builds run several times slower: the sanitizer runs stretch the scripts' limits by
# this factor (set for the Python entries by tests/scripting/CMakeLists.txt).
TIMEOUT_SCALE = float(os.environ.get('KOVA_PYTHON_TIMEOUT_SCALE', '1'))


def run_script(body, tmp_path, timeout=240, args=()):
    """Runs the dedented body as a script with this interpreter in tmp_path; the completed process.
    The timeout (seconds) is stretched by TIMEOUT_SCALE."""
    script = tmp_path / 'script.py'
    script.write_text(textwrap.dedent(body), encoding='utf-8')
    return subprocess.run([sys.executable, '-X', 'faulthandler', str(script)] + list(args), capture_output=True,
                          text=True, encoding='utf-8', errors='replace', timeout=timeout * TIMEOUT_SCALE,
                          cwd=str(tmp_path))


# The start of a script that runs the crossroads copy of `workspace` with a plug-in whose simulator
# is `simulator` (a class the script defines before #BUILD) and the configuration's extra keys.
WINDOW_PROLOGUE = '''
import os, sys, threading, time
import Kovari
from PySide2.QtCore import QTimer
from PySide2.QtWidgets import QApplication
app = QApplication([])
WORKSPACE = sys.argv[1]

class Plugin(Kovari.KovaPlugin):
    def __init__(self, simulator):
        super().__init__('testPlugin')
        self.simulator = simulator

    def customerSimulator(self):
        return self.simulator

    def unload(self):
        print('plugin unloaded', flush=True)

def build(simulator, plugin=Plugin, headless=False, **config):
    """The main window (the headless host's interface when headless) for the plug-in."""
    settings = {'__netfilepath': os.path.join(WORKSPACE, 'crossroads.kova'), '__workspace': WORKSPACE,
                '__accemultiples': 100, '__simutimeinterval': 60, '__simuafterload': True}
    settings.update(config)
    host = Kovari.KovariHeadless() if headless else Kovari.KovariFactory()
    return host.build(plugin(simulator), settings)

def result_files():
    found = []
    for folder, _, files in os.walk(os.path.join(WORKSPACE, 'SimuResult')):
        found += files
    return sorted(found)
'''


def run_with_run(body, tmp_path, workspace, timeout=240):
    """Runs WINDOW_PROLOGUE and body in their own interpreter on the workspace's crossroads copy."""
    return run_script(WINDOW_PROLOGUE + textwrap.dedent(body), tmp_path, timeout=timeout, args=[str(workspace)])
