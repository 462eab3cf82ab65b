/*
 * Replaces five functions of the binding runtime's Python signature package from an embedded
 * script, which install() runs once. The script wraps the default-value parser, the argument-error
 * builder and the type comparison, then the type initialiser and the signature maker as a pair.
 * Each wrapper keeps the function it replaces and calls it for the ordinary work, so running the
 * script again would stack wrapper on wrapper. The pair shares a mark: the initialiser sets it on
 * this module's functions that have several forms, and the signature maker joins the forms only
 * where it finds the mark.
 */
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
        if not func_name.startswith('Kovari.'):
            return error, text
        if error is ValueError:
            signatures = errorhandler.get_signature(eval(func_name, errorhandler.namespace), 'typeerror')
            signatures = signatures if isinstance(signatures, list) else [signatures]
            args = args if isinstance(args, tuple) else (args,)
            lines = ["'%s' called with wrong argument types:" % func_name,
                     '  %s(%s)' % (func_name, ', '.join(type(arg).__name__ for arg in args)),
                     'Supported signatures:']
            lines += ['  %s%s' % (func_name, signature) for signature in signatures]
            error, text = TypeError, '\n'.join(lines)
        # The texts scripts are told: a constructor named as the class is called
        # ("Kovari.KovaPlugin(): too many arguments"), a repeated keyword's text a sentence.
        if func_name.endswith('.__init__'):
            text = text.replace(func_name, func_name[:-len('.__init__')])
        if error is TypeError and isinstance(info, str) and info.isalnum() and text.endswith("'"):
            text += '.'
        return error, text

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

    _install_overloaded_signatures(parser)


def _install_overloaded_signatures(parser):
    # inspect.signature takes a function's __signature__ only when it is a Signature, and the
    # runtime answers a function with several forms by the list of their signatures, so inspect
    # raised TypeError for every such function of this module. Here such a function answers one
    # Signature that each of its forms fits: the parameters all forms begin with, then *args (and
    # **kwargs where a later parameter of some form has a default, so can be named). The forms
    # stay readable from it: `.overloads`, iteration, len() and indexing give them as the list
    # did. Only this module's functions change, and only the plain __signature__: the runtime's
    # own uses (the texts of a wrong-argument error) still get the list.
    import inspect

    layout = sys.modules.get('shibokensupport.signature.layout')
    if layout is None or not hasattr(layout, 'create_signature') or not hasattr(parser, 'pyside_type_init'):
        return

    class OverloadedSignature(inspect.Signature):
        """The signature of a function with several forms: what every form takes, with the forms
        in `overloads` (also iteration, len() and indexing)."""

        __slots__ = ('_overloads',)

        def __init__(self, parameters=None, *, return_annotation=inspect.Signature.empty,
                     __validate_parameters__=True, overloads=()):
            super().__init__(parameters, return_annotation=return_annotation,
                             __validate_parameters__=__validate_parameters__)
            self._overloads = tuple(overloads)

        @classmethod
        def of_forms(cls, forms):
            lists = [list(form.parameters.values()) for form in forms]
            shared = []
            for column in zip(*lists):
                first = column[0]
                if first.kind not in (first.POSITIONAL_ONLY, first.POSITIONAL_OR_KEYWORD) \
                        or any(other != first for other in column[1:]):
                    break
                shared.append(first)
            rest = [parameter for parameters in lists for parameter in parameters[len(shared):]]
            if rest:
                shared.append(inspect.Parameter('args', inspect.Parameter.VAR_POSITIONAL))
                if any(p.default is not p.empty or p.kind in (p.KEYWORD_ONLY, p.VAR_KEYWORD) for p in rest):
                    shared.append(inspect.Parameter('kwargs', inspect.Parameter.VAR_KEYWORD))
            results = {repr(form.return_annotation) for form in forms}
            result = forms[0].return_annotation if len(results) == 1 else inspect.Signature.empty
            return cls(shared, return_annotation=result, overloads=forms)

        def replace(self, **changes):
            # inspect makes a bound method's signature through replace(): the forms go along.
            replaced = super().replace(**changes)
            replaced._overloads = self._overloads
            return replaced

        @property
        def overloads(self):
            return list(self._overloads)

        def __iter__(self):
            return iter(self._overloads)

        def __len__(self):
            return len(self._overloads)

        def __getitem__(self, index):
            return self._overloads[index]

    type_init = parser.pyside_type_init
    create_signature = layout.create_signature

    def _pyside_type_init(type_key, sig_strings):
        found = type_init(type_key, sig_strings)
        name = type_key if isinstance(type_key, str) else '.'.join(type_key)
        if name == 'Kovari' or name.startswith('Kovari.'):
            for props in found.values():
                if isinstance(props, dict) and isinstance(props.get('multi'), list):
                    props['kovari_forms'] = True
        return found

    def _create_signature(props, key):
        made = create_signature(props, key)
        if isinstance(made, list) and made and not isinstance(key, tuple) and props.get('kovari_forms'):
            return OverloadedSignature.of_forms(made)
        return made

    parser.pyside_type_init = _pyside_type_init
    layout.create_signature = _create_signature
    layout.OverloadedSignature = OverloadedSignature


_install()
)PY";

} // namespace

namespace KovariSignatures {

// Needs the interpreter lock, and the signature package already loaded: the script looks its
// modules up in sys.modules and never imports them. If the parser, errorhandler or mapping module
// is absent, it returns before touching anything; if only the layout module or the functions
// needed for joining forms are absent, just that last step is left out. It must also run before
// this module's types are initialised, because the several-forms mark is set during that step. A
// type initialised earlier carries no mark, and inspect would still get a list for its overloaded
// functions.
void install()
{
    // A dictionary of its own keeps the script's helper names out of __main__ and of the module.
    PyObject* globals = PyDict_New();
    if (!globals)
        return;
    // PyEval_GetBuiltins gives a borrowed reference and the dictionary takes its own, so nothing
    // is released here for it. The wrappers find isinstance, len or eval through this entry
    // whenever the runtime calls them, long after install() has returned.
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    // The same dictionary serves as globals and locals, so that _install finds sys and
    // _install_overloaded_signatures, which are defined at the script's top level; with separate
    // locals those lookups would raise NameError. As an example of joined forms, (a, b) and (a,
    // c=1) share only a, so the answer is (a, *args, **kwargs), the last because c has a default.
    // Forms (a) and (a, b) give (a, *args). In the type comparison, List[int] is reduced to list,
    // so a list of strings fits it too: the elements are not looked at.
    PyObject* result = PyRun_String(kAdjustments, Py_file_input, globals, globals);
    // Null means the script raised, for instance because a function it wraps no longer exists
    // under that name; an absent package is no error and does not come here. Replacements made
    // before the failing statement stay in force. PyErr_Print also clears the exception, which
    // would otherwise still be pending when the import goes on.
    if (!result) {
        // A changed runtime package: the texts stay as the runtime makes them; say why once.
        PyErr_Print();
    }
    // Null after a failure, hence the X form; after success it is a new reference to None.
    Py_XDECREF(result);
    // Gives up only this function's reference. The installed wrappers hold the dictionary as their
    // globals, so it lives as long as the runtime keeps them.
    Py_DECREF(globals);
}

} // namespace KovariSignatures
