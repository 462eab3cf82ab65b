"""Docstrings and type stubs of the module Kovari, made from the generated wrappers at build time.

Docstrings: every class, method and module function of the wrappers gets one, put into the
generated method tables (PyMethodDef), type specifications (Py_tp_doc) and record attribute tables
(PyGetSetDef). Each one starts with the method's signature texts as the module registers them (one
line per overload, since inspect.signature cannot show overloads), then the hand-written text of
scripting/docs/*.txt, then what the tables already know: the GUI-thread rule of kovari_generate.py
and, for the interface classes, what an object a script made answers (the default bodies of
tools/interfaces/*.tsv) and the class's header lines.

Docstring sources (scripting/docs/*.txt, UTF-8, one file per area of the module):

    # a comment line
    == ITollLane                       the class (Python name below Kovari, nested names with dots)
    Text of the class, any number of lines and paragraphs.

    == ITollLane.distance              a method, module function (== m2p) or record attribute
    Text of the method.

A key that names nothing the module has fails the build, so a renamed method cannot keep a stale
text. Stubs: Kovari.pyi, written from the same signature texts, attribute tables and enum values.
"""

import glob
import os
import re

MODULE = 'Kovari'

SPEC = re.compile(r'static PyType_Spec (Sbk_\w+)_spec = \{\n\s*"\d+:' + MODULE + r'\.([\w.]+)",')
SLOTS_END = re.compile(r'(static PyType_Slot (Sbk_\w+)_slots\[\] = \{\n(?:.*\n)*?)(    \{0, nullptr\}\n\};)')
METHOD_TABLE = re.compile(r'static PyMethodDef (\w+)_methods\[\] = \{\n((?:.*\n)*?)(?:    \{nullptr, nullptr\}|    \{0\}) // Sentinel')
METHOD_ROW = re.compile(r'^(    \{"(\w+)", reinterpret_cast<PyCFunction>\([^)]*\), [A-Z_|]+)\},$', re.M)
GETSET_TABLE = re.compile(r'static PyGetSetDef (Sbk_\w+)_getsetlist\[\] = \{\n((?:.*\n)*?)    \{nullptr\} // Sentinel')
GETSET_ROW = re.compile(r'^(    \{const_cast<char \*>\("(\w+)"\), \w+, (?:\w+|nullptr))\},$', re.M)
SIGNATURES = re.compile(r'static const char \*(\w+)_SignatureStrings\[\] = \{\n((?:.*\n)*?)    nullptr\}; // Sentinel')
# A signature text is a plain string, or a raw one where it holds quotes (a default QString("text")).
SIGNATURE_TEXT = re.compile(r'^\s*(?:"([^"]*)"|R"CPP\((.*)\)CPP"),$', re.M)
# A class's static field, set in its type's dictionary with its C++ type's converter.
STATIC_FIELD = re.compile(r'PyDict_SetItemString\(dict, "(\w+)",\n\s*Shiboken::Conversions::copyToPython\('
                          r'Shiboken::Conversions::PrimitiveTypeConverter<([\w ]+)>\(\), &([\w:]+)::\1\)\);')
# A field getter and the converter it hands its value to Python with.
FIELD_GETTER = re.compile(r'static PyObject \*(Sbk_\w+)_get_(\w+)\(PyObject \*self, void \*\)\n\{\n(.*?)\n\}\n', re.S)
FIELD_PRIMITIVE = re.compile(r'PrimitiveTypeConverter<([\w ]+)>\(\)')
FIELD_WRAPPED = re.compile(r'(Sbk\w*Types)\[(SBK_\w+_IDX)\]')
FIELD_CONVERTER = re.compile(r'(Sbk\w*TypeConverters)\[(SBK_\w+_IDX)\]')
WRAPPER_TYPE = re.compile(r'introduceWrapperType\(\n\s*\w+,\n\s*"\w+",\n\s*"[^"]*",\n\s*&(Sbk_\w+)_spec,\n\s*[^\n]*\n'
                          r'\s*(?:reinterpret_cast<SbkObjectType \*>\((\w+)\[(SBK_\w+_IDX)\]\)|0),\n\s*(\w+|0),')
