#!/usr/bin/env python3
"""Lists the slowest tests of the last ./test.sh run.

CTest runs several suites to an entry and writes each entry's time into the log of its last run; the
same log holds GoogleTest's own time of every suite and every single test. The three lists are
printed, slowest first.

    tests/slowest.py [build folder] [--count N]      (default: build/test, 20)
"""
import argparse
import os
import re
import sys

ENTRY_LINE = re.compile(r"^\d+/\d+ Test: (.+)$")
ENTRY_TIME = re.compile(r"^Test time =\s*([0-9.]+) sec")
TEST_LINE = re.compile(r"^\[\s+(?:OK|FAILED) \] (\S+) \((\d+) ms\)")
SUITE_LINE = re.compile(r"^\[-+\] \d+ tests? from (\S+) \((\d+) ms total\)")


def read_times(log_path):
    """(seconds, name) of every CTest entry, every suite and every single test in the log."""
    entries, suites, tests = [], [], []
    entry = None
    with open(log_path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if match := ENTRY_LINE.match(line):
                entry = match.group(1)
            elif entry and (match := ENTRY_TIME.match(line)):
                entries.append((float(match.group(1)), entry))
                entry = None
            elif match := SUITE_LINE.match(line):
                suites.append((int(match.group(2)) / 1000.0, match.group(1)))
            elif match := TEST_LINE.match(line):
                tests.append((int(match.group(2)) / 1000.0, match.group(1)))
    return entries, suites, tests


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build", "test"))
    parser.add_argument("--count", type=int, default=20)
    args = parser.parse_args()
    log_path = os.path.join(args.build, "Testing", "Temporary", "LastTest.log")
    try:
        entries, suites, tests = read_times(log_path)
    except OSError as error:
        sys.exit(f"no CTest log in {args.build} ({error.strerror}): run ./test.sh first")
    for title, times in (("CTest entries", entries), ("suites (GoogleTest)", suites),
                         ("single tests (GoogleTest)", tests)):
        print(f"The {args.count} slowest {title}:")
        for seconds, name in sorted(times, reverse=True)[: args.count]:
            print(f"  {seconds:7.2f} s  {name}")


if __name__ == "__main__":
    try:
        main()
    except BrokenPipeError:  # piped into head: the reader has what it wanted
        sys.exit(0)
