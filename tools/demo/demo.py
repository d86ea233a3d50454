#!/usr/bin/env python3
"""The demo: morvane.exe clears a full practice board under Wine at the fastest pace,
with screenshots and a short report. Run through scripts/demo.sh, which builds
everything and sets up Wine and the display.

    demo.py --build build/win --out out/demo [--picture docs/demo.png]

The picture (out/demo/demo.png, and a copy where --picture says) shows the game while it
is being played and the tool's whole window beside it.
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from harness import (BUTTON_3, STOPPED, Failure, PracticeBoard, Tool, User,  # noqa: E402
                     clearable_board, require_display_and_prefix, wait_until)

GAME_CAPTION = "QQ游戏 - 连连看角色版"


def screenshot(path, crop=None):
    args = ["import", "-silent", "-window", "root"]
    if crop:
        args += ["-crop", crop]
    subprocess.run(args + [path], check=True)
    return path


def window_rect(title):
    """(width, height, left, top) of the top-level X window with that title, or None.
    Wine gives each top-level window of its own an X window named after its caption."""
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True,
                         encoding="utf-8", errors="replace", check=True).stdout
    for line in out.splitlines():
        m = re.search(r'"(.*)": \(.*\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)$', line)
        if m and m.group(1) == title:
            return tuple(int(v) for v in m.group(2, 3, 4, 5))
    return None


def side_by_side(screen, rects, path):
    """The parts of a screenshot under `rects`, left to right, top-aligned, on a dark
    background."""
    args = ["convert", "-background", "#202020"]
    for i, (w, h, x, y) in enumerate(rects):
        if i:
            args += ["(", "-size", "24x1", "xc:#202020", ")"]
        args += ["(", screen, "-crop", f"{w}x{h}+{x}+{y}", "+repage", ")"]
    args += ["-gravity", "north", "+append", "-bordercolor", "#202020", "-border", "16",
             "-strip", path]
    subprocess.run(args, check=True)
    return path


def screen_size():
    out = subprocess.run(["xdpyinfo"], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        if "dimensions:" in line:
            w, h = line.split()[1].split("x")
            return int(w), int(h)
    return 1280, 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/win")
    parser.add_argument("--out", default="out/demo")
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--picture", help="also copy the picture there (e.g. docs/demo.png)")
    args = parser.parse_args()
    require_display_and_prefix("demo")
    os.makedirs(args.out, exist_ok=True)
    out = os.path.abspath(args.out)
    # Only this run's board log stays.
    for old in glob.glob(os.path.join(out, "board-*.log*")):
        os.remove(old)
    exe = lambda p: os.path.join(args.build, p)  # noqa: E731

    subprocess.run(["wineserver", "-p"], check=False)
    user = User(exe("tests/e2e/e2e_user.exe"))
    cells = clearable_board(seed=args.seed)
    board = PracticeBoard(exe("tools/practice_board/practice_board.exe"), out, cells=cells, pos=(60, 120))
    tool = Tool(exe("morvane.exe"), user)
    try:
        time.sleep(0.5)  # let both windows finish painting
        shots = [screenshot(os.path.join(out, "1-before.png"))]
        user.cmd(f"click {BUTTON_3}")  # "秒杀": the fastest pace
        width, _ = screen_size()
        shots.append(screenshot(os.path.join(out, "control-window.png"), f"285x162+{width - 285}+0"))
        user.cmd("f4")
        wait_until(lambda: len(board.clicks()) >= 90, 30, "the first pairs")
        during = screenshot(os.path.join(out, "2-during.png"))
        shots.append(during)
        rects = [window_rect(GAME_CAPTION), window_rect("已经开始自动点击")]
        if None in rects:
            raise Failure(f"the game's or the tool's window not found on the screen: {rects}")
        shots.append(side_by_side(during, rects, os.path.join(out, "demo.png")))
        wait_until(lambda: user.caption() == STOPPED, 60, "the tool to stop by itself")
        time.sleep(0.3)
        shots.append(screenshot(os.path.join(out, "3-after.png")))

        clicks = board.clicks()
        pairs = len(clicks) // 2
        removed = sum(1 for c in clicks if c.result == "remove")
        seconds = (clicks[-1].sent - clicks[0].sent) / 1000 if clicks else 0
        print("Morvane demo")
        print(f"  pairs clicked:   {pairs} ({removed} removed by the game)")
        print(f"  tiles left:      {board.tiles_left()} of {sum(1 for k in cells if k)}")
        print(f"  time taken:      {seconds:.2f} s from the first click to the last")
        if seconds > 0:
            print(f"  pairs / second:  {(pairs - 1) / seconds:.1f}")
        print(f"  screenshots:     {out}/")
        for s in shots:
            print(f"                   {os.path.basename(s)}")
        print(f"  the game's log:  {board.log_path}")
    finally:
        code = tool.close(user)
        board.close(user)
        user.close()
        subprocess.run(["wineserver", "-k"], check=False)
    print(f"  exit code of morvane.exe after closing its window: {code}")
    if args.picture:
        shutil.copyfile(os.path.join(out, "demo.png"), args.picture)
        print(f"  picture:         {args.picture}")


if __name__ == "__main__":
    main()
