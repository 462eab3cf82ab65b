#!/usr/bin/python3
"""Runs the binding generator for the module Kovari and checks what it made.

The generator silently drops every function whose types it cannot bind, so a type missing from
typesystem_kovari.xml would quietly remove methods. This script fails the build instead:
  - the generator's rejected functions, fields and enums of the module's own classes must be
    exactly the intended gaps below (their types are not offered to scripts);
  - the generated files must be exactly one wrapper per type of the typesystem plus the module.
Then it writes the unity batches the module is compiled from (each batch includes 10-20 wrappers;
the file-static names every wrapper defines, typeNameOf and mi_offsets, are renamed per file around its include).

  kovari_generate.py --list-batches --typesystem X [--batch-size N]
      prints the batch file names (for the configure step) and nothing else.
  kovari_generate.py --typesystem X --header H --output DIR --shiboken EXE
                     --typesystem-paths P --include I:I... [--include ...] [--batch-size N]
      generates into DIR/Kovari, checks, writes DIR/kovari_batch_NN.cpp and DIR/kovari_generated.stamp.
"""

import argparse
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

import kovari_docs

MODULE = 'Kovari'

# Functions the generator may refuse: their types are deliberately not bound.
INTENDED_GAPS = {
    'NetInterface::updateVehiCollector',
    'NetInterface::updateVehiQueueCounter',
    'NetInterface::addCustomerItem',
    'NetInterface::removeCustomerItem',
    'CustomerNet::removeItemFromScene',
    'PyCustomerNet::removeItemFromScene',
    'CustomerSimulator::catchCustomConfigSnapshot',
    'CustomerSimulator::recoverCustomConfigSnapshot',
    'CustomerSimulator::getCmdBatch',
    'KovaPlugin::customerGui',
}


# What the toolkit's own typesystem switches off for every class (tr, staticMetaObject): not a gap.
DISABLED = 'Generation disabled by type system'


# File-static names the generator gives the same name in every wrapper: renamed per file in a batch.
FILE_STATICS = ('typeNameOf', 'mi_offsets')


def typesystem_entries(path):
    """(kind, qualified C++ name) of every class and namespace the typesystem declares, in file order."""
    entries = []

    def walk(elem, prefix):
        for child in elem:
            if child.tag in ('value-type', 'object-type', 'namespace-type'):
                name = prefix + child.get('name')
                entries.append((child.tag, name))
                walk(child, name + '::')

    walk(ET.parse(path).getroot(), '')
    return entries


def typesystem_types(path):
    """Qualified C++ names of every class and namespace the typesystem declares, in file order."""
    return [name for _, name in typesystem_entries(path)]


def object_types(path):
    """Python names (dotted) of the typesystem's object types: the system hands them by pointer."""
    return [name.replace('::', '.') for kind, name in typesystem_entries(path) if kind == 'object-type']


def wrapper_stem(qualified):
    return qualified.replace('::', '_').lower() + '_wrapper'


def expected_files(types):
    files = {'kovari_python.h', 'kovari_module_wrapper.cpp'}
    for t in types:
        files.add(wrapper_stem(t) + '.cpp')
        files.add(wrapper_stem(t) + '.h')
    return files


