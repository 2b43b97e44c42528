#!/usr/bin/env python3
"""Records each line's outcome in dist_sweep_vectors.txt: 'shown' on every
line that shows its value today, 'error' on the lines where Ma ERROR stands
(each of a class named in DistSweepVectorTest.cpp). A line marked 'shown'
must go on showing its value to 10 digits, so that no right value turns into
an error unseen.

Run after gen_dist_sweep_vectors.py, with the replay's list of error lines:

    KES_SWEEP_ERRORS=1 KesComnTests --gtest_filter='DistSweepVectors.EveryValue*' \\
        | python3 mark_sweep_outcomes.py dist_sweep_vectors.txt
"""

import sys


def main():
    path = sys.argv[1]
    errors = set()
    for line in sys.stdin:
        if line.startswith('error: '):
            errors.add(line[len('error: '):].split(' [')[0].strip())
    out = []
    for line in open(path):
        text = line.rstrip('\n')
        words = text.split()
        if not words or words[0].startswith('#') or words[-1] in ('shown', 'error'):
            out.append(text)
            continue
        out.append(text + (' error' if ' '.join(words) in errors else ' shown'))
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
