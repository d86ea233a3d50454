#!/usr/bin/env python3
"""End-to-end scenarios for faults of the outside world: the game window closed, minimised,
covered or moved while the tool plays; F4 held down; a second copy of the tool; the tool's
window closed while it clicks; and the fatal error box. Each one ends with the tool still
answering F4 and its window, and with the right exit code. Needs DISPLAY and the Wine prefix
set up (scripts/wine-env.sh). Prints one line per scenario and "faults: N passed, M failed".

    faults.py --build build/win --replay build/native/tools/replay/replay [scenario ...]
"""
import os
import subprocess
import time

from harness import (BUTTON_3, NOT_FOUND, PACE_CONTROLS, STARTED, STOPPED, Failure, Run, Tool,
                     after_a_pair, check, check_replayed, clearable_board, click_x, click_y, grid_cell,
                     run_scenarios, settled_clicks, wait_until, win_path)

PACE = 200  # ms a pair: room to act between two pairs, and a pair in flight is easy to tell


class FaultRun(Run):
    """Also ends a second copy of the tool and the fatal probe, whatever happened."""

    def __init__(self, args, workdir):
        super().__init__(args, workdir)
        self.more_tools = []  # (Tool, window handle)
        self.probes = []

    def start_second_tool(self):
        handles = [h for h, _ in self.user.windows()]
        tool = Tool(self.args.morvane, self.user, ready=lambda: len(self.user.windows()) > len(handles))
        handle = next(h for h, _ in self.user.windows() if h not in handles)
        self.more_tools.append((tool, handle))
        return tool, handle

    def end(self):
        for tool, handle in self.more_tools:
            if tool.process.poll() is None:
                try:
                    self.user.pick(handle)
                    tool.close(self.user)
                except Failure:
                    tool.process.kill()
        for p in self.probes:
            if p.poll() is None:
                p.kill()
                p.wait()
        if self.user.process.poll() is None:
            self.user.cmd("pick 0")
        super().end()


def start_playing(run, board, pace=PACE):
    run.start_tool()
    run.user.cmd(f"type {pace}")
    run.user.cmd("f4")
    run.user.wait_caption(STARTED)
    after_a_pair(board)


def ticks_go_to(run, origin, clicks=4, timeout=10):
    """Waits until the pointer has been put on `clicks` more points while the tool clicks on,
    and checks that each is a click point of a game window at `origin` (the tool sets the
    pointer on each tile it clicks, and leaves it there). Returns the cells of those points."""
    start, seen = run.user.cursor(), []

    def moved_on():
        point = run.user.cursor()
        if point != (seen[-1] if seen else start):
            seen.append(point)
        return len(seen) >= clicks

    wait_until(moved_on, timeout, "the tool to click on")
    cells = [grid_cell(p, origin) for p in seen]
    check(all(cells), f"the pointer left the click points of the window at {origin[:2]}: {seen}")
    return cells


def stop(run, board):
    """F4 while started: the tool stops and unlocks its pace controls; returns the clicks so far."""
    run.user.cmd("f4")
    run.user.wait_caption(STOPPED)
    for c in PACE_CONTROLS:
        check(run.user.cmd(f"enabled {c}") == "1", f"control {c} still locked after the stop")
    return settled_clicks(board)


def clear_selection(run, board):
    """Clicks through the tool can leave a tile picked in the game, which the game frames
    outside the picture where the tool does not look. The user clicks it away, as one
    would on seeing the frame. Returns whether there was one."""
    cell = board.selection()
    if cell is None:
        return False
    left, top = run.user.game()[:2]
    run.user.cmd(f"clickat {left + click_x(cell[0])} {top + click_y(cell[1])}")
    wait_until(lambda: board.selection() is None, 10, "the picked tile to be let go")
    settled_clicks(board)
    return True


def plays_on(run, board, what):
    """From Stopped: F4 at the fastest pace captures afresh and clears the game, clicking
    exactly the pairs the tick takes on the game's board as it is now, at its place now."""
    cleared_by_hand = clear_selection(run, board)
    cells, first = board.cells(), len(board.clicks())
    origin = run.user.game()[:2]
    run.user.cmd(f"click {BUTTON_3}")
    run.user.cmd("f4")
    wait_until(board.cleared, 60, f"the board to be cleared {what}")
    run.user.wait_caption(STOPPED)
    check_replayed(run.args.replay, board.clicks()[first:], cells, origin)
    return "; a picked tile let go by hand" if cleared_by_hand else ""