def batches(types, size):
    stems = sorted(wrapper_stem(t) for t in types)
    count = max(1, (len(stems) + size - 1) // size)
    # Even batches: the last one is not left with a handful of files.
    per = (len(stems) + count - 1) // count
    return [stems[i:i + per] for i in range(0, len(stems), per)]


def batch_name(i):
    return 'kovari_batch_%02d.cpp' % (i + 1)


def rejected(log_path):
    """(section, entry) pairs of one of the generator's rejection logs."""
    out = []
    section = None
    lines = open(log_path, encoding='utf-8').read().splitlines()
    for i, line in enumerate(lines):
        if line.startswith('****') and i + 1 < len(lines) and not lines[i + 1].startswith(('****', ' - ')):
            section = lines[i + 1].strip()
        elif line.startswith(' - '):
            out.append((section, line[3:]))
    return out


def own_member(entry, own):
    """Class::function of a rejected function entry when the class is one of ours, else None."""
    m = re.search(r'([A-Za-z_][A-Za-z_0-9:]*)::([A-Za-z_0-9~]+)\(', entry)
    if not m:
        return None
    cls, fn = m.group(1), m.group(2)
    return '%s::%s' % (cls, fn) if cls in own else None


def check(outdir, types):
    own = set(types)
    problems = []
    gaps = set()
    for section, entry in rejected(os.path.join(outdir, 'mjb_rejected_functions.log')):
        if section == DISABLED:
            continue
        member = own_member(entry, own)
        if member is None:
            # Free functions of our headers (m2p, kovariIFace ...) are named without a class.
            if re.search(r'\b(m2p|p2m|kovariIFace|kvrIFace|kovariPlugin|kvrPlugin)\(', entry):
                problems.append('module function rejected (%s): %s' % (section, entry))
            continue
        if member in INTENDED_GAPS and section in ('Unmatched argument type', 'Unmatched return type'):
            gaps.add(member)
        else:
            problems.append('function rejected (%s): %s' % (section, entry))
    for missing in sorted(INTENDED_GAPS - gaps):
        problems.append('expected the generator to leave out %s; it did not (update the list)' % missing)
    for log in ('mjb_rejected_fields.log', 'mjb_rejected_enums.log'):
        for section, entry in rejected(os.path.join(outdir, log)):
            if section == DISABLED:
                continue
            head = entry.split('::')[0].split(' ')[-1]
            if head in own or any(entry.startswith(t + '::') for t in own):
                problems.append('%s (%s): %s' % (log, section, entry))
    made = set(os.listdir(os.path.join(outdir, MODULE)))
    want = expected_files(types)
    for f in sorted(made - want):
        problems.append('unexpected generated file: ' + f)
    for f in sorted(want - made):
        problems.append('generated file missing: ' + f)
    return problems


# A field setter converts the value and stores it without looking for a conversion error: 2**70
# assigned to an int field left OverflowError pending behind a successful assignment (the next
# call then failed with SystemError). The mended setter fails and the field keeps its value.
SETTER_CONVERSION = '    pythonToCpp(pyIn, &cppOut_local);\n'
SETTER_CHECKED = SETTER_CONVERSION + '    if (PyErr_Occurred())\n        return -1;\n'


# The generator hands a QObject constructor's keywords to its Qt properties and signals only where
# the constructor has arguments to take them from; ISignalPlan's has none, so its keywords were
# dropped unread. They go the same way as any QObject's (objectName=..., an unknown name fails).
QOBJECT_KEYWORDS = '    if (errInfo && PyDict_Check(errInfo)) {\n        if (!PySide::fillQtProperties('
QOBJECT_KEYWORDS_TAKEN = ('    if (!errInfo && kwds && PyDict_Size(kwds) > 0) {\n        errInfo = kwds;\n'
                          '        Py_INCREF(errInfo);\n    }\n') + QOBJECT_KEYWORDS
KEYWORDS_UNREAD = {'isignalplan_wrapper.cpp'}


# A container field's setter converts straight into the field, and the container conversion adds
# to what it is given: `lane.tollPoint = points` appended the points to the old ones (a map merged
# into the old one). The mended setter converts into a new container and replaces the field's whole
# content with it (the checked conversion above keeps the field as it was when the conversion fails).
CONTAINER_SETTER = re.compile(r'^    (::Q(?:List|Vector|Map|Hash|Set)<[^\n]*>|::QStringList)& cppOut_ptr = cppSelf->(\w+);\n'
                              r'    pythonToCpp\(pyIn, &cppOut_ptr\);\n', re.M)
CONTAINER_FIELD_LEFT = re.compile(r'(?:::Q(?:List|Vector|Map|Hash|Set)<[^\n]*>|::QStringList)& cppOut_ptr = cppSelf->')
CONTAINER_REPLACED = r'    \1 cppOut_local;\n    pythonToCpp(pyIn, &cppOut_local);\n    cppSelf->\2 = cppOut_local;\n'


# The colour interval's two constructor texts: the two-value form is numbered 1 and listed first,
# the copy 0 (the other two records without a default constructor keep the generator's order).
COLOR_INTERVAL_TEXTS = ('    "1:Kovari.Online.ColorInterval(self,ColorInterval:Kovari.Online.ColorInterval)",\n'
                        '    "0:Kovari.Online.ColorInterval(self,c:QString,t:int)",\n')
COLOR_INTERVAL_ORDERED = ('    "1:Kovari.Online.ColorInterval(self,c:QString,t:int)",\n'
                          '    "0:Kovari.Online.ColorInterval(self,ColorInterval:Kovari.Online.ColorInterval)",\n')


# The namespaces refuse instances with a TypeError naming the type. The binding library's own refusal
# formats a text that is not ASCII, which the interpreter's formatting refuses: the TypeError came
# without any text.
NAMESPACE_NEW = 'reinterpret_cast<void *>(SbkDummyNew /* PYSIDE-595: Prevent replacement of "0" with base->tp_new. */)'
NAMESPACE_REFUSED = 'reinterpret_cast<void *>(KovariRuntime::refuseInstances)'


def mend(name, text):
    if NAMESPACE_NEW in text:
        text = include_first(text.replace(NAMESPACE_NEW, NAMESPACE_REFUSED), 'KovariRuntime.h')
    if 'SbkDummyNew' in text:
        raise SystemExit('%s: a refusal of instances is not where expected' % name)
    text = CONTAINER_SETTER.sub(CONTAINER_REPLACED, text)
    text = text.replace(SETTER_CONVERSION, SETTER_CHECKED)
    if name == 'online_colorinterval_wrapper.cpp':
        if COLOR_INTERVAL_TEXTS not in text:
            raise SystemExit('%s: the constructor texts are not where expected' % name)
        text = text.replace(COLOR_INTERVAL_TEXTS, COLOR_INTERVAL_ORDERED)
    if name in KEYWORDS_UNREAD:
        if QOBJECT_KEYWORDS not in text:
            raise SystemExit('%s: the constructor\'s keyword handling is not where expected' % name)
        text = text.replace(QOBJECT_KEYWORDS, QOBJECT_KEYWORDS_TAKEN)
    return text


# Methods that need the GUI thread: called off it (for example from a hook on a simulation thread)
# they raise RuntimeError (KovariGuiThread.h) instead of touching the window or the network from
# another thread. A class maps to the methods that need it (None for every method, a set of names,
# or a test on the name) and to why, for the error's text.
# The network interface's methods that change the network go by their name's first word; its
# queries may be called from any thread.
NETWORK_CHANGE_PREFIXES = ('create', 'remove', 'update', 'set', 'move', 'add', 'transfer', 'open', 'save')
# Those whose name does not say so but that change the network all the same.
NETWORK_CHANGE_OTHERS = {'reSetDeciPoint', 'reSetLaneConnector', 'reCalcPassagewayLength', 'deleteFlowTimeInterval',
                         'buildAndApplyPaths', 'calculateFlows', 'beginImportData', 'endImportData'}


def changes_network(name):
    return name.startswith(NETWORK_CHANGE_PREFIXES) or name in NETWORK_CHANGE_OTHERS


# How a script changes the network during a run: from the GUI thread while the run is held.
NETWORK_CHANGE_HOW = (", as a run's threads do not: during a run, pause it (pauseSimu()), make the change in the "
                      "simulator's afterPause (called on the GUI thread) and start it again (startSimu())")
GUI_THREAD_ONLY = {
    'GuiInterface': (None, "works on the main window's widgets"),
    'NetInterface': (changes_network, 'changes the network'),
}
# The network's objects change the network through their setters as the network interface does;
# the vehicles', the run's and the dynamic flows' objects are made to be changed from hooks.
for network_object in ('ILink', 'ILane', 'IConnector', 'ILaneConnector', 'ISignalPhase', 'ISignalPlan',
                       'ISignalController', 'ISignalGroup'):
    GUI_THREAD_ONLY[network_object] = (changes_network, 'changes the network')

# A bound method opens with the validity check of self; the thread check follows it.
METHOD_OPENING = re.compile(r'(static PyObject \*Sbk_(\w+)Func_(\w+)\(PyObject \*self[^)]*\)\n\{\n'
                            r'    if \(!Shiboken::Object::isValid\(self\)\)\n        return \{\};\n)')
WRAPPER_INCLUDE = '#include "kovari_python.h"\n'


def guard_gui_thread(cls, methods, reason, text):
    """The wrapper text of class cls with the GUI-thread check in each method selected by methods
    (every method for None, a set of names or a test on the name), and the problems found: a listed
    method, any method at all, or the include that was not there means the generator's code changed
    shape and the check would silently be missing."""
    guarded = set()
    if methods is None:
        wanted = lambda name: True
    elif callable(methods):
        wanted = methods
    else:
        wanted = lambda name: name in methods

    def insert(match):
        if match.group(2) != cls or not wanted(match.group(3)):
            return match.group(1)
        guarded.add(match.group(3))
        how = NETWORK_CHANGE_HOW if reason == 'changes the network' else ''
        return match.group(1) + ('    if (!KovariGuiThread::check(self, "%s.%s.%s", "%s", %s))\n        return {};\n'
                                 % (MODULE, cls, match.group(3), reason, json.dumps(how)))

    text = METHOD_OPENING.sub(insert, text)
    problems = []
    if WRAPPER_INCLUDE not in text:
        problems.append('%s: no "%s" to put the thread check\'s include after' % (cls, WRAPPER_INCLUDE.strip()))
    text = text.replace(WRAPPER_INCLUDE, WRAPPER_INCLUDE + '#include "KovariGuiThread.h"\n', 1)
    if not guarded:
        problems.append('%s: no method found for the GUI-thread check' % cls)
    if isinstance(methods, (set, frozenset, list, tuple)):
        for missing in sorted(set(methods) - guarded):
            problems.append('%s.%s: not found for the GUI-thread check' % (cls, missing))
    return text, problems


def gui_thread_rule(cls, method):
    """The docstring's line for a method that needs the GUI thread, else ''."""
    if cls not in GUI_THREAD_ONLY:
        return ''
    methods, reason = GUI_THREAD_ONLY[cls]
    if methods is None or (methods(method) if callable(methods) else method in methods):
        text = 'GUI thread only: called from another thread it raises RuntimeError (it %s).' % reason
        if reason == 'changes the network':
            text += (' During a run: pause it (pauseSimu()), make the change in the simulator\'s afterPause and '
                     'start it again (startSimu()).')
        return text
    return ''


def guard_gui_threads(outdir):
    """Applies guard_gui_thread to the wrappers of GUI_THREAD_ONLY in place; the problems found."""
    problems = []
    for cls, (methods, reason) in GUI_THREAD_ONLY.items():
        path = os.path.join(outdir, MODULE, wrapper_stem(cls) + '.cpp')
        text, found = guard_gui_thread(cls, methods, reason, open(path, encoding='utf-8').read())
        problems += found
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
    return problems


# A hook's call of the script's override: its argument tuple, one argument a line, the toolkit's
# own after-use flags where its typesystem asks for them, then the call. The arguments built with
# referenceToPython are the caller's own objects, handed over in place.
HOOK_CALL = re.compile(r'    Shiboken::AutoDecRef pyArgs\(Py_BuildValue\("\(([^"]*)\)",\n((?:    [^\n]*\n)*?)    \)\);\n'
                       r'(?:    bool invalidateArg\d+ = [^\n]*\n)*\n'
                       r'    Shiboken::AutoDecRef pyResult\(PyObject_Call\(pyOverride, pyArgs, nullptr\)\);\n')
IN_PLACE = 'Shiboken::Conversions::referenceToPython('
# Pointer arguments that live only for the caller's call as well: painters, events and style
# options are the caller's stack objects (the network, links and vehicles handed over by pointer
# outlive the call and keep their Python objects).
TRANSIENT_POINTER = re.compile(r'^    Shiboken::Conversions::pointerToPython\(reinterpret_cast<SbkObjectType \*>\('
                               r'\w+Types\[SBK_(QPAINTER|Q\w*EVENT|QSTYLEOPTION\w*)_IDX\]\)', re.M)


# A value box handed over in place is lent as one of the module's own boxes instead, filled from the
# caller's and copied back after the call (KovariHookObjects.h): the box nobody kept is reused by the
# next call in place of a new Python object per call.
BOX_ARGUMENT = re.compile(r'^    Shiboken::Conversions::referenceToPython\((reinterpret_cast<SbkObjectType \*>\(\w+Types'
                          r'\[SBK_OBJ(?:BOOL|INT|LONG|INT64|REAL|DOUBLE|STRING|UNITOFMEASURE)_IDX\]\)), &(\w+)\)(,?)$')


def handed_over(line):
    """Whether an argument line of a hook's call hands over an object that lives only for the call."""
    return line.strip().startswith(IN_PLACE) or bool(TRANSIENT_POINTER.match(line))


def lent_box(line):
    """(type expression, caller's variable) of a box argument line, else None."""
    match = BOX_ARGUMENT.match(line)
    return (match.group(1), match.group(2)) if match else None


def release_in_place_arguments(name, text):
    """The wrapper text with each in-place argument of a hook released right after the override's
    call, before its result or exception is looked at (KovariInPlace.h), and the problems found."""
    problems = []

    def insert(match):
        units, lines = match.group(1), match.group(2).rstrip('\n').split('\n')
        if not any(handed_over(line) for line in lines):
            return match.group(0)
        if len(units) != len(lines):
            problems.append('%s: a hook\'s arguments are not one a line (%s)' % (name, units))
            return match.group(0)
        release = ''
        for i, line in enumerate(lines):
            box = lent_box(line)
            if box:
                lines[i] = BOX_ARGUMENT.sub(r'    KovariHookObjects::lendBox(\1, \2)\3', line)
                release += ('    KovariHookObjects::takeBackBox(PyTuple_GET_ITEM(pyArgs.object(), %d), %s, %s);\n'
                            % (i, box[0], box[1]))
            elif handed_over(line):
                release += '    KovariInPlace::release(PyTuple_GET_ITEM(pyArgs.object(), %d));\n' % i
        whole = match.group(0)
        return whole.replace(match.group(2), '\n'.join(lines) + '\n', 1) + release

    text = HOOK_CALL.sub(insert, text)
    for used, header in (('KovariInPlace::release', 'KovariInPlace.h'), ('KovariHookObjects::', 'KovariHookObjects.h')):
        if used in text:
            if WRAPPER_INCLUDE not in text:
                problems.append('%s: no "%s" to put the release\'s include after' % (name, WRAPPER_INCLUDE.strip()))
            text = text.replace(WRAPPER_INCLUDE, WRAPPER_INCLUDE + '#include "%s"\n' % header, 1)
    handed = text.count(IN_PLACE) + len(TRANSIENT_POINTER.findall(text)) + text.count('KovariHookObjects::lendBox(')
    released = text.count('KovariInPlace::release(PyTuple') + text.count('KovariHookObjects::takeBackBox(')
    if handed != released:
        problems.append('%s: an in-place argument outside a hook\'s call, not released' % name)
    return text, problems


def release_in_place_everywhere(outdir):
    """Applies release_in_place_arguments to every wrapper in place; the problems found."""
    problems = []
    folder = os.path.join(outdir, MODULE)
    for name in sorted(os.listdir(folder)):
        if not name.endswith('_wrapper.cpp'):
            continue
        path = os.path.join(folder, name)
        before = open(path, encoding='utf-8').read()
        text, found = release_in_place_arguments(name, before)
        problems += found
        if text != before:
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
    return problems
def include_first(text, header):
    """The wrapper text with `header` included before its first include."""
    first = text.index('#include')
    return text[:first] + '#include "%s"\n' % header + text[first:]


# A hook's exception goes to the module's one report function instead of PyErr_Print, which would
# print every exception of a hook called each step and, for a SystemExit, end the process from
# inside the hook on whatever thread. Each override names its hook in funcName; every PyErr_Print
# of the wrappers must be one override's error path, else the build stops (a generator whose
# output changed shape would otherwise keep some calls unrouted).
HOOK_ERROR_PRINT = 'PyErr_Print();'
HOOK_ERROR_REPORT = 'KovariHookErrors::report(funcName);'
HOOK_NAME = re.compile(r'static const char \*funcName = "')


def route_hook_errors(texts):
    """Replaces each override's PyErr_Print in {name: text}; returns (texts, problems, count)."""
    problems = []
    count = 0
    out = {}
    for name, text in texts.items():
        prints = text.count(HOOK_ERROR_PRINT)
        # The module's own initialisation prints its error before a fatal stop: no hook.
        if prints and name != 'kovari_module_wrapper.cpp':
            overrides = len(HOOK_NAME.findall(text))
            if prints != overrides:
                problems.append('%s: %d PyErr_Print calls for %d hook overrides' % (name, prints, overrides))
            text = text.replace(HOOK_ERROR_PRINT, HOOK_ERROR_REPORT)
            text = include_first(text, 'KovariHookErrors.h')
            count += prints
        out[name] = text
    return out, problems, count


# A hook whose unit arrives as a pointer (the unit forms of CustomerSimulator's hooks) hands the
# script the unit the pointer designates. The generator converts the pointer's own address as if it
# were the unit, which gives the script a value made of the address's bits; a null pointer, which a
# native caller may pass, becomes None. Confined to overrides whose parameter is `UnitOfMeasure *
# unit`: elsewhere the unit is passed by value and the generated conversion is right.
UNIT_POINTER_HOOK = re.compile(r'^[^\n(]*::\w+\([^\n]*UnitOfMeasure \* unit[^\n]*\)[^\n]*\n\{\n.*?^\}\n',
                               re.M | re.S)
UNIT_BY_ADDRESS = ('Shiboken::Conversions::copyToPython(*PepType_SGTP(SbkKovariTypes[SBK_UNITOFMEASURE_IDX])->'
                   'converter, &unit)')
UNIT_DESIGNATED = ('(unit ? Shiboken::Conversions::copyToPython(*PepType_SGTP(SbkKovariTypes[SBK_UNITOFMEASURE_IDX])'
                   '->converter, unit) : (Py_INCREF(Py_None), Py_None))')


def pass_designated_units(texts):
    """Mends the unit argument of the pointer-unit overrides in {name: text}; (texts, count)."""
    count = 0
    out = {}
    for name, text in texts.items():
        def mend_hook(match):
            nonlocal count
            body = match.group(0)
            count += body.count(UNIT_BY_ADDRESS)
            return body.replace(UNIT_BY_ADDRESS, UNIT_DESIGNATED)
        out[name] = UNIT_POINTER_HOOK.sub(mend_hook, text)
    return out, count


# The other way round, a script calling a unit form (sim.calcAcce(v, 0.5, UnitOfMeasure.Metric)): the
# generator declares the argument as the pointer itself and converts the script's unit into the
# pointer's own storage, so the callee reads the unit through an address made of the enum's value.
# The unit is converted into a local of its own instead and the callee handed its address.
UNIT_INTO_POINTER = re.compile(r'^(?P<ind> +)::UnitOfMeasure \*(?P<arg>cppArg\d+);\n'
                               r'(?P=ind)(?P<convert>pythonToCpp\[\d+\]\(pyArgs\[\d+\], )&(?P=arg)\);\n', re.M)
UNIT_LEFT_IN_POINTER = re.compile(r'::UnitOfMeasure \*cppArg\d+;')


def convert_script_units(texts):
    """The wrappers {name: text} with each unit a script passes for a unit pointer converted into a
    local of its own; (texts, count, problems): a pointer still converted into means the generator's
    code changed shape."""
    count = 0
    problems = []
    out = {}
    for name, text in texts.items():
        text, found = UNIT_INTO_POINTER.subn(r'\g<ind>::UnitOfMeasure \g<arg>_unit{};\n'
                                             r'\g<ind>\g<convert>&\g<arg>_unit);\n'
                                             r'\g<ind>::UnitOfMeasure *\g<arg> = &\g<arg>_unit;\n', text)
        count += found
        if UNIT_LEFT_IN_POINTER.search(text):
            problems.append('%s: a unit pointer still converted into' % name)
        out[name] = text
    return out, count, problems


# Every hook override takes the interpreter lock through the module's HookLock (KovariRuntime.h),
# which can add up the time spent waiting for it; the generator writes the binding library's guard.
HOOK_GIL = 'Shiboken::GilState gil;\n    if (PyErr_Occurred())'
HOOK_LOCK = 'KovariRuntime::HookLock gil;\n    if (PyErr_Occurred())'


def replace_in_wrappers(texts, old, new, header):
    """The wrappers {name: text} with every `old` replaced by `new` and, where one was, `header`
    included first; (texts, count of replacements)."""
    count = 0
    out = {}
    for name, text in texts.items():
        found = text.count(old)
        if found:
            text = text.replace(old, new)
            text = include_first(text, header)
            count += found
        out[name] = text
    return out, count


# An override answering an untyped pointer (IVehicle's road and dynaInfo) is warned about by the name of
# its expected type; the generator takes that name from the binding library's type object of void,
# which does not exist (a null pointer read), so the warning names the C++ type instead.
VOID_TYPE_NAME = 'reinterpret_cast<PyTypeObject *>(Shiboken::SbkType< void >())->tp_name'
VOID_TYPE_WORD = '"void *"'


def name_untyped_answers(texts):
    """The wrappers {name: text} with the untyped pointer's expected type named; (texts, count)."""
    count = 0
    out = {}
    for name, text in texts.items():
        count += text.count(VOID_TYPE_NAME)
        out[name] = text.replace(VOID_TYPE_NAME, VOID_TYPE_WORD)
    return out, count


def take_hook_locks(texts):
    """Replaces each override's lock guard in {name: text}; (texts, count)."""
    return replace_in_wrappers(texts, HOOK_GIL, HOOK_LOCK, 'KovariRuntime.h')


# Every call into a script's override is marked as running on its thread (KovariRuntime::RunningHook),
# so that a stop or pause held up by a callback that does not return can say which.
SCRIPT_CALL = 'Shiboken::AutoDecRef pyResult(PyObject_Call(pyOverride, pyArgs, nullptr));'
SCRIPT_CALL_MARKED = ('KovariRuntime::RunningHook runningHook(funcName);\n    '
                    'Shiboken::AutoDecRef pyResult(PyObject_Call(pyOverride, pyArgs, nullptr));')


# A field setter called on an object that is gone (a value box kept after its hook returned) answers
# success with the binding library's RuntimeError set, which the interpreter turns into a SystemError
# ("returned a result with an exception set"): the setter reports the failure, and the RuntimeError
# saying the object is gone reaches the script.
GONE_SETTER = re.compile(r'^(static int Sbk_\w+_set_\w+\(PyObject \*self, PyObject \*pyIn, void \*\)\n\{\n'
                         r'    if \(!Shiboken::Object::isValid\(self\)\)\n        return )0;\n', re.M)


def fail_gone_setters(texts):
    """The wrappers {name: text} with each field setter failing on a gone object; (texts, count)."""
    count = 0
    out = {}
    for name, text in texts.items():
        text, found = GONE_SETTER.subn(r'\g<1>-1;\n', text)
        count += found
        out[name] = text
    return out, count


# A field held in place (a toolkit value object inside the record) takes an object of its type or
# one converted by value, never None: the toolkit binding's colour conversion takes None and stored
# an invalid colour. Every such setter refuses None with the field's own wrong-type error.
IN_PLACE_SETTER = re.compile(r'(static int Sbk_\w+_set_\w+\(PyObject \*self, PyObject \*pyIn, void \*\)\n\{\n'
                             r'(?:    .*\n|\n)*?    if \()(!\(pythonToCpp = Shiboken::Conversions::isPythonToCppValueConvertible\()')


def refuse_none_in_place(texts):
    """The wrappers {name: text} with each held-in-place field refusing None; (texts, count)."""
    count = 0
    out = {}
    for name, text in texts.items():
        text, found = IN_PLACE_SETTER.subn(r'\1pyIn == Py_None || \2', text)
        count += found
        out[name] = text
    return out, count


def mark_running_hooks(texts):
    """Marks each override's call into the script in {name: text}; (texts, count)."""
    return replace_in_wrappers(texts, SCRIPT_CALL, SCRIPT_CALL_MARKED, 'KovariRuntime.h')


# The argument count compared with a function's maximum is positional plus keyword arguments, as
# for the interpreter's own functions; the generator compares the positional count alone, so a
# keyword beyond the maximum got "multiple values" or was taken. Only functions that read keywords
# (those with defaulted parameters) change: elsewhere keywords stay unexamined.
KEYWORD_FUNCTION = re.compile(r'(Sbk_\w+\(PyObject \*self, PyObject \*args, PyObject \*kwds\)\n\{\n)(.*?\n)(\}\n)', re.S)
POSITIONAL_COUNT = re.compile(r'(    // invalid argument lengths\n    if \()numArgs( > \d+\) \{)')
READS_KEYWORDS = '        if (kwds) {\n'


def count_keywords(texts):
    """The wrappers {name: text} with keywords counted against each maximum; returns (texts, count)."""
    count = 0
    out = {}

    def mend_function(match):
        nonlocal count
        body = match.group(2)
        if READS_KEYWORDS in body:
            body, n = POSITIONAL_COUNT.subn(r'\1numArgs + (kwds ? PyDict_Size(kwds) : 0)\2', body, count=1)
            count += n
        return match.group(1) + body + match.group(3)

    for name, text in texts.items():
        out[name] = KEYWORD_FUNCTION.sub(mend_function, text)
    return out, count


# A vehicle's Python object is made once and kept while the vehicle runs (KovariHookObjects.h):
# every conversion of a vehicle or vehicle-driving pointer, in hook arguments and in results, goes
# through the module's table instead of making a new object each time.
VEHICLE_TO_PYTHON = re.compile(r'Shiboken::Conversions::pointerToPython\((reinterpret_cast<SbkObjectType \*>\('
                               r'SbkKovariTypes\[SBK_IVEHICLE(?:DRIVING)?_IDX\]\)), ')


def keep_vehicle_objects(texts):
    """The wrappers {name: text} with vehicle conversions through the kept objects; (texts, count)."""
    count = 0
    out = {}
    for name, text in texts.items():
        text, found = VEHICLE_TO_PYTHON.subn(r'KovariHookObjects::vehicleToPython(\1, ', text)
        if found and '#include "KovariHookObjects.h"' not in text:
            text = include_first(text, 'KovariHookObjects.h')
        count += found
        out[name] = text
    return out, count


# An object a method returns is kept by the object whose method returned it (KovariResults.h): the
# result lives as long as its owner's Python object, without the binding library's parent link,
# which would invalidate it when a temporary owner is freed. Every pointer result of every method.
METHOD_WRAPPER = re.compile(r'^static PyObject \*Sbk_\w+Func_\w+\(PyObject \*self[^\n]*\)\n\{\n.*?^\}\n', re.M | re.S)
POINTER_RESULT = re.compile(r'^(\s*pyResult = )((?:Shiboken::Conversions::pointerToPython|'
                            r'KovariHookObjects::vehicleToPython)\(.*\));$', re.M)


def keep_results(texts):
    """The wrappers {name: text} with each method's pointer result kept by self; (texts, count, problems)."""
    count = 0
    out = {}
    for name, text in texts.items():
        found = 0

        def mend_method(match):
            nonlocal found
            body, n = POINTER_RESULT.subn(r'\1KovariResults::keptBy(self, \2);', match.group(0))
            found += n
            return body

        text = METHOD_WRAPPER.sub(mend_method, text)
        if found:
            text = include_first(text, 'KovariResults.h')
        count += found
        out[name] = text
    left = sorted(name for name, text in out.items()
                  for body in METHOD_WRAPPER.findall(text) if POINTER_RESULT.search(body))
    return out, count, ['%s: a pointer result not kept' % name for name in left]


# A hook's override is looked up through the module's cache of each object's overrides
# (KovariOverrides.h) instead of the binding library's lookup at every call.
OVERRIDE_LOOKUP = 'Shiboken::BindingManager::instance().getOverride(this, nameCache, funcName)'
OVERRIDE_CACHED = 'KovariOverrides::find(this, nameCache, funcName)'


def cache_override_lookups(texts):
    """The wrappers {name: text} with each override lookup through the cache; (texts, count)."""
    return replace_in_wrappers(texts, OVERRIDE_LOOKUP, OVERRIDE_CACHED, 'KovariOverrides.h')


# The binding library's per-object flags of hooks without an override are read and set through two
# named functions of the module (KovariOverrides.h), so that the thread sanitizer's suppression of
# their unlocked use names them alone. Any other use of the flags stops the build.
NO_OVERRIDE_TEST = re.compile(r'if \(m_PyMethodCache\[(\d+)\]\)')
NO_OVERRIDE_SET = re.compile(r'm_PyMethodCache\[(\d+)\] = true;')
NO_OVERRIDE_RESET = 'std::fill_n(m_PyMethodCache, '
NO_OVERRIDE_DECLARATION = re.compile(r'^\s*mutable bool m_PyMethodCache\[\d+\];$')


def name_no_override_flags(texts):
    """The wrappers {name: text} with the no-override flags used through the module's two functions;
    (texts, count of flag reads, problems)."""
    tests = 0
    problems = []
    out = {}
    for name, text in texts.items():
        text, read = NO_OVERRIDE_TEST.subn(r'if (KovariOverrides::noOverrideKnown(m_PyMethodCache[\1]))', text)
        text, marked = NO_OVERRIDE_SET.subn(r'KovariOverrides::rememberNoOverride(m_PyMethodCache[\1]);', text)
        if (read or marked) and '#include "KovariOverrides.h"' not in text:
            text = include_first(text, 'KovariOverrides.h')
        for line in text.splitlines():
            if ('m_PyMethodCache[' in line and 'KovariOverrides::' not in line
                    and NO_OVERRIDE_RESET not in line and not NO_OVERRIDE_DECLARATION.match(line)):
                problems.append('%s: %s' % (name, line.strip()))
        tests += read
        out[name] = text
    return out, tests, problems


# A simulator's per-vehicle hook marks its vehicle as the one this thread steps while the script's
# override runs (KovariHookObjects::SteppingVehicle), so that the vehicle setters refuse to change
# another vehicle, which another worker may be stepping at the same time.
SIMULATOR_OVERRIDE = re.compile(r'^[^\n(]*\b(?:Py)?CustomerSimulatorWrapper::\w+\(([^\n]*)\)(?: const)?\n\{\n.*?^\}\n',
                                re.M | re.S)
OVERRIDE_CALL = '    Shiboken::AutoDecRef pyResult(PyObject_Call(pyOverride, pyArgs, nullptr));\n'


# A pure hook that no override answers sets NotImplementedError under the interpreter lock: the
# generator sets it without the lock on the remembered path and after letting the lock go on the
# first lookup, which a native caller on a thread of its own (a worker asking a script's object)
# reaches without holding the lock.
PURE_REMEMBERED = re.compile(r'(    if \(KovariOverrides::noOverrideKnown\(m_PyMethodCache\[\d+\]\)\) \{\n)'
                             r'(        PyErr_SetString\(PyExc_NotImplementedError, "[^"\n]*"\);\n)')
PURE_LOOKED_UP = re.compile(r'(        gil\.release\(\);\n)(        KovariOverrides::rememberNoOverride\(m_PyMethodCache\[\d+\]\);\n)'
                            r'(        PyErr_SetString\(PyExc_NotImplementedError, "[^"\n]*"\);\n)')


def lock_pure_errors(texts):
    """The wrappers {name: text} with each pure hook's NotImplementedError set under the lock;
    (texts, paths mended, problems)."""
    count = 0
    problems = []
    out = {}
    for name, text in texts.items():
        text, remembered = PURE_REMEMBERED.subn(r'\1        KovariRuntime::HookLock gil;\n\2', text)
        text, looked_up = PURE_LOOKED_UP.subn(r'\3\1\2', text)
        if remembered != looked_up:
            problems.append('%s: %d remembered and %d looked-up pure paths' % (name, remembered, looked_up))
        count += remembered + looked_up
        out[name] = text
    return out, count, problems


def mark_stepping_vehicles(texts):
    """The simulator wrappers in {name: text} with each per-vehicle override marking its vehicle;
    (texts, count of overrides marked)."""
    count = 0
    out = {}

    def mark(match):
        nonlocal count
        body = match.group(0)
        vehicle = VEHICLE_PARAMETER.search(match.group(1))
        if not vehicle or body.count(OVERRIDE_CALL) != 1:
            return body
        count += 1
        return body.replace(OVERRIDE_CALL, '    KovariHookObjects::SteppingVehicle stepping(%s);\n' % vehicle.group(1)
                            + OVERRIDE_CALL)

    for name, text in texts.items():
        text, found = SIMULATOR_OVERRIDE.subn(mark, text) if 'CustomerSimulatorWrapper::' in text else (text, 0)
        if 'KovariHookObjects::SteppingVehicle' in text and '#include "KovariHookObjects.h"' not in text:
            text = include_first(text, 'KovariHookObjects.h')
        out[name] = text
    return out, count


# Values a script passes are checked at the module's edge (KovariArguments.h), after their
# conversion and before the wrapped call, which the generated code skips once an error is set: every
# floating-point argument (also in points, vectors and lists) must be finite, and the arguments named
# here lie in their range. A value that goes into a stored column is checked against the bounds the
# open checks that column against ('stored' for a setter's argument, 'record' for a record's values:
# ScriptValueBounds, which the interface objects check too, so a C++ plug-in is refused as well).
# The constants below bound values that no stored column holds; each says why.
MAX_LANES = 100            # lanes of one new link (past the widest road; 2**31-1 would end the process)
MAX_SECONDS = 864000       # ten days: a run's period, a signal's times (no read rule bounds these)
VEHICLE_FIELD_MAX = 9999.99  # a running vehicle's values (never saved), as its type's Numeric(6,2) holds them
MAX_VEHICLES = 1000000     # vehicles of one departure interval (no read rule): beyond ten days of a lane
ARGUMENT_RANGES = {
    # method: {argument index: (check, low, high[, unit])}; 'within' a value, 'count' a list's length,
    # 'stored' a stored column's value (KovariArguments::stored; 'storedIn' with the argument that
    # holds its unit), 'record' a record's values (KovariArguments::record), 'workTime' a start and
    # an end, 'along' a place the object takes along its lane, 'phaseNumber' a phase of the lamp's plan,
    # 'colours' a colour list's words and intervals (seconds), 'lanes' lane numbers counted from 1;
    # (file,) a network file to open, which
    # must exist and be a network database (a failed open would leave the window without the
    # network it had).
    'NetInterface.openNetFle': {0: ('file',)},
    'NetInterface.createSignalPlanSignalPhase': {2: ('colours', 0, MAX_SECONDS, 's')},
    'ILink.setLimitSpeed': {0: ('stored',)},
    'ILink.setMinSpeed': {0: ('stored',)},
    'ISignalPhase.setColorList': {0: ('colours', 0, MAX_SECONDS, 's')},
    # A vehicle type whose name is taken adds nothing: the warning names the type that has it.
    'NetInterface.createVehicleType': {0: ('vehicleType',)},
    # A lamp's colour in either vocabulary, handed on as the lamp's own letter.
    'ISignalLamp.setLampColor': {0: ('lampColour',)},
    # The network's scale (metres a scene pixel), within the scales the open reads.
    'NetInterface.setPixelRatio': {0: ('within', 1e-4, 1e4, 'metres per pixel')},
    # A vehicle's fields as a vehicle type holds them (Numeric(6,2) columns, metres, speeds and
    # accelerations in the vehicle's units): a length above 0, the others 0 or more.
    'IVehicle.setLength': {0: ('within', 0.01, VEHICLE_FIELD_MAX, 'scene units')},
    'IVehicle.setDesirSpeed': {0: ('within', 0, VEHICLE_FIELD_MAX, 'scene units/s')},
    'IVehicle.setMaxSpeed': {0: ('within', 0, VEHICLE_FIELD_MAX, 'scene units/s')},
    'IVehicle.setMaxAcce': {0: ('within', 0, VEHICLE_FIELD_MAX, 'scene units/s²')},
    'IVehicle.setMaxDece': {0: ('within', 0, VEHICLE_FIELD_MAX, 'scene units/s²')},
    'IVehicle.setDesirAcce': {0: ('within', 0, VEHICLE_FIELD_MAX, 'scene units/s²')},
    'IVehicle.setDesireDece': {0: ('within', 0, VEHICLE_FIELD_MAX, 'scene units/s²')},
    # A departure interval lasts a second at least and sends no negative count.
    'IDispatchPoint.addDispatchInterval': {1: ('within', 1, MAX_SECONDS, 's'), 2: ('within', 0, MAX_VEHICLES, 'vehicles')},
    'IDispatchPoint.updateDispatchInterval': {1: ('within', 0, MAX_VEHICLES, 'vehicles')},
    'ISignalPlan.setCycleTime': {0: ('within', 1, MAX_SECONDS, 's')},
    # A connector joins lanes numbered from 1 that its links have (the link's id is argument 1 or 2).
    'NetInterface.createConnector': {2: ('linkLanes', 1, MAX_LANES, 0), 3: ('linkLanes', 1, MAX_LANES, 1)},
    'NetInterface.createConnector3DWithPoints': {2: ('linkLanes', 1, MAX_LANES, 0),
                                                 3: ('linkLanes', 1, MAX_LANES, 1)},
    # A link's centre line has two points at least.
    'NetInterface.createLink': {0: ('points', 2), 1: ('within', 1, MAX_LANES, 'lanes')},
    'NetInterface.createLink3D': {0: ('points', 2), 1: ('within', 1, MAX_LANES, 'lanes')},
    'NetInterface.createLinkWithLaneWidth': {0: ('points', 2), 1: ('count', 1, MAX_LANES)},
    'NetInterface.createLinkWithLanesWidth': {0: ('points', 2), 1: ('count', 1, MAX_LANES)},
    'NetInterface.createLink3DWithLanesWidth': {0: ('points', 2)},
    'NetInterface.createLink3DWithLaneWidth': {0: ('points', 2)},
    # The pedestrian regions' values, as the open reads them back.
    'IPedestrianSideWalkRegion.setWidth': {0: ('stored',)},
    'IPedestrianCrossWalkRegion.setWidth': {0: ('stored',)},
    'IPedestrianStairRegion.setWidth': {0: ('stored',)},
    'IPedestrianStairRegion.setTransmissionSpeed': {0: ('stored',)},
    'IPedestrianStairRegion.setHeadroom': {0: ('stored',)},
    'IPedestrianRegion.setExpectSpeedFactor': {0: ('stored',)},
    'IPedestrianRegion.setElevation': {0: ('stored',)},
    'IPedestrianCrossWalkRegion.setRedLightSpeedFactor': {0: ('stored',)},
    # A bus line's, a stop's and a toll point's values, as the open reads them back (a bus line's speed
    # in the unit of argument 2).
    'IBusLine.setDispatchFreq': {0: ('stored',)},
    'IBusLine.setDispatchStartTime': {0: ('stored',)},
    'IBusLine.setDispatchEndTime': {0: ('stored',)},
    'IBusLine.setDesirSpeed': {0: ('storedIn', 'cppArg1')},
    'IBusLine.setPassCountAtStartTime': {0: ('stored',)},
    'IBusStationLine.setBusParkingTime': {0: ('stored',)},
    'IBusStationLine.setGetOutPercent': {0: ('stored',)},
    'IBusStationLine.setGetOnTimePerPerson': {0: ('stored',)},
    'IBusStationLine.setGetOutTimePerPerson': {0: ('stored',)},
    'ITollPoint.setTollType': {0: ('stored',)},
    # A toll point's service distribution: one of the network's.
    'ITollPoint.setTimeDisId': {0: [('stored',), ('tollDistribution',)]},
    # A toll lane's working time: each end as the open reads it back, the start not after the end.
    'ITollLane.setWorkTime': {0: ('workTime', 'cppArg1')},
    # A place along the object's lane or lane connector (in the unit of argument 2; for a travel
    # detector its end's), a phase of the lamp's plan, a stop's type (1 roadside, 2 bay): what the
    # object itself takes.
    'IBusStation.setDistToStart': {0: ('along', 'cppArg1', 'cppSelf')},
    'IBusStation.setLength': {0: ('along', 'cppArg1', 'cppSelf')},
    'IBusStation.setType': {0: ('within', 1, 2)},
    'ISignalLamp.setDistToStart': {0: ('along', 'cppArg1', 'cppSelf')},
    'ISignalLamp.setPhaseNumber': {0: ('phaseNumber', 'cppSelf')},
    'IVehicleDrivInfoCollector.setDistToStart': {0: ('along', 'cppArg1', 'cppSelf')},
    'IVehicleQueueCounter.setDistToStart': {0: ('along', 'cppArg1', 'cppSelf')},
    'IVehicleTravelDetector.setDistance_startDetector': {0: ('along', 'cppArg1', 'cppSelf')},
    'IVehicleTravelDetector.setDistance_endDetector': {0: ('along', 'cppArg1', 'cppSelf')},
    # A detector made where it lies on its road: the distance in the unit of the first bound's
    # argument, along the road of the second's.
    'NetInterface.createVehiCollectorOnLink': {1: ('along', 'cppArg2', 'cppArg0')},
    'NetInterface.createVehiCollectorOnConnector': {1: ('along', 'cppArg2', 'cppArg0')},
    'NetInterface.createVehiQueueCounterOnLink': {1: ('along', 'cppArg2', 'cppArg0')},
    'NetInterface.createVehiQueueCounterOnConnector': {1: ('along', 'cppArg2', 'cppArg0')},
    'NetInterface.createVehicleTravelDetector_link2link': {2: ('along', 'cppArg4', 'cppArg0'),
                                                           3: ('along', 'cppArg4', 'cppArg1')},
    'NetInterface.createVehicleTravelDetector_link2conn': {2: ('along', 'cppArg4', 'cppArg0'),
                                                           3: ('along', 'cppArg4', 'cppArg1')},
    'NetInterface.createVehicleTravelDetector_conn2link': {2: ('along', 'cppArg4', 'cppArg0'),
                                                           3: ('along', 'cppArg4', 'cppArg1')},
    'NetInterface.createVehicleTravelDetector_conn2conn': {2: ('along', 'cppArg4', 'cppArg0'),
                                                           3: ('along', 'cppArg4', 'cppArg1')},
    # A record's values within the bounds the open checks the stored rows against.
    'NetInterface.createRoadWorkZone': {0: ('record',)},
    'NetInterface.updateRoadWorkZone': {0: ('record',)},
    'NetInterface.createAccidentZone': {0: ('record',)},
    'NetInterface.updateAccidentZone': {0: ('record',)},
    'NetInterface.createLimitedZone': {0: ('record',)},
    'NetInterface.updateLimitedZone': {0: ('record',)},
    'NetInterface.createReconstruction': {0: ('record',)},
    'NetInterface.updateReconStruction': {0: ('record',)},
    'NetInterface.createTollLane': {0: ('record',)},
    'NetInterface.updateTollLane': {0: ('record',)},
    'NetInterface.createParkingRegion': {0: ('record',)},
    'NetInterface.updateParkingRegion': {0: ('record',)},
}


# The run's settings (not stored with the network's rows): the ranges their configuration keys share,
# read from the one table of them (KovariArguments.h, kRunSettingRanges).
RUN_SETTING_ROW = re.compile(r'^\s*\{"(__\w+)", "(set\w+)", (\d+), (\d+), "([^"]*)"\},$', re.M)


def run_setting_ranges():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'KovariArguments.h')
    text = open(path, encoding='utf-8').read()
    table = text[text.index('kRunSettingRanges[] = {'):]
    table = table[:table.index('};')]
    rows = RUN_SETTING_ROW.findall(table)
    if len(rows) != table.count('{"'):
        raise SystemExit('%s: a row of kRunSettingRanges is not one the generator reads' % path)
    return {'SimuInterface.' + setter: {0: ('within', int(low), int(high), unit)}
            for _, setter, low, high, unit in rows}