BASES_TUPLE = re.compile(r'PyObject \*(\w+) = PyTuple_Pack\(\d+,\n((?:\s*reinterpret_cast<PyObject \*>\(\w+\[SBK_\w+_IDX\]\)[,)]\)?;?\n)+)')
BASE_ENTRY = re.compile(r'(\w+)\[(SBK_\w+_IDX)\]')
ENUM_MADE = re.compile(r'SbkKovariTypes\[(SBK_\w+_IDX)\] = Shiboken::Enum::create(?:Global|Scoped)Enum\([^,]+,\n'
                       r'\s*"(\w+)",\n\s*"\d+:' + MODULE + r'\.([\w.]+)",')
ENUM_ITEM = re.compile(r'Shiboken::Enum::create(?:Global|Scoped)EnumItem\(SbkKovariTypes\[(SBK_\w+_IDX)\],\n'
                       r'\s*[^,]+, "(\w+)",')
GLOBAL_ENUM_ITEM = re.compile(r'Shiboken::Enum::createGlobalEnumItem\(SbkKovariTypes\[(SBK_\w+_IDX)\],\n'
                              r'\s*module, "(\w+)",')
# The enums whose items the typesystem also names on their enclosing namespace (Kovari.Online.Left).
SHARED_ENUM_ITEMS = re.compile(r'for \(int index : \{([\w, ]+)\}\) \{\n\s*auto\* enumType')
ENUM_CHECKED = re.compile(r'(    SbkKovariTypes\[(SBK_\w+_IDX)\] = Shiboken::Enum::create(?:Global|Scoped)Enum\([^\n]*\n'
                          r'(?:[^\n]*\n){3}\s*if \(!SbkKovariTypes\[\2\]\)\n\s*return[^;]*;\n)')
TOOLKIT_TYPE = re.compile(r'SbkType< ::(\w+) >\(\) \{ return reinterpret_cast<PyTypeObject \*>\((\w+)\[(SBK_\w+_IDX)\]\); \}')


# --------------------------------------------------------------------------------------------
# Sources

def read_sources(folder):
    """{key: text} of every docstring source file in folder; duplicate keys fail."""
    texts = {}
    where = {}
    for path in sorted(glob.glob(os.path.join(folder, '*.txt'))):
        key = None
        lines = []

        def close():
            if key is None:
                return
            if key in texts:
                raise SystemExit('%s: "%s" is already documented in %s' % (path, key, where[key]))
            texts[key] = '\n'.join(lines).strip()
            where[key] = os.path.basename(path)

        for line in open(path, encoding='utf-8').read().splitlines():
            if line.startswith('#'):
                continue
            if line.startswith('== '):
                close()
                key = line[3:].strip()
                lines = []
            elif key is not None:
                lines.append(line.rstrip())
        close()
    return texts


BODY_WORDS = (('returns null', 'returns None'), ('returns false', 'returns False'), ('returns true', 'returns True'),
              ('an empty container', 'an empty list'))


def read_tables(folder):
    """From the interface tables: ({class: header lines}, {class.op: default body phrase})."""
    briefs, bodies = {}, {}
    cls = None
    for path in sorted(glob.glob(os.path.join(folder, '*.tsv'))):
        for line in open(path, encoding='utf-8').read().splitlines():
            if line.startswith('@class '):
                cls = line.split()[1]
                briefs[cls] = []
            elif line.startswith('@brief ') and cls:
                briefs[cls].append(line[7:].strip())
            elif cls and line and not line.startswith(('@', '#')):
                cells = line.split('\t')
                if len(cells) >= 4 and cells[0] != '~':
                    phrase = cells[3].strip()
                    for old, new in BODY_WORDS:
                        phrase = phrase.replace(old, new)
                    bodies.setdefault('%s.%s' % (cls, cells[0].strip()), phrase)
    return briefs, bodies


