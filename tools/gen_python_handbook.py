#!/usr/bin/python3
"""Writes the Python API handbook in Markdown from the module Kovari itself: its functions, then its
classes by name, each with its bases, docstring, enumerations and methods (signatures as the bindings
report them, every overload, and each method's docstring where it has one). Whatever the module offers
when it is built is what the handbook shows; the build renders the result into "Python API使用说明书.pdf".

Run: /usr/bin/python3 tools/gen_python_handbook.py OUT.md [INTRO.md]   with the build's bin folder on
PYTHONPATH (scripts/kovari-python does that). Needs no display: the module is only imported.
"""

import inspect
import re
import sys

import PySide2.QtCore  # noqa: F401  (the bindings need Qt's own first)
import Kovari


def signatures(func):
    """The signature texts of a bound or unbound function: one per overload, or none."""
    sig = getattr(func, '__signature__', None)
    if sig is None:
        try:
            sig = inspect.signature(func)
        except (TypeError, ValueError):
            return []
    forms = sig if isinstance(sig, (list, tuple)) else getattr(sig, 'overloads', [sig])
    return [str(s) for s in forms]


def own_doc(obj, cls=None):
    """The docstring the object carries itself (not one inherited from object or a Qt base)."""
    doc = getattr(obj, '__doc__', None)
    if not doc or not isinstance(doc, str):
        return ''
    if cls is not None:
        for base in cls.__mro__[1:]:
            if getattr(base, '__doc__', None) == doc:
                return ''
    return inspect.cleandoc(doc)


def is_enum_type(value):
    return isinstance(value, type) and hasattr(value, 'values') and isinstance(getattr(value, 'values'), dict)


def md_code(text):
    return '`%s`' % text.replace('`', "'")


def short(text):
    """Type names without their module: Kovari.ILink -> ILink, PySide2.QtCore.QPointF -> QPointF."""
    return re.sub(r'\b(?:Kovari|PySide2\.Qt\w+|shiboken2)\.', '', text)


def method_lines(name, func):
    """A bullet per overload: the signature, then the docstring's first paragraph."""
    doc = own_doc(func)
    lines = []
    for sig in signatures(func) or ['(...)']:
        lines.append('- %s' % md_code(name + short(sig)))
    if doc:
        lines.append('')
        lines.extend('  ' + line for line in doc.split('\n'))
        lines.append('')
    return lines


def describe_enum(name, enum):
    values = sorted(enum.values.items(), key=lambda item: int(item[1]))
    return '枚举 %s：%s\n' % (md_code(name), '，'.join('%s = %d' % (n, int(v)) for n, v in values))


def describe_class(name, cls):
    if is_enum_type(cls):
        return ['### %s\n' % name, describe_enum(name, cls)]
    out = ['### %s\n' % name]
    bases = [b.__name__ for b in cls.__bases__ if b is not object and b.__name__ != 'Object']
    if bases:
        out.append('基类：%s\n' % '，'.join(md_code(b) for b in bases))
    doc = own_doc(cls, cls)
    if doc:
        out.append(doc + '\n')
    members = sorted((k, v) for k, v in vars(cls).items() if not k.startswith('_'))
    enum_types = [(k, v) for k, v in members if is_enum_type(v)]
    enum_items = {id(item) for _, enum in enum_types for item in enum.values.values()}
    for key, enum in enum_types:
        out.append(describe_enum(key, enum))
    methods = [(k, v) for k, v in members if callable(v) and not is_enum_type(v)]
    if methods:
        out.append('方法：\n')
        for key, method in methods:
            out.extend(method_lines(key, method))
        out.append('')
    props = [k for k, v in members if isinstance(v, property) or type(v).__name__ == 'getset_descriptor']
    if props:
        out.append('属性：%s\n' % '，'.join(md_code(p) for p in props))
    values = [(k, v) for k, v in members if not callable(v) and not is_enum_type(v) and k not in props
              and id(v) not in enum_items]
    if values:
        out.append('常量：%s\n' % '，'.join('%s = %s' % (md_code(k), md_code(short(repr(v)))) for k, v in values))
    return out


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit('usage: gen_python_handbook.py OUT.md [INTRO.md]')
    out = []
    if len(sys.argv) == 3:
        out.append(open(sys.argv[2], encoding='utf-8').read().rstrip() + '\n')
    names = sorted(n for n in dir(Kovari) if not n.startswith('_'))
    classes = [(n, getattr(Kovari, n)) for n in names if inspect.isclass(getattr(Kovari, n))]
    functions = [(n, getattr(Kovari, n)) for n in names if callable(getattr(Kovari, n))
                 and not inspect.isclass(getattr(Kovari, n))]
    out.append('## 1 模块函数\n')
    for name, func in functions:
        out.extend(method_lines(name, func))
    out.append('')
    out.append('## 2 类\n')
    out.append('模块共有 %d 个类，按名称排列。\n' % len(classes))
    for name, cls in classes:
        out.extend(describe_class(name, cls))
    with open(sys.argv[1], 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
