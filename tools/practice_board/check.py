#!/usr/bin/env python3
"""Runs the practice board under Wine and checks it from outside.

    source scripts/wine-env.sh; wine_prefix_setup; xvfb_start
    python3 tools/practice_board/check.py build/win/tools/practice_board/practice_board.exe

The probe (practice_probe.exe, next to the board unless given as the second argument)
does the clicking and the pixel checks; this script starts the boards, chooses the
steps, and replays every logged click against its own model of the rules.
Exit status: 0 passed, 1 failed, 77 no X display.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from collections import Counter
from board_log import CLICK_RE, Failure, cell_xy, check, fallen, linkable, win_path

COLUMNS, ROWS = 19, 11
RESULTS = {"select", "deselect", "remove", "move", "miss", "empty", "dropped", "lobby", "busy"}


def log_lines(path):
    try:
        with open(path, encoding="ascii") as f:
            text = f.read()
    except FileNotFoundError:
        return []
    return text.split("\n")[:-1]  # whole lines only


def wait_for_line(path, prefix, process, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for line in log_lines(path):
            if line.startswith(prefix):
                return line
        if process.poll() is not None:
            raise Failure(f"the board exited ({process.returncode}) before a '{prefix}' line")
        time.sleep(0.02)
    raise Failure(f"no '{prefix}' line after {timeout} s")


def cell_at(x, y):
    """The cell whose picture holds the outer-relative point (26 x 30 pixels from
    (14 + 31(c - 1), 185 + 35(r - 1))), (0, 0) in a gap or outside the board."""
    column, dx = divmod(x - 14, 31)
    row, dy = divmod(y - 185, 35)
    if 0 <= column < COLUMNS and 0 <= row < ROWS and dx < 26 and dy < 30:
        return column + 1, row + 1
    return 0, 0


def parse_board(line):
    numbers = [int(v) for v in line.split()[1:]]
    check(len(numbers) == COLUMNS * ROWS, f"board line with {len(numbers)} numbers")
    return numbers


def cells_of(grid):
    return {i for i, k in enumerate(grid) if k}


def check_rearranged(before, after, ring):
    """A rearrangement: the same tiles on the same cells, and now a pair can be joined."""
    check(cells_of(after) == cells_of(before) and sorted(after) == sorted(before),
          f"the rearranged board {after} is not the tiles of {before} on their cells")
    check(first_linkable_pair(after, ring) is not None, f"no pair can be joined after the rearrangement: {after}")


def check_smaller_round(first, board):
    """Round 2 of --next-round-tiles: fewer tiles, in pairs of the first board's kinds, on
    the cells the first board left empty as far as they go."""
    tiles, empty = len(cells_of(board)), len(first) - len(cells_of(first))
    check(0 < tiles < len(cells_of(first)), f"round 2 has {tiles} tiles, the first board {len(cells_of(first))}")
    kinds = Counter(k for k in board if k)
    check(set(kinds) <= set(first) and all(n % 2 == 0 for n in kinds.values()),
          f"round 2's kinds {dict(kinds)} are not pairs of the first board's")
    shared = len(cells_of(board) & cells_of(first))
    check(shared == max(0, tiles - empty), f"round 2 puts {shared} of {tiles} tiles on cells of the first board, "
          f"which left {empty} empty")


def check_route(grid, places, a, b, ring):
    """A join's logged path: from cell a to cell b, straight segments, at most two turns,
    through empty cells (round the outside only with `ring`)."""
    check(len(places) >= 2 and places[0] == cell_xy(a) and places[-1] == cell_xy(b),
          f"the path {places} does not run from {cell_xy(a)} to {cell_xy(b)}")
    check(len(places) <= 4, f"the path {places} turns more than twice")
    for (c1, r1), (c2, r2) in zip(places, places[1:]):
        check((c1 == c2) != (r1 == r2), f"the path {places} has a segment that is not straight")
        steps = max(abs(c2 - c1), abs(r2 - r1))
        for s in range(1, steps + 1):
            c, r = c1 + (c2 - c1) * s // steps, r1 + (r2 - r1) * s // steps
            if (c, r) == cell_xy(b):
                continue
            outside = c in (0, COLUMNS + 1) or r in (0, ROWS + 1)
            check(0 <= c <= COLUMNS + 1 and 0 <= r <= ROWS + 1, f"the path {places} leaves the ring")
            check(ring if outside else grid[(r - 1) * COLUMNS + c - 1] == 0,
                  f"the path {places} runs through {(c, r)}, which is no way")


def parse_places(line):
    return [tuple(int(v) for v in word.split(",")) for word in line.split()[1:]]


def replay(lines, pos, size, ring=True, smaller=False, lobby=False, fall=None, busy_after_join=False):
    """Checks the log's shape and every click's answer against the rules (`ring`: whether a
    path may run round the outside; `smaller`: round 2 is smaller than the first board, not
    the first board again; `lobby`: a lobby shows first, until "lobby over"; `fall`: how the
    tiles move after a join, "down", "left" or None; `busy_after_join`: the game draws its
    joins or rests after them, taking no click until "ready"). Returns a summary."""
    check(len(lines) >= 3, "log too short")
    start = lines[0].split()
    check(start[0] == "start" and len(start) == 8, f"bad start line: {lines[0]}")
    left, top, width, height, off_x, off_y, tiles = map(int, start[1:])
    check((left, top) == pos and (width, height) == size, f"window at {left},{top} size {width}x{height}")
    check(0 < off_x < 14 and 0 < off_y < 185, f"client offset {off_x},{off_y} would hide tiles")
    check(re.fullmatch(r"window [0-9a-f]+ \d+", lines[1]) is not None, f"bad window line: {lines[1]}")
    check(lines[2].startswith("board "), "no board line after start")
    grid = parse_board(lines[2])
    check(sum(k != 0 for k in grid) == tiles, "start line's tile count differs from the board")
    check(lines[-1] == "exit" and lines[-2].startswith("board "), "log does not end with board and exit")

    first = list(grid)
    # pending: the event whose board line comes next ("remove", "fell", "shuffled" or "round 2").
    selected, last_ms, counts, pending = None, 0.0, {}, None
    # in_lobby: the lobby shows; shuffling: the in-between pictures of that rearrangement show.
    in_lobby, shuffling = lobby, None
    # The last join's cells while it is drawn or rested after (busy to clicks); whether its
    # tiles have yet to move.
    joined, in_join, fall_due, path_drawn = None, False, False, False
    # The hint: its cells while shown, whether this board had one, since when the board is
    # still (ms), and whether a click on a framed tile must end it before the next click.
    hint, hinted, still_since, hint_must_end = None, False, 0.0, False
    for line in lines[3:-2]:  # the last two: the board at exit, and exit
        if pending:
            check(line.startswith("board "), f"no board line after '{pending}': {line}")
            board = parse_board(line)
            hinted = False
            if pending == "remove":
                check(board == grid, f"after a removal expected the board {grid}, got: {line}")
                if not any(grid):
                    counts["cleared-expected"] = True
            elif pending == "fell":
                want = fallen(grid, *joined, fall)
                check(board == want, f"after the tiles fell {fall} expected the board {want}, got: {line}")
            elif pending == "shuffled":
                check_rearranged(grid, board, ring)
            elif smaller:
                check_smaller_round(first, board)
            else:
                check(board == first, f"round 2 is not the first board again: {line}")
            if pending not in ("remove", "fell"):
                selected = None  # the game forgets the selection with the tiles
            grid, pending = board, None
            continue
        if line.startswith("path "):
            check(in_join and not path_drawn, f"{line} without a join being drawn")
            check_route(grid, parse_places(line), *joined, ring)
            path_drawn = True
            counts["path"] = counts.get("path", 0) + 1
            continue
        if line.startswith("fading "):
            check(in_join and parse_places(line) == [cell_xy(i) for i in joined], f"{line} without that join")
            counts["fading"] = counts.get("fading", 0) + 1
            continue
        if line == "fell":
            check(fall_due, "'fell' without a join whose tiles are to move")
            fall_due, pending = False, "fell"
            counts["fell"] = counts.get("fell", 0) + 1
            continue
        if line == "ready":
            check(in_join and not fall_due, "'ready' before the join was over")
            in_join = False
            counts["ready"] = counts.get("ready", 0) + 1
            continue
        m = re.fullmatch(r"hint (\d+\.\d+) (\d+) (\d+) (\d+) (\d+)", line)
        if m:
            c1, r1, c2, r2 = map(int, m.groups()[1:])
            cells = ((r1 - 1) * COLUMNS + c1 - 1, (r2 - 1) * COLUMNS + c2 - 1)
            check(hint is None and not hinted, f"{line}: a second hint on one board")
            check(not (in_join or fall_due or in_lobby or shuffling), f"{line} while the game is busy")
            check(cells == first_linkable_pair(grid, ring), f"{line}: not the first pair the game joins")
            check(float(m.group(1)) >= still_since + 1000 - 15, f"{line}: the board still since {still_since} ms")
            hint, hinted = cells, True
            counts["hint"] = counts.get("hint", 0) + 1
            continue
        if line == "hint over":
            check(hint is not None, "'hint over' without a hint")
            hint, hint_must_end = None, False
            counts["hint over"] = counts.get("hint over", 0) + 1
            continue
        if line == "cleared":
            check(counts.pop("cleared-expected", False), "'cleared' with tiles left")
            counts["cleared"] = 1
            continue
        if line == "lobby over":
            check(in_lobby, "'lobby over' without a lobby, or twice")
            in_lobby, counts["lobby over"] = False, 1
            still_since = last_ms
            continue
        m = re.fullmatch(r"shuffling (\d+)", line)
        if m:
            check(shuffling is None and int(m.group(1)) == counts.get("shuffled", 0) + 1, f"{line} out of turn")
            check(any(grid) and first_linkable_pair(grid, ring) is None, f"{line} while a pair can be joined")
            shuffling, selected = int(m.group(1)), None
            counts["shuffling"] = counts.get("shuffling", 0) + 1
            continue
        m = re.fullmatch(r"shuffled (\d+)", line)
        if m:
            counts["shuffled"] = counts.get("shuffled", 0) + 1
            check(int(m.group(1)) == counts["shuffled"] <= 3, f"{line}: rearrangement {counts['shuffled']}")
            check(shuffling in (None, counts["shuffled"]), f"{line} after 'shuffling {shuffling}'")
            shuffling = None
            check(any(grid) and first_linkable_pair(grid, ring) is None, f"{line} while a pair can be joined")
            pending = line.split()[0]
            continue
        if line == "round 2":
            check("cleared" in counts and "round 2" not in counts, "'round 2' before 'cleared', or twice")
            counts["round 2"], pending = 1, line
            continue
        m = re.fullmatch(r"moved (-?\d+) (-?\d+)", line)
        if m:
            left, top = int(m.group(1)), int(m.group(2))
            continue
        if re.fullmatch(r"resized \d+ \d+", line):
            continue
        m = CLICK_RE.match(line)
        check(m is not None, f"unexpected log line: {line}")
        ms, sx, sy, column, row, result, _sent = m.groups()
        check(float(ms) >= last_ms, "click times go backwards")
        last_ms = float(ms)
        check(not hint_must_end, f"{line}: the hint was not over after a click on a framed tile")
        check(not fall_due or in_join, f"{line}: a click taken before the joined tiles moved")
        check(result in RESULTS, f"unknown result {result}")
        counts[result] = counts.get(result, 0) + 1
        column, row = int(column), int(row)
        check((column, row) == cell_at(int(sx) - left, int(sy) - top), f"wrong cell for {line}")
        if result == "dropped":
            continue
        if in_lobby:
            want = "lobby"
        elif shuffling is not None or in_join:
            want = "busy"
        elif column == 0:
            want = "miss"
        else:
            i = (row - 1) * COLUMNS + column - 1
            if grid[i] == 0:
                want, selected = "empty", None
            elif selected is None:
                want, selected = "select", i
            elif selected == i:
                want, selected = "deselect", None
            elif grid[selected] == grid[i] and linkable(grid, selected, i, ring):
                want, pending = "remove", "remove"
                grid[selected] = grid[i] = 0
                joined, in_join, fall_due = (selected, i), busy_after_join, fall is not None
                selected, still_since = None, last_ms
                path_drawn = False
            else:
                want, selected = "move", i
            # A click on a framed tile, or any join, ends the hint.
            hint_must_end = hint is not None and (i in hint or want == "remove")
        check(result == want, f"{line}: expected {want}")
    check(not pending, f"'{pending}' without a board line")
    check(not fall_due, "the last join's tiles never moved")
    check("cleared-expected" not in counts, "last tile removed without 'cleared'")
    check(parse_board(lines[-2]) == grid, "final board differs from the replay")
    return counts


def write_board(path, grid):
    with open(path, "w") as f:
        for r in range(ROWS):
            f.write(" ".join(f"{k:2d}" for k in grid[r * COLUMNS:(r + 1) * COLUMNS]) + "\n")


def crafted_board():
    """Kind 1 at both ends of the full top row (joined only round the outside), kind 2 at
    (10,6) and (10,8) walled in, one empty cell at (10,11), pairs of kinds 3..22 elsewhere."""
    grid = [0] * (COLUMNS * ROWS)
    special = {(1, 1): 1, (19, 1): 1, (10, 6): 2, (10, 8): 2, (10, 11): 0}
    rest = [i for i in range(len(grid)) if cell_xy(i) not in special]
    kinds = [3 + (p % 20) for p in range(len(rest) // 2) for _ in (0, 1)]
    random.Random(11).shuffle(kinds)
    for i, k in zip(rest, kinds):
        grid[i] = k
    for (c, r), k in special.items():
        grid[(r - 1) * COLUMNS + c - 1] = k
    check(linkable(grid, 0, 18) and not linkable(grid, 0, 18, ring=False), "fixture: ring pair")
    check(not linkable(grid, 5 * COLUMNS + 9, 7 * COLUMNS + 9), "fixture: walled-in pair")
    return grid


def stuck_board():
    """Kind 1 at both ends of the full top row as on the crafted board, a second full row
    below it, and kind 2 at (5,5) and (6,5); every other tile's kind is its own. Once kind 2
    is gone, only kind 1 is left to join, and only round the outside."""
    grid = [0] * (COLUMNS * ROWS)
    grid[:2 * COLUMNS] = range(3, 3 + 2 * COLUMNS)
    grid[0] = grid[COLUMNS - 1] = 1
    grid[4 * COLUMNS + 4] = grid[4 * COLUMNS + 5] = 2
    check(linkable(grid, 0, 18) and not linkable(grid, 0, 18, ring=False), "fixture: ring pair")
    grid[4 * COLUMNS + 4] = grid[4 * COLUMNS + 5] = 0
    check(first_linkable_pair(grid, ring=False) is None, "fixture: a pair left inside the board")
    grid[4 * COLUMNS + 4] = grid[4 * COLUMNS + 5] = 2
    return grid


def fall_board():
    """Column 5 holds kind 1 at rows 3 and 6 with two empty cells between and tiles above
    and below; row 9 holds kind 2 at columns 3 and 8 with four empty cells between and tiles
    either side; rows 10 and 11 are full. Both pairs join straight, and either way the tiles
    move, one gap lies in the other's moving cells."""
    grid = [0] * (COLUMNS * ROWS)
    for r, k in enumerate([3, 4, 1, 0, 0, 1, 5], start=1):
        grid[(r - 1) * COLUMNS + 4] = k
    for c, k in enumerate([6, 7, 2, 0, 0, 0, 0, 2, 8, 9, 10], start=1):
        grid[8 * COLUMNS + c - 1] = k
    rest = [3 + p % 10 for p in range(COLUMNS) for _ in (0, 1)]
    random.Random(5).shuffle(rest)
    grid[9 * COLUMNS:] = rest
    check(linkable(grid, 2 * COLUMNS + 4, 5 * COLUMNS + 4, ring=False), "fixture: the pair in column 5")
    check(linkable(grid, 8 * COLUMNS + 2, 8 * COLUMNS + 7, ring=False), "fixture: the pair in row 9")
    return grid


