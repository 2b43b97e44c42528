#!/usr/bin/env python3
"""Records each line's outcome in linalg_audit_vectors.txt (and in the statistics folder's
fit_audit_vectors.txt, from FitAuditVectorTest's list): '@ shown' on every line that shows its
value right to 10 digits today, '@ error' where an error stands, '@ wrong' where it shows a wrong
value: a fault still open, which the replay lets stay wrong (or mend) while every other line keeps
its outcome.

Run after gen_linalg_audit_vectors.py, with the replay's list of outcomes (any old mark is
replaced):

    KES_SWEEP_OUTCOMES=1 KesComnTests --gtest_filter='LinalgAuditVectors.*' \\
        | python3 mark_linalg_audit_outcomes.py linalg_audit_vectors.txt
"""

import sys


def main():
    path = sys.argv[1]
    outcomes = {}
    for line in sys.stdin:
        words = line.split()
        if len(words) == 3 and words[0] == 'outcome':
            outcomes[int(words[1])] = words[2]
    out, number = [], 0
    for line in open(path):
        words = line.split()
        if not words or words[0].startswith('#'):
            out.append(line.rstrip('\n'))
            continue
        number += 1
        if len(words) > 2 and words[-2] == '@':
            words = words[:-2]
        out.append(' '.join(words + ['@', outcomes[number]]))
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
