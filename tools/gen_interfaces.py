#!/usr/bin/python3
"""Generates the interface class headers, their library bodies and the test stand-ins of the classes.

Input: tools/interfaces/*.tsv. Each file holds one or more class blocks:

    @class <Name>             starts a class block
    @folder <dir>             output folder below interfaces/
    @base <base-specifiers>   e.g. "public ISection" (default: no base)
    @qobject                  the class carries Q_OBJECT
    @copyable                 the class declares default and copy constructors explicitly
    @ctor <declaration>       a constructor declaration (public)
    @ctorimpl <definition>    its definition for the .cpp file
    @member <declaration>     a protected data member
    @brief <text>             a line of the header comment
    @redeclare <op>...        declares operations of a base class again at this place, with the
                              rows of the nearest table-declared base that has them (scripts then
                              see them as methods of the derived class)
    <op> TAB <args> TAB <result> TAB <body> [TAB const]

A class block may also describe its script adaptor (a class below interfaces/script/ that scripts subclass
to hand values back through boxes, as Python cannot write into a C++ reference):

    @adaptor <Name>           the adaptor class, derived from the block's class
    @adaptorbrief <text>      a line of its header comment
    @adaptorskip <op>...      operations the adaptor leaves to the base class (not declared again)
    @adaptorname ref_<op> <arg>=<name>...   a box parameter's name where it is not ref_<arg>
    @adaptornote <op> <text>  a comment line over the declaration of <op> (or ref_<op>)
    @adaptorrefafter ref_<a> ref_<b>   declares ref_<a> right after ref_<b> (the ref_ operations otherwise
                              follow the order of the operations they serve, those with a unit last)

Every operation with a bool&, int&, long&, qint64&, qreal&, double& or QString& parameter is adapted: the
adaptor copies those into boxes, calls ref_<op> (ref_<op>_unit for an overload with a UnitOfMeasure*
unit, whose box goes back to the unit pointed to) and copies the boxes back; a T*& parameter goes to the
script by value. ref_<op>'s library body is the operation's phrase, said of the boxes. Every other
operation is declared again with the base class's body, so that scripts see it as the adaptor's own.
Overrides ("<Adaptor>.<op>", "<Adaptor>.ref_<op>") replace a body as for interface classes.

Rows are the virtual operations in slot order. "~" is the virtual destructor at its slot; a class without
one gets it as its first slot. Every destructor calls KovaScriptHooks::objectGone(this).
<args> is "-" or a comma list of "name: Type [= default]"; the name "_" leaves the parameter unnamed
(scripts then see it as arg__1, arg__2 ...). <body> is "abstract" (pure virtual)
or a short phrase such as "returns false", "returns null", "does nothing", "returns 1024";
see BodyMapper for the phrases understood. Overrides for phrases that need real code are in
tools/interfaces/overrides.tsv ("Class.op" TAB C++ statements).

Output (committed, formatted with the repository's .clang-format when clang-format is on PATH):
  interfaces/<folder>/<Class>.h and, where library bodies exist, <Class>.cpp;
  interfaces/script/<Adaptor>.h and .cpp for a block with @adaptor;
  tests/interfaces/test_default_bodies_stubs.h   Bare<Class>: every class made concrete, for tests.

With --handbook OUT.md [INTRO.md] it writes nothing else: OUT.md becomes the C++ API handbook in Markdown
(INTRO.md's text, then every class of the tables with its header, base, description and operations), which
the build renders into "C++ API使用说明书.pdf".

Run: /usr/bin/python3 tools/gen_interfaces.py   (from anywhere). It prints the files it changed; a second run
changes nothing. With --check it writes nothing and fails when a committed file differs from what the
tables produce (a hand edit) or when a file marked as generated is no longer produced; the test command runs
this check. Hand-written neighbours (not generated): callbacks/StepsPerCall, model/CustomerGraphicsObject,
distributed/*, onlinedata/OnlineDataRecords.h, pedestrian/IPedestrianType.h.
"""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IN_DIR = os.path.join(ROOT, 'tools', 'interfaces')
OUT_DIR = os.path.join(ROOT, 'interfaces')
STUBS_OUT = os.path.join(ROOT, 'tests', 'interfaces', 'test_default_bodies_stubs.h')

# ---------------------------------------------------------------------------------------------
# Type knowledge