def fall_steps(fall):
    """Both pairs of the fall board, three more pairs where this model of the moves puts
    them, then random clicks: the replay checks every answer and every move."""
    def steps(grid):
        grid = list(grid)
        out = []
        for pair in [((5, 3), (5, 6)), ((3, 9), (8, 9))] + [None] * 3:
            a, b = pair or (cell_xy(i) for i in first_linkable_pair(grid))
            out += [f"cell:{a[0]},{a[1]}:select", f"cell:{b[0]},{b[1]}:remove"]
            ia, ib = ((r - 1) * COLUMNS + c - 1 for c, r in (a, b))
            grid[ia] = grid[ib] = 0
            grid = fallen(grid, ia, ib, fall)
        return out + ["pixels"] + random_cell_steps(grid, 30, 12) + ["pixels", "close"]
    return steps


def path_fade_steps(grid):
    """The first pair, its path and fade, a click while the game rests after it, then play
    on once it is ready."""
    a, b = first_linkable_pair(grid)
    c, r = cell_xy(next(i for i, k in enumerate(grid) if k and i not in (a, b)))
    return ["pair", "path", f"cell:{c},{r}:busy", "fade", f"cell:{c},{r}:busy", "wait:ready", "pixels",
            f"cell:{c},{r}:select", f"cell:{c},{r}:deselect", "close"]


