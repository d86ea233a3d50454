#!/usr/bin/env python3
"""A round whose tiles fall, at the fastest pace under Wine: the practice board with
--fall down (in each column that lost a tile the cells above move down one) and 100 tiles
of 20 kinds that taking the tick's pair each time clears (harness.moving_clearable_board).
The tool reads such a game after every pair, so its ms per pair is its own figure, with
nothing to set it against: a release that does not read after a pair cannot play it.

Timed from the game's log: one period per pair, from a join's click to the next join's
click (first to last join, over the joins after the first), so that a click that joined
nothing costs the pair it delayed. Also the clicks on empty cells, those between the
cells, and the tiles left.

    falling_round.py --build build/win [--runs 3] [--seed 2026]

Needs the Wine prefix and a display to itself (scripts/bench.sh sets both up).
"""
import argparse
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
from harness import (BUTTON_3, CLICK_RE, STOPPED, Click, Failure, PracticeBoard, Tool, User,  # noqa: E402
                     moving_clearable_board, settled_clicks, wait_until)

FALL = "down"
TILES, KINDS = 100, 20
TIMEOUT_S = 180  # 50 pairs, each followed by a reading of the game


def play(build, user, workdir, seed):
    """One round by the build's morvane.exe; returns its figures as a dict."""
    cells = moving_clearable_board(seed, FALL, kinds=KINDS, tiles=TILES)
    board = PracticeBoard(os.path.join(build, "tools/practice_board/practice_board.exe"), workdir, cells=cells,
                          pos=(60, 120), fall=FALL)
    tool = Tool(os.path.join(build, "morvane.exe"), user)
    try:
        time.sleep(0.3)  # both windows painted
        user.cmd(f"click {BUTTON_3}")  # the fastest pace
        user.cmd("f4")
        wait_until(lambda: user.caption() == STOPPED and board.clicks(), TIMEOUT_S, "the tool to stop by itself")
        clicks = settled_clicks(board)
        joins = [c for c in clicks if c.result == "remove"]
        period = (joins[-1].sent - joins[0].sent) / (len(joins) - 1) if len(joins) > 1 else None
        off = [Click(CLICK_RE.match(line)) for line in board.clicks_off_tiles()]
        return {"seed": seed, "clicks": len(clicks), "joins": len(joins), "ms_per_pair": period,
                "empty": sum(1 for c in off if c.cell != (0, 0)), "between": sum(1 for c in off if c.cell == (0, 0)),
                "tiles_left": board.tiles_left()}
    finally:
        try:
            tool.close(user)
        finally:
            board.close(user)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/win")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seed", type=int, default=2026)
    args = parser.parse_args()
    workdir = tempfile.mkdtemp(prefix="morvane-falling-round-")
    user = User(os.path.join(args.build, "tests/e2e/e2e_user.exe"))
    results = []
    try:
        for i in range(args.runs):
            try:
                r = play(args.build, user, workdir, args.seed + i)
            except Failure as e:  # one round that went wrong is a figure too
                print(f"seed {args.seed + i}: failed: {e}", flush=True)
                continue
            results.append(r)
            period = "-" if r["ms_per_pair"] is None else f"{r['ms_per_pair']:.1f}"
            print(f"seed {r['seed']}: {r['joins']} pairs joined in {r['clicks']} clicks, {period} ms per pair, "
                  f"{r['empty']} clicks on empty cells, {r['between']} between cells, "
                  f"{r['tiles_left']} of {TILES} tiles left", flush=True)
    finally:
        user.close()
    timed = [r["ms_per_pair"] for r in results if r["ms_per_pair"] is not None]
    if not timed:
        sys.exit("falling round: no round gave a figure")
    print(f"falling round, median ms per pair: {statistics.median(timed):.1f}; clicks on empty cells: "
          f"{sum(r['empty'] for r in results)}, between cells: {sum(r['between'] for r in results)} "
          f"in {len(results)} rounds; cleared "
          f"{sum(1 for r in results if r['tiles_left'] == 0)} of {len(results)}")


if __name__ == "__main__":
    main()
