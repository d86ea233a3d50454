#!/usr/bin/env python3
"""This morvane.exe and an earlier release's, side by side on the same full boards at the
fastest pace under Wine, in alternating order. The stand-in game's own cost moves the
milliseconds per pair from machine to machine; the ratio of the two, measured in one run,
is the figure that counts.

The ratio is of the ms per pair once each program plays the still board from its model:
this version waits for two captures that agree before its first pair, and reads the game
after a few of its first pairs until it has seen that the tiles stay in place. For both
programs alike, the first full_board.LEFT_OUT_PAIRS pairs (and so the start) are left out,
the same pairs of the same boards; the pairs followed by a gap of 100 ms or more before the
next (full_board.read_after, from the board's log only) are listed, so that a reading
among the counted pairs shows. The whole board's ms per pair is printed too.

    side_by_side.py --build build/win --previous <earlier morvane.exe> [--runs 3]

Needs the Wine prefix and a display to itself (scripts/bench.sh sets both up).
"""
import argparse
import os
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import full_board  # noqa: E402
from harness import User  # noqa: E402

WITHIN = 0.03  # this version may be at most 3 % slower a pair, once it plays from its model


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/win")
    parser.add_argument("--previous", required=True, help="the earlier release's morvane.exe")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seed", type=int, default=2026)
    args = parser.parse_args()
    workdir = tempfile.mkdtemp(prefix="morvane-side-by-side-")
    this = os.path.join(args.build, "morvane.exe")
    per_pair = {this: [], args.previous: []}
    whole = {this: [], args.previous: []}
    user = User(os.path.join(args.build, "tests/e2e/e2e_user.exe"))
    try:
        for i in range(args.runs):
            order = [this, args.previous] if i % 2 == 0 else [args.previous, this]
            for exe in order:
                r = full_board.play(args.build, user, workdir, args.seed + i, morvane=exe)
                per_pair[exe].append(r["still_ms_per_pair"])
                whole[exe].append(r["ms_per_pair"])
                print(f"seed {r['seed']} {'this    ' if exe == this else 'previous'}: {r['pairs']} pairs, "
                      f"{r['still_ms_per_pair']:.2f} ms per pair from pair {full_board.LEFT_OUT_PAIRS + 1} on, "
                      f"whole board {r['ms_per_pair']:.2f}; read after pairs "
                      f"{full_board.readings_text(r['read_after'])}", flush=True)
    finally:
        user.close()
    new, old = statistics.median(whole[this]), statistics.median(whole[args.previous])
    print(f"whole board, median ms per pair: this {new:.2f}, previous {old:.2f}; this / previous "
          f"{new / old:.3f} (reference)")
    new, old = statistics.median(per_pair[this]), statistics.median(per_pair[args.previous])
    ratio = new / old
    print(f"from pair {full_board.LEFT_OUT_PAIRS + 1} on, median ms per pair: this {new:.2f}, previous {old:.2f}; "
          f"this / previous {ratio:.3f} (target <= {1 + WITHIN:.2f}, met: {'yes' if ratio <= 1 + WITHIN else 'no'})")


if __name__ == "__main__":
    main()
