#include "KovariSignatures.h"

#include <sbkpython.h>

namespace {

// Run in a scratch namespace; every name it needs is imported inside.
const char* const kAdjustments = R"PY(
import re
import sys


def _install():
    parser = sys.modules.get('shibokensupport.signature.parser')
    errorhandler = sys.modules.get('shibokensupport.signature.errorhandler')
    mapping = sys.modules.get('shibokensupport.signature.mapping')
    if parser is None or errorhandler is None or mapping is None:
        return

    string_default = re.compile(r'QString\("([^"\\]*)"\)')
    resolve_value = parser._resolve_value

    def _resolve_value(thing, valtype, line):
        match = string_default.fullmatch(thing)
        if match and thing not in mapping.type_map:
            mapping.type_map[thing] = match.group(1)
        return resolve_value(thing, valtype, line)

    parser._resolve_value = _resolve_value

    seterror_argument = errorhandler.seterror_argument

    def _seterror_argument(args, func_name, info):
        error, text = seterror_argument(args, func_name, info)
        if error is not ValueError or not func_name.startswith('Kovari.'):
            return error, text
        signatures = errorhandler.get_signature(eval(func_name, errorhandler.namespace), 'typeerror')
        signatures = signatures if isinstance(signatures, list) else [signatures]
        args = args if isinstance(args, tuple) else (args,)
        lines = ["'%s' called with wrong argument types:" % func_name,
                 '  %s(%s)' % (func_name, ', '.join(type(arg).__name__ for arg in args)),
                 'Supported signatures:']
        lines += ['  %s%s' % (func_name, signature) for signature in signatures]
        return TypeError, '\n'.join(lines)

    errorhandler.seterror_argument = _seterror_argument

    # The runtime compares an argument with each signature's types to name the one that fits, and
    # prints "FIXME" on standard output for a subscripted type (List[int]) it cannot compare: such a
    # type is compared by its container, a Union by its members, with nothing printed.
    import typing
    qt_isinstance = errorhandler.qt_isinstance

    def _qt_isinstance(inst, the_type):
        origin = typing.get_origin(the_type)
        if origin is typing.Union:
            return any(_qt_isinstance(inst, member) for member in typing.get_args(the_type))
        if origin is not None:
            the_type = origin
        try:
            return qt_isinstance(inst, the_type) if isinstance(the_type, type) else False
        except TypeError:
            return False

    errorhandler.qt_isinstance = _qt_isinstance


_install()
)PY";

} // namespace

namespace KovariSignatures {

void install()
{
    PyObject* globals = PyDict_New();
    if (!globals)
        return;
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* result = PyRun_String(kAdjustments, Py_file_input, globals, globals);
    if (!result) {
        // A changed runtime package: the texts stay as the runtime makes them; say why once.
        PyErr_Print();
    }
    Py_XDECREF(result);
    Py_DECREF(globals);
}

} // namespace KovariSignatures
