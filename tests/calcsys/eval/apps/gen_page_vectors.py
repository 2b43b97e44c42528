#!/usr/bin/env python3
"""Reference model of the document screen's page geometry, and generator of
page_vectors.txt.

A document is a list of lines, each with a kind, a height in pixels and a
token count. The page is the 128 x 56 area above the function-key bar; a
line of height h whose top is at y covers rows y .. y + h - 1. The model
knows nothing of the C++ code; it follows the screen's rules:

fit (keeping the current line visible, before every redraw):
  1. with a title line directly above the current line and the top at 8,
     nothing changes;
  2. h the current line's height, y the top: when h > 56, y + h >= 56 and
     y < 1 nothing changes; when y + h >= 57, y = 56 - h (0 when h >= 57);
     when y < 0, y = 0;
  3. when the last line ends above row 56 the top moves down so that it
     ends at row 56;
  4. when line 0 would start below row 0 the top moves up by that gap.

key (up 30018, down 30023, page up 30052, page down 30053, 7 first line,
8 last line, 24 previous line, 25 next line), then fit, then placement:
  see scroll_key below.

visible (the line editor keeping its cursor row y on screen, line height h).

placement: the current line at its top, the following lines downward while
their top is above row 56, the preceding lines upward while the previous
top is at least 1.

Lines:
  fit   DOC CUR TOP -> TOP'
  key   DOC CUR TOP KEY COL -> CUR' TOP' COL' RESET START MENUS FITTOP DRAWN
  vis   TOP Y H -> TOP'
DOC is kind:height:tokens joined by commas (T title, P plain text,
M mathematical text, I calculation input, R result, S separator, H strip
header). RESET 1 when the input is reset, START the line shown from its
start (-1 none), MENUS 1 when the menus above the base are dropped, DRAWN
index@row joined by commas in drawing order.

Run:  python3 gen_page_vectors.py > page_vectors.txt
"""

import random

AREA = 56
UP, DOWN, PAGE_UP, PAGE_DOWN = 30018, 30023, 30052, 30053
FIRST, LAST, PREVIOUS, NEXT = 7, 8, 24, 25
KEYS = [UP, DOWN, PAGE_UP, PAGE_DOWN, FIRST, LAST, PREVIOUS, NEXT]


def fit(doc, cur, top):
    heights = [h for _, h, _ in doc]
    if cur >= 1 and doc[cur - 1][0] == 'T' and top == 8:
        return top
    h = heights[cur]
    y = top
    if h > AREA and y + h >= AREA and y < 1:
        return top
    if y + h >= AREA + 1:
        y = 0 if h >= AREA + 1 else AREA - h
    if y < 0:
        y = 0
    bottom = y + sum(heights[cur:])
    if bottom < AREA:
        y += AREA - bottom
    first = y - sum(heights[:cur])
    if first > 0:
        y -= first
    return y


def is_text(kind):
    return kind in ('P', 'M')


def keeps_column(doc, old, new, column):
    if doc[old][0] != 'P' or doc[new][0] not in ('P', 'T'):
        return 0
    if column < 20:
        return column
    if column == 20 and doc[old][2] < 21 and doc[new][2] < 21:
        return column
    return 0


def scroll_key(doc, cur, top, key, column):
    """(cur, top, column, reset, start, menus) after the key."""
    n = len(doc)
    heights = [h for _, h, _ in doc]
    h = heights[cur]
    if key == UP and top < 0:
        return cur, min(top + 8, 0), column, 0, -1, 0
    if key == DOWN and top + h > AREA:
        return cur, max(top - 8, AREA - h), column, 0, -1, 0
    menus = 0
    if key in (UP, PREVIOUS):
        if cur == 0:
            return cur, top, column, 0, -1, 0
        new = cur - 1
        new_top = top - heights[new]
        if heights[new] > AREA:
            new_top = AREA - heights[new]
        new_column = keeps_column(doc, cur, new, column)
    elif key in (DOWN, NEXT):
        if cur == n - 1:
            return cur, top, column, 0, -1, 0
        new = cur + 1
        new_top = top + h
        new_column = keeps_column(doc, cur, new, column)
    elif key == PAGE_UP:
        new, acc = cur, top
        while new > 0 and acc - heights[new - 1] >= 0:
            acc -= heights[new - 1]
            new -= 1
        if new == cur and cur != 0:
            new = cur - 1
        new_top = AREA - heights[new]
        new_column = 0
        menus = 1
    elif key == PAGE_DOWN:
        new, acc = cur, top
        while new < n - 1 and acc + heights[new] < AREA:
            acc += heights[new]
            new += 1
        if new == cur and cur != n - 1:
            new = cur + 1
        new_top = 0
        new_column = 0
        menus = 1
    elif key == FIRST:
        new, new_top, new_column = 0, 0, 0
    else:
        new = n - 1
        new_top = AREA - heights[new] if heights[new] > AREA else top
        new_column = 0
    reset = 1
    if key not in (FIRST, LAST) and is_text(doc[cur][0]) and is_text(doc[new][0]):
        reset = 0
    start = new
    if doc[new][0] == 'T':
        start = new + 1 if new + 1 < n else -1
    if start >= 0 and doc[start][0] not in ('I', 'R'):
        start = -1
    return new, new_top, new_column, reset, start, menus