# --------------------------------------------------------------------------------------------
# What the wrappers hold

class Module:
    """The classes, methods, attributes, signature texts and enums found in the wrapper texts."""

    def __init__(self, texts):
        self.classes = {}      # Python name below Kovari -> Sbk stem
        self.stems = {}        # Sbk stem -> Python name
        self.methods = {}      # Python class name ('' for the module) -> [method names]
        self.attributes = {}   # Python class name -> [attribute names]
        self.signatures = {}   # Python class name ('' for the module) -> [signature texts]
        self.bases = {}        # Python class name -> [base names, toolkit ones as PySide2.QtX.Name]
        self.enums = {}        # Python enum name -> [item names]
        self.static_fields = {}  # Python class name -> [(field name, C++ type)]
        self.field_converters = {}  # (Sbk stem, field) -> the getter's body
        self.scope_items = {}  # scope ('' for the module) -> [(item name, enum name)] also named there
        enum_names = {}
        for text in texts.values():
            for stem, name in SPEC.findall(text):
                self.classes[name] = stem
                self.stems[stem] = name
        index = {'SBK_%s_IDX' % name.replace('.', '_').upper(): name for name in self.classes}
        for text in texts.values():
            for idx, _, name in ENUM_MADE.findall(text):
                enum_names[idx] = name
                self.enums[name] = []
        index.update(enum_names)
        self.enum_index = enum_names
        for text in texts.values():
            for idx, item in ENUM_ITEM.findall(text):
                if idx in enum_names and item not in self.enums[enum_names[idx]]:
                    self.enums[enum_names[idx]].append(item)
            for idx, item in GLOBAL_ENUM_ITEM.findall(text):
                if idx in enum_names:
                    self.scope_items.setdefault('', []).append((item, enum_names[idx]))
        for text in texts.values():
            for indexes in SHARED_ENUM_ITEMS.findall(text):
                for idx in (i.strip() for i in indexes.split(',')):
                    name = enum_names.get(idx)
                    if name and '.' in name:
                        scope = name.rsplit('.', 1)[0]
                        self.scope_items.setdefault(scope, []).extend((item, name) for item in self.enums[name])
            for table, body in METHOD_TABLE.findall(text):
                owner = '' if table == MODULE else self.stems.get(table)
                if owner is not None:
                    self.methods[owner] = [m for _, m in METHOD_ROW.findall(body)]
            for stem, body in GETSET_TABLE.findall(text):
                if stem in self.stems:
                    self.attributes[self.stems[stem]] = [a for _, a in GETSET_ROW.findall(body)]
            for _, body in SIGNATURES.findall(text):
                for plain, raw in SIGNATURE_TEXT.findall(body):
                    signature = plain or raw
                    self.signatures.setdefault(self.owner_of(signature), []).append(signature)
            for name, ctype, owner in STATIC_FIELD.findall(text):
                self.static_fields.setdefault(owner.replace('::', '.'), []).append((name, ctype))
            for stem, field, body in FIELD_GETTER.findall(text):
                self.field_converters[(stem, field)] = body
        self.index = index

    def owner_of(self, signature):
        """The class a signature text belongs to: the longest dotted prefix that names a class."""
        parts, _, _ = signature_key(signature)
        for n in range(len(parts), 0, -1):
            if '.'.join(parts[:n]) in self.classes:
                return '.'.join(parts[:n])
        return ''

    def resolve_bases(self, texts, toolkit):
        tuples = {}
        for text in texts.values():
            for name, body in BASES_TUPLE.findall(text):
                tuples[name] = BASE_ENTRY.findall(body)
            for stem, table, idx, bases_name in WRAPPER_TYPE.findall(text):
                entries = tuples.get(bases_name) or ([(table, idx)] if idx else [])
                names = []
                for table_name, entry in entries:
                    if table_name == 'SbkKovariTypes':
                        names.append(self.index.get(entry))
                    else:
                        names.append(toolkit.get((table_name, entry)))
                self.bases[self.stems.get(stem)] = [n for n in names if n]