# Qt classes used by value somewhere: include their header.
QT_VALUE = {
    'QString', 'QList', 'QMap', 'QHash', 'QPair', 'QVector', 'QPointF', 'QVector2D', 'QVector3D', 'QPolygonF',
    'QRectF', 'QLineF', 'QJsonObject', 'QJsonArray', 'QVariant', 'QColor', 'QBrush', 'QPen', 'QByteArray',
    'QPicture', 'QPainterPath', 'QSharedPointer', 'QMessageBox', 'QGraphicsPathItem', 'QGraphicsRectItem',
    'QGraphicsEllipseItem', 'QGraphicsPolygonItem', 'QObject',
}
# Qt classes only used through pointers or references: forward-declare.
QT_POINTER = {
    'QGraphicsScene', 'QGraphicsView', 'QPainter', 'QKeyEvent', 'QMouseEvent', 'QResizeEvent', 'QWheelEvent',
    'QMenu', 'QToolBar', 'QAction', 'QMainWindow', 'QWidget', 'QTabWidget', 'QMenuBar', 'QStatusBar',
    'QDockWidget', 'QGraphicsItem', 'QSqlDatabase',
}
# Our own types and the header that declares them.
OWN_HEADERS = {
    'UnitOfMeasure': 'UnitOfMeasure.h',
    'StairType': 'KovaEnums.h',
    'ModelTypes': 'ModelTypes.h',
    'Online': 'OnlineRecords.h',
    'IPedestrianType': 'IPedestrianType.h',
    '_Link': 'KovaValueRecords.h', '_Lane': 'KovaValueRecords.h', '_LaneLimitChange': 'KovaValueRecords.h',
    '_Connector': 'KovaValueRecords.h', '_LaneConnector': 'KovaValueRecords.h',
    '_DecisionPoint': 'KovaValueRecords.h', '_RoutingFLowRatio': 'KovaValueRecords.h',
    '_VehicleType': 'KovaValueRecords.h', '_VehicleDrivInfoCollector': 'KovaValueRecords.h',
    '_VehicleQueueCounter': 'KovaValueRecords.h',
}
# Records that only the online data interfaces and the command-batch hook exchange.
ONLINE_DATA = {'Online::' + n for n in ('DispatchWithSource', 'FlowRatioWithSource', 'SignalContralWithSource',
                                        'DynsVehiWithTimestamp', 'CallResult', 'CmdBatch', 'LimitSpeedByLane',
                                        'LimitSpeedByLanes', 'LimitLaneByVehiType', 'VehicleStatusCallback')}
STD_HEADERS = {'unordered_map': '<unordered_map>', 'string': '<string>', 'function': '<functional>'}
# Interface classes declared elsewhere (hand-written) that generated headers refer to by pointer.
EXTERNAL_CLASSES = {'CustomerGraphicsObject', 'KovaPlugin'}

ARITH = {'bool', 'int', 'long', 'double', 'qreal', 'qint64', 'long long', 'unsigned long long', 'unsigned int'}


def split_top(text, sep=','):
    """Splits at separators that are not inside <...> or (...)."""
    parts, depth, cur = [], 0, ''
    for ch in text:
        if ch in '<(':
            depth += 1
        elif ch in '>)':
            depth -= 1
        if ch == sep and depth == 0:
            parts.append(cur.strip())
            cur = ''
        else:
            cur += ch
    if cur.strip():
        parts.append(cur.strip())
    return parts


def norm_type(t):
    """'QString const&' -> 'const QString&'; collapses '>>' spacing is kept (C++11)."""
    t = t.strip()
    m = re.match(r'^(.*\S)\s+const\s*([&*]?)$', t)
    if m:
        t = 'const ' + m.group(1) + m.group(2)
    return t


def base_type(t):
    """The type without const, & and a trailing *."""
    t = t.replace('const ', '').strip()
    return t.rstrip('&').rstrip('*').strip() if not t.endswith('*&') else t[:-2].strip()


def identifiers(t):
    return re.findall(r'[A-Za-z_][A-Za-z_0-9]*(?:::[A-Za-z_][A-Za-z_0-9]*)*', t)


# The argument name that leaves a parameter unnamed in the declaration.
UNNAMED = '_'


class Arg:
    def __init__(self, text):
        m = re.match(r'^([A-Za-z_][A-Za-z_0-9]*):\s*(.+?)(?:\s*=\s*(.+))?$', text)
        if not m:
            raise SystemExit('argument without a name: %r' % text)
        self.name = m.group(1)
        self.type = norm_type(m.group(2))
        self.default = m.group(3)

    def default_cpp(self):
        d = self.default
        if d is None:
            return None
        t = self.type
        if d == 'empty':
            return 'QString()' if t == 'QString' else t + '()'
        if d == '(0, 0)':
            return 'QPointF(0, 0)'
        # Plain QString(...) and qualified enum items: the binding's signature texts show defaults
        # as written here (QStringLiteral expands to a lambda, a bare Default to Instance(Default)).
        if d.startswith('"'):
            return 'QString(%s)' % d
        if t == 'UnitOfMeasure' and d in ('Default', 'Pixel', 'Metric'):
            return 'UnitOfMeasure::' + d
        if t.endswith('*') and d in ('0', 'nullptr', 'null'):
            return 'nullptr'
        return d

    def decl(self, with_default=True, with_name=True):
        t = self.type
        if with_name and self.name != UNNAMED:
            s = (t + ' ' if not t.endswith(('&', '*')) else t) + self.name
        else:
            s = t
        if with_default and self.default is not None:
            s += ' = ' + self.default_cpp()
        return s


class Op:
    def __init__(self, cls, cells, line_no):
        cells = cells + [''] * (5 - len(cells))
        self.cls = cls
        self.name, args, self.result, self.body, flags = [c.strip() for c in cells[:5]]
        self.const = 'const' in flags.split()
        self.line_no = line_no
        self.is_dtor = self.name == '~'
        self.args = [] if args in ('-', '') else [Arg(a) for a in split_top(args)]
        self.result = norm_type(self.result) if self.result not in ('-', '') else ''
        self.abstract = self.body == 'abstract'

    def signature(self, cls_name, in_class):
        args = ', '.join(a.decl(with_default=in_class) for a in self.args)
        name = self.name if in_class else cls_name + '::' + self.name
        res = self.result
        sep = '' if res.endswith(('&', '*')) else ' '
        s = '%s%s%s(%s)' % (res, sep, name, args)
        if self.const:
            s += ' const'
        return s

    def key(self):
        return '%s.%s' % (self.cls.qualname, self.name)


