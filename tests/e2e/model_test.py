#!/usr/bin/env python3
"""Checks the end-to-end harness's model of the tick (harness.first_pair, tick_pairs) on
its own, without Wine: chosen boards with known answers, and the joining rule against a
second, brute-force method on many generated boards. Exit status 0 when all hold."""
import itertools
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import COLUMNS, ROWS, fallen, first_pair, learning_pairs, linkable, moving_pairs, tick_pairs  # noqa: E402


def board(*tiles):
    """A board with (column, row, kind) tiles; everything else empty."""
    cells = [0] * (COLUMNS * ROWS)
    for c, r, k in tiles:
        cells[(r - 1) * COLUMNS + c - 1] = k
    return cells


def index(c, r):
    return (r - 1) * COLUMNS + c - 1


def joined_by_corners(cells, a, b, ring=False):
    """Brute force: a path of at most three straight legs A-P-Q-B, any of them empty, with
    every cell strictly inside each leg empty and P, Q empty unless they are A or B. With
    `ring` the legs may also run on the ring of cells round the board (columns 0 and 20,
    rows 0 and 12), which are always empty."""
    (ac, ar), (bc, br) = divmod(a, COLUMNS)[::-1], divmod(b, COLUMNS)[::-1]
    a_, b_ = (ac + 1, ar + 1), (bc + 1, br + 1)

    def free(p):
        if p in (a_, b_):
            return True
        if not (1 <= p[0] <= COLUMNS and 1 <= p[1] <= ROWS):
            return ring
        return cells[index(*p)] == 0

    def clear(p, q):  # a straight leg, ends excluded
        if p[0] != q[0] and p[1] != q[1]:
            return False
        steps = max(abs(p[0] - q[0]), abs(p[1] - q[1]))
        return all(free((p[0] + (q[0] - p[0]) * i // steps, p[1] + (q[1] - p[1]) * i // steps))
                   for i in range(1, steps))

    out = 1 if ring else 0
    points = list(itertools.product(range(1 - out, COLUMNS + 1 + out), range(1 - out, ROWS + 1 + out)))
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
    walled = board((1, 1, 3), (3, 1, 3), (2, 1, 8), (1, 2, 9), (2, 2, 10), (3, 2, 11))
    check(first_pair(walled) is None, "a pair joined only round the outside of the board is never taken")
    check(tick_pairs(board((1, 1, 5), (2, 1, 5), (1, 2, 6), (2, 2, 6), (5, 5, 7))) ==
          ([((1, 1), (2, 1)), ((1, 2), (2, 2))], 1), "pairs tick by tick, the odd tile stays")

    # The same under the ring rule: a path may run round the outside, still two turns at most.
    check(first_pair(walled, ring=True) == (index(1, 1), index(3, 1)), "ring: over the top of row 1")
    def full_board(holes, *pairs):
        """Every cell a kind of its own but the holes (empty) and the (column, row, kind) tiles."""
        cells = [100 + i for i in range(COLUMNS * ROWS)]
        for c, r in holes:
            cells[index(c, r)] = 0
        for c, r, k in pairs:
            cells[index(c, r)] = k
        return cells

    corners = full_board((), (1, 1, 1), (19, 11, 1), (19, 1, 2), (19, 6, 2), (1, 11, 3), (12, 11, 3))
    check(first_pair(corners) is None, "a full board: no pair inside")
    check(first_pair(corners, ring=True) == (index(19, 1), index(19, 6)),
          "ring: corners across the board never join (three turns); down column 20 they do")
    check(tick_pairs(corners, ring=True) == ([((19, 1), (19, 6)), ((1, 11), (12, 11))], 205),
          "ring: pair by pair, along row 12 next; the opposite corners stay")
    # Only the columns above A (4, 5) and B (12, 3) are open, up to row 1.
    over_the_top = full_board(((4, 1), (4, 2), (4, 3), (4, 4), (12, 1), (12, 2)), (4, 5, 7), (12, 3, 7))
    check(first_pair(over_the_top) is None, "two columns open to the top: no pair inside")
    check(first_pair(over_the_top, ring=True) == (index(12, 3), index(4, 5)),
          "ring: up both columns and along row 0")
    # Up to row 0, along it to column 20, down, back along row 7: three turns.
    round_the_corner = full_board(((2, 1), (2, 2), (2, 3), (2, 4), (19, 7)), (2, 5, 7), (18, 7, 7))
    check(first_pair(round_the_corner, ring=True) is None, "ring: never three turns")

    # While the game's rule is unknown: the pairs inside first, then one trial round the
    # outside; after a taken trial the ring rule without more trials, after a refused one
    # the same pair (still in the model) once more, then the inside rule.
    learning = board((1, 1, 1), (3, 1, 1), (2, 1, 8), (1, 2, 9), (2, 2, 10), (3, 2, 11),  # 1 over the top only
                     (17, 11, 5), (19, 11, 5), (18, 11, 12), (17, 10, 13), (18, 10, 14), (19, 10, 15),  # 5 below only
                     (10, 5, 4), (12, 5, 4))  # 4 inside
    check(learning_pairs(learning, game_ring=True) ==
          ([((10, 5), (12, 5)), ((1, 1), (3, 1)), ((17, 11), (19, 11))], [1], 8),
          "learning in a game that joins round the outside: inside pair, one trial, then the ring rule")
    check(learning_pairs(learning, game_ring=False) ==
          ([((10, 5), (12, 5)), ((1, 1), (3, 1)), ((1, 1), (3, 1))], [1, 2], 12),
          "learning in a game that joins inside only: the refused trial pair twice, then no more")
    check(learning_pairs(walled, game_ring=True) == ([((1, 1), (3, 1))], [0], 4),
          "a trial as the very first pair")
    cleared = board((4, 4, 2), (6, 6, 2))
    check(learning_pairs(cleared, game_ring=False) == ([((4, 4), (6, 6))], [], 0), "no trial without a pair round the outside")

    # A game whose tiles move into a join's gaps: both gaps close, in one column or row or in
    # two, whatever the order of the pair's cells.
    column = board((5, 1, 11), (5, 2, 12), (5, 7, 13), (6, 1, 14))  # (5, 3) and (5, 6) just joined
    for a, b in ((index(5, 3), index(5, 6)), (index(5, 6), index(5, 3))):
        check(fallen(column, a, b, "down") == board((5, 3, 11), (5, 4, 12), (5, 7, 13), (6, 1, 14)),
              "down: the cells above both gaps two lower, those between them one, the rest stay")
    row = board((1, 9, 1), (2, 9, 2), (4, 9, 4), (5, 9, 5), (7, 9, 7), (8, 10, 8))  # (3, 9) and (6, 9) joined
    check(fallen(row, index(6, 9), index(3, 9), "left") == board((1, 9, 1), (2, 9, 2), (3, 9, 4), (4, 9, 5),
                                                                 (5, 9, 7), (8, 10, 8)),
          "left: the row closes up, empty cells at its end")
    two = board((2, 1, 3), (9, 4, 4))  # (2, 5) and (9, 5) joined
    check(fallen(two, index(2, 5), index(9, 5), "down") == board((2, 2, 3), (9, 5, 4)), "down: two columns")
    check(fallen(two, index(2, 5), index(9, 5), "left") == two, "left: nothing right of the gaps")
    closing = board((1, 1, 1), (2, 1, 1), (3, 1, 2), (1, 2, 2))
    check(moving_pairs(closing, "left") == ([((1, 1), (2, 1)), ((1, 1), (1, 2))], 0),
          "the next pair is taken where its tile moved to")
    check(tick_pairs(closing) == ([((1, 1), (2, 1)), ((3, 1), (1, 2))], 0), "a still game: where it was")

    # The joining rule against the brute force, on boards from sparse to full, every third
    # one with its tiles mostly on the outer two lines, under both rules.
    rng = random.Random(2026)
    compared = {False: 0, True: 0}
    joined = {False: 0, True: 0}
    ring_only = 0
    for round_ in range(60):
        fill = rng.choice((10, 30, 50, 70, 90))

        def tile(i):
            c, r = i % COLUMNS + 1, i // COLUMNS + 1
            edge = c <= 2 or c >= COLUMNS - 1 or r <= 2 or r >= ROWS - 1
            share = fill if round_ % 3 or edge else fill // 5
            return rng.randint(1, 3) if rng.randrange(100) < share else 0
        cells = [tile(i) for i in range(COLUMNS * ROWS)]
        tiles = [i for i, k in enumerate(cells) if k]
        for _ in range(30):
            if len(tiles) < 2:
                break
            a, b = rng.sample(tiles, 2)
            for ring in (False, True):
                fast = linkable(cells, a, b, ring=ring)
                check(fast == joined_by_corners(cells, a, b, ring),
                      f"joining rule (ring={ring}) on {cells} between {a} and {b}")
                compared[ring] += 1
                joined[ring] += fast
            ring_only += linkable(cells, a, b, ring=True) and not linkable(cells, a, b, ring=False)
    for ring in (False, True):
        check(joined[ring] > 100 and compared[ring] - joined[ring] > 100,
              f"too few cases of either answer (ring={ring}): {joined[ring]} of {compared[ring]}")
    check(ring_only > 50, f"too few pairs joined only round the outside: {ring_only}")
    print(f"model of the tick: chosen boards and {compared[False]} pairs under each rule "
          f"({joined[False]} joined inside, {joined[True]} with the ring) agree")


if __name__ == "__main__":
    main()