def hint_steps(grid):
    """The hint on the first board, ended by a click on a framed tile and not shown again
    on that board; after a join the new board's hint, ended by its time."""
    a, _ = first_linkable_pair(grid)
    c, r = cell_xy(a)
    return ["hint", f"cell:{c},{r}:select", "wait:hint over", f"cell:{c},{r}:deselect", "sleep:1500", "pixels",
            "pair", "sleep:1300", "hint", "sleep:1500", "close"]


def dense_steps(grid):
    """--tiles 180 --kinds 45: four tiles of each of the 45 kinds."""
    kinds = Counter(k for k in grid if k)
    check(kinds == Counter({k: 4 for k in range(1, 46)}), f"the dense board's kinds: {dict(kinds)}")
    return ["pixels", "pair", "close"]


def mark_steps(grid):
    """The first tile selected and marked, let go and back to its picture; then a pair."""
    c, r = cell_xy(next(i for i, k in enumerate(grid) if k))
    return ["pixels", f"cell:{c},{r}:select", f"marked:{c},{r}", f"cell:{c},{r}:deselect", "pixels", "fastpair",
            "pixels", "close"]


def first_linkable_pair(grid, ring=True):
    for a in range(len(grid)):
        for b in range(a + 1, len(grid)):
            if grid[a] and grid[a] == grid[b] and linkable(grid, a, b, ring):
                return a, b
    return None


