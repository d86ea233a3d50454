"""What the tests that drive the practice board share: its log's click lines, Wine's
path for a log file, the failure that a check raises, the rule of the game that joins
two tiles, and how its tiles move after a join."""
import os
import re
from collections import deque

COLUMNS, ROWS = 19, 11

# click <ms> <screenX> <screenY> <col> <row> <result> <sent>
CLICK_RE = re.compile(r"^click (\d+(?:\.\d+)?) (-?\d+) (-?\d+) (\d+) (\d+) (\w+) (\d+)$")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def win_path(path):
    """Wine maps drive Z: to the Unix root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def cell_xy(index):
    return index % COLUMNS + 1, index // COLUMNS + 1


def linkable(grid, a, b, ring=True):
    """Breadth-first search over (cell, heading, turns): at most two turns, through empty
    cells, and through the ring of cells round the board when `ring`."""
    (ax, ay), (bx, by) = cell_xy(a), cell_xy(b)
    if a == b:
        return False

    def passable(x, y):
        if x in (0, COLUMNS + 1) or y in (0, ROWS + 1):
            return ring
        return grid[(y - 1) * COLUMNS + x - 1] == 0

    steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    queue = deque((ax, ay, d, 0) for d in range(4))
    seen = set(queue)
    while queue:
        x, y, d, turns = queue.popleft()
        nx, ny = x + steps[d][0], y + steps[d][1]
        if not (0 <= nx <= COLUMNS + 1 and 0 <= ny <= ROWS + 1):
            continue
        if (nx, ny) == (bx, by):
            return True
        if not passable(nx, ny):
            continue
        for nd in range(4):
            if steps[nd] == (-steps[d][0], -steps[d][1]):
                continue
            state = (nx, ny, nd, turns + (nd != d))
            if state[3] <= 2 and state not in seen:
                seen.add(state)
                queue.append(state)
    return False


def fallen(grid, a, b, fall):
    """The board once the tiles moved into the cells `a` and `b` of a join, both already
    empty in `grid`: "down", each column that lost a tile closes up downwards (the cells
    above a gap one lower for each gap below them, empty cells at the top); "left", each
    row closes up to the left (empty cells at the right end); None, no move."""
    grid = list(grid)
    if fall is None:
        return grid
    gaps = {a, b}
    if fall == "down":
        lines = {i % COLUMNS: [r * COLUMNS + i % COLUMNS for r in range(ROWS)] for i in (a, b)}
    else:
        lines = {i // COLUMNS: [i // COLUMNS * COLUMNS + c for c in range(COLUMNS)] for i in (a, b)}
    for cells in lines.values():
        kept = [grid[i] for i in cells if i not in gaps]
        padding = [0] * (len(cells) - len(kept))
        for i, k in zip(cells, padding + kept if fall == "down" else kept + padding):
            grid[i] = k
    return grid