def toolkit_types(include_dirs):
    """{(type table, index name): 'PySide2.QtX.Name'} from the toolkit binding's headers."""
    found = {}
    for folder in include_dirs:
        for path in glob.glob(os.path.join(folder, 'Qt*', 'pyside2_qt*_python.h')):
            module = os.path.basename(os.path.dirname(path))
            for cls, table, idx in TOOLKIT_TYPE.findall(open(path, encoding='utf-8', errors='replace').read()):
                found[(table, idx)] = 'PySide2.%s.%s' % (module, cls)
    return found


def signature_key(text):
    """(owner, method, parameters, result) of a registered signature text; method '' for a
    constructor, owner '' for a module function."""
    text = re.sub(r'^\d+:', '', text)
    head, _, rest = text.partition('(')
    depth = 0
    for i, ch in enumerate(rest):
        if ch in '([':
            depth += 1
        elif ch in ')]':
            if depth == 0:
                params, tail = rest[:i], rest[i + 1:]
                break
            depth -= 1
    result = tail[2:] if tail.startswith('->') else ''
    parts = head.split('.')[1:]
    return parts, params, result


def split_top(text, sep=','):
    out, depth, cur = [], 0, ''
    for ch in text:
        if ch in '([':
            depth += 1
        elif ch in ')]':
            depth -= 1
        if ch == sep and depth == 0:
            out.append(cur)
            cur = ''
        else:
            cur += ch
    if cur:
        out.append(cur)
    return [p.strip() for p in out]


def method_signatures(module, owner):
    """{method ('' for the constructor): [signature texts without the module's name]}."""
    out = {}
    for text in module.signatures.get(owner, []):
        parts, params, result = signature_key(text)
        owner_parts = owner.split('.') if owner else []
        if parts[:len(owner_parts)] != owner_parts:
            continue
        rest = parts[len(owner_parts):]
        if len(rest) > 1:
            continue
        name = rest[0] if rest else ''
        shown = '%s(%s)' % ('.'.join(parts), ', '.join(p.replace(':', ': ', 1) for p in split_top(params)))
        if result:
            shown += ' -> ' + result
        out.setdefault(name, []).append(shown)
    return out


# --------------------------------------------------------------------------------------------
# Docstrings

def c_string(text):
    out = []
    for byte in text.encode('utf-8'):
        ch = chr(byte)
        if ch == '\\':
            out.append('\\\\')
        elif ch == '"':
            out.append('\\"')
        elif ch == '\n':
            out.append('\\n')
        elif 32 <= byte < 127:
            out.append(ch)
        else:
            out.append('\\%03o' % byte)
    return '"' + ''.join(out) + '"'


ABSTRACT = 'abstract'


def compose(signatures, written, rules):
    parts = []
    if signatures:
        parts.append('\n'.join(signatures))
    if written:
        parts.append(written)
    parts += [r for r in rules if r]
    return '\n\n'.join(parts)


def default_rule(phrase):
    if not phrase:
        return ''
    if phrase == ABSTRACT:
        return ('Abstract: on an object of a script\'s own subclass it works where the subclass defines it and '
                'raises NotImplementedError otherwise.')
    return 'On an object a script made itself (not one the system handed out) it %s.' % phrase