def random_cell_steps(grid, count, seed):
    rng = random.Random(seed)
    tiles = [i for i, k in enumerate(grid) if k]
    steps = []
    for _ in range(count):
        i = rng.choice(tiles) if rng.random() < 0.9 else rng.randrange(len(grid))
        c, r = cell_xy(i)
        steps.append(f"cell:{c},{r}:any")
    return steps


def scenario_random(grid):
    # The probe takes the first joinable pair in cell order, as first_linkable_pair does:
    # four pairs go, then another tile is selected and deselected.
    grid = list(grid)
    for _ in range(4):
        a, b = first_linkable_pair(grid)
        grid[a] = grid[b] = 0
    c, r = cell_xy(next(i for i, k in enumerate(grid) if k))
    # Clicks beside the pictures: in the gap right of (1,1), the gap below it, left of the
    # board, and right of the bottom-right picture. None selects anything.
    return ["pixels", "pair", "abspair", "abspair", "abspair", "pixels", "at:400,100:miss", "at:42,197:miss",
            "at:29,217:miss", "at:13,300:miss", "at:598,564:miss", "firstempty:empty",
            f"cell:{c},{r}:select", f"cell:{c},{r}:deselect", "move:50,60", "pixels", "close"]


SCENARIOS = [
    # name, board options, steps from the initial board, least counts in the log,
    # what the probe must report
    ("random", [], scenario_random,
     {"select": 5, "remove": 4, "deselect": 1, "miss": 5, "empty": 1}, r"one-pixel pairs: [1-9]"),
    ("crafted", ["--pos", "30,40", "--board", "@crafted"],
     # (1,1) at its picture's top-left pixel, (19,1) at its bottom-right one.
     lambda g: ["pixels", "at:14,185:select", "at:597,214:remove", "cell:10,6:select", "cell:10,8:move",
                "cell:10,8:deselect", "cell:10,11:empty", "pixels", "close"],
     {"remove": 1, "move": 1}, None),
    ("rules", ["--seed", "5", "--tiles", "80", "--kinds", "4"],
     lambda g: random_cell_steps(g, 60, 5) + ["pixels", "close"], {"remove": 3, "move": 3}, None),
    ("drop", ["--seed", "9", "--drop", "50", "--tiles", "40", "--kinds", "3"],
     lambda g: random_cell_steps(g, 30, 9) + ["close"], {"dropped": 5, "select": 1}, None),
    ("clear", ["--seed", "3", "--tiles", "2", "--kinds", "1"], lambda g: ["pixels", "pair", "pixels", "close"],
     {"remove": 1, "cleared": 1}, None),
    # Another frame and caption bar: the client area moves, the pictures must not.
    ("thick frame", ["--seed", "4", "--frame", "thick"], lambda g: ["pixels", "pair", "pixels", "close"],
     {"remove": 1}, None),
    # A dense board on it: four of each picture.
    ("tool frame", ["--seed", "6", "--frame", "tool", "--tiles", "180", "--kinds", "45"], dense_steps,
     {"remove": 1}, None),
    # The crafted board's pair round the outside is refused inside the board; a removal that
    # leaves it the only pair makes the game rearrange its tiles, by the same rule.
    ("no ring", ["--board", "@stuck", "--no-ring", "--shuffle", "50"],
     lambda g: ["cell:1,1:select", "cell:19,1:move", "cell:5,5:move", "cell:6,5:remove", "wait:shuffled",
                "pixels", "close"],
     {"move": 2, "remove": 1, "shuffled": 1}, None),
    # The selection marked over the picture, nothing round it; let go, the picture is back.
    ("mark over", ["--seed", "7", "--tiles", "40", "--mark", "over"],
     lambda g: mark_steps(g),
     {"select": 2, "deselect": 1, "remove": 1}, r"over the picture only"),
    # A lobby of pictures first; clicks on it change nothing; then the board as logged at start.
    ("lobby", ["--seed", "8", "--tiles", "40", "--lobby", "3000", "--drop-clicks", "2"],
     lambda g: ["lobby", "cell:2,2:lobby", "at:42,197:dropped", "wait:lobby over", "pixels", "pair", "close"],
     {"lobby": 1, "dropped": 1, "lobby over": 1, "remove": 1}, r"lobby: 45 pictures"),
    # Stuck after one removal: in-between pictures for 800 ms, busy to clicks, then the tiles
    # rearranged on their cells; every 4th click is lost.
    ("in between", ["--board", "@stuck", "--no-ring", "--shuffle", "50", "--shuffle-between", "800",
                    "--drop-every", "4"],
     lambda g: ["cell:1,1:select", "cell:19,1:move", "cell:5,5:move", "cell:6,5:dropped", "cell:6,5:remove",
                "wait:shuffling", "between", "cell:1,1:busy", "wait:shuffled", "pixels", "close"],
     {"dropped": 1, "busy": 1, "shuffling": 1, "shuffled": 1}, r"pictures of no tile, changing"),
    ("next round", ["--seed", "3", "--tiles", "8", "--kinds", "2", "--next-round", "50", "--next-round-tiles", "6"],
     lambda g: ["pair"] * 4 + ["wait:round 2", "pixels", "close"], {"remove": 4, "cleared": 1, "round 2": 1}, None),
    # A join's path round the outside, through the margin over the top row, for 1.5 s:
    # clicks meanwhile are lost; then a rest of 300 ms.
    ("path round the outside", ["--board", "@crafted", "--path", "1500", "--busy", "300"],
     lambda g: ["cell:1,1:select", "cell:19,1:remove", "path", "cell:10,6:busy", "wait:ready", "cell:10,6:select",
                "cell:10,6:deselect", "pixels", "close"],
     {"remove": 1, "path": 1, "busy": 1, "ready": 1}, r"path: 4 places, over both tiles' pictures and 0 empty"),
    # Path, fade and rest after a join on a random board.
    ("path and fade", ["--seed", "21", "--tiles", "40", "--kinds", "10", "--path", "1000", "--fade", "900",
                       "--busy", "1000"], path_fade_steps,
     {"remove": 1, "path": 1, "fading": 1, "busy": 2, "ready": 1}, r"fade: 3 in-between pictures"),
    # The tiles move after each join: down, or to the left.
    ("fall down", ["--board", "@fall", "--fall", "down"], fall_steps("down"), {"remove": 5, "fell": 5}, None),
    ("fall left", ["--board", "@fall", "--fall", "left"], fall_steps("left"), {"remove": 5, "fell": 5}, None),
    ("hint", ["--seed", "23", "--tiles", "40", "--kinds", "10", "--hint", "1500"], hint_steps,
     {"hint": 2, "hint over": 2, "remove": 1}, r"hint: .* framed alike"),
]


