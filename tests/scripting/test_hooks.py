"""The seams the module sets in the interface library at import, called the way native code calls
them: an object's destructor reporting its address, simulation threads starting and ending."""

import ctypes
import os
import threading

import shiboken2

import Kovari

LIB = ctypes.CDLL(os.path.join(os.path.dirname(Kovari.__file__), 'libKovaInterfaces.so'))
OBJECT_GONE = ctypes.CFUNCTYPE(None, ctypes.c_void_p)
THREAD_HOOK = ctypes.CFUNCTYPE(None)


def hook(symbol, prototype):
    address = ctypes.c_void_p.in_dll(LIB, symbol).value
    assert address, '%s not set by the module' % symbol
    # A ctypes call releases the interpreter lock, as a native caller would not hold it.
    return prototype(address)


def test_object_gone_leaves_script_made_objects_to_their_own_wrapper():
    # An object a script made is destroyed through its wrapper, which tells its Python object
    # itself; the hook must not mark it invalid while the script still owns it.
    plugin = Kovari.KovaPlugin('mine')
    hook('_ZN15KovaScriptHooks11gObjectGoneE', OBJECT_GONE)(shiboken2.getCppPointer(plugin)[0])
    assert shiboken2.isValid(plugin) and plugin.name() == 'mine'


def test_object_gone_for_an_address_without_python_object_does_nothing():
    # Objects that live at other addresses keep their wrappers, and the module keeps working.
    plugin = Kovari.KovaPlugin('other')
    box = Kovari.objint(7)
    address = shiboken2.getCppPointer(plugin)[0]
    unknown = 0x10 if address != 0x10 else 0x20
    hook('_ZN15KovaScriptHooks11gObjectGoneE', OBJECT_GONE)(unknown)
    assert shiboken2.isValid(plugin) and plugin.name() == 'other'
    assert shiboken2.isValid(box) and box.value == 7
    assert Kovari.objint(8).value == 8


def test_thread_hooks_on_threads_that_call_into_python():
    started = hook('_ZN15KovaScriptHooks14gThreadStartedE', THREAD_HOOK)
    ended = hook('_ZN15KovaScriptHooks12gThreadEndedE', THREAD_HOOK)
    results = []

    def worker(n):
        started()
        started()  # a second start on the same thread keeps the one state
        box = Kovari.objint(n)
        results.append(box.value)
        ended()
        ended()  # and a second end is harmless

    threads = [threading.Thread(target=worker, args=(i,)) for i in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join(timeout=30)
    assert sorted(results) == [0, 1, 2, 3]
