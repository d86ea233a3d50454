#!/usr/bin/env python3
"""The demo: morvane.exe clears a full practice board under Wine at the fastest pace,
with screenshots and a short report. Run through scripts/demo.sh, which builds
everything and sets up Wine and the display.

    demo.py --build build/win --out out/demo
"""
import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from harness import (BUTTON_3, STOPPED, PracticeBoard, Tool, User, clearable_board,  # noqa: E402
                     wait_until)


def screenshot(path, crop=None):
    args = ["import", "-silent", "-window", "root"]
    if crop:
        args += ["-crop", crop]
    subprocess.run(args + [path], check=True)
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
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    out = os.path.abspath(args.out)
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
        shots.append(screenshot(os.path.join(out, "2-during.png")))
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


if __name__ == "__main__":
    main()
