#!/usr/bin/python3
"""Folder-level include edges inside one library, and the folders that include each other.

Headers are included by their file name (every folder with a header is an include folder), so
an include names a folder only through the place its header lives. Usage:

    tools/folder_includes.py KOVA_MODEL            # edges, then every cycle (strongly connected set)
    tools/folder_includes.py KOVA_MODEL --cycles   # only the cycles; exit status 1 when there is one
    tools/folder_includes.py KOVA_MODEL --why A B  # the files of folder A that include headers of B
    tools/folder_includes.py KOVA_MODEL --gui-apart [F ...]  # sources outside the GUI that include its headers

A folder's gui/ subfolder (its windows, editors, charts and map tools, built into the GUI library)
counts as a folder of its own, "Folder/gui": it may include its model's headers, never the reverse.
The names after --gui-apart are folders that go whole into the GUI library, or file names without
extension (a .h and its .cpp) that go there by name; they count as GUI too.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(root, path):
    rel = os.path.relpath(os.path.dirname(path), root)
    if rel == ".":
        return "."
    parts = rel.split(os.sep)
    return parts[0] + "/gui" if "gui" in parts[1:] else parts[0]


def is_gui(folder, whole=()):
    return folder.endswith("/gui") or folder in whole


def scan(root):
    headers = {}
    sources = []
    for base, _, names in os.walk(root):
        for name in names:
            path = os.path.join(base, name)
            if name.endswith(".h"):
                headers.setdefault(name, folder_of(root, path))
            if name.endswith((".h", ".cpp")):
                sources.append(path)
    edges = {}
    for path in sorted(sources):
        src = folder_of(root, path)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for inc in INCLUDE.findall(text):
            dst = headers.get(os.path.basename(inc))
            if dst is None or dst == src:
                continue
            edges.setdefault((src, dst), []).append(os.path.relpath(path, root) + " -> " + inc)
    return edges


def gui_apart(root, whole):
    """Includes of GUI-library headers from sources outside it."""

    def in_gui(path):
        stem = os.path.splitext(os.path.basename(path))[0]
        return is_gui(folder_of(root, path), whole) or stem in whole

    headers = {}
    sources = []
    for base, _, names in os.walk(root):
        for name in names:
            path = os.path.join(base, name)
            if name.endswith(".h"):
                headers.setdefault(name, path)
            if name.endswith((".h", ".cpp")):
                sources.append(path)
    wrong = []
    for path in sorted(sources):
        if in_gui(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for inc in INCLUDE.findall(text):
            header = headers.get(os.path.basename(inc))
            if header and in_gui(header):
                wrong.append(os.path.relpath(path, root) + " -> " + inc)
    return wrong


def cycles(edges):
    """Strongly connected sets of more than one folder (Tarjan)."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("library")
    parser.add_argument("--cycles", action="store_true")
    parser.add_argument("--why", nargs=2, metavar=("FROM", "TO"))
    parser.add_argument("--gui-apart", nargs="*", metavar="FOLDER")
    args = parser.parse_args()
    edges = scan(args.library)
    if args.gui_apart is not None:
        wrong = gui_apart(args.library, set(args.gui_apart))
        for line in wrong:
            print(f"outside the GUI library but includes one of its headers: {line}")
        if not wrong:
            print("no source outside the GUI library includes one of its headers")
        return 1 if wrong else 0
    if args.why:
        for line in edges.get(tuple(args.why), []):
            print(line)
        return 0
    if not args.cycles:
        for (a, b), files in sorted(edges.items()):
            print(f"{a} -> {b}  ({len(files)})")
    found = cycles(edges)
    for group in found:
        print(f"cycle of {len(group)} folders: {' '.join(group)}")
    if not found:
        print("no cycle")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
