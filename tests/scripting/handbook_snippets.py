"""The Python code blocks of the Python handbook (doc/python-api-intro.md), each as a file of its own:
the type check of the handbook's snippets reads them (the ctest entry python/handbook_typecheck), and
test_handbook_examples.py runs those that open with "# 示例" as a script author would.
Usage: handbook_snippets.py HANDBOOK.md OUTPUT_FOLDER (prints the files written)."""

import os
import re
import sys

BLOCK = re.compile(r'^```python\n(.*?)^```\n', re.M | re.S)
RUNNABLE = '# 示例'


def snippets(handbook):
    """The handbook's Python code blocks, in order."""
    with open(handbook, encoding='utf-8') as source:
        return BLOCK.findall(source.read())


def write(handbook, folder):
    os.makedirs(folder, exist_ok=True)
    written = []
    for n, text in enumerate(snippets(handbook), 1):
        path = os.path.join(folder, 'handbook_snippet_%02d.py' % n)
        with open(path, 'w', encoding='utf-8') as out:
            out.write(text)
        written.append(path)
    return written


if __name__ == '__main__':
    files = write(sys.argv[1], sys.argv[2])
    if not files:
        raise SystemExit('handbook_snippets: no Python code block in %s' % sys.argv[1])
    print('\n'.join(files))