def run_scenario(name, options, make_steps, minimum, probe_says, board_exe, probe_exe, workdir):
    log = os.path.join(workdir, name + ".log")
    options = list(options)
    for fixture, make in (("@crafted", crafted_board), ("@stuck", stuck_board), ("@fall", fall_board)):
        if fixture in options:
            path = os.path.join(workdir, fixture[1:] + ".txt")
            write_board(path, make())
            options[options.index(fixture)] = win_path(path)
    pos = (100, 100)
    if "--pos" in options:
        pos = tuple(int(v) for v in options[options.index("--pos") + 1].split(","))
    began = time.monotonic()
    # Output goes to files, not pipes: a wineserver started by this command would hold a
    # pipe open for seconds after the program has gone.
    errors = open(os.path.join(workdir, name + ".stderr"), "w+")
    board = subprocess.Popen(["wine", board_exe, "--log", win_path(log)] + options,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors)
    try:
        wait_for_line(log, "start ", board, 30)
        startup = time.monotonic() - began
        initial = parse_board(wait_for_line(log, "board ", board, 5))
        steps = make_steps(initial)
        with open(os.path.join(workdir, name + ".probe"), "w+") as out:
            probe = subprocess.run(["wine", probe_exe, "--log", win_path(log)] + steps,
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, timeout=90)
            out.seek(0)
            said = out.read()
            for line in said.splitlines():
                print(f"  {line}")
        check(probe.returncode == 0, f"probe failed ({probe.returncode})")
        check(probe_says is None or re.search(probe_says, said), f"the probe did not report '{probe_says}'")
        code = board.wait(timeout=15)
        errors.seek(0)
        check(code == 0, f"board exit code {code}: {errors.read().strip()}")
        fall = options[options.index("--fall") + 1] if "--fall" in options else None
        counts = replay(log_lines(log), pos, (800, 600), ring="--no-ring" not in options,
                        smaller="--next-round-tiles" in options, lobby="--lobby" in options, fall=fall,
                        busy_after_join=any(o in options for o in ("--path", "--fade", "--busy")))
        for result, least in minimum.items():
            check(counts.get(result, 0) >= least, f"expected at least {least} '{result}', log has {counts}")
        print(f"ok   {name}: start line after {startup:.2f} s, clicks {dict(sorted(counts.items()))}")
    finally:
        if board.poll() is None:
            board.kill()
            board.wait()
        errors.close()


