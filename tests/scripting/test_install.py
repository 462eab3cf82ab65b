"""The installed module: `cmake --install` into a scratch prefix, then a fresh interpreter that sees
only that prefix's dist-packages imports Kovari and must load every library of ours it needs from
the prefix's lib/kovari, none from the build folder; the window's libraries only once a window is
built."""

import glob
import os
import subprocess
import sys
import sysconfig

import pytest

BUILD = os.environ.get('KOVA_BUILD_DIR')
CMAKE = os.environ.get('CMAKE_COMMAND', 'cmake')
LIBRARIES = ['libKovaSupport.so', 'libKovaInterfaces.so', 'libKOVA_DB.so', 'libKOVA_NET.so', 'libKOVA_SIMU.so',
             'libKOVA_MODEL.so', 'libKOVA_HEADLESS.so', 'libKOVA_MODEL_GUI.so', 'libKOVA_WIN.so']
# Loaded by the module when a script first builds the window, not at import.
WINDOW_LIBRARIES = {'libKOVA_MODEL_GUI.so', 'libKOVA_WIN.so'}
PYTHON_DIR = 'python%d.%d' % sys.version_info[:2]

# What the child interpreter prints: where the module came from and every library of ours mapped.
PROBE = r'''
import Kovari
print(Kovari.__file__)
try:
    Kovari.m2p(1.0)
except RuntimeError:
    pass  # no window: the interface library answered
with open('/proc/self/maps') as maps:
    paths = {line.split()[-1] for line in maps if line.rstrip().endswith('.so')}
for path in sorted(paths):
    name = path.rsplit('/', 1)[-1]
    if name.startswith(('libKOVA_', 'libKova')) or name.startswith('Kovari'):
        print(path)
'''


def without(env, *names):
    return {k: v for k, v in env.items() if k not in names}


@pytest.fixture(scope='module')
def prefix(tmp_path_factory):
    if not BUILD:
        pytest.fail('KOVA_BUILD_DIR is not set (the ctest entry sets it)')
    root = tmp_path_factory.mktemp('prefix')
    # cmake is not built with the sanitizers: it must not get their runtime preloaded.
    subprocess.run([CMAKE, '--install', BUILD, '--prefix', str(root)], check=True, stdout=subprocess.DEVNULL,
                   env=without(os.environ, 'LD_PRELOAD'))
    return root


def runpath(path):
    out = subprocess.run(['readelf', '-d', path], check=True, capture_output=True, text=True,
                         env=without(os.environ, 'LD_PRELOAD')).stdout
    for line in out.splitlines():
        if '(RUNPATH)' in line or '(RPATH)' in line:
            return line.split('[', 1)[1].rstrip(']')
    return None


def test_layout_and_search_paths(prefix):
    site = prefix / 'lib' / PYTHON_DIR / 'dist-packages'
    modules = glob.glob(str(site / ('Kovari' + sysconfig.get_config_var('EXT_SUFFIX'))))
    assert len(modules) == 1, os.listdir(site)
    assert runpath(modules[0]) == '$ORIGIN/../../kovari'
    assert (site / 'Kovari.pyi').is_file(), 'no stubs beside the module'
    libdir = prefix / 'lib' / 'kovari'
    # Beside the libraries lie the programs and what they read (tests/programs checks those).
    assert sorted(n for n in os.listdir(libdir) if n.endswith('.so')) == sorted(LIBRARIES)
    for name in LIBRARIES:
        assert runpath(str(libdir / name)) == '$ORIGIN', name


def test_fresh_interpreter_loads_the_installed_libraries(prefix, tmp_path):
    site = prefix / 'lib' / PYTHON_DIR / 'dist-packages'
    env = without(os.environ, 'PYTHONPATH', 'LD_LIBRARY_PATH', 'PYTHONHOME', 'PYTHONSTARTUP')
    env['PYTHONPATH'] = str(site)
    # The working folder is on the path of a -c script: keep it away from the build folder.
    out = subprocess.run([sys.executable, '-s', '-c', PROBE], cwd=tmp_path, env=env, check=True,
                         capture_output=True, text=True, timeout=120).stdout.split()
    assert os.path.dirname(out[0]) == str(site)
    loaded = {os.path.basename(p): os.path.dirname(p) for p in out[1:]}
    assert set(loaded) == (set(LIBRARIES) - WINDOW_LIBRARIES) | {os.path.basename(out[0])}
    for name in set(LIBRARIES) - WINDOW_LIBRARIES:
        assert loaded[name] == str(prefix / 'lib' / 'kovari'), name


# A window built from the installed module: the module loads the window library from the prefix.
WINDOW_PROBE = r'''
import os, sys
import Kovari
from PySide2.QtWidgets import QApplication
app = QApplication(['probe'])
window = Kovari.KovariFactory().build(None, {'__workspace': sys.argv[1]})
print('built' if window is not None else 'not built')
with open('/proc/self/maps') as maps:
    paths = {line.split()[-1] for line in maps if line.rstrip().endswith('.so')}
for path in sorted(paths):
    if path.rsplit('/', 1)[-1] in ('libKOVA_WIN.so', 'libKOVA_MODEL_GUI.so'):
        print(path)
'''


def test_a_window_built_from_the_installed_module_loads_the_window_library_of_the_prefix(prefix, tmp_path):
    site = prefix / 'lib' / PYTHON_DIR / 'dist-packages'
    env = without(os.environ, 'PYTHONPATH', 'LD_LIBRARY_PATH', 'PYTHONHOME', 'PYTHONSTARTUP')
    env['PYTHONPATH'] = str(site)
    env['QT_QPA_PLATFORM'] = 'offscreen'
    workspace = tmp_path / 'workspace'
    workspace.mkdir()
    out = subprocess.run([sys.executable, '-s', '-c', WINDOW_PROBE, str(workspace)], cwd=tmp_path, env=env,
                         check=True, capture_output=True, text=True, timeout=120).stdout.split()
    assert out[0] == 'built', out
    loaded = {os.path.basename(p): os.path.dirname(p) for p in out[1:]}
    assert set(loaded) == WINDOW_LIBRARIES
    for name in WINDOW_LIBRARIES:
        assert loaded[name] == str(prefix / 'lib' / 'kovari'), name