def docstrings(module, written, briefs, bodies, gui_rule):
    """({(owner, member): text}, problems): owner '' for module functions; member '' for a class
    itself; members of records' attribute tables under their attribute names."""
    out = {}
    known = set()
    for owner in list(module.classes) + ['']:
        sigs = method_signatures(module, owner)
        native = owner.split('.')[-1] if owner else ''
        if owner:
            known.add(owner)
            lines = briefs.get(native)
            rules = [' '.join(lines)] if lines and owner not in written else []
            text = compose(sigs.get(''), written.get(owner), rules)
            if not text:
                # A namespace: it has no constructor and holds records and enums.
                inner = sorted(n.rsplit('.', 1)[1] for n in list(module.classes) + list(module.enums)
                               if n.rsplit('.', 1)[0] == owner and '.' in n)
                text = 'Namespace %s (not instantiable): %s.' % (owner, ', '.join(inner) or 'empty')
            out[(owner, '')] = text
        for method in module.methods.get(owner, []):
            key = '%s.%s' % (owner, method) if owner else method
            known.add(key)
            rules = [gui_rule(native, method), default_rule(bodies.get('%s.%s' % (native, method)))]
            out[(owner, method)] = compose(sigs.get(method), written.get(key), rules)
        for attribute in module.attributes.get(owner, []):
            key = '%s.%s' % (owner, attribute)
            known.add(key)
            if key in written:
                out[(owner, attribute)] = written[key]
    for name, items in module.enums.items():
        known.add(name)
        out[(name, '')] = written.get(name) or (
            'Enumeration %s: %s. Arguments take its members only (%s.%s), not plain integers.'
            % (name, ', '.join(items), name.split('.')[-1], items[0] if items else '...'))
    problems = ['docstring for "%s": the module has no such class, method or attribute' % k
                for k in sorted(set(written) - known)]
    return out, problems


def insert_docstrings(texts, module, docs):
    """The wrapper texts with the docstrings in their tables; (texts, count of texts placed)."""
    placed = 0
    out = {}

    def rows(owner, table, pattern, form):
        def row(m):
            nonlocal placed
            text = docs.get((owner, m.group(2)))
            if not text:
                return m.group(0)
            placed += 1
            return form % (m.group(1), c_string(text))
        return pattern.sub(row, table)

    def method_table(match):
        table = match.group(1)
        owner = '' if table == MODULE else module.stems.get(table)
        if owner is None:
            return match.group(0)
        return rows(owner, match.group(0), METHOD_ROW, '%s, %s},')

    def getset_table(match):
        return rows(module.stems.get(match.group(1)), match.group(0), GETSET_ROW, '%s, const_cast<char *>(%s)},')

    def slots(match):
        nonlocal placed
        owner = module.stems.get(match.group(2))
        text = docs.get((owner, ''))
        if not text:
            return match.group(0)
        placed += 1
        return '%s    {Py_tp_doc,         const_cast<char *>(%s)},\n%s' % (match.group(1), c_string(text), match.group(3))

    def enum_doc(match):
        nonlocal placed
        text = docs.get((module.enum_index.get(match.group(2)), ''))
        if not text:
            return match.group(0)
        placed += 1
        # An enum's type is made at run time: its text is set on it once it exists.
        return match.group(1) + ('    if (PyObject *doc = PyUnicode_FromString(%s)) {\n'
                                 '        PyObject_SetAttrString(reinterpret_cast<PyObject *>(SbkKovariTypes[%s]), "__doc__", doc);\n'
                                 '        Py_DECREF(doc);\n'
                                 '    }\n'
                                 '    PyErr_Clear();\n' % (c_string(text), match.group(2)))

    for name, text in texts.items():
        text = ENUM_CHECKED.sub(enum_doc, text)
        text = METHOD_TABLE.sub(method_table, text)
        text = GETSET_TABLE.sub(getset_table, text)
        text = SLOTS_END.sub(slots, text)
        out[name] = text
    return out, placed


# --------------------------------------------------------------------------------------------
# Stubs