class Redeclare:
    """A place in a class's rows where operations of its bases are declared again (expanded once every
    class is read)."""

    def __init__(self, names, line_no):
        self.names = names
        self.line_no = line_no


def base_row(cls, name):
    """The row of operation `name` in the nearest table-declared base of cls, or None."""
    for b in identifiers(cls.base):
        if b in KNOWN:
            for o in KNOWN[b].ops:
                if isinstance(o, Op) and o.name == name:
                    return o
            found = base_row(KNOWN[b], name)
            if found:
                return found
    return None


def expand_redeclarations(classes):
    for c in classes:
        ops = []
        for o in c.ops:
            if not isinstance(o, Redeclare):
                ops.append(o)
                continue
            for name in o.names:
                row = base_row(c, name)
                if row is None:
                    raise SystemExit('%s:%d: %s has no base operation %s' % (c.src, o.line_no, c.name, name))
                copy = Op(c, [row.name, '-', '-', row.body], row.line_no)
                copy.args, copy.result, copy.const = row.args, row.result, row.const
                ops.append(copy)
        c.ops = ops


class Cls:
    def __init__(self, name, src):
        self.name = name
        self.src = src
        self.namespace = ''
        self.folder = None
        self.base = ''
        self.qobject = False
        self.copyable = False
        self.ctors = []
        self.ctorimpls = []
        self.members = []
        self.brief = []
        self.ops = []
        self.adaptor = None
        self.adaptor_brief = []
        self.adaptor_skip = set()
        self.adaptor_names = {}
        self.adaptor_notes = {}
        self.adaptor_ref_after = []

    @property
    def qualname(self):
        return self.namespace + '::' + self.name if self.namespace else self.name

    @property
    def abstract(self):
        return any(o.abstract for o in self.ops) or self.name in ABSTRACT_BY_BASE

    def has_bodies(self):
        return any(not o.abstract and not o.is_dtor for o in self.ops)


ABSTRACT_BY_BASE = set()


def parse_all():
    classes = []
    for fn in sorted(os.listdir(IN_DIR)):
        if not fn.endswith('.tsv') or fn == 'overrides.tsv':
            continue
        cur = None
        for n, line in enumerate(open(os.path.join(IN_DIR, fn), encoding='utf-8').read().split('\n'), 1):
            if not line.strip() or line.startswith('#'):
                continue
            if line.startswith('@'):
                key, _, val = line.partition(' ')
                if key == '@class':
                    cur = Cls(val.strip(), fn)
                    classes.append(cur)
                elif key == '@namespace':
                    cur.namespace = val.strip()
                elif key == '@folder':
                    cur.folder = val.strip()
                elif key == '@base':
                    cur.base = val.strip()
                elif key == '@qobject':
                    cur.qobject = True
                elif key == '@copyable':
                    cur.copyable = True
                elif key == '@ctor':
                    cur.ctors.append(val.strip())
                elif key == '@ctorimpl':
                    cur.ctorimpls.append(val.strip())
                elif key == '@member':
                    cur.members.append(val.strip())
                elif key == '@brief':
                    cur.brief.append(val.strip())
                elif key == '@redeclare':
                    cur.ops.append(Redeclare(val.split(), n))
                elif key == '@adaptor':
                    cur.adaptor = val.strip()
                elif key == '@adaptorbrief':
                    cur.adaptor_brief.append(val.strip())
                elif key == '@adaptorskip':
                    cur.adaptor_skip.update(val.split())
                elif key == '@adaptorname':
                    op_name, _, pairs = val.strip().partition(' ')
                    for pair in pairs.split():
                        arg, _, name = pair.partition('=')
                        cur.adaptor_names[(op_name, arg)] = name
                elif key == '@adaptorrefafter':
                    moved, anchor = val.split()
                    cur.adaptor_ref_after.append((moved, anchor))
                elif key == '@adaptornote':
                    op_name, _, text = val.strip().partition(' ')
                    cur.adaptor_notes.setdefault(op_name, []).append(text.strip())
                else:
                    raise SystemExit('%s:%d: unknown directive %s' % (fn, n, key))
                continue
            cur.ops.append(Op(cur, line.split('\t'), n))
    return classes


def load_overrides():
    res = {}
    p = os.path.join(IN_DIR, 'overrides.tsv')
    if os.path.exists(p):
        for line in open(p, encoding='utf-8'):
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            key, code = line.split('\t', 1)
            res[key] = code
    return res


# ---------------------------------------------------------------------------------------------
# Library bodies

# Body phrases whose C++ is the same whatever the operation's types.
PLAIN_BODIES = {'does nothing': '', 'no effect': '', 'do nothing': '', 'returns false': 'return false;',
                'returns true': 'return true;'}


