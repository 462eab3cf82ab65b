#!/usr/bin/python3
"""Opens the three handbooks the build rendered into the documents folder (bin/Doc) and checks what a
reader meets first: each is a PDF whose page tree holds as many pages as it says and at least the
handbook's minimum, whose document title is the handbook's, and whose pages carry text in the
embedded CJK font; the user handbook carries its pictures.

    check_handbooks.py BUILD/bin/Doc [--without-python]

A PDF written by Qt keeps its objects' dictionaries readable (only streams are compressed), so the page
tree, the information dictionary and the resources are read from the file's text. Exit code 0 when every
check holds.
"""

import os
import re
import sys

# File, title, fewest pages, fewest images.
HANDBOOKS = [
    ('用户使用说明书.pdf', 'Kovari 用户使用说明书', 5, 5),
    ('C++ API使用说明书.pdf', 'Kovari C++ API使用说明书', 30, 0),
    ('Python API使用说明书.pdf', 'Kovari Python API使用说明书', 20, 0),
]


def literal_string(data, start):
    """The bytes of the PDF literal string whose '(' is at start, escapes resolved."""
    out, depth, i = bytearray(), 0, start
    while i < len(data):
        c = data[i]
        if c == 0x5C:  # backslash
            i += 1
            esc = data[i:i + 1]
            if esc.isdigit():
                digits = re.match(rb'[0-7]{1,3}', data[i:i + 3]).group(0)
                out.append(int(digits, 8))
                i += len(digits)
                continue
            out += {b'n': b'\n', b'r': b'\r', b't': b'\t', b'b': b'\b', b'f': b'\f'}.get(esc, esc)
        elif c == 0x28:
            depth += 1
            if depth > 1:
                out.append(c)
        elif c == 0x29:
            depth -= 1
            if depth == 0:
                return bytes(out)
            out.append(c)
        else:
            out.append(c)
        i += 1
    raise ValueError('unterminated string')


def pdf_text(raw):
    """A PDF text string: UTF-16 with its byte-order mark, or PDFDocEncoding (Latin-1 here)."""
    if raw.startswith(b'\xfe\xff'):
        return raw[2:].decode('utf-16-be')
    return raw.decode('latin-1')


def check(path, title, fewest_pages, fewest_images):
    problems = []
    with open(path, 'rb') as f:
        data = f.read()
    if not data.startswith(b'%PDF-') or b'%%EOF' not in data[-64:]:
        return ['not a whole PDF file']
    counts = [int(m.group(1)) for m in re.finditer(rb'/Type\s*/Pages\b[^>]*?/Count\s+(\d+)', data, re.S)]
    counts += [int(m.group(1)) for m in re.finditer(rb'/Count\s+(\d+)[^>]*?/Type\s*/Pages\b', data, re.S)]
    pages = len(re.findall(rb'/Type\s*/Page\b(?!s)', data))
    if not counts:
        problems.append('no page tree')
    elif max(counts) != pages:
        problems.append('the page tree says %d pages, the file holds %d' % (max(counts), pages))
    if pages < fewest_pages:
        problems.append('%d pages, fewer than %d' % (pages, fewest_pages))
    found = re.search(rb'/Title\s*\(', data)
    shown = pdf_text(literal_string(data, found.end() - 1)) if found else None
    if shown != title:
        problems.append('title %r, not %r' % (shown, title))
    if not re.search(rb"/BaseFont\s*/(?:[A-Z]{6}\+)?NotoSans\w*CJK", data):
        problems.append('no embedded CJK font')
    images = len(re.findall(rb'/Subtype\s*/Image\b', data))
    if images < fewest_images:
        problems.append('%d pictures, fewer than %d' % (images, fewest_images))
    return problems, pages


def main():
    args = sys.argv[1:]
    without_python = '--without-python' in args
    args = [a for a in args if a != '--without-python']
    if len(args) != 1:
        raise SystemExit('usage: check_handbooks.py DOC_FOLDER [--without-python]')
    failed = False
    for name, title, fewest_pages, fewest_images in HANDBOOKS:
        if without_python and name.startswith('Python'):
            continue
        path = os.path.join(args[0], name)
        if not os.path.isfile(path):
            print('%s: missing' % name)
            failed = True
            continue
        result = check(path, title, fewest_pages, fewest_images)
        if isinstance(result, list):
            problems, pages = result, 0
        else:
            problems, pages = result
        for problem in problems:
            print('%s: %s' % (name, problem))
        failed = failed or bool(problems)
        if not problems:
            print('%s: %d pages, title %s' % (name, pages, title))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