ARGUMENT_RANGES.update(run_setting_ranges())
# The creations the window's editors carry out: the headless host refuses them (KovariArguments::windowBuilds).
WINDOW_BUILDS = dict([('NetInterface.' + m, 'links') for m in (
    'createLink', 'createLink3D', 'createLinkWithLaneWidth', 'createLinkWithLanesWidth', 'createLink3DWithLanesWidth',
    'createLink3DWithLaneWidth', 'createLink3DWithLanePoints', 'createLink3DWithLanePointsAndAttrs')]
    + [('NetInterface.' + m, 'connectors') for m in ('createConnector', 'createConnector3DWithPoints')])
# The methods of a vehicle that change it: called from a per-vehicle callback they may change only
# that callback's vehicle (KovariHookObjects::mayChangeVehicle).
VEHICLE_CHANGES = ('IVehicle', 'set')
FINITE_TYPES = ('double', 'float', 'qreal', '::QPointF', '::QVector3D', '::QList<QPointF >', '::QList<double >',
                '::QList<qreal >', '::QList<QVector3D >', '::QList<float >')
# A method, or a constructor (whose values reach the native object as a method's reach the call).
BOUND_METHOD = re.compile(r'static (?:PyObject \*|int\n)Sbk_\w+\(PyObject \*self[^)]*\)\n\{\n.*?\n\}\n', re.S)
METHOD_NAME = re.compile(r'static const char \*fullName = "%s\.([\w.]+)";' % MODULE)
ARGUMENT_CONVERSION = re.compile(r'^(?P<ind> +)(?P<type>[^\n=;]+?) cppArg(?P<n>\d+)(?: = [^\n;]*)?;\n'
                                 r'(?P=ind)(?:if \(pythonToCpp(?:\[\d+\])?\) )?pythonToCpp(?:\[(?P=n)\])?'
                                 r'\((?P<source>pyArgs\[(?P=n)\]|pyArg), &cppArg(?P=n)\);\n', re.M)