class BodyMapper:
    """Turns a body phrase into C++ statements."""

    NUM = re.compile(r'^returns (-?[0-9.]+)$')

    def __init__(self, overrides):
        self.overrides = overrides
        self.used = set()

    def code(self, op):
        if op.key() in self.overrides:
            self.used.add(op.key())
            return self.overrides[op.key()]
        b, r = op.body, op.result
        if b in PLAIN_BODIES:
            return PLAIN_BODIES[b]
        if b == 'returns null':
            return 'return nullptr;' if r.endswith('*') else 'return %s();' % r
        if b in ('returns an empty container', 'returns an empty object', 'returns an empty byte array',
                 'returns an empty polygon', 'returns a default record', 'returns a null rectangle',
                 'returns a null line', 'returns a null picture', 'returns an invalid variant',
                 'returns a record with id -1 and empty texts and lists', 'returns an empty source and list',
                 'returns timestamp 0 and an empty list') or b.startswith('returns a layer record'):
            return 'return %s();' % r
        if b == 'returns an empty string':
            return 'return %s();' % r
        if b == 'returns (0, 0)':
            return 'return QPointF(0, 0);'
        if b == 'returns (0, 0, 0)':
            return 'return QVector3D(0, 0, 0);'
        m = re.match(r'^returns "(.*)"$', b)
        if m:
            return 'return QStringLiteral("%s");' % m.group(1)
        m = re.match(r'^returns the translated text "(.*)"$', b)
        if m:
            return 'return QCoreApplication::translate("%s", "%s");' % (op.cls.name, m.group(1))
        m = re.match(r'^returns (\d+)/(\d+(?:\.\d+)?) \(', b)
        if m:
            return 'return %s / %s;' % (m.group(1), m.group(2))
        m = self.NUM.match(b)
        if m:
            if r.startswith('Online::'):
                return 'return %s(%s);' % (r, m.group(1))
            return 'return %s;' % m.group(1)
        if b.startswith('returns the given'):
            a = self.given_arg(op)
            return 'return %s;' % a.name
        if b == 'sets the flag to true':
            a = [a for a in op.args if a.type == 'bool&'][0]
            return '%s = true;' % a.name
        raise SystemExit('%s:%d: no C++ for the body %r of %s' % (op.cls.src, op.line_no, b, op.key()))

    @staticmethod
    def given_arg(op):
        cands = [a for a in op.args if base_type(a.type) == base_type(op.result) or a.type == op.result]
        if len(cands) != 1:
            raise SystemExit('cannot tell which argument %s returns' % op.key())
        return cands[0]


# ---------------------------------------------------------------------------------------------
# Headers

def type_idents(cls):
    ids = set()
    for o in cls.ops:
        for t in [o.result] + [a.type for a in o.args]:
            ids.update(identifiers(t))
    for m in cls.members:
        ids.update(identifiers(m))
    return ids


def includes_for(cls, known):
    qt, own, std, fwd_qt, fwd_own = set(), set(), set(), set(), set()
    ids = type_idents(cls)
    ids.update(identifiers(cls.base))
    for c in cls.ctors:
        ids.update(identifiers(c))
    base_ids = set(identifiers(cls.base))
    for i in ids:
        head = i.split('::')[0]
        if head in ('std',):
            tail = i.split('::')[1]
            if tail in STD_HEADERS:
                std.add(STD_HEADERS[tail])
            continue
        if head in QT_VALUE:
            qt.add('<%s>' % head)
        elif head in QT_POINTER:
            fwd_qt.add(head)
        elif i in ONLINE_DATA:
            own.add('OnlineDataRecords.h')
        elif head in OWN_HEADERS:
            own.add(OWN_HEADERS[head])
        elif head == 'Qt':
            qt.add('<Qt>')
        elif head in known or head in EXTERNAL_CLASSES:
            if head == cls.name:
                continue
            if head in base_ids:
                own.add(head + '.h')
            else:
                fwd_own.add(head)
    return sorted(qt), sorted(own), sorted(std), sorted(fwd_qt), sorted(fwd_own)


HEADER_NOTE = '// Generated by tools/gen_interfaces.py from tools/interfaces/%s; do not edit.'


def gen_header(cls, known):
    qt, own, std, fwd_qt, fwd_own = includes_for(cls, known)
    out = [HEADER_NOTE % cls.src]
    out += ['// ' + b for b in cls.brief]
    out += ['#pragma once', '']
    inc = [('#include %s' % h) for h in std] + [('#include %s' % h) for h in qt]
    if inc:
        out += inc + ['']
    out += ['#include "KovaInterfacesGlobal.h"'] + ['#include "%s"' % h for h in own] + ['']
    fwd = ['class %s;' % c for c in fwd_qt] + ['class %s;' % c for c in fwd_own]
    if fwd:
        out += fwd + ['']
    head = 'class KOVA_INTERFACES_EXPORT %s' % cls.name
    if cls.base:
        head += ' : ' + cls.base
    if cls.namespace:
        out += ['namespace %s {' % cls.namespace, '']
    out += [head, '{']
    if cls.qobject:
        out += ['    Q_OBJECT', '']
    if cls.ctors or cls.copyable or cls.ops:
        out += ['public:']
    for c in cls.ctors:
        out.append('    ' + c)
    if cls.copyable:
        out += ['    %s() = default;' % cls.name, '    %s(const %s& other) = default;' % (cls.name, cls.name),
                '    %s& operator=(const %s& other) = default;' % (cls.name, cls.name)]
    if cls.ctors or cls.copyable:
        out.append('')
    has_virtual_base = cls.qobject or 'QGraphics' in cls.base or any(
        b in KNOWN and any(o.is_dtor for o in KNOWN[b].ops) for b in identifiers(cls.base))
    for o in cls.ops:
        if o.is_dtor:
            out.append('    ~%s() override;' % cls.name if has_virtual_base else '    virtual ~%s();' % cls.name)
            continue
        s = '    virtual ' + o.signature(cls.name, True)
        s += ' = 0;' if o.abstract else ';'
        out.append(s)
    if cls.members:
        out += ['', 'protected:'] + ['    ' + m for m in cls.members]
    out += ['};', '']
    if cls.namespace:
        out += ['} // namespace %s' % cls.namespace, '']
    return '\n'.join(out)


