#!/usr/bin/env python3
"""Lists the slowest tests of the last ./test.sh run.

CTest runs one entry per suite; its timing file gives each suite's last time. The log of the last
run holds GoogleTest's own time of every single test. Both lists are printed, slowest first.

    tests/slowest.py [build folder] [--count N]      (default: build/test, 20)
"""
import argparse
import os
import re
import sys

OK_LINE = re.compile(r"^\[\s+OK \] (\S+) \((\d+) ms\)")


def suite_times(build):
    """(seconds, suite) from CTest's timing file: 'name runs seconds' per line."""
    path = os.path.join(build, "Testing", "Temporary", "CTestCostData.txt")
    times = []
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if line.startswith("---"):
                break  # the failed tests follow
            fields = line.rstrip("\n").rsplit(" ", 2)
            if len(fields) == 3:
                try:
                    times.append((float(fields[2]), fields[0]))
                except ValueError:
                    pass
    return times


def test_times(build):
    """(seconds, test) from GoogleTest's lines in the log of the last CTest run."""
    path = os.path.join(build, "Testing", "Temporary", "LastTest.log")
    times = []
    if os.path.exists(path):
        with open(path, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                match = OK_LINE.match(line)
                if match:
                    times.append((int(match.group(2)) / 1000.0, match.group(1)))
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build", "test"))
    parser.add_argument("--count", type=int, default=20)
    args = parser.parse_args()
    try:
        suites = suite_times(args.build)
    except OSError as error:
        sys.exit(f"no CTest timings in {args.build} ({error.strerror}): run ./test.sh first")
    for title, times in (("suites (CTest)", suites), ("single tests (GoogleTest)", test_times(args.build))):
        print(f"The {args.count} slowest {title}:")
        for seconds, name in sorted(times, reverse=True)[: args.count]:
            print(f"  {seconds:7.2f} s  {name}")


if __name__ == "__main__":
    main()
