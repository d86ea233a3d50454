#!/usr/bin/env python3
"""Checks the end-to-end harness's model of the tick (harness.first_pair, tick_pairs) on
its own, without Wine: chosen boards with known answers, and the joining rule against a
second, brute-force method on many generated boards. Exit status 0 when all hold."""
import itertools
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import COLUMNS, ROWS, first_pair, linkable, tick_pairs  # noqa: E402


def board(*tiles):
    """A board with (column, row, kind) tiles; everything else empty."""
    cells = [0] * (COLUMNS * ROWS)
    for c, r, k in tiles:
        cells[(r - 1) * COLUMNS + c - 1] = k
    return cells


def index(c, r):
    return (r - 1) * COLUMNS + c - 1


def joined_by_corners(cells, a, b):
    """Brute force: a path of at most three straight legs A-P-Q-B, any of them empty, with
    every cell strictly inside each leg empty and P, Q empty unless they are A or B."""
    (ac, ar), (bc, br) = divmod(a, COLUMNS)[::-1], divmod(b, COLUMNS)[::-1]
    a_, b_ = (ac + 1, ar + 1), (bc + 1, br + 1)

    def free(p):
        return p in (a_, b_) or cells[index(*p)] == 0

    def clear(p, q):  # a straight leg, ends excluded
        if p[0] != q[0] and p[1] != q[1]:
            return False
        steps = max(abs(p[0] - q[0]), abs(p[1] - q[1]))
        return all(free((p[0] + (q[0] - p[0]) * i // steps, p[1] + (q[1] - p[1]) * i // steps))
                   for i in range(1, steps))

    points = list(itertools.product(range(1, COLUMNS + 1), range(1, ROWS + 1)))
    for p in points:
        if (p[0] != a_[0] and p[1] != a_[1]) or not free(p) or not clear(a_, p):
            continue
        for q in (q for q in ((p[0], b_[1]), (b_[0], p[1])) if free(q)):
            if clear(p, q) and clear(q, b_):
                return True
    return False


def check(condition, what):
    if not condition:
        print(f"FAIL {what}")
        sys.exit(1)


def main():
    # Chosen boards, with what the tick must do.
    check(first_pair(board((1, 1, 1), (19, 11, 1), (2, 1, 2), (3, 1, 2))) == (index(1, 1), index(19, 11)),
          "the first cell in order goes first, however far its partner")
    check(first_pair(board((5, 3, 4), (9, 3, 4), (5, 8, 4))) == (index(5, 3), index(9, 3)),
          "the partner with the smaller cell number")
    check(first_pair(board((1, 1, 3), (3, 1, 3), (2, 1, 8), (1, 2, 9), (2, 2, 10), (3, 2, 11))) is None,
          "a pair joined only round the outside of the board is never taken")
    check(tick_pairs(board((1, 1, 5), (2, 1, 5), (1, 2, 6), (2, 2, 6), (5, 5, 7))) ==
          ([((1, 1), (2, 1)), ((1, 2), (2, 2))], 1), "pairs tick by tick, the odd tile stays")

    # The joining rule against the brute force, on boards from sparse to full.
    rng = random.Random(2026)
    compared = joined = 0
    for _ in range(60):
        fill = rng.choice((10, 30, 50, 70, 90))
        cells = [rng.randint(1, 3) if rng.randrange(100) < fill else 0 for _ in range(COLUMNS * ROWS)]
        tiles = [i for i, k in enumerate(cells) if k]
        for _ in range(40):
            if len(tiles) < 2:
                break
            a, b = rng.sample(tiles, 2)
            fast = linkable(cells, a, b, ring=False)
            check(fast == joined_by_corners(cells, a, b), f"joining rule on {cells} between {a} and {b}")
            compared += 1
            joined += fast
    check(joined > 100 and compared - joined > 100, f"too few cases of either answer: {joined} of {compared}")
    print(f"model of the tick: chosen boards and {compared} pairs ({joined} joined) agree")


if __name__ == "__main__":
    main()