def gen_source(cls, mapper):
    body_ops = [o for o in cls.ops if not o.abstract]
    if not body_ops and not cls.ctorimpls:
        return None
    out = [HEADER_NOTE % cls.src, '#include "%s.h"' % cls.name, '']
    qn = cls.qualname
    extra = set()
    chunks = []
    for c in cls.ctorimpls:
        chunks.append(c)
    for o in body_ops:
        if o.is_dtor:
            extra.add('"KovaScriptHooks.h"')
            chunks.append('%s::~%s()\n{\n    KovaScriptHooks::objectGone(this);\n}' % (qn, cls.name))
            continue
        code = mapper.code(o)
        if 'QCoreApplication' in code:
            extra.add('<QCoreApplication>')
        if 'QVector3D' in code:
            extra.add('<QVector3D>')
        used = {a.name for a in o.args if re.search(r'\b%s\b' % re.escape(a.name), code)}
        args = ', '.join(a.decl(with_default=False, with_name=a.name in used) for a in o.args)
        res = o.result
        sep = '' if res.endswith(('&', '*')) else ' '
        sig = '%s%s%s::%s(%s)%s' % (res, sep, qn, o.name, args, ' const' if o.const else '')
        if code:
            chunks.append('%s\n{\n    %s\n}' % (sig, code))
        else:
            chunks.append('%s {}' % sig)
    if extra:
        out = out[:2] + [''] + ['#include %s' % e for e in sorted(extra)] + ['']
    out.append('\n\n'.join(chunks))
    out.append('')
    return '\n'.join(out)


def abstract_ops_of(c, seen=None):
    """Pure virtual operations of the class and of its table-declared bases, each signature once."""
    res = []
    for b in identifiers(c.base):
        if b in KNOWN:
            res += abstract_ops_of(KNOWN[b])
    res += [o for o in c.ops if o.abstract]
    out, keys = [], set()
    for o in res:
        # qreal is double: a redeclaration that spells it differently is still the same operation.
        k = (o.name, tuple(a.type.replace('qreal', 'double') for a in o.args), o.const)
        if k not in keys:
            keys.add(k)
            out.append(o)
    return out


def gen_stubs(classes):
    """Bare<Class>: every class made concrete, pure virtual operations answering a value-initialised result."""
    out = [HEADER_NOTE % '*.tsv',
           '// Bare<Class> makes each interface class concrete: its library bodies stay, its pure virtual operations',
           '// answer a value-initialised result. Tests derive from these to override just what they need.',
           '#pragma once', '']
    hdrs = sorted(c.name for c in classes)
    out += ['#include "%s.h"' % h for h in hdrs] + ['']
    for c in classes:
        sub = 'Bare' + c.name
        out.append('class %s : public %s' % (sub, c.qualname))
        out.append('{')
        out.append('public:')
        if c.ctors:
            out.append('    using %s::%s;' % (c.qualname, c.name))
        for o in abstract_ops_of(c):
            args = ', '.join(a.decl(with_default=False, with_name=False) for a in o.args)
            res = o.result
            sep = '' if res.endswith(('&', '*')) else ' '
            body = '{}' if res == 'void' else '{ return {}; }'
            out.append('    %s%s%s(%s)%s override %s' % (res, sep, o.name, args, ' const' if o.const else '', body))
        out.append('};')
        out.append('')
    return '\n'.join(out)



# ---------------------------------------------------------------------------------------------
# Script adaptors

# Reference parameters a script hands back through a box, and the box class.
BOXES = {'bool&': 'objbool', 'int&': 'objint', 'long&': 'objlong', 'qint64&': 'objint64', 'qreal&': 'objreal',
         'double&': 'objdouble', 'QString&': 'objstring'}
UNIT_BOX = 'objUnitOfMeasure'


def is_unit_arg(a):
    return a.type == 'UnitOfMeasure*'


def is_pointer_ref(a):
    return a.type.endswith('*&')