# A value class passed by reference (a record) is converted into a local copy or pointed at in
# place: the checks read it through the pointer.
REFERENCE_CONVERSION = re.compile(r'^(?P<ind> +)(?P<type>[^\n=;*]+?) cppArg(?P<n>\d+)_local;\n'
                                  r'(?P=ind)(?P=type) \*cppArg(?P=n) = &cppArg(?P=n)_local;\n'
                                  r'(?P=ind)if \(Shiboken::Conversions::isImplicitConversion\([^\n]*\)\n'
                                  r'(?P=ind)    pythonToCpp\((?P<source>pyArgs\[(?P=n)\]|pyArg), &cppArg(?P=n)_local\);\n'
                                  r'(?P=ind)else\n'
                                  r'(?P=ind)    pythonToCpp\((?P=source), &cppArg(?P=n)\);\n', re.M)
# Whole numbers: a float with a fraction is refused rather than cut (3.5 seconds, id 1.5), and a
# value the type cannot hold is an OverflowError naming the method and the argument.
WHOLE_TYPES = ('int', 'long', 'long long', 'qlonglong', 'qint64', '::qint64', 'unsigned int', 'short')
# The interfaces' `long` is a 32-bit value on every platform (ids, times, counts): the system stores
# it in an int, so a value past 32 bits would be cut (2**32 + 5 stored as 5). The binding library's
# converter takes the platform's 64-bit long, so the width is the script's, not sizeof(long).
WHOLE_WIDTHS = {'long': '4', 'unsigned long': '4'}
# Lists of such values: each item is held to the width (the list converter takes them as 64-bit).
WHOLE_LISTS = {'::QList<long >': ('long', '4')}
# Texts: None is refused rather than taken as an empty text.
TEXT_TYPES = ('::QString',)
CALL_GUARD = 'if (!PyErr_Occurred()) {'
# A record's or box's field of a width the converter does not hold to (the 32-bit `long`): the
# setter refuses a value past that width before storing, as the methods do (KovariArguments::wholeField).
FIELD_SETTER = re.compile(r'^(?P<ind> +)(?P<type>[\w:]+) cppOut_local = cppSelf->(?P<field>\w+);\n'
                          r'(?P=ind)pythonToCpp\(pyIn, &cppOut_local\);\n', re.M)