PLAIN = {
    'int': 'int', 'long': 'int', 'qlonglong': 'int', 'qint64': 'int', 'qint32': 'int', 'quint32': 'int',
    'quint64': 'int', 'unsigned': 'int', 'uint': 'int', 'ulong': 'int', 'short': 'int', 'ushort': 'int',
    'char': 'int', 'uchar': 'int', 'size_t': 'int', 'long long': 'int', 'unsigned int': 'int',
    'qreal': 'float', 'double': 'float', 'float': 'float', 'bool': 'bool', 'QString': 'str', 'str': 'str',
    'QStringList': 'typing.List[str]', 'QJsonObject': 'typing.Dict[str, typing.Any]',
    'QJsonArray': 'typing.List[typing.Any]', 'QVariant': 'typing.Any', 'QVariantMap': 'typing.Dict[str, typing.Any]',
    'QByteArray': 'bytes', 'object': 'typing.Any',
}
CONTAINERS = {'QList': 'typing.List', 'QVector': 'typing.List', 'QSet': 'typing.Set', 'QMap': 'typing.Dict',
              'QHash': 'typing.Dict', 'QPair': 'typing.Tuple'}
TOOLKIT_MODULES = ('PySide2.QtCore.', 'PySide2.QtGui.', 'PySide2.QtWidgets.', 'PySide2.QtSql.')


def stub_type(word, module):
    word = word.strip()
    if not word:
        return 'None'
    if word in PLAIN:
        return PLAIN[word]
    m = re.fullmatch(r'(\w+)\[(.*)\]', word)
    if m and m.group(1) in CONTAINERS:
        return '%s[%s]' % (CONTAINERS[m.group(1)], ', '.join(stub_type(p, module) for p in split_top(m.group(2))))
    if word.startswith(MODULE + '.'):
        name = word[len(MODULE) + 1:]
        return name if name in module.classes or name in module.enums else 'typing.Any'
    if word.startswith(TOOLKIT_MODULES):
        return word
    return 'typing.Any'


# The stub type of a container converter's name (SBK_KOVARI_QLIST_ILINKPTR_IDX), word by word.
CONVERTED_WORDS = {'INT': 'int', 'LONG': 'int', 'LONGLONG': 'int', 'QLONGLONG': 'int', 'QINT64': 'int',
                   'DOUBLE': 'float', 'QREAL': 'float', 'FLOAT': 'float', 'BOOL': 'bool', 'QSTRING': 'str',
                   'QVARIANT': 'typing.Any', 'QJSONOBJECT': 'typing.Dict[str, typing.Any]',
                   'QSTRINGLIST': 'typing.List[str]'}
CONVERTED_CONTAINERS = {'QLIST': 'typing.List', 'QVECTOR': 'typing.List', 'QSET': 'typing.Set',
                        'QMAP': 'typing.Dict', 'QHASH': 'typing.Dict', 'QPAIR': 'typing.Tuple'}


def converted_type(words, names):
    """The stub type of the converter name's words (a list), or None; names maps a class's upper-case
    name (with PTR for a pointer) to its stub name."""
    joined = '_'.join(words)
    if joined in CONVERTED_WORDS:
        return CONVERTED_WORDS[joined]
    if joined in names:
        return names[joined]
    if words and words[0] in CONVERTED_CONTAINERS:
        container, rest = CONVERTED_CONTAINERS[words[0]], words[1:]
        if container in ('typing.Dict', 'typing.Tuple'):
            for cut in range(1, len(rest)):
                key, value = converted_type(rest[:cut], names), converted_type(rest[cut:], names)
                if key and value:
                    return '%s[%s, %s]' % (container, key, value)
            return None
        element = converted_type(rest, names)
        return '%s[%s]' % (container, element) if element else None
    return None


