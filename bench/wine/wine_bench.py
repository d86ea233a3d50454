#!/usr/bin/env python3
"""The speed budget of the Windows program under Wine, printed as a table (figure,
value, target, met?):
  1. one F4 press before the first click: capture of the 800 x 600 game window plus
     classification (capture_bench.exe on a practice board);
  2. the auto-click timer at the fastest pace, and the look at the game before each pair
     (timer_bench.exe);
  3. a full board at the fastest pace, three runs (full_board.py);
  4. the tool's memory after a full board and a few more F4 presses (mem_probe.exe);
  5. the size of morvane.exe and the DLLs it imports.
Run through scripts/bench.sh, which builds everything and sets up Wine and the display.

    wine_bench.py --build build/win
"""
import argparse
import os
import statistics
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import full_board  # noqa: E402
from harness import PracticeBoard, User  # noqa: E402

MB = 1024 * 1024


def figures(output):
    """'<name> median <a> min <b> ...' lines as {name: {'median': a, 'min': b, ...}}."""
    result = {}
    for line in output.splitlines():
        words = line.split()
        if len(words) >= 3 and words[1] == "median":
            result[words[0]] = {words[i]: float(words[i + 1]) for i in range(1, len(words) - 1, 2)}
    return result


def run_exe(path, *args, timeout=120):
    out = subprocess.run(["wine", path, *map(str, args)], capture_output=True, text=True, timeout=timeout)
    if out.returncode != 0:
        raise SystemExit(f"{os.path.basename(path)} failed ({out.returncode}): {out.stderr.strip()}")
    return out.stdout


def capture_figures(build, workdir, repetitions):
    user = User(os.path.join(build, "tests/e2e/e2e_user.exe"))
    board = PracticeBoard(os.path.join(build, "tools/practice_board/practice_board.exe"), workdir)
    try:
        out = run_exe(os.path.join(build, "bench/wine/capture_bench.exe"), repetitions)
    finally:
        board.close(user)
        user.close()
    print(out, end="")
    first = out.splitlines()[0].split()
    if first[:3] != ["window", "800", "600"]:
        raise SystemExit(f"capture_bench read no 800 x 600 window: {out.splitlines()[0]}")
    return figures(out)