# An override's answer of a 32-bit `long` past that width is an answer of the wrong type (the
# binding library's converter would take it and the caller cut it): the warning and the zero result.
LONG_ANSWER = re.compile(r'^(?P<ind> +)PythonToCppFunc pythonToCpp = Shiboken::Conversions::isPythonToCppConvertible\('
                         r'Shiboken::Conversions::PrimitiveTypeConverter<long>\(\), pyResult\);\n'
                         r'(?P=ind)if \(!pythonToCpp\) \{\n', re.M)


def hold_long_answers(texts):
    """The wrappers {name: text} with each override's `long` answer held to 32 bits; returns (texts,
    count of answers held)."""
    count = 0
    out = {}
    for name, text in texts.items():
        text, held = LONG_ANSWER.subn(lambda m: m.group(0).replace(
            'if (!pythonToCpp) {', 'if (!pythonToCpp || KovariArguments::outsideWholeType(pyResult, 4)) {'), text)
        if held:
            count += held
            text = include_first(text, 'KovariArguments.h') if 'KovariArguments.h' not in text else text
        out[name] = text
    return out, count


def changes_vehicle(method):
    cls, _, name = method.partition('.')
    return cls == VEHICLE_CHANGES[0] and name.startswith(VEHICLE_CHANGES[1])


# A running vehicle changed through its driving object or the run's interface is held to the same
# rule as through IVehicle: the methods here change the vehicle (the expression names it), each
# checked in front of its call. The moves of another vehicle than the stepped one are made at the
# end of the batch by design: only a thread of the script's own is refused those.
DRIVING_CHANGES_OTHERS = {'stopVehicle', 'initTrace', 'calcTraceLength', 'toLeftLane', 'toRightLane', 'nextPoint'}
DRIVING_MOVES = {'move', 'moveToLane', 'moveToLaneConnector'}
VEHICLE_CHANGED_THROUGH = {
    'IVehicleDriving': 'cppSelf->vehicle()',
    'SimuInterface.stopVehicleDriving': 'cppArg0',
}


def vehicle_changed_by(method):
    """(check, vehicle expression) for a method that changes a running vehicle through another
    object than IVehicle, else None."""
    cls, _, name = method.partition('.')
    if method in VEHICLE_CHANGED_THROUGH:
        return 'mayChangeVehicle', VEHICLE_CHANGED_THROUGH[method]
    if cls not in VEHICLE_CHANGED_THROUGH:
        return None
    if name in DRIVING_MOVES:
        return 'mayChangeVehicleHere', None
    if name.startswith('set') or name in DRIVING_CHANGES_OTHERS:
        return 'mayChangeVehicle', VEHICLE_CHANGED_THROUGH[cls]
    return None


def guard_vehicle_changes(texts):
    """The wrappers {name: text} with the vehicle check of vehicle_changed_by in front of each
    overload's call; (texts, set of the methods checked)."""
    checked = set()

    def mend_method(match):
        body = match.group(0)
        named = METHOD_NAME.search(body)
        how = vehicle_changed_by(named.group(1)) if named else None
        if not how:
            return body
        check, vehicle = how
        if check == 'mayChangeVehicleHere':
            line = 'if (!PyErr_Occurred()) KovariHookObjects::mayChangeVehicleHere(fullName);'
        else:
            # No vehicle (None, or a driving object a script made itself) is no running vehicle.
            line = 'if (const void* changed = %s) KovariHookObjects::mayChangeVehicle(fullName, changed);' % vehicle
        mended, found = re.subn(r'^( +)' + re.escape(CALL_GUARD), lambda m: m.group(1) + line + '\n' + m.group(0),
                                body, flags=re.M)
        if found:
            checked.add(named.group(1))
        return mended

    out = {}
    for name, text in texts.items():
        text = BOUND_METHOD.sub(mend_method, text)
        if 'KovariHookObjects::mayChange' in text and '#include "KovariHookObjects.h"' not in text:
            text = include_first(text, 'KovariHookObjects.h')
        out[name] = text
    return out, checked