def field_type(body, module, toolkit):
    """The stub type of a field from its getter's body (typing.Any when it cannot be told)."""
    body = body.split('SBK_UNUSED(cppSelf)', 1)[-1]  # after the record's own look-up
    primitive = FIELD_PRIMITIVE.search(body)
    wrapped = FIELD_WRAPPED.search(body)
    converter = FIELD_CONVERTER.search(body)
    if primitive:
        return PLAIN.get(primitive.group(1), 'typing.Any')
    if converter and (not wrapped or converter.start() < wrapped.start()):
        names = {}
        for name in list(module.classes) + list(module.enums):
            upper = name.replace('.', '_').upper()
            names[upper] = names[upper + 'PTR'] = name
        for python_name in toolkit.values():
            upper = python_name.rsplit('.', 1)[1].upper()
            names.setdefault(upper, python_name)
            names.setdefault(upper + 'PTR', python_name)
        idx = converter.group(2)[len('SBK_'):-len('_IDX')]
        words = idx.split('_')
        if words[0] == MODULE.upper():
            words = words[1:]
        # A name beginning with an underscore (_RoutingFLowRatio) leaves an empty word, which the join
        # of the words gives back.
        return converted_type(words, names) or 'typing.Any'
    if wrapped:
        table, idx = wrapped.groups()
        if table == 'SbkKovariTypes':
            name = module.index.get(idx)
            return name if name else 'typing.Any'
        return toolkit.get((table, idx), 'typing.Any')
    return 'typing.Any'


def stub_parameters(params, module, with_self, typed=None):
    typed = typed or (lambda word: stub_type(word, module))
    out = []
    for p in split_top(params):
        if p == 'self':
            continue
        name, _, rest = p.partition(':')
        typ, eq, _ = rest.partition('=')
        name = name.strip()
        if not name.isidentifier():
            name = 'arg'
        out.append('%s: %s%s' % (name, typed(typ), ' = ...' if eq else ''))
    return (['self'] if with_self else []) + out


# A docstring that speaks of None: the method's result may be None.
NONE_RESULT = re.compile(r'\bNone\b')
# The classes whose methods the system calls with its own objects (the callbacks a script overrides):
# their parameters are never None unless the method's docstring says None may come, so a script's
# override typed as the docstrings print it (pIVehicle: Kovari.IVehicle) matches its supertype.
CALLBACK_CLASSES = ('CustomerNet', 'CustomerSimulator', 'PyCustomerNet', 'PyCustomerSimulator')


