#!/usr/bin/env python3
"""Records each line's outcome in dist_sweep_vectors.txt: 'shown' on every
line that shows its value today, 'error' on the lines where Ma ERROR stands
(each of a class named in DistSweepVectorTest.cpp). A line marked 'shown'
must go on showing its value to 10 digits, so that no right value turns into
an error unseen.

Run after gen_dist_sweep_vectors.py, with the replay's list of error lines:

    KES_SWEEP_ERRORS=1 KesComnTests --gtest_filter='DistSweepVectors.EveryValue*' \\
        | python3 mark_sweep_outcomes.py dist_sweep_vectors.txt

With --again after the file's name every line is marked anew, its old mark
(whatever outcome it recorded) replaced by today's; the error lines are then
matched without their mark, as the replays of marked files list them.
"""

import sys


def main():
    path = sys.argv[1]
    errors = set()
    for line in sys.stdin:
        if line.startswith('error: '):
            listed = line[len('error: '):].split(' [')[0].strip().split()
            if len(listed) > 2 and listed[-3] == '->':
                listed = listed[:-1]
            errors.add(' '.join(listed))
    remark = len(sys.argv) > 2 and sys.argv[2] == '--again'
    out = []
    for line in open(path):
        text = line.rstrip('\n')
        words = text.split()
        marked = len(words) > 2 and words[-3] == '->'
        if not words or words[0].startswith('#') or (marked and not remark):
            out.append(text)
            continue
        if marked:
            words = words[:-1]
        out.append(' '.join(words) + (' error' if ' '.join(words) in errors else ' shown'))
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