def check_arguments(texts):
    """The wrappers {name: text} with the edge checks after each argument's conversion; returns
    (texts, count of checks, problems): a range whose method or argument is not found, or a check
    without the generated guard of the call after it, means the generator's code changed shape."""
    count = 0
    problems = []
    ranged = set()
    out = {}

    def mend_method(match):
        nonlocal count
        body = match.group(0)
        named = METHOD_NAME.search(body)
        if not named:
            return body
        method = named.group(1)
        ranges = ARGUMENT_RANGES.get(method, {})

        def checks_of(conversion):
            n = int(conversion.group('n'))
            checks = []
            kind = conversion.group('type').strip()
            source = conversion.group('source')
            if kind in FINITE_TYPES:
                checks.append('KovariArguments::finite(fullName, %d, cppArg%d);' % (n, n))
            elif kind in WHOLE_TYPES:
                # A range the argument has is named when a float that is no whole number is refused.
                bounded = ranges.get(n, ('',))
                bounded = bounded[0] if isinstance(bounded, list) else bounded
                bound = ''
                whole = 'whole'
                if bounded[0] == 'within':
                    unit = json.dumps(bounded[3], ensure_ascii=False) if len(bounded) > 3 else 'nullptr'
                    bound = ', %s, %s, %s' % (bounded[1], bounded[2], unit)
                elif bounded[0] == 'stored':
                    whole = 'wholeStored'  # the stored column's range, looked up when called
                checks.append('KovariArguments::%s(fullName, %d, %s, "%s", %s%s);'
                              % (whole, n, source, kind.lstrip(':'), WHOLE_WIDTHS.get(kind, 'sizeof(%s)' % kind),
                                 bound))
            elif kind in WHOLE_LISTS:
                checks.append('KovariArguments::wholeItems(fullName, %d, %s, "%s", %s);'
                              % ((n, source) + WHOLE_LISTS[kind]))
            elif kind in TEXT_TYPES:
                checks.append('KovariArguments::text(fullName, %d, %s);' % (n, source))
            if n == 0 and method in WINDOW_BUILDS:
                checks.append('KovariArguments::windowBuilds(fullName, "%s");' % WINDOW_BUILDS[method])
            if n == 0 and changes_vehicle(method):
                checks.append('KovariHookObjects::mayChangeVehicle(fullName, cppSelf);')
            # An argument may have several checks (a list of them), made in their order.
            arg_checks = ranges.get(n, [])
            for arg_check in arg_checks if isinstance(arg_checks, list) else [arg_checks]:
                check, bounds = arg_check[0], arg_check[1:]
                call = {'within': 'within', 'count': 'within', 'colours': 'colours', 'file': 'networkFile',
                        'lanes': 'laneNumbers', 'linkLanes': 'linkLaneNumbers', 'points': 'pointCount',
                        'lampColour': 'lampColour', 'vehicleType': 'vehicleType', 'record': 'record',
                        'stored': 'stored', 'storedIn': 'stored', 'workTime': 'workTime', 'along': 'along',
                        'phaseNumber': 'phaseNumber', 'tollDistribution': 'tollDistribution'}[check]
                if check == 'linkLanes':
                    # The last bound names the argument that holds the link's id.
                    bounds = tuple(bounds[:-1]) + ('cppArg%d' % bounds[-1],)
                value = '*cppArg%d' % n if conversion.re is REFERENCE_CONVERSION else 'cppArg%d' % n
                checks.append('KovariArguments::%s(%s);'
                              % (call, ', '.join(['fullName', str(n), value]
                                                 + [b if isinstance(b, str) and b.startswith(('cppArg', 'cppSelf'))
                                                    else json.dumps(b, ensure_ascii=False) if isinstance(b, str)
                                                    else str(b) for b in bounds])))
                ranged.add((method, n))
            return checks

        # The checks of an overload's arguments go in front of its call's guard, after every
        # conversion: a number's conversion reads an error set before it as its own overflow.
        mended = ''
        pending = []
        last = 0
        pieces = []
        conversions = sorted(list(ARGUMENT_CONVERSION.finditer(body)) + list(REFERENCE_CONVERSION.finditer(body)),
                             key=lambda m: m.start())
        # A constructor's refusals name the class as scripts call it ("Kovari.objlong"), not its
        # initialiser.
        shown = None
        if method.endswith('.__init__'):
            shown = json.dumps('%s.%s' % (MODULE, method[:-len('.__init__')]))
        for conversion in conversions:
            checks = checks_of(conversion)
            if shown:
                checks = [c.replace('(fullName,', '(%s,' % shown) for c in checks]
            pieces.append((body[last:conversion.end()], checks))
            last = conversion.end()
        pieces.append((body[last:], []))
        for text, checks in pieces:
            guard = text.find(CALL_GUARD)
            if pending and guard >= 0:
                line_start = text.rfind('\n', 0, guard) + 1
                indent = text[line_start:guard]
                text = text[:line_start] + ''.join(indent + c + '\n' for c in pending) + text[line_start:]
                count += len(pending)
                pending = []
            mended += text
            pending += checks
        if pending:
            problems.append('%s: no "%s" after the argument checks' % (method, CALL_GUARD))
        return mended

    def mend_field(match):
        nonlocal count
        width = WHOLE_WIDTHS.get(match.group('type'))
        if not width:
            return match.group(0)
        count += 1
        return match.group(0) + '%sKovariArguments::wholeField("%s", pyIn, "%s", %s);\n' % (
            match.group('ind'), match.group('field'), match.group('type'), width)

    for name, text in texts.items():
        text = BOUND_METHOD.sub(mend_method, text)
        text = FIELD_SETTER.sub(mend_field, text)
        if 'KovariArguments::' in text:
            text = include_first(text, 'KovariArguments.h')
        if 'KovariHookObjects::mayChangeVehicle' in text and '#include "KovariHookObjects.h"' not in text:
            text = include_first(text, 'KovariHookObjects.h')
        out[name] = text
    for method, arguments in sorted(ARGUMENT_RANGES.items()):
        for n in sorted(arguments):
            if (method, n) not in ranged:
                problems.append('%s: argument %d not found for its range check' % (method, n + 1))
    return out, count, problems


# A hook's answer in a number box that is not finite (acce.value = nan, then True) is not used: the
# box goes back to the caller's value and the hook answers False, so the kernel's own law applies;
# an answer of another type than the hook's is also named on standard error besides the binding
# library's warning, which the interpreter's filters may drop (KovariHookErrors.h). The first of
# each hook in a run is printed.
NUMBER_BOX = re.compile(r'KovariHookObjects::lendBox\(reinterpret_cast<SbkObjectType \*>\(\w+Types'
                        r'\[SBK_OBJ(?:REAL|DOUBLE)_IDX\]\), (\w+)\)')
HOOK_OVERRIDE = re.compile(r'^bool \w+Wrapper::\w+\([^\n]*\)\n\{\n.*?^\}\n', re.M | re.S)
HOOK_ARGUMENTS = '    Shiboken::AutoDecRef pyArgs(Py_BuildValue('
HOOK_ERROR_CHECK = '    // An error happened in python code!\n'
HOOK_ANSWER = '    return cppResult;\n}\n'
NUMBER_OVERRIDE = re.compile(r'^(?:double|float|qreal) \w+Wrapper::\w+\([^\n]*\)(?: const)?\n\{\n.*?^\}\n', re.M | re.S)
NUMBER_ANSWER = '    pythonToCpp(pyResult, &cppResult);\n    return cppResult;\n}\n'
BASE_CALL = re.compile(r'return (this->::[\w:]+\([^;\n]*\));')
WRONG_TYPE_WARNING = re.compile(r'(?P<ind> *)(?P<warning>Shiboken::warning\(PyExc_RuntimeWarning, 2, "Invalid return '
                                r'value in function %s, expected %s, got %s\.", "[\w.]+", (?P<type>"[^"]*"), '
                                r'Py_TYPE\(pyResult\)->tp_name\);)\n')


# The plug-in's customerSimulator answer is looked at before the system takes it: a simulator whose
# __init__ did not call the base class's, an answer of another type, or None from a method without a
# return statement is a mistake of the script's that would leave the run going without the
# simulator (and its afterStop, which commonly leaves the event loop, never called). The run then
# stops and the event loop quits with code 1 (KovariHookErrors::simulatorAnswer).
PLUGIN_SIMULATOR_OVERRIDE = re.compile(r'^CustomerSimulator \* KovaPluginWrapper::customerSimulator\(\)\n\{\n.*?^\}\n',
                                re.M | re.S)
SIMULATOR_WRONG_TYPE = ('        Shiboken::warning(PyExc_RuntimeWarning, 2, "Invalid return value in function %s, expected %s, '
                        'got %s.", "KovaPlugin.customerSimulator", ')
SIMULATOR_WRONG_TYPE_RETURN = '        return nullptr;\n    }\n    ::CustomerSimulator *cppResult;\n'
SIMULATOR_ANSWER = '    pythonToCpp(pyResult, &cppResult);\n    return cppResult;\n}\n'


def check_simulator_answer(texts):
    """The wrappers {name: text} with the plug-in's customerSimulator answer looked at; returns
    (texts, problems)."""
    out = {}
    found = 0
    problems = []
    for name, text in texts.items():
        match = PLUGIN_SIMULATOR_OVERRIDE.search(text)
        if match:
            body = match.group(0)
            if (SIMULATOR_WRONG_TYPE not in body or SIMULATOR_WRONG_TYPE_RETURN not in body
                    or not body.endswith(SIMULATOR_ANSWER)):
                problems.append('KovaPluginWrapper::customerSimulator is not of the expected shape')
                out[name] = text
                continue
            body = body.replace(SIMULATOR_WRONG_TYPE_RETURN,
                                '        return KovariHookErrors::wrongSimulator(pyResult);\n'
                                '    }\n    ::CustomerSimulator *cppResult;\n', 1)
            body = (body[:-len(SIMULATOR_ANSWER)] + '    pythonToCpp(pyResult, &cppResult);\n'
                    '    return KovariHookErrors::simulatorAnswer(pyOverride, pyResult, cppResult);\n}\n')
            text = text[:match.start()] + body + text[match.end():]
            if '#include "KovariHookErrors.h"' not in text:
                text = include_first(text, 'KovariHookErrors.h')
            found += 1
        out[name] = text
    if found != 1:
        problems.append('%d customerSimulator overrides found, one expected' % found)
    return out, problems


