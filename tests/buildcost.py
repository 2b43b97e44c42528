#!/usr/bin/env python3
"""Lists the costliest compile and link steps of the last build, from Ninja's log.

Ninja appends a line to .ninja_log as each step ends (start and end in milliseconds from the start
of its build), so the last build is the run of lines after the last place where the end times go
back down. Both lists are printed, costliest first, with the build's wall time and the steps'
summed time.

    tests/buildcost.py [build folder] [--count N]      (default: build/test, 20)
"""
import argparse
import os
import sys

LINK_OUTPUTS = (".so", ".a")


def last_build(log_path):
    """(seconds, output) of every step of the last build in the log."""
    steps = []
    previous_end = -1
    with open(log_path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4:
                continue
            start, end, output = int(fields[0]), int(fields[1]), fields[3]
            if end < previous_end:
                steps = []
            previous_end = end
            steps.append((start, end, output))
    return steps


def is_link(output):
    """Libraries and programs; not the code generators' stamps, which also have no ending."""
    if os.path.isabs(output) or "_autogen" in output or "CMakeFiles" in output:
        return False
    name = os.path.basename(output)
    return name.endswith(LINK_OUTPUTS) or "." not in name


def is_compile(output):
    return output.endswith((".o", ".gch", ".pch"))


def print_list(title, steps, count):
    print(f"{title} ({len(steps)} steps, {sum(s for s, _ in steps):.1f} s in all)")
    for seconds, output in sorted(steps, reverse=True)[:count]:
        print(f"  {seconds:8.1f} s  {output}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build", "test"))
    parser.add_argument("--count", type=int, default=20)
    args = parser.parse_args()
    log_path = os.path.join(args.build, ".ninja_log")
    if not os.path.exists(log_path):
        sys.exit(f"No Ninja log in {args.build}: build there first.")
    steps = last_build(log_path)
    if not steps:
        sys.exit(f"The Ninja log in {args.build} holds no build.")
    wall = (max(end for _, end, _ in steps) - min(start for start, _, _ in steps)) / 1000.0
    print(f"Last build: {len(steps)} steps, {wall:.1f} s from the first step's start to the last step's end")
    timed = [((end - start) / 1000.0, output) for start, end, output in steps]
    print_list("Compile steps", [t for t in timed if is_compile(t[1])], args.count)
    print_list("Link steps", [t for t in timed if is_link(t[1])], args.count)


if __name__ == "__main__":
    main()