def write_stubs(path, module, docs, toolkit=None, object_types=()):
    lines = ['# Made by kovari_generate.py from the module\'s signatures; do not edit.',
             'from __future__ import annotations', '', 'import typing', '',
             'import PySide2.QtCore', 'import PySide2.QtGui', 'import PySide2.QtWidgets', 'import PySide2.QtSql', '']

    def doc_line(indent, text):
        if not text:
            return []
        quoted = text.replace('\\', '\\\\').replace('"""', '\\"\\"\\"')
        return ['%s"""%s"""' % (indent, quoted.replace('\n', '\n' + indent).replace(indent + '\n', '\n'))]

    def typed(word, may_be_none=True):
        """A parameter's or result's stub type: an object the system hands by pointer may be None (a
        result where its docstring says so)."""
        found = stub_type(word, module)
        return 'typing.Optional[%s]' % found if may_be_none and found in object_types else found

    def functions(owner, indent, method_names):
        out = []
        sigs = {}
        for text in module.signatures.get(owner, []):
            parts, params, result = signature_key(text)
            owner_parts = owner.split('.') if owner else []
            rest = parts[len(owner_parts):]
            if parts[:len(owner_parts)] != owner_parts or len(rest) > 1:
                continue
            sigs.setdefault(rest[0] if rest else '__init__', []).append((params, result))
        for name in (['__init__'] if '__init__' in sigs else []) + list(method_names):
            forms = sigs.get(name) or [('self' if owner else '', '')]
            text = docs.get((owner, name)) if name != '__init__' else None
            if owner in CALLBACK_CLASSES and not (text and NONE_RESULT.search(text)):
                parameter = lambda word: typed(word, False)
            else:
                parameter = typed
            # A const and a plain overload give the same form twice; a form whose parameters an earlier
            # one takes as well is never chosen: each is written once, in the order given.
            unique, seen_params = [], set()
            for params, result in forms:
                shape = stub_parameters(params, module, True, parameter)
                key = tuple(p.split(':')[-1].replace(' = ...', '') for p in shape)
                if key not in seen_params:
                    seen_params.add(key)
                    unique.append((params, result))
            forms = unique
            for params, result in forms:
                with_self = bool(owner) and (name == '__init__' or params.split(',')[0].strip() == 'self')
                if len(forms) > 1:
                    out.append('%s@typing.overload' % indent)
                if owner and not with_self:
                    out.append('%s@staticmethod' % indent)
                ret = 'None' if name == '__init__' else typed(result, bool(text and NONE_RESULT.search(text)))
                head = '%sdef %s(%s) -> %s:' % (indent, name, ', '.join(stub_parameters(params, module, with_self,
                                                                                          parameter)), ret)
                out += [head] + doc_line(indent + '    ', text) if text else [head + ' ...']
        return out

    def klass(name, indent):
        short = name.split('.')[-1]
        bases = [b if b.startswith('PySide2.') else b for b in module.bases.get(name, [])]
        out = ['%sclass %s(%s):' % (indent, short, ', '.join(bases))]
        body = doc_line(indent + '    ', docs.get((name, '')))
        stem = module.classes.get(name)
        for attribute in module.attributes.get(name, []):
            getter = module.field_converters.get((stem, attribute), '')
            body.append('%s    %s: %s' % (indent, attribute, field_type(getter, module, toolkit or {})))
        for field, ctype in module.static_fields.get(name, []):
            body.append('%s    %s: typing.ClassVar[%s]' % (indent, field, PLAIN.get(ctype, 'typing.Any')))
        # Nested enums' members are named by the enum's full name (Online.GuideArrowType).
        for item in module.enums.get(name, []):
            body.append('%s    %s: %s' % (indent, item, name))
        for item, enum in module.scope_items.get(name, []):
            body.append('%s    %s: %s' % (indent, item, enum))
        children = sorted(n for n in list(module.classes) + list(module.enums)
                          if n.rsplit('.', 1)[0] == name and '.' in n)
        for child in children:
            body += klass(child, indent + '    ')
        if name in module.classes:
            body += functions(name, indent + '    ', [m for m in module.methods.get(name, []) if m != '__init__'])
        return out + (body or ['%s    ...' % indent]) + ['']

    top = [n for n in list(module.classes) + list(module.enums) if '.' not in n]
    # Bases first, so that the file reads (and runs) top-down.
    ordered, seen = [], set()

    def visit(n):
        if n in seen:
            return
        seen.add(n)
        for b in module.bases.get(n, []):
            root = b.split('.')[0]
            if root in top:
                visit(root)
        ordered.append(n)

    for n in sorted(top):
        visit(n)
    for n in ordered:
        lines += klass(n, '')
    # The items of the enums that also name them on the module (Kovari.Metric).
    lines += ['%s: %s' % (item, enum) for item, enum in module.scope_items.get('', [])]
    lines += functions('', '', module.methods.get('', []))
    with open(path + '.part', 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')
    os.replace(path + '.part', path)


def document(texts, docs_folder, tables_folder, include_dirs, gui_rule, stub_path, object_types=()):
    """The wrapper texts {name: text} with docstrings, the stubs written to stub_path; returns
    (texts, count of docstrings placed, problems). object_types: the Python names of the classes the
    system hands by pointer (None where there is none)."""
    module = Module(texts)
    toolkit = toolkit_types(include_dirs)
    module.resolve_bases(texts, toolkit)
    briefs, bodies = read_tables(tables_folder)
    docs, problems = docstrings(module, read_sources(docs_folder), briefs, bodies, gui_rule)
    texts, placed = insert_docstrings(texts, module, docs)
    if stub_path:
        write_stubs(stub_path, module, docs, toolkit, set(object_types))
    return texts, placed, problems