def placement(doc, cur, top):
    heights = [h for _, h, _ in doc]
    drawn = [(cur, top)]
    y = top + heights[cur]
    i = cur + 1
    while i < len(doc) and y < AREA:
        drawn.append((i, y))
        y += heights[i]
        i += 1
    y = top
    i = cur - 1
    while i >= 0 and y >= 1:
        y -= heights[i]
        drawn.append((i, y))
        i -= 1
    return drawn


def visible(top, y, h):
    if y < 0:
        top += -y
    elif y > 48:
        top -= y - 48
    if y < 9 and top < 0:
        top = 0 if top >= -9 else top + 9
    if y >= 39 and top + h >= AREA + 1:
        top = top - 10 if top + h - AREA > 10 else AREA - h
    return top


def random_line(rng, kinds='PPMIIRRSH'):
    kind = rng.choice(kinds)
    if kind == 'R':
        h = rng.choice([8, 8, 16, 24, 40, 64, 90])
    elif kind in ('I', 'M'):
        h = rng.choice([8, 8, 16, 24, 32, 72])
    elif kind == 'H':
        h = 12
    else:
        h = 8
    tokens = 0 if kind in ('R', 'S') else rng.choice([0, 3, 19, 20, 21, 25])
    return (kind, h, tokens)


def random_doc(rng, kinds='PPMIIRRSH'):
    n = rng.randint(1, 14)
    doc = [random_line(rng, kinds) for _ in range(n)]
    if rng.random() < 0.25:
        doc[0] = ('T', 8, 0)
        if n == 1:
            doc.append(('P', 8, 0))
    return doc


def doc_text(doc):
    return ','.join('%s:%d:%d' % line for line in doc)


def main():
    rng = random.Random(1117)
    print('# Document page geometry: written by gen_page_vectors.py (reference model).')
    for _ in range(400):
        doc = random_doc(rng)
        cur = rng.randrange(len(doc))
        top = rng.choice([-40, -8, -1, 0, 0, 8, 8, 20, 40, 50, 60])
        print('fit %s %d %d -> %d' % (doc_text(doc), cur, top, fit(doc, cur, top)))
    for case in range(1500):
        # One case in five is mostly text, where the remembered column counts.
        doc = random_doc(rng, 'PPPPMI' if case % 5 == 0 else 'PPMIIRRSH')
        cur = rng.randrange(len(doc))
        if doc[cur][0] == 'T':
            cur = 1
        top = fit(doc, cur, rng.choice([-60, -16, 0, 8, 20, 40, 56]))
        key = rng.choice(KEYS)
        column = rng.choice([0, 5, 19, 20, 21, 30])
        new, new_top, new_column, reset, start, menus = scroll_key(doc, cur, top, key, column)
        fitted = fit(doc, new, new_top)
        drawn = ','.join('%d@%d' % d for d in placement(doc, new, fitted))
        print('key %s %d %d %d %d -> %d %d %d %d %d %d %d %s' % (
            doc_text(doc), cur, top, key, column,
            new, new_top, new_column, reset, start, menus, fitted, drawn))
    for _ in range(200):
        h = rng.choice([8, 16, 40, 56, 64, 100])
        top = rng.choice([-50, -20, -9, -5, 0, 10, 30])
        y = rng.choice([-10, -1, 0, 4, 8, 9, 20, 38, 39, 48, 49, 60])
        print('vis %d %d %d -> %d' % (top, y, h, visible(top, y, h)))


if __name__ == '__main__':
    main()