# The range rules of the boxed answers the kernel takes as a vehicle's speed or acceleration (the
# same as the vehicle setters' and the kind's): a speed is 0 or more, a driven speed no more than the
# vehicle's maximum speed, an acceleration lies within the vehicle's maximum deceleration and
# acceleration. Checked after the finite check and only when the
# script answered True; a refusal goes as a non-finite answer does. Both forms of each pair.
SPEED_ANSWERS = ('reSetSpeed', 'reCalcdesirSpeed', 'calcMaxLimitedSpeed', 'calcSpeedLimitByLane')
# The speeds the vehicle then drives at (not a limit): no more than the vehicle's own maximum speed
# either, as the acceleration answers keep to the vehicle's bounds (a far larger one would carry the
# vehicle off its road in one step).
DRIVEN_SPEED_ANSWERS = ('reSetSpeed', 'reCalcdesirSpeed')
ACCELERATION_ANSWERS = ('calcAcce', 'reSetAcce')
HOOK_SIGNATURE = re.compile(r'^bool \w+Wrapper::ref_(\w+?)(_unit)?\(([^\n]*)\)')
VEHICLE_PARAMETER = re.compile(r'IVehicle \* (\w+)')
UNIT_BOX_PARAMETER = re.compile(r'objUnitOfMeasure & (\w+)')


def answer_range_check(body, box):
    """The C++ condition the boxed answer `box` of the hook override `body` must meet beyond being
    finite ('' for none), and a problem ('' for none)."""
    signature = HOOK_SIGNATURE.match(body)
    if not signature:
        return '', ''
    hook, params = signature.group(1), signature.group(3)
    # The answers bounded by the vehicle's own values, and the check of each.
    keep = dict([(h, 'keepDrivenSpeed') for h in DRIVEN_SPEED_ANSWERS] +
                [(h, 'keepAcceleration') for h in ACCELERATION_ANSWERS]).get(hook)
    if keep:
        vehicle = VEHICLE_PARAMETER.search(params)
        if not vehicle:
            return '', "ref_%s: no vehicle parameter for the vehicle's bounds" % hook
        unit = UNIT_BOX_PARAMETER.search(params)
        return ('KovariHookErrors::%s(funcName, %s, %s, kept_%s%s)'
                % (keep, vehicle.group(1), box, box, ', %s.value' % unit.group(1) if unit else ''), '')
    if hook in SPEED_ANSWERS:
        return 'KovariHookErrors::keepSpeed(funcName, %s, kept_%s)' % (box, box), ''
    return '', ''


def check_hook_answers(texts):
    """The wrappers {name: text} with the hooks' number boxes checked and wrong answer types named;
    returns (texts, count of checked boxes, count of named types, problems)."""
    boxes = 0
    types = 0
    problems = []
    out = {}

    def mend_override(match):
        nonlocal boxes
        body = match.group(0)
        names = NUMBER_BOX.findall(body)
        if not names:
            return body
        if body.count(HOOK_ARGUMENTS) != 1 or body.count(HOOK_ERROR_CHECK) != 1 or not body.endswith(HOOK_ANSWER):
            problems.append('%s: a hook with a number box is not of the expected shape' % body.split('(')[0])
            return body
        kept = ''.join('    const double kept_%s = double(%s.value);\n' % (n, n) for n in names)
        checked = ('    const bool answerFinite = %s;\n'
                   % ' & '.join('KovariHookErrors::keepFinite(funcName, %s, kept_%s)' % (n, n) for n in names))
        body = body.replace(HOOK_ARGUMENTS, kept + HOOK_ARGUMENTS, 1)
        body = body.replace(HOOK_ERROR_CHECK, checked + HOOK_ERROR_CHECK, 1)
        ranged = []
        for n in names:
            condition, problem = answer_range_check(body, n)
            if problem:
                problems.append(problem)
            if condition:
                ranged.append(condition)
                ranged_hooks.add(HOOK_SIGNATURE.match(body).group(1))
        body = body[:-len(HOOK_ANSWER)] + '    return cppResult && answerFinite%s;\n}\n' % ''.join(
            ' && ' + c for c in ranged)
        boxes += len(names)
        return body

    numbers = 0
    ranged_hooks = set()

    def mend_number_override(match):
        # A non-finite number returned by the script is not used: the override answers as if the
        # script had none (the C++ side's own answer; 0 where the method is abstract).
        nonlocal numbers
        body = match.group(0)
        if not body.endswith(NUMBER_ANSWER):
            problems.append('%s: a number override is not of the expected shape' % body.split('(')[0])
            return body
        own = BASE_CALL.search(body)
        fallback = own.group(1) if own else '0'
        numbers += 1
        return (body[:-len(NUMBER_ANSWER)] + '    pythonToCpp(pyResult, &cppResult);\n'
                '    if (!KovariHookErrors::finiteAnswer(funcName, double(cppResult)))\n'
                '        return %s;\n    return cppResult;\n}\n' % fallback)

    for name, text in texts.items():
        text = HOOK_OVERRIDE.sub(mend_override, text)
        text, count = NUMBER_OVERRIDE.subn(mend_number_override, text)
        if count and '#include "KovariHookErrors.h"' not in text:
            text = include_first(text, 'KovariHookErrors.h')
        # The binding library's warning stays for the scripts that catch it; the line on standard
        # error is what a run's log shows.
        text, named = WRONG_TYPE_WARNING.subn(r'\g<ind>\g<warning>\n\g<ind>KovariHookErrors::wrongAnswerType(funcName, '
                                              r'\g<type>, Py_TYPE(pyResult)->tp_name);\n', text)
        types += named
        if named and '#include "KovariHookErrors.h"' not in text:
            text = include_first(text, 'KovariHookErrors.h')
        out[name] = text
    if not numbers:
        problems.append('no override returning a number found')
    for hook in sorted(set(SPEED_ANSWERS + ACCELERATION_ANSWERS) - ranged_hooks):
        problems.append('ref_%s: no boxed answer found for its range check' % hook)
    return out, boxes, types, problems


# A pedestrian area is registered with the binding library under its own address only; the
# addresses of its region parts are recorded per object (KovariBaseAddresses.h) where it crosses to
# Python (its converter, its type discovery, a script's constructor) and looked up by the converters
# of the region interfaces. The generated offset list is computed once per class from the first
# object, and IPedestrianPathRegionBase is a virtual base whose place differs between the system's
# item and a script's wrapper: applied to the other kind it registered the Python object under
# addresses of other native objects. So the areas' offset lists are emptied (their graphics items lie
# at the start of the object), and the cast functions, which are per object, stay as generated.
AREA_CLASSES = ('IPedestrianRectRegion', 'IPedestrianEllipseRegion', 'IPedestrianTriangleRegion',
                'IPedestrianPolygonRegion', 'IPedestrianFanShapeRegion', 'IPedestrianSideWalkRegion',
                'IPedestrianCrossWalkRegion', 'IPedestrianStairRegion')
REGION_PARTS = ('IPedestrianRegion', 'IPedestrianPathRegionBase', 'IObstacleRegion', 'IPassengerRegion')
PART_CAST = re.compile(r'return static_cast< ::(\w+) \*>\(me\);')
OFFSETS_KEPT = '        offsets.erase(0);\n'
WRAPPER_REGISTERED = '    Shiboken::BindingManager::instance().registerWrapper(sbkSelf, cptr);\n'
PART_LOOKUP = 'Shiboken::BindingManager::instance().retrieveWrapper(cppIn)'
# IPedestrianRegion has one native base, a virtual one: its objects reach their base part through a
# cast function of their own instead of taking the IPedestrianRegion address for it.
REGION_BASE_CAST = """
// A method of IPedestrianPathRegionBase called on an IPedestrianRegion object works on the object's
// base part, whose place the object itself records (a virtual base).
static void *Sbk_IPedestrianRegion_baseCast(void *obj, SbkObjectType *desiredType)
{
    auto me = reinterpret_cast< ::IPedestrianRegion *>(obj);
    if (desiredType == reinterpret_cast<SbkObjectType *>(SbkKovariTypes[SBK_IPEDESTRIANPATHREGIONBASE_IDX]))
        return static_cast< ::IPedestrianPathRegionBase *>(me);
    return me;
}

"""
REGION_DISCOVERY_SET = ('    Shiboken::ObjectType::setTypeDiscoveryFunctionV2(Sbk_IPedestrianRegion_TypeF(), '
                        '&Sbk_IPedestrianRegion_typeDiscovery);\n')


def function_body(text, opening):
    """(start, end) of the function whose first line starts with `opening`, else None."""
    start = text.find(opening)
    if start < 0:
        return None
    end = text.find('\n}\n', start)
    return (start, end + 3) if end >= 0 else None


def keep_region_parts(texts):
    """The wrappers {name: text} with the areas' region parts recorded per object and looked up by
    the region interfaces' converters; (texts, count of areas mended, problems)."""
    problems = []
    out = dict(texts)
    mended = 0

    def mend_in(text, opening, old, new, what, cls, count=1):
        span = function_body(text, opening)
        if not span or span and text[span[0]:span[1]].count(old) < count:
            problems.append('%s: %s not where expected' % (cls, what))
            return text
        body = text[span[0]:span[1]]
        return text[:span[0]] + new(body) + text[span[1]:]

    for cls in AREA_CLASSES:
        name = wrapper_stem(cls) + '.cpp'
        text = out[name]
        span = function_body(text, 'static void * Sbk_%sSpecialCastFunction(' % cls)
        parts = [t for t in PART_CAST.findall(text[span[0]:span[1]]) if t in REGION_PARTS] if span else []
        if not parts:
            problems.append('%s: no region part in its cast function' % cls)
            continue
        record = 'KovariBaseAddresses::rememberParts< ::%s, %s>' % (cls, ', '.join(' ::' + p for p in parts))
        found = 'KovariBaseAddresses::discovered< ::%s, %s>' % (cls, ', '.join(' ::' + p for p in parts))
        text = mend_in(text, 'Sbk_%s_mi_init(const void *cptr)' % cls, OFFSETS_KEPT,
                       lambda b: b.replace(OFFSETS_KEPT, OFFSETS_KEPT + '        // Region parts: recorded per object.\n'
                                           '        offsets.clear();\n'), 'offset list', cls)
        text = mend_in(text, 'static PyObject *%s_PTR_CppToPython_%s(const void *cppIn) {' % (cls, cls), '{\n',
                       lambda b: b.replace('{\n', '{\n    %s(reinterpret_cast<const ::%s *>(cppIn));\n' % (record, cls), 1),
                       'pointer converter', cls)
        discovery = re.compile(r'return dynamic_cast< ::%s \*>\((.*)\);\n' % cls)
        text = mend_in(text, 'static void *Sbk_%s_typeDiscovery(' % cls, 'return dynamic_cast<',
                       lambda b: discovery.sub(lambda m: 'return %s(dynamic_cast< ::%s *>(%s));\n' % (found, cls, m.group(1)), b),
                       'type discovery', cls)
        text = mend_in(text, 'Sbk_%s_Init(PyObject *self' % cls, WRAPPER_REGISTERED,
                       lambda b: b.replace(WRAPPER_REGISTERED, WRAPPER_REGISTERED +
                                           '    %s(static_cast<const ::%s *>(cptr));\n' % (record, cls)),
                       'constructor registration', cls)
        out[name] = include_first(text, 'KovariBaseAddresses.h')
        mended += 1
    for cls in REGION_PARTS:
        name = wrapper_stem(cls) + '.cpp'
        text = mend_in(out[name], 'static PyObject *%s_PTR_CppToPython_%s(const void *cppIn) {' % (cls, cls), PART_LOOKUP,
                       lambda b: b.replace(PART_LOOKUP, 'KovariBaseAddresses::retrieve(cppIn)'), 'pointer converter', cls)
        if cls == 'IPedestrianRegion':
            init = 'void init_IPedestrianRegion(PyObject *module)'
            if init not in text or REGION_DISCOVERY_SET not in text:
                problems.append('IPedestrianRegion: registration not where expected')
            else:
                text = text.replace(init, REGION_BASE_CAST.lstrip('\n') + init, 1)
                text = text.replace(REGION_DISCOVERY_SET, REGION_DISCOVERY_SET +
                                    '    Shiboken::ObjectType::setCastFunction(Sbk_IPedestrianRegion_TypeF(), '
                                    '&Sbk_IPedestrianRegion_baseCast);\n', 1)
        out[name] = include_first(text, 'KovariBaseAddresses.h')
    return out, mended, problems