class AdaptedOp:
    """An operation of the adaptor: the override that boxes, and the ref_ operation a script overrides."""

    def __init__(self, cls, op):
        self.op = op
        self.boxed = [a for a in op.args if a.type in BOXES]
        self.unit = next((a for a in op.args if is_unit_arg(a)), None)
        self.ref_name = 'ref_' + op.name + ('_unit' if self.unit else '')
        self.names = {a.name: cls.adaptor_names.get((self.ref_name, a.name), 'ref_' + a.name)
                      for a in self.boxed + ([self.unit] if self.unit else [])}

    def ref_params(self, with_names):
        """The ref_ operation's parameters: boxes for the references and the unit, T*& by value."""
        out = []
        for a in self.op.args:
            if a in self.boxed:
                t, name = BOXES[a.type] + '&', self.names[a.name]
            elif a is self.unit:
                t, name = UNIT_BOX + '&', self.names[a.name]
            elif is_pointer_ref(a):
                t, name = a.type[:-1], a.name
            else:
                t, name = a.type, a.name
            out.append((t, name if with_names is True or name in with_names else None))
        return out

    def ref_default_code(self):
        """The ref_ operation's library body: the operation's phrase said of the boxes."""
        b = self.op.body
        if b in PLAIN_BODIES:
            return PLAIN_BODIES[b]
        if b == 'sets the flag to true':
            flag = [a for a in self.boxed if a.type == 'bool&'][0]
            return '%s.value = true;' % self.names[flag.name]
        raise SystemExit('%s:%d: no ref_ body for the phrase %r of %s' % (self.op.cls.src, self.op.line_no, b,
                                                                         self.op.key()))


def cpp_params(params):
    return ', '.join((t if n is None else (t + ('' if t.endswith(('&', '*')) else ' ') + n)) for t, n in params)


def result_sep(res):
    return '' if res.endswith(('&', '*')) else ' '


def used_names(code, names):
    return {n for n in names if re.search(r'\b%s\b' % re.escape(n), code)}


def gen_adaptor(cls, overrides):
    """The script adaptor's header and source; marks the overrides it used in `overrides.used`."""
    name, base = cls.adaptor, cls.qualname
    ops = [o for o in cls.ops if not o.is_dtor and o.name not in cls.adaptor_skip]
    unknown = cls.adaptor_skip - {o.name for o in cls.ops}
    if unknown:
        raise SystemExit('%s: @adaptorskip names no operation: %s' % (cls.src, ', '.join(sorted(unknown))))

    def override(key):
        if key in overrides.overrides:
            overrides.used.add(key)
            return overrides.overrides[key]
        return None

    adapted, redeclared = [], []
    for o in ops:
        if any(a.type in BOXES for a in o.args) or (name + '.' + o.name) in overrides.overrides:
            adapted.append(AdaptedOp(cls, o))
        else:
            redeclared.append(o)
    boxing = [a for a in adapted if a.boxed]
    refs = [a for a in boxing if not a.unit] + [a for a in boxing if a.unit]
    for moved, anchor in cls.adaptor_ref_after:
        found = [a for a in refs if a.ref_name == moved]
        if not found or not any(a.ref_name == anchor for a in refs):
            raise SystemExit('%s: @adaptorrefafter names no ref_ operation: %s %s' % (cls.src, moved, anchor))
        refs.remove(found[0])
        at = next(i for i, a in enumerate(refs) if a.ref_name == anchor)
        refs.insert(at + 1, found[0])

    def notes(key, indent='    '):
        return [indent + '// ' + t for t in cls.adaptor_notes.get(key, [])]

    h = [HEADER_NOTE % cls.src] + ['// ' + b for b in cls.adaptor_brief]
    h += ['#pragma once', '', '#include "%s.h"' % cls.name, '#include "KovaInterfacesGlobal.h"',
          '#include "ScriptValueBoxes.h"', '', 'class KOVA_INTERFACES_EXPORT %s : public %s' % (name, base), '{',
          'public:', '    %s() = default;' % name, '    ~%s() override;' % name, '']
    for a in adapted:
        h += notes(a.op.name)
        h.append('    %s override;' % a.op.signature(name, True))
    if redeclared:
        h += ['', '    // The other callbacks a script reaches through this class, declared again so that they are',
              '    // methods of Kovari.%s itself (their texts and errors name it); each keeps the' % name,
              '    // %s body.' % base]
        if cls.adaptor_skip:
            h[-1] += ' Not declared again: %s.' % ', '.join(o.name for o in cls.ops if o.name in cls.adaptor_skip)
        for o in redeclared:
            h += notes(o.name)
            h.append('    %s override;' % o.signature(name, True))
    h.append('')
    for a in refs:
        h += notes(a.ref_name)
        r = a.op.result
        h.append('    virtual %s%s%s(%s);' % (r, result_sep(r), a.ref_name, cpp_params(a.ref_params(True))))
    h += ['};', '']

    c = [HEADER_NOTE % cls.src, '#include "%s.h"' % name, '', '#include "KovaScriptHooks.h"', '']
    # Named after the adaptor: unity builds put several adaptors' sources into one unit.
    write_unit = name[0].lower() + name[1:] + 'WriteUnit'
    if any(a.unit for a in boxing):
        c += ['namespace {',
              '// The unit the script left in its box goes back to the caller (a null unit has no target).',
              'void %s(UnitOfMeasure* unit, const %s& box)' % (write_unit, UNIT_BOX), '{', '    if (unit)',
              '        *unit = box.value;', '}', '} // namespace', '']
    chunks = ['%s::~%s()\n{\n    KovaScriptHooks::objectGone(this);\n}' % (name, name)]

    def definition(o, code, qual_name):
        used = used_names(code, [x.name for x in o.args])
        args = ', '.join(x.decl(with_default=False, with_name=x.name in used) for x in o.args)
        sig = '%s%s%s::%s(%s)%s' % (o.result, result_sep(o.result), name, qual_name, args, ' const' if o.const else '')
        return '%s\n{\n%s\n}' % (sig, code) if code else '%s {}' % sig

    for a in adapted:
        o = a.op
        code = override(name + '.' + o.name)
        if code is None:
            lines = ['    %s %sBox(%s);' % (BOXES[x.type], x.name, x.name) for x in a.boxed]
            if a.unit:
                lines.append('    %s %sBox(%s);' % (UNIT_BOX, a.unit.name, a.unit.name))
            call_args = ', '.join(x.name + 'Box' if (x in a.boxed or x is a.unit) else x.name for x in o.args)
            call = '%s(%s);' % (a.ref_name, call_args)
            keep = o.result != 'void'
            lines.append('    const %s result = %s' % (o.result, call) if keep else '    ' + call)
            lines += ['    %s = %sBox.value;' % (x.name, x.name) for x in a.boxed]
            if a.unit:
                lines.append('    %s(%s, %sBox);' % (write_unit, a.unit.name, a.unit.name))
            if keep:
                lines.append('    return result;')
            code = '\n'.join(lines)
        else:
            code = '    ' + code
        chunks.append(definition(o, code, o.name))
    for a in refs:
        code = override(name + '.' + a.ref_name)
        if code is None:
            code = a.ref_default_code()
        used = used_names(code, a.names.values()) | used_names(code, [x.name for x in a.op.args])
        r = a.op.result
        sig = '%s%s%s::%s(%s)' % (r, result_sep(r), name, a.ref_name, cpp_params(a.ref_params(used)))
        chunks.append('%s\n{\n    %s\n}' % (sig, code) if code else '%s {}' % sig)
    for o in redeclared:
        call = '%s::%s(%s);' % (base, o.name, ', '.join(x.name for x in o.args))
        code = '    ' + ('' if o.result == 'void' else 'return ') + call
        chunks.append(definition(o, code, o.name))
    c.append('\n\n'.join(chunks))
    c.append('')
    return '\n'.join(h), '\n'.join(c)