def closes_with_zero(run):
    check(run.close_tool() == 0, "exit code after closing the window is not 0")


def game_closed_while_running(run):
    cells = clearable_board(run.args.replay, seed=31)
    board = run.board(cells=cells)
    start_playing(run, board)
    board.close(run.user)
    # The tool does not notice: it plays on from its own board, at the empty place.
    ticks_go_to(run, board.outer)
    run.user.cmd("f4")
    run.user.wait_caption(STOPPED)
    run.user.cmd("setcursor 1100 900")
    time.sleep(3 * PACE / 1000)  # a tick that survived the stop would move the pointer
    check(run.user.cursor() == (1100, 900), "the tool clicked on after F4 stopped it")
    run.user.cmd("f4")
    run.user.wait_caption(NOT_FOUND)
    time.sleep(3 * PACE / 1000)
    check(run.user.cursor() == (1100, 900), "the tool clicked without a game window")
    check(all(run.user.cmd(f"enabled {c}") == "1" for c in PACE_CONTROLS), "pace controls locked without a start")
    cells = clearable_board(run.args.replay, seed=32)
    board = run.board(cells=cells, pos=(200, 150))
    note = plays_on(run, board, "in the new game window")
    closes_with_zero(run)
    return "stopped, 未找到游戏窗口 without a click, new game cleared" + note


def game_minimised_while_running(run):
    cells = clearable_board(run.args.replay, seed=33)
    board = run.board(cells=cells)
    start_playing(run, board)
    place = run.user.game()
    run.user.cmd("showgame 6")  # SW_MINIMIZE
    wait_until(lambda: run.user.game() != place, 10, "the game window to be minimised")
    icon = run.user.game()
    before = len(board.clicks())
    ticks_go_to(run, board.outer)
    check(len(board.clicks()) == before, "the minimised game got clicks")
    run.user.cmd("showgame 9")  # SW_RESTORE
    wait_until(lambda: run.user.game() == place, 10, "the game window to be restored")
    stop(run, board)
    note = plays_on(run, board, "after the restore")
    closes_with_zero(run)
    return f"minimised to {icon}, clicks went past it; restored, F4 F4 cleared it" + note


def covered_while_running(run):
    cells = clearable_board(run.args.replay, seed=34)
    board = run.board(cells=cells)
    start_playing(run, board)
    left, top, width, height = board.outer
    check(run.user.cmd(f"cover {left} {top} {left + width} {top + height}") == "ok", "no cover window")
    before = len(board.clicks())
    wait_until(lambda: int(run.user.cmd("covered")) >= 4, 10, "two pairs of clicks on the cover")
    check(len(board.clicks()) == before, "a click went through the cover to the game")
    on_cover = int(run.user.cmd("uncover"))
    stop(run, board)
    note = plays_on(run, board, "after the cover went away")
    closes_with_zero(run)
    return f"{on_cover} clicks landed on the cover; F4 F4 cleared the game" + note


def moved_while_running(run):
    # From the bottom of the screen to the top: none of the old click points lies in the
    # window's new place, so the clicks that follow the old place reach nothing.
    cells = clearable_board(run.args.replay, seed=35)
    board = run.board(cells=cells, pos=(0, 420))
    start_playing(run, board)
    run.user.cmd("movegame 60 0")
    wait_until(lambda: run.user.game()[:2] == (60, 0), 10, "the game window to move")
    before = len(board.clicks())
    cells_hit = ticks_go_to(run, board.outer)
    check(len(board.clicks()) == before, "a click reached the moved window before the next start")
    stop(run, board)
    note = plays_on(run, board, "at the new place")
    closes_with_zero(run)
    return f"clicks at cells {cells_hit} went to the old place; after F4 F4 they followed" + note