def run_bad_board(board_exe, workdir):
    path = os.path.join(workdir, "short.txt")
    with open(path, "w") as f:
        f.write("1 1\n" * 3)
    with open(os.path.join(workdir, "short.stderr"), "w+") as errors:
        done = subprocess.run(["wine", board_exe, "--board", win_path(path)],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors, timeout=30)
        errors.seek(0)
        message = errors.read().strip()
    check(done.returncode == 2 and "209" in message, f"short board file: exit {done.returncode}, stderr {message!r}")
    print("ok   a short board file is refused with exit code 2")


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    board_exe = os.path.abspath(sys.argv[1])
    probe_exe = os.path.abspath(sys.argv[2]) if len(sys.argv) == 3 else \
        os.path.join(os.path.dirname(board_exe), "practice_probe.exe")
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY: source scripts/wine-env.sh; wine_prefix_setup; xvfb_start")
        return 77
    began = time.monotonic()
    workdir = tempfile.mkdtemp(prefix="practice_board.")
    try:
        for scenario in SCENARIOS:
            run_scenario(*scenario, board_exe, probe_exe, workdir)
        run_bad_board(board_exe, workdir)
    except (Failure, subprocess.TimeoutExpired) as e:
        print(f"FAIL {e}\n(logs kept in {workdir})")
        return 1
    shutil.rmtree(workdir)
    print(f"practice board passed in {time.monotonic() - began:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