# ---------------------------------------------------------------------------------------------

KNOWN = {}


def clang_format(path, text):
    """The text as clang-format lays it out for that path; unchanged when clang-format is missing or fails."""
    try:
        return subprocess.run(['clang-format', '--style=file', '--assume-filename=' + path], cwd=ROOT, check=True,
                              input=text, capture_output=True, encoding='utf-8').stdout
    except (OSError, subprocess.CalledProcessError):
        return text


def write(path, text):
    """Writes the formatted text only when it differs, so an unchanged file keeps its time stamp."""
    new = clang_format(path, text)
    old = open(path, encoding='utf-8').read() if os.path.exists(path) else None
    if old == new:
        return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(new)
    return True


def without_layout(text):
    """What is left of the text once the formatter's choices are taken out (white space, where a comment
    line is wrapped, the order of the includes), so the comparison does not depend on its version."""
    lines = text.split('\n')
    includes = sorted(re.sub(r'\s+', '', l) for l in lines if l.lstrip().startswith('#include'))
    rest = ''.join(l for l in lines if not l.lstrip().startswith('#include'))
    return includes, re.sub(r'\s+|//', '', rest)


def generated_elsewhere(expected):
    """Files below interfaces/ that say they are generated but that the tables no longer produce."""
    note = HEADER_NOTE.split(' from ')[0]
    found = []
    for folder, _, names in os.walk(OUT_DIR):
        for n in names:
            path = os.path.join(folder, n)
            if path in expected or not n.endswith(('.h', '.cpp')):
                continue
            with open(path, encoding='utf-8') as f:
                if f.readline().startswith(note):
                    found.append(path)
    return found


def check(outputs):
    """Compares the committed files with what the tables produce; a hand edit or a stale file fails."""
    faults = []
    for path, text in outputs.items():
        rel = os.path.relpath(path, ROOT)
        if not os.path.exists(path):
            faults.append('%s: missing' % rel)
            continue
        with open(path, encoding='utf-8') as f:
            if without_layout(f.read()) != without_layout(text):
                faults.append('%s: differs from what tools/interfaces/*.tsv produce' % rel)
    for path in generated_elsewhere(outputs):
        faults.append('%s: marked as generated, but no table produces it' % os.path.relpath(path, ROOT))
    for f in faults:
        print(f)
    if faults:
        print('%d generated files out of date: edit the tables and run tools/gen_interfaces.py' % len(faults))
        return 1
    print('%d generated files match the tables' % len(outputs))
    return 0


# The application's interfaces and the plug-in's callbacks come first in the handbook, in this order; the
# other tables follow by file name.
HANDBOOK_FIRST = ['KovaInterface.tsv', 'NetInterface.tsv', 'SimuInterface.tsv', 'GuiInterface.tsv',
                  'CustomerNet.tsv', 'CustomerSimulator.tsv', 'CustomerGui.tsv']