def f4_held_down(run):
    cells = clearable_board(run.args.replay, seed=36)
    board = run.board(cells=cells)
    run.start_tool()
    run.user.cmd("type 20")  # ticks may fall between the presses
    run.user.cmd("f4 20")  # auto-repeat: each down is one more press, then the one release
    # Each press toggles the caption; the presses are all handled once it stays put.
    captions = [run.user.caption()]
    since = time.monotonic()
    while time.monotonic() - since < 0.5:
        time.sleep(0.01)
        now = run.user.caption()
        if now != captions[-1]:
            captions.append(now)
            since = time.monotonic()
    state = captions[-1]
    locked = [run.user.cmd(f"enabled {c}") == "0" for c in PACE_CONTROLS]
    if state == STARTED:
        check(all(locked), f"started but not all pace controls locked: {locked}")
        ticks = len(board.clicks())
        wait_until(lambda: len(board.clicks()) >= ticks + 2 or board.cleared(), 5, "a tick after the presses")
        stop(run, board)
    else:
        check(state == STOPPED, f"the presses left the caption {state!r}")
        check(not any(locked), f"stopped but pace controls locked: {locked}")
        ticks = len(settled_clicks(board))
        time.sleep(0.3)  # three periods
        check(len(board.clicks()) == ticks, "clicks go on while the caption says stopped")
    check(all(c.result in ("select", "remove") for c in board.clicks()), "a click missed its tile")
    pairs = len(board.clicks()) // 2
    note = plays_on(run, board, "after the presses")
    closes_with_zero(run)
    return f"ended {'Started' if state == STARTED else 'Stopped'} after {pairs} pairs, then cleared" + note


def second_copy(run):
    cells = clearable_board(run.args.replay, seed=37)
    board = run.board(cells=cells)
    first = run.start_tool()
    (handle_1, _), = run.user.windows()
    second, handle_2 = run.start_second_tool()
    check(run.user.dialog() is None, f"a dialog box came up: {run.user.dialog()}")
    run.user.pick(handle_2)
    check(run.user.caption() == "Morvane", "the second copy's caption changed")
    run.user.pick(handle_1)
    run.user.cmd(f"click {BUTTON_3}")
    run.user.cmd("f4")
    wait_until(board.cleared, 60, "the first copy to clear the board")
    run.user.wait_caption(STOPPED)
    check_replayed(run.args.replay, board.clicks(), cells, board.outer[:2])
    run.user.pick(handle_2)
    check(second.process.poll() is None and run.user.caption() == "Morvane",
          "the second copy reacted to F4 or went away")
    check(all(run.user.cmd(f"enabled {c}") == "1" for c in PACE_CONTROLS), "the second copy locked its controls")
    check(run.user.dialog() is None, "a dialog box came up")
    check(second.close(run.user) == 0, "the second copy's exit code is not 0")
    run.user.pick(handle_1)
    check(first.close(run.user) == 0, "the first copy's exit code is not 0")
    run.tool = None
    return "the second copy ignored F4 quietly, the first cleared the board, both ended with 0"


def tool_closed_while_clicking(run):
    cells = clearable_board(run.args.replay, seed=38)
    board = run.board(cells=cells)
    start_playing(run, board)
    after_a_pair(board)
    at_close = len(board.clicks())
    closes_with_zero(run)
    time.sleep(3 * PACE / 1000)  # a timer that outlived the window would have clicked by now
    after = len(board.clicks())
    check(after - at_close <= 2, f"{after - at_close} clicks after the close")
    check(after % 2 == 0, "the close cut a pair in two")
    return f"{at_close // 2} pairs, {(after - at_close) // 2} in flight at the close, none later"


def fatal_error_box(run):
    marker = os.path.join(run.workdir, "exit-routines-ran")
    # Ending normally, the probe does write the marker: its absence later means something.
    code = subprocess.run(["wine", run.args.probe, win_path(marker), "--no-fault"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=30).returncode
    check(code == 0 and os.path.exists(marker), f"the probe without a fault: exit code {code}, no marker")
    os.remove(marker)
    probe = subprocess.Popen(["wine", run.args.probe, win_path(marker)], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    run.probes.append(probe)
    title, text = wait_until(run.user.dialog, 30, "the error box")
    check(title == "Morvane", f"the error box is titled {title!r}")
    check("格子编号 210" in text, f"the error box does not name the cell in Chinese: {text!r}")
    time.sleep(0.3)
    check(probe.poll() is None, "the process ended before the box was closed")
    run.user.cmd("dialogok")
    code = probe.wait(15)
    check(code in (-1, 255), f"exit code {code}, not -1")
    check(not os.path.exists(marker), "the exit routines ran after the fatal error")
    check(run.user.dialog() is None, "the error box is still there")
    return f"box {text!r}, exit code {code}, no exit routine ran"


SCENARIOS = [game_closed_while_running, game_minimised_while_running, covered_while_running,
             moved_while_running, f4_held_down, second_copy, tool_closed_while_clicking, fatal_error_box]


if __name__ == "__main__":
    run_scenarios("faults", SCENARIOS, FaultRun, {"probe": "tests/e2e/fatal_probe.exe"})
