#!/usr/bin/env python3
"""A full board at the fastest pace under Wine, timed from the game's side: morvane.exe
plays a practice board that its rules clear completely, and the board's log gives the
input time stamp of every click: ms per pair over the whole board, and over the pairs
played once the tool knows that the game keeps its tiles still (the first LEFT_OUT_PAIRS
left out), and which pairs were followed by a reading of the game (read_after).
Optionally, after the last run, a few more F4 presses and then the memory counters of the
running tool (mem_probe.exe from outside, and the Linux side of its Wine process).

    full_board.py --build build/win [--runs 3]
                  [--timer-ms T] [--memory]

Needs the Wine prefix and a display to itself (scripts/bench.sh sets both up).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
from harness import (BUTTON_3, STOPPED, PracticeBoard, Tool, User, check,  # noqa: E402
                     clearable_board, pairs_of, settled_clicks, wait_until)

PAIR_PAUSE_MS = 10  # the wait between the two clicks of a pair
# From a pair's last click to the next pair's first: 10-20 ms at the fastest pace when the
# pair comes from the model, 300 ms and more when the game is read in between.
READING_GAP_MS = 100
# The pairs a still board's figure leaves out, for every program alike: the tool reads the
# game after a few of its first pairs (two or three of the first five on a full board)
# until it has seen tiles stay in place on every side of a pair; then it plays from the model.
LEFT_OUT_PAIRS = 10
LINUX_FIELDS = ("VmHWM", "VmRSS", "RssAnon", "RssFile")


def exe(build, path):
    return os.path.join(build, path)


def mem_probe(build, window_class=None):
    """The counters that mem_probe.exe reads for the window's process, as a dict."""
    args = ["wine", exe(build, "bench/wine/mem_probe.exe")] + ([window_class] if window_class else [])
    out = subprocess.run(args, capture_output=True, text=True, timeout=30)
    check(out.returncode == 0, f"mem_probe failed: {out.stderr.strip()}")
    return {k: int(v) for k, v in (l.split() for l in out.stdout.splitlines() if l.strip())}


def linux_status(pid):
    """Memory lines of /proc/<pid>/status of the Wine process, in bytes."""
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            name, _, rest = line.partition(":")
            if name in LINUX_FIELDS:
                values[name] = int(rest.split()[0]) * 1024
    return values


def memory_of(build, process, window_class=None):
    """Windows counters and the Linux side of one running program."""
    cmdline = open(f"/proc/{process.pid}/cmdline", "rb").read()
    # `wine x.exe` ends up as the Unix process of x.exe itself: check that it is.
    check(b".exe" in cmdline, f"process {process.pid} is not the Windows program: {cmdline!r}")
    return {"windows": mem_probe(build, window_class), "linux": linux_status(process.pid)}