# Chapter titles of the table files.
HANDBOOK_CHAPTERS = {
    'KovaInterface.tsv': '应用接口', 'NetInterface.tsv': '路网接口', 'SimuInterface.tsv': '仿真接口',
    'GuiInterface.tsv': '界面接口', 'CustomerNet.tsv': '插件的路网回调', 'CustomerSimulator.tsv': '插件的仿真回调',
    'CustomerGui.tsv': '插件的界面回调', 'detectors.tsv': '检测器', 'junction.tsv': '交叉口', 'model.tsv': '模型',
    'onlinedata.tsv': '在线数据', 'parking.tsv': '停车', 'pedestrian.tsv': '行人', 'road.tsv': '道路',
    'signals.tsv': '信号控制', 'toll.tsv': '收费站', 'transit.tsv': '公交', 'vehicles.tsv': '车辆',
    'zones.tsv': '区域',
}


def md_cell(text):
    """Text for a Markdown table cell: pipes escaped, nothing empty."""
    return (text or '–').replace('|', '\\|')


def write_handbook(path, intro, classes):
    """The C++ API handbook in Markdown: the introduction, then a chapter per table file and a section per
    class with its operations in slot order."""
    files = sorted({c.src for c in classes}, key=lambda f: (HANDBOOK_FIRST.index(f) if f in HANDBOOK_FIRST
                                                            else len(HANDBOOK_FIRST), f))
    out = [intro.rstrip() + '\n'] if intro else []
    chapter = 0
    for fn in files:
        chapter += 1
        out.append('## %d %s\n' % (chapter, HANDBOOK_CHAPTERS.get(fn, fn[:-4])))
        for c in [c for c in classes if c.src == fn]:
            out.append('### %s\n' % c.qualname)
            facts = ['头文件：`interfaces/%s/%s.h`' % (c.folder, c.name)]
            if c.base:
                facts.append('基类：`%s`' % c.base.replace('public ', ''))
            if c.abstract:
                facts.append('抽象类（由系统实现）')
            out.append('；'.join(facts) + '\n')
            if c.brief:
                out.append(' '.join(c.brief) + '\n')
            ops = [o for o in c.ops if isinstance(o, Op) and not o.is_dtor]
            if not ops:
                continue
            out.append('| 操作 | 参数 | 返回 | 默认行为 |')
            out.append('|---|---|---|---|')
            for o in ops:
                args = ', '.join(a.type + ('' if a.name == UNNAMED else ' ' + a.name) +
                                 ('' if a.default is None else ' = ' + a.default_cpp()) for a in o.args)
                name = o.name + (' const' if o.const else '')
                body = '纯虚（必须实现）' if o.abstract else o.body
                out.append('| `%s` | %s | %s | %s |' % (name, md_cell('`%s`' % args if args else ''),
                                                        md_cell('`%s`' % o.result if o.result else 'void'),
                                                        md_cell(body)))
            out.append('')
    text = '\n'.join(out) + '\n'
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    return 0


def main():
    classes = parse_all()
    for c in classes:
        if c.name in KNOWN:
            raise SystemExit('class %s declared twice' % c.name)
        KNOWN[c.name] = c
    expand_redeclarations(classes)
    # Every class gets a virtual destructor (first slot when the table names none): objects are deleted
    # through interface pointers, and the destructor tells the scripting module the object is gone.
    for c in classes:
        if not any(o.is_dtor for o in c.ops):
            c.ops.insert(0, Op(c, ['~', '-', '-', 'destroys the object'], 0))
    # a class whose base has pure virtual operations stays abstract
    for c in classes:
        for b in identifiers(c.base):
            if b in KNOWN and KNOWN[b].abstract:
                ABSTRACT_BY_BASE.add(c.name)
    mapper = BodyMapper(load_overrides())
    outputs = {}
    for c in classes:
        if not c.folder:
            raise SystemExit('class %s has no @folder' % c.name)
        d = os.path.join(OUT_DIR, c.folder)
        outputs[os.path.join(d, c.name + '.h')] = gen_header(c, KNOWN)
        src = gen_source(c, mapper)
        if src:
            outputs[os.path.join(d, c.name + '.cpp')] = src
        if c.adaptor:
            header, source = gen_adaptor(c, mapper)
            outputs[os.path.join(OUT_DIR, 'script', c.adaptor + '.h')] = header
            outputs[os.path.join(OUT_DIR, 'script', c.adaptor + '.cpp')] = source
    unused = set(mapper.overrides) - mapper.used
    if unused:
        raise SystemExit('overrides for unknown operations: %s' % ', '.join(sorted(unused)))
    outputs[STUBS_OUT] = gen_stubs(classes)
    if sys.argv[1:] == ['--check']:
        return check(outputs)
    if sys.argv[1:2] == ['--handbook'] and len(sys.argv) in (3, 4):
        intro = open(sys.argv[3], encoding='utf-8').read() if len(sys.argv) == 4 else ''
        return write_handbook(sys.argv[2], intro, classes)
    if sys.argv[1:]:
        raise SystemExit('usage: gen_interfaces.py [--check | --handbook OUT.md [INTRO.md]]')
    changed = [os.path.basename(path) for path, text in outputs.items() if write(path, text)]
    ops = sum(len([o for o in c.ops if not o.is_dtor]) for c in classes)
    print('%d classes, %d operations; %d files changed' % (len(classes), ops, len(changed)))
    for n in changed:
        print('  ' + n)


if __name__ == '__main__':
    sys.exit(main())