def write_if_changed(path, text):
    if os.path.exists(path) and open(path, encoding='utf-8').read() == text:
        return
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def write_batches(outdir, types, size, texts):
    for i, stems in enumerate(batches(types, size)):
        lines = ['// Made by kovari_generate.py: one compilation unit for %d generated wrappers.' % len(stems)]
        # The wrappers are not outputs the build tool knows: a batch changes with what it includes,
        # so that a change of a wrapper's text alone rebuilds the batch in the same build.
        digest = hashlib.sha1(''.join(texts.get(stem + '.cpp', '') for stem in stems).encode('utf-8')).hexdigest()
        lines.append('// Wrappers\' digest: %s' % digest)
        for stem in stems:
            for name in FILE_STATICS:
                lines.append('#define %s %s_%s' % (name, name, stem))
            lines.append('#include "%s/%s.cpp"' % (MODULE, stem))
            for name in FILE_STATICS:
                lines.append('#undef %s' % name)
        write_if_changed(os.path.join(outdir, batch_name(i)), '\n'.join(lines) + '\n')


def generator_env():
    """The generator's parser needs Clang's own headers (stddef.h and kin). It finds them through
    LLVM_INSTALL_DIR/CLANG_INSTALL_DIR or llvm-config; a machine with only the headers' package
    (libclang-common-*-dev, no llvm-config) gets CLANG_INSTALL_DIR pointed at the newest LLVM that
    has them."""
    env = dict(os.environ)
    if env.get('LLVM_INSTALL_DIR') or env.get('CLANG_INSTALL_DIR') or shutil.which('llvm-config'):
        return env
    found = glob.glob('/usr/lib/llvm-*/lib/clang/*/include/stddef.h')
    if found:
        def llvm_version(path):
            return int(re.search(r'/llvm-(\d+)/', path).group(1))
        newest = max(found, key=llvm_version)
        env['CLANG_INSTALL_DIR'] = newest.split('/lib/clang/')[0]
    return env


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--typesystem', required=True)
    ap.add_argument('--batch-size', type=int, default=16)
    ap.add_argument('--list-batches', action='store_true')
    ap.add_argument('--header')
    ap.add_argument('--output')
    ap.add_argument('--shiboken')
    ap.add_argument('--typesystem-paths', default='')
    ap.add_argument('--include', action='append', default=[])
    # Docstrings and stubs (kovari_docs.py): the docstring sources, the interface tables, the
    # toolkit binding's headers (for base class names) and the stub file to write. The sources are
    # one file per area, scripting/docs/<area>.txt ("== Class.method" and its text; the pedestrian
    # classes' in docs/pedestrian.txt); a key naming nothing the module has stops the build.
    ap.add_argument('--docs')
    ap.add_argument('--tables')
    ap.add_argument('--toolkit-include', action='append', default=[])
    ap.add_argument('--stubs')
    args = ap.parse_args()

    types = typesystem_types(args.typesystem)
    if args.list_batches:
        print(';'.join(batch_name(i) for i in range(len(batches(types, args.batch_size)))))
        return 0

    gen = os.path.join(args.output, 'gen')
    if os.path.isdir(gen):
        shutil.rmtree(gen)
    os.makedirs(gen)
    includes = []
    for inc in args.include:
        includes += [p for p in inc.split(':') if p]
    cmd = [args.shiboken, '--generator-set=shiboken', '--enable-parent-ctor-heuristic',
           '--enable-pyside-extensions', '--use-isnull-as-nb_nonzero', '--avoid-protected-hack',
           '--language-level=c++17', '--typesystem-paths=' + args.typesystem_paths,
           '--output-directory=' + gen]
    cmd += ['-I' + p for p in dict.fromkeys(includes)]
    cmd += [args.header, args.typesystem]
    run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=generator_env())
    with open(os.path.join(args.output, 'generator.log'), 'w', encoding='utf-8') as f:
        f.write(run.stdout)
    if run.returncode != 0:
        sys.stderr.write(run.stdout)
        sys.stderr.write('binding generator failed (exit %d)\n' % run.returncode)
        return 1
    problems = check(gen, types)
    problems += guard_gui_threads(gen)
    problems += release_in_place_everywhere(gen)
    if problems:
        sys.stderr.write('The binding generator did not bind what the module offers:\n')
        for p in problems:
            sys.stderr.write('  ' + p + '\n')
        return 1
    # Move the wrappers into place only after the check, keeping untouched files' times.
    dest = os.path.join(args.output, MODULE)
    os.makedirs(dest, exist_ok=True)
    texts = {name: mend(name, open(os.path.join(gen, MODULE, name), encoding='utf-8').read())
             for name in sorted(os.listdir(os.path.join(gen, MODULE)))}
    unmended = sorted(n for n, text in texts.items() if CONTAINER_FIELD_LEFT.search(text))
    if unmended:
        sys.stderr.write('Container setters not mended (the generator changed shape): %s\n' % ', '.join(unmended))
        return 1
    texts, problems, routed = route_hook_errors(texts)
    texts, counted = count_keywords(texts)
    if not counted:
        problems.append('keywords not counted: no keyword-taking function with a count check (the generator changed shape)')
    if problems or not routed:
        sys.stderr.write('The hooks\' error paths are not where expected:\n')
        for p in problems or ['no PyErr_Print call found in the wrappers']:
            sys.stderr.write('  ' + p + '\n')
        return 1
    texts, untyped = name_untyped_answers(texts)
    if untyped != 2:
        sys.stderr.write('%d untyped pointer answers named, two expected (IVehicle.road, IVehicle.dynaInfo)\n' % untyped)
        return 1
    texts, locks = take_hook_locks(texts)
    if locks != routed:
        sys.stderr.write('%d hook overrides take the lock through HookLock, %d report errors\n' % (locks, routed))
        return 1
    texts, cached = cache_override_lookups(texts)
    if cached != routed:
        sys.stderr.write('%d hook overrides look up through the cache, %d report errors\n' % (cached, routed))
        return 1
    texts, flags, problems = name_no_override_flags(texts)
    if problems or flags < routed:
        sys.stderr.write('%d no-override flag reads for %d hook overrides; other uses of the flags:\n'
                         % (flags, routed))
        for p in problems:
            sys.stderr.write('  ' + p + '\n')
        return 1
    texts, pure, problems = lock_pure_errors(texts)
    if problems or not pure:
        sys.stderr.write('The pure hooks\' errors are not where expected (%d paths):\n' % pure)
        for p in problems:
            sys.stderr.write('  ' + p + '\n')
        return 1
    texts, vehicles = keep_vehicle_objects(texts)
    if not vehicles:
        sys.stderr.write('No vehicle conversion found: vehicle objects would be made per call\n')
        return 1
    texts, kept, problems = keep_results(texts)
    if problems or not kept:
        sys.stderr.write('The methods\' results are not kept by their objects (%d kept):\n' % kept)
        for p in problems:
            sys.stderr.write('  ' + p + '\n')
        return 1
    texts, boxes, answer_types, problems = check_hook_answers(texts)
    if problems or not boxes or not answer_types:
        sys.stderr.write('The hooks\' answers are not where expected (%d number boxes, %d answer types):\n'
                         % (boxes, answer_types))
        for p in problems:
            sys.stderr.write('  ' + p + '\n')
        return 1
    texts, problems = check_simulator_answer(texts)
    if problems:
        for p in problems:
            sys.stderr.write(p + '\n')
        return 1
    texts, stepping = mark_stepping_vehicles(texts)
    if not stepping:
        sys.stderr.write('No per-vehicle simulator hook found to mark its vehicle\n')
        return 1
    texts, checked, problems = check_arguments(texts)
    if problems or not checked:
        sys.stderr.write('The argument checks are not where expected:\n')
        for p in problems or ['no argument to check found in the wrappers']:
            sys.stderr.write('  ' + p + '\n')
        return 1
    texts, guarded = guard_vehicle_changes(texts)
    expected = {'SimuInterface.stopVehicleDriving', 'IVehicleDriving.setRouting', 'IVehicleDriving.stopVehicle',
                'IVehicleDriving.moveToLane'}
    if not expected <= guarded:
        sys.stderr.write('The vehicle checks of the driving object are not where expected (missing: %s)\n'
                         % ', '.join(sorted(expected - guarded)))
        return 1
    texts, held = hold_long_answers(texts)
    if not held:
        sys.stderr.write('No override answering a long found: the answers are not held to 32 bits\n')
        return 1
    texts, units = pass_designated_units(texts)
    texts, areas, problems = keep_region_parts(texts)
    if problems or areas != len(AREA_CLASSES):
        sys.stderr.write('The pedestrian areas\' region parts are not where expected:\n')
        for p in problems:
            sys.stderr.write('  ' + p + '\n')
        return 1
    if not units:
        sys.stderr.write('No hook with a unit pointer found: the unit arguments are not mended\n')
        return 1
    texts, script_units, problems = convert_script_units(texts)
    if problems or not script_units:
        sys.stderr.write('The units scripts pass for a unit pointer are not where expected:\n')
        for p in problems or ['no unit-pointer method found in the wrappers']:
            sys.stderr.write('  ' + p + '\n')
        return 1
    texts, setters = fail_gone_setters(texts)
    if not setters:
        sys.stderr.write('No field setter found to fail on a gone object (the generator changed shape)\n')
        return 1
    texts, in_place = refuse_none_in_place(texts)
    if not in_place:
        sys.stderr.write('No field held in place found to refuse None (the generator changed shape)\n')
        return 1
    # Last: the mends above find each override's call as the generator wrote it.
    texts, marked = mark_running_hooks(texts)
    if marked != routed:
        sys.stderr.write('%d hook overrides mark their call as running, %d report errors\n' % (marked, routed))
        return 1
    if args.docs:
        texts, placed, problems = kovari_docs.document(texts, args.docs, args.tables, args.toolkit_include,
                                                       gui_thread_rule, args.stubs, object_types(args.typesystem))
        if problems or not placed:
            sys.stderr.write('The docstrings are not where expected (%d placed):\n' % placed)
            for p in problems or ['no method table found in the wrappers']:
                sys.stderr.write('  ' + p + '\n')
            return 1
    for name, text in texts.items():
        write_if_changed(os.path.join(dest, name), text)
    for name in os.listdir(dest):
        if name not in expected_files(types):
            os.remove(os.path.join(dest, name))
    write_batches(args.output, types, args.batch_size, texts)
    with open(os.path.join(args.output, 'kovari_generated.stamp'), 'w') as f:
        f.write('ok\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