def baseline_memory(build):
    """The same counters for a program that only opens a window: Wine's own share."""
    process = subprocess.Popen(["wine", exe(build, "bench/wine/idle_window.exe")],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def probe():
            try:
                return memory_of(build, process, "MorvaneIdleWindow")
            except Exception:  # the window is not up yet
                return None
        wait_until(probe, 30, "the idle window")
        time.sleep(0.5)  # let it finish painting
        return memory_of(build, process, "MorvaneIdleWindow")
    finally:
        process.terminate()
        process.wait(15)


def read_after(pairs):
    """The pairs (counted from 0) followed by a gap of READING_GAP_MS or more before the
    next pair: a reading of the game in between, as the board's log shows it."""
    return [i for i in range(len(pairs) - 1) if pairs[i + 1][0].sent - pairs[i][1].sent >= READING_GAP_MS]


def readings_text(read_after):
    """The pairs followed by a reading, counted from 1 as a person would."""
    return " ".join(str(i + 1) for i in read_after) or "none"


def still_play(pairs):
    """ms per pair once the first LEFT_OUT_PAIRS are left out: one period (a pair's first
    click to the next pair's first click) each, to the last pair."""
    n = LEFT_OUT_PAIRS
    return (pairs[-1][0].sent - pairs[n][0].sent) / (len(pairs) - 1 - n)


def play(build, user, workdir, seed, timer_ms=None, memory=False, f4_after=3, morvane=None):
    """One full board at the fastest pace, by the build's morvane.exe or by `morvane`;
    returns the figures as a dict."""
    cells = clearable_board(seed=seed)
    tiles = sum(1 for k in cells if k)
    board = PracticeBoard(exe(build, "tools/practice_board/practice_board.exe"), workdir, cells=cells,
                          pos=(60, 120))
    tool = Tool(morvane or exe(build, "morvane.exe"), user)
    result = {"seed": seed}
    try:
        time.sleep(0.3)  # both windows painted
        if memory:
            result["memory_start"] = memory_of(build, tool.process)
        user.cmd(f"click {BUTTON_3}")  # the fastest pace
        user.cmd("f4")
        wait_until(lambda: user.caption() == STOPPED and board.clicks(), 60, "the tool to stop by itself")
        clicks = settled_clicks(board)
        pairs = pairs_of(clicks)
        check(board.cleared(), f"seed {seed}: the board was not cleared ({board.tiles_left()} tiles left)")
        check(len(pairs) == tiles // 2, f"seed {seed}: {len(pairs)} pairs for {tiles} tiles")
        span = clicks[-1].sent - clicks[0].sent
        # One period per pair: from a pair's first click to the next pair's first click.
        period = (pairs[-1][0].sent - pairs[0][0].sent) / (len(pairs) - 1)
        inner = statistics.median(b.sent - a.sent for a, b in pairs)
        result.update(pairs=len(pairs), span_ms=span, ms_per_pair=period, inner_ms=inner)
        result["read_after"], result["still_ms_per_pair"] = read_after(pairs), still_play(pairs)
        if timer_ms is not None:
            result["floor_ms"] = len(pairs) * (PAIR_PAUSE_MS + timer_ms)
        if memory:
            # A few more presses: each one captures and classifies again, starts, and the
            # next tick finds nothing left and stops.
            for _ in range(f4_after):
                user.cmd("f4")
                time.sleep(0.3)
                wait_until(lambda: user.caption() == STOPPED, 10, "the stop after F4 on an empty board")
            check(len(board.clicks()) == len(clicks), "clicks on an empty board")
            result["memory_end"] = memory_of(build, tool.process)
    finally:
        result["exit_code"] = tool.close(user)
        board.close(user)
    return result


def run(build, runs=3, timer_ms=None, memory=False, seed=2026, workdir=None):
    """`runs` boards (seeds seed, seed + 1, ...); memory after the last one if asked."""
    workdir = workdir or tempfile.mkdtemp(prefix="morvane-full-board-")
    user = User(exe(build, "tests/e2e/e2e_user.exe"))
    try:
        results = [play(build, user, workdir, seed + i, timer_ms, memory and i == runs - 1)
                   for i in range(runs)]
    finally:
        user.close()
    if memory:
        results[-1]["memory_idle"] = baseline_memory(build)
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/win")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--timer-ms", type=float, help="the timer interval, for the floor")
    parser.add_argument("--memory", action="store_true")
    args = parser.parse_args()
    results = run(args.build, args.runs, args.timer_ms, args.memory)
    for r in results:
        line = (f"seed {r['seed']}: {r['pairs']} pairs, {r['span_ms']} ms first to last click, "
                f"{r['ms_per_pair']:.2f} ms per pair, {r['inner_ms']} ms between a pair's clicks; "
                f"{r['still_ms_per_pair']:.2f} ms per pair from pair {LEFT_OUT_PAIRS + 1} on, "
                f"read after pairs {readings_text(r['read_after'])}")
        if "floor_ms" in r:
            line += f", floor {r['floor_ms']:.0f} ms"
        print(line)
    print(f"median: {statistics.median(r['ms_per_pair'] for r in results):.2f} ms per pair")
    if args.memory:
        for when in ("memory_start", "memory_end", "memory_idle"):
            print(when, results[-1][when])


if __name__ == "__main__":
    main()
