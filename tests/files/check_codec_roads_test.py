#!/usr/bin/python3
"""Every road of 8-bit text through the Windows-1252 codec is held by a test that feeds it
the characters where the code page parts from Latin-1: scripts/check-symbols finds each
source that calls the codec (rule codec-roads of scripts/symbol-rules.tsv) and fails on one
the table does not list; this check fails on a listed source whose "held by Suite.Case"
names no test of tests/.
  tests/files/check_codec_roads_test.py [--root DIR]
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HELD_BY = re.compile(r"held by (\w+)\.(\w+)")


def roads(root):
    """(source, suite, case or None) of each allowance of rule codec-roads."""
    found = []
    with open(os.path.join(root, "scripts", "symbol-rules.tsv"), encoding="utf-8") as table:
        for line in table:
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 5 and fields[0] == "allow" and fields[1] == "codec-roads":
                match = HELD_BY.search(fields[4])
                found.append((fields[2],) + (match.groups() if match else (None, None)))
    return found


def tests(root):
    """The (suite, case) of every test the test sources define."""
    defined = set()
    pattern = re.compile(r"\bTEST(?:_F|_P)?\(\s*(\w+)\s*,\s*(\w+)\s*\)")
    for folder, _, files in os.walk(os.path.join(root, "tests")):
        for name in files:
            if name.endswith(".cpp"):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as source:
                    defined.update(pattern.findall(source.read()))
    return defined


def main():
    root = sys.argv[sys.argv.index("--root") + 1] if "--root" in sys.argv else ROOT
    listed = roads(root)
    defined = tests(root)
    faults = []
    if not listed:
        faults.append("rule codec-roads lists no road")
    for source, suite, case in listed:
        if suite is None:
            faults.append(f"{source}: the road names no test (\"held by Suite.Case\")")
        elif (suite, case) not in defined:
            faults.append(f"{source}: held by {suite}.{case}, which no test of tests/ defines")
    for fault in faults:
        print("codec roads:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
