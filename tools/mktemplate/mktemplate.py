#!/usr/bin/python3
"""Builds one template network database (an SQLite file) from the schema's SQL files.

Run at build time by KOVA_DB/CMakeLists.txt; the output is embedded into KOVA_DB as a resource.

    mktemplate.py --out FILE --tables TABLES.sql --seed SEED.sql [--counter-table]

--counter-table makes sure the file carries SQLite's own counter table `sqlite_sequence`
(which the engine otherwise creates only with an AUTOINCREMENT key), as the released
files of the multi-network generation do.
The file is written under a temporary name and renamed when complete, so a failed run
leaves no half-built template behind.
"""
import argparse
import os
import sqlite3
import sys


def build(out, tables, seed, counter_table):
    tmp = out + ".part"
    if os.path.exists(tmp):
        os.remove(tmp)
    con = sqlite3.connect(tmp, isolation_level=None)
    try:
        with open(tables, encoding="utf-8") as f:
            ddl = f.read()
        with open(seed, encoding="utf-8") as f:
            rows = f.read()
        con.execute("BEGIN")
        cur = con.cursor()
        for script in (ddl, rows):
            for statement in split_statements(script):
                cur.execute(statement)
        con.execute("COMMIT")
        con.execute("VACUUM")
        if counter_table:
            # After VACUUM, which drops an empty counter table.
            con.execute("CREATE TABLE KovaCounterProbe (id INTEGER PRIMARY KEY AUTOINCREMENT)")
            con.execute("DROP TABLE KovaCounterProbe")
        check = con.execute("PRAGMA integrity_check").fetchone()[0]
        if check != "ok":
            raise RuntimeError("integrity check failed: " + check)
    except BaseException:
        con.close()
        os.remove(tmp)
        raise
    con.close()
    os.replace(tmp, out)


def split_statements(script):
    """Splits at ';' outside quoted texts, quoted or bracketed names and '--' comments."""
    statements, current, i, n = [], [], 0, len(script)
    while i < n:
        c = script[i]
        if script.startswith("--", i):
            while i < n and script[i] != "\n":
                i += 1
            continue
        if c in "'\"[":
            close = "]" if c == "[" else c
            current.append(c)
            i += 1
            while i < n:
                d = script[i]
                current.append(d)
                i += 1
                if d == close:
                    if close != "]" and i < n and script[i] == close:
                        current.append(close)
                        i += 1
                        continue
                    break
            continue
        if c == ";":
            s = "".join(current).strip()
            if s:
                statements.append(s)
            current = []
            i += 1
            continue
        current.append(c)
        i += 1
    s = "".join(current).strip()
    if s:
        statements.append(s)
    return statements


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--tables", required=True)
    parser.add_argument("--seed", required=True)
    parser.add_argument("--counter-table", action="store_true")
    args = parser.parse_args()
    try:
        build(args.out, args.tables, args.seed, args.counter_table)
    except Exception as e:  # report and fail the build step
        print("mktemplate: %s: %s" % (args.out, e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