def image_size(build):
    exe = os.path.join(build, "morvane.exe")
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True, text=True,
                          check=True).stdout
    dlls = [l.split("DLL Name:")[1].strip() for l in dump.splitlines() if "DLL Name:" in l]
    return os.path.getsize(exe), dlls


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/win")
    parser.add_argument("--repetitions", type=int, default=50)
    parser.add_argument("--ticks", type=int, default=200)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    # The practice boards' logs of this run, kept until the next one.
    workdir = os.path.join(args.build, "bench", "wine", "logs")
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    rows = []

    def row(figure, value, target="", met=""):
        rows.append((figure, value, target, met))

    def yes(ok):
        return "yes" if ok else "no"

    print(f"-- capture + classification, {args.repetitions} repetitions (ms)")
    cap = capture_figures(args.build, workdir, args.repetitions)
    for name, what in (("capture", "capture alone"), ("classify_first", "classification, first of a run"),
                       ("classify_later", "classification, later")):
        row(f"F4: {what}", f"{cap[name]['median']:.2f} ms (min {cap[name]['min']:.2f})")
    for name, what in (("capture_classify_first", "first F4 of a run"), ("capture_classify_later", "later F4")):
        median = cap[name]["median"]
        row(f"F4: capture + classification, {what}", f"{median:.2f} ms (min {cap[name]['min']:.2f})",
            "<= 10 ms", yes(median <= 10))
    for name, what in (("look_at_board", "the look at the whole board"),
                       ("read_again", "capture + classification + comparison")):
        row(f"reading while clicking: {what}", f"{cap[name]['median']:.2f} ms (min {cap[name]['min']:.2f})")

    print(f"-- timer at a period of 1 ms, {args.ticks} ticks (ms)")
    out = run_exe(os.path.join(args.build, "bench/wine/timer_bench.exe"), args.ticks)
    print(out, end="")
    timer = figures(out)
    interval = timer["timer_bare"]["median"]
    row("timer interval at the fastest pace", f"{interval:.2f} ms (p90 {timer['timer_bare']['p90']:.2f})")
    row("tick interval, 10 ms wait in the tick", f"{timer['timer_sleep10_period']['median']:.2f} ms "
        f"(next one {timer['timer_sleep10_gap']['median']:.2f} after)")
    row("tick interval, a pair of clicks in the tick",
        f"{timer['timer_pair_period']['median']:.2f} ms (a click {timer['left_click_at']['median']:.2f})")
    row("tick interval, a pair of clicks, the mouse watched",
        f"{timer['timer_pair_period_watched']['median']:.2f} ms (a click {timer['left_click_at_watched']['median']:.2f})")
    row("look at the game before a pair", f"{timer['game_check']['median'] * 1000:.0f} us "
        f"(p90 {timer['game_check']['p90'] * 1000:.0f})")

    print(f"-- full board at the fastest pace, {args.runs} runs")
    results = full_board.run(args.build, args.runs, timer_ms=interval, memory=True, workdir=workdir)
    for r in results:
        print(f"seed {r['seed']}: {r['pairs']} pairs, {r['span_ms']} ms first to last click, "
              f"{r['ms_per_pair']:.2f} ms per pair (pair's own clicks {r['inner_ms']} ms apart); "
              f"{r['still_ms_per_pair']:.2f} ms per pair from pair {full_board.LEFT_OUT_PAIRS + 1} on, "
              f"read after pairs {full_board.readings_text(r['read_after'])}")
    pairs = results[0]["pairs"]
    span = statistics.median(r["span_ms"] for r in results)
    per_pair = statistics.median(r["ms_per_pair"] for r in results)
    floor = pairs * (full_board.PAIR_PAUSE_MS + interval)
    row("full board: pairs", f"{pairs}")
    row("full board: first to last click", f"{span:.0f} ms")
    row("full board: ms per pair", f"{per_pair:.2f} ms, {pairs * per_pair:.0f} ms in all",
        f"<= floor {floor:.0f} ms + 5 %", yes(per_pair <= 1.05 * floor / pairs))
    # Without the first pairs, some of them followed by a reading of the game.
    still = statistics.median(r["still_ms_per_pair"] for r in results)
    row(f"full board: ms per pair from pair {full_board.LEFT_OUT_PAIRS + 1} on", f"{still:.2f} ms", "reference")
    # The look at the game before each pair is part of every one of these pairs.
    row("full board: ms per pair / 10 ms pause", f"{per_pair / full_board.PAIR_PAUSE_MS:.2f}",
        "<= 1.15", yes(per_pair <= 1.15 * full_board.PAIR_PAUSE_MS))
    # The timer does not wait for the tick: its next message is due while the tick still
    # sleeps between the clicks, so a pair really costs max(timer, tick) and not the sum.
    model = timer["timer_pair_period"]["median"]
    row("full board: ms per pair / tick interval with clicks", f"{per_pair / model:.2f}", "reference")

    last = results[-1]
    start, end, idle = last["memory_start"], last["memory_end"], last["memory_idle"]
    print("-- memory (bytes) of morvane.exe at start-up, after the runs, and of an idle Wine window")
    for name, m in (("start", start), ("after", end), ("idle", idle)):
        print(f"{name}: windows {m['windows']}")
        print(f"{name}: linux {m['linux']}")
    peak_ws = end["windows"]["PeakWorkingSetSize"]
    row("memory: PeakWorkingSetSize (Wine: VmHWM)", f"{peak_ws / MB:.1f} MB", "<= 10 MB",
        yes(peak_ws <= 10 * MB) + ", Wine included")
    row("memory: PeakPagefileUsage (Wine: RssAnon now)", f"{end['windows']['PeakPagefileUsage'] / MB:.1f} MB",
        "<= 10 MB", "n/a: not a peak under Wine")
    row("memory: Linux VmHWM of the Wine process", f"{end['linux']['VmHWM'] / MB:.1f} MB", "reference")
    row("memory: VmHWM of an idle Wine window", f"{idle['linux']['VmHWM'] / MB:.1f} MB", "reference")
    share = end["linux"]["VmHWM"] - idle["linux"]["VmHWM"]
    row("memory: tool's VmHWM above the idle window", f"{share / MB:.1f} MB", "<= 10 MB", yes(share <= 10 * MB))
    # File-backed pages only grow once loaded, so the anonymous memory at the peak was at least this.
    peak_anon = end["linux"]["VmHWM"] - end["linux"]["RssFile"]
    row("memory: anonymous at the peak, idle window's",
        f"{peak_anon / MB:.1f} MB, {idle['linux']['RssAnon'] / MB:.1f} MB", "reference")

    size, dlls = image_size(args.build)
    row("morvane.exe size", f"{size / MB:.2f} MB ({size} bytes)", "<= 2 MB", yes(size <= 2 * MB))
    row("morvane.exe imports", " ".join(dlls), "Windows' own",
        yes(all(d.upper() in ("ADVAPI32.DLL", "COMCTL32.DLL", "GDI32.DLL", "KERNEL32.DLL", "MSVCRT.DLL",
                                "USER32.DLL", "WINMM.DLL")
                for d in dlls)))

    print("-- Wine figures")
    widths = [max(len(r[i]) for r in rows + [("figure", "value", "target", "met?")]) for i in range(4)]
    for r in [("figure", "value", "target", "met?")] + rows:
        print("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(r)).rstrip())
    print("Memory under Wine: GetProcessMemoryInfo answers with the Linux process's VmHWM as\n"
          "PeakWorkingSetSize and its present anonymous RSS as PeakPagefileUsage (no peak), and\n"
          "both include Wine's own runtime (ntdll, user32, gdi32, winex11, X libraries, fonts),\n"
          f"{idle['linux']['VmHWM'] / MB:.0f} MB for a window that does nothing. The Windows figure "
          "needs Windows:\nmem_probe.exe runs there as it is.")


if __name__ == "__main__":
    main()
