#!/usr/bin/env python3
"""End-to-end scenarios for faults of the outside world: the game window closed, minimised,
covered (by another window or the tool's own) or moved while the tool plays, where no click
may land anywhere but on the game; F4 held down; a second copy of the tool; the tool's
window closed while it clicks; and the fatal error box. Each one ends with the tool still
answering F4 and its window, and with the right exit code. Needs DISPLAY and the Wine prefix
set up (scripts/wine-env.sh). Prints one line per scenario and "faults: N passed, M failed".

    faults.py --build build/win [scenario ...]
"""
import os
import subprocess
import time

from harness import (BUTTON_3, COVERED, HAND, INVISIBLE, NOT_FOUND, PACE_CONTROLS, STARTED, STOPPED, Failure,
                     Run, Tool, after_a_pair, check, check_pairs_clicked, clearable_board, click_x, click_y,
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
    check_pairs_clicked(board.clicks()[first:], cells, origin)
    return "; a picked tile let go by hand" if cleared_by_hand else ""


def closes_with_zero(run):
    check(run.close_tool() == 0, "exit code after closing the window is not 0")


def presses(run):
    """Every button press injected on the desktop since the user program started, the
    tool's and the user's own, as screen points in order."""
    answer = run.user.cmd("presses")
    return [] if answer == "-" else [tuple(int(v) for v in p.split(",")) for p in answer.split()]


def only_the_game_was_clicked(run, board):
    """Every press injected so far reached the game: the game logged each one, at its point."""
    clicks = settled_clicks(board)
    got, logged = presses(run), [(c.x, c.y) for c in clicks]
    strays = [p for p in got if p not in set(logged)]
    check(got == logged, f"{len(got)} presses, {len(logged)} reached the game; elsewhere: {strays[:5]}")
    return len(got)


def paused_without_clicks(run, board, caption):
    """The tool holds its clicks back and says why; nothing is clicked for three periods."""
    run.user.wait_caption(caption, 40)
    settled_clicks(board)
    count = len(presses(run))
    time.sleep(3 * PACE / 1000)
    check(len(presses(run)) == count, "a click while the caption says the clicking pauses")
    check(all(run.user.cmd(f"enabled {c}") == "0" for c in PACE_CONTROLS), "pace controls unlocked while paused")


def finishes_by_itself(run, board, cells, origin):
    """Without F4, the tool clears the board and stops itself, having clicked exactly the
    pairs the tick takes on the board it read at the start."""
    wait_until(board.cleared, 60, "the board to be cleared without F4")
    run.user.wait_caption(STOPPED)
    check_pairs_clicked(settled_clicks(board), cells, origin)


def game_closed_while_running(run):
    cells = clearable_board(seed=31)
    board = run.board(cells=cells)
    start_playing(run, board)
    board.close(run.user)
    closed = time.monotonic()
    count = len(presses(run))
    run.user.wait_caption(NOT_FOUND, 10)
    took = time.monotonic() - closed
    check(took < PACE / 1000 + 0.1, f"the tool noticed the closed game after {took:.3f} s, a period is {PACE} ms")
    check(all(run.user.cmd(f"enabled {c}") == "1" for c in PACE_CONTROLS), "pace controls locked after the stop")
    time.sleep(3 * PACE / 1000)
    check(len(presses(run)) == count, "the tool clicked after the game window was closed")
    run.user.cmd("f4")
    run.user.wait_caption(NOT_FOUND)
    time.sleep(3 * PACE / 1000)
    check(len(presses(run)) == count, "the tool clicked without a game window")
    check(all(run.user.cmd(f"enabled {c}") == "1" for c in PACE_CONTROLS), "pace controls locked without a start")
    cells = clearable_board(seed=32)
    board = run.board(cells=cells, pos=(200, 150))
    note = plays_on(run, board, "in the new game window")
    closes_with_zero(run)
    return f"{count} presses, all on the game; {NOT_FOUND} {took * 1000:.0f} ms after the close; new game cleared" + note


def paused_then_finished(run, seed, hide, show, caption):
    """The game goes out of view while the tool plays (`hide`, given the board) and comes
    back (`show`): the tool pauses without a click anywhere, saying why (`caption`), then
    clears the board by itself. Returns the number of presses, all of them on the game."""
    cells = clearable_board(seed=seed, tiles=60)  # 30 pairs: enough on both sides of the pause
    board = run.board(cells=cells)
    start_playing(run, board)
    hide(board)
    paused_without_clicks(run, board, caption)
    show(board)
    finishes_by_itself(run, board, cells, board.outer[:2])
    count = only_the_game_was_clicked(run, board)
    closes_with_zero(run)
    return count


def game_minimised_while_running(run):
    place = []

    def minimise(board):
        place.append(run.user.game())
        run.user.cmd("showgame 6")  # SW_MINIMIZE
        wait_until(lambda: run.user.game() != place[0], 10, "the game window to be minimised")

    def restore(board):
        run.user.cmd("showgame 9")  # SW_RESTORE
        wait_until(lambda: run.user.game() == place[0], 10, "the game window to be restored")

    count = paused_then_finished(run, 33, minimise, restore, INVISIBLE)
    return f"paused while minimised; restored, cleared without F4; {count} presses, all on the game"


def covered_while_running(run):
    def cover(board):
        left, top, width, _ = board.outer
        # Over the click points of rows 1 to 5 (197 to 333 below the top): the tick reaches
        # them sooner or later, since the board is only cleared with their tiles.
        check(run.user.cmd(f"cover {left} {top + 150} {left + width} {top + 350}") == "ok", "no cover window")

    def uncover(board):
        on_cover = int(run.user.cmd("uncover"))
        check(on_cover == 0, f"{on_cover} clicks landed on the cover")

    count = paused_then_finished(run, 34, cover, uncover, COVERED)
    return f"paused under the cover, none of its clicks; cleared without F4; {count} presses, all on the game"


def moved_while_running(run):
    # From the bottom of the screen to the top: none of the old click points lies in the
    # window's new place.
    cells = clearable_board(seed=35, tiles=60)
    board = run.board(cells=cells, pos=(0, 420))
    start_playing(run, board)
    run.user.cmd("movegame 60 0")
    wait_until(lambda: run.user.game()[:2] == (60, 0), 10, "the game window to move")
    wait_until(board.cleared, 60, "the board to be cleared at its new place without F4")
    run.user.wait_caption(STOPPED)
    settled_clicks(board)
    # The log says where the window was at each click.
    lines = board.lines()
    moved = next(i for i, l in enumerate(lines) if l.startswith("moved "))
    clicks_before = sum(1 for l in lines[:moved] if l.startswith("click "))
    cells_at_move = [int(v) for v in next(l for l in reversed(lines[:moved]) if l.startswith("board ")).split()[1:]]
    clicks = board.clicks()
    check(clicks_before % 2 == 0, "the move cut a pair in two")
    check_pairs_clicked(clicks[:clicks_before], cells, (0, 420))
    check_pairs_clicked(clicks[clicks_before:], cells_at_move, (60, 0))
    count = only_the_game_was_clicked(run, board)
    closes_with_zero(run)
    return f"{clicks_before // 2} pairs at the old place, {(len(clicks) - clicks_before) // 2} at the new; {count} presses, all on the game"


def tool_window_over_the_board(run):
    # The tool's own window (topmost, 285 x 162) over the click points of columns 1 to 9,
    # rows 1 to 4; then back to its corner.
    count = paused_then_finished(run, 39, lambda board: run.user.cmd(f"movetool {board.outer[0]} {board.outer[1] + 150}"),
                                 lambda board: run.user.cmd("movetool 995 0"), COVERED)
    return f"paused under its own window; cleared without F4 once it moved away; {count} presses, all on the game"


def hand_on_the_mouse(run):
    """The person moves the mouse over the game while the tool plays (X input, which reaches
    Wine as input that no program injected): no press from the first motion until the mouse
    has been still for a second, the caption says why, then the board is finished without F4."""
    cells = clearable_board(seed=41, tiles=60)  # 30 pairs: enough on both sides of the pause
    board = run.board(cells=cells)
    start_playing(run, board)
    left, top = board.outer[:2]

    def move(i):
        subprocess.run(["xdotool", "mousemove", str(left + 300 + 7 * (i % 20)), str(top + 120)], check=True)

    move(0)
    first = time.monotonic()
    # A pair whose tick began before the motion reached the tool may still end.
    time.sleep(0.3)
    before = len(presses(run))
    check(before % 2 == 0, "a pair cut in two")
    while time.monotonic() - first < 2.0:
        time.sleep(0.1)
        move(int((time.monotonic() - first) * 10) + 1)
        last = time.monotonic()  # the motion is on its way to Wine by now
    check(run.user.caption() == HAND, f"the caption while the mouse moves is {run.user.caption()!r}")
    check(len(presses(run)) == before, f"{len(presses(run)) - before} presses while the person moved the mouse")
    # The next press comes once the mouse has been still for a second, and not before.
    wait_until(lambda: len(presses(run)) > before, 10, "clicking to resume by itself")
    resumed = time.monotonic() - last
    check(resumed >= 0.95, f"clicking resumed {resumed:.2f} s after the last motion, before the still second")
    wait_until(lambda: run.user.caption() in (STARTED, STOPPED), 5, "the caption to say it clicks again")
    finishes_by_itself(run, board, cells, board.outer[:2])
    count = only_the_game_was_clicked(run, board)
    closes_with_zero(run)
    return (f"{before // 2} pairs, none while the mouse moved for {last - first:.1f} s; resumed "
            f"{resumed:.2f} s after the last motion; cleared without F4; {count} presses, all on the game")


def pointer_set_by_another_program(run, hogs=0):
    """Another program sets the pointer over the game while the tool plays (SetCursorPos,
    from the user program), with `hogs` busy processes beside it: no press later than 50 ms
    after the first move but the second click of a pair already begun, none while the
    pointer moves, the caption says why, and clicking resumes once the pointer has been
    still for a second. On Windows such a move reaches no hook: the pointer check alone
    sees it; under Wine it is echoed as motion too."""
    busy = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(hogs)]
    try:
        cells = clearable_board(seed=43 + hogs, tiles=60)
        board = run.board(cells=cells)
        start_playing(run, board)
        left, top = board.outer[:2]

        def move(i):
            run.user.cmd(f"setcursor {left + 300 + 7 * (i % 20)} {top + 120}")

        move(0)
        first = time.monotonic()
        time.sleep(0.05)
        before = len(presses(run))
        # A pair whose clicks had begun may end with its second click.
        allowed = before + before % 2
        while time.monotonic() - first < 2.0:
            time.sleep(0.1)
            move(int((time.monotonic() - first) * 10) + 1)
            last = time.monotonic()
        during = len(presses(run))
        check(during <= allowed, f"{during - before} presses later than 50 ms after the pointer was first set")
        check(run.user.caption() == HAND, f"the caption while the pointer moves is {run.user.caption()!r}")
        wait_until(lambda: len(presses(run)) > during, 10, "clicking to resume by itself")
        resumed = time.monotonic() - last
        check(resumed >= 0.95, f"clicking resumed {resumed:.2f} s after the last move, before the still second")
    finally:
        for p in busy:
            p.kill()
            p.wait()
    finishes_by_itself(run, board, cells, board.outer[:2])
    count = only_the_game_was_clicked(run, board)
    closes_with_zero(run)
    return (f"{before} presses 50 ms after the first move, {during - before} more while the pointer moved "
            f"for {last - first:.1f} s; resumed {resumed:.2f} s after the last move; cleared; {count} presses")


def pointer_set_by_another_program_with_two_busy_processes(run):
    """The same with two busy processes beside the tool."""
    return pointer_set_by_another_program(run, hogs=2)


def game_dialog_while_running(run):
    """The game opens a modal dialog of its own (owned, the game disabled) over the board
    after five pairs, for three seconds: no press on the dialog nor on the disabled game,
    the caption says why, no pair is lost, and the board is finished without F4."""
    cells = clearable_board(seed=42, tiles=60)
    board = run.board(cells=cells, modal=(10, 3000))
    start_playing(run, board)
    wait_until(lambda: board.first("dialog open"), 30, "the game's dialog")
    run.user.wait_caption(COVERED, 5)
    wait_until(lambda: board.first("dialog closed"), 10, "the dialog to close")
    finishes_by_itself(run, board, cells, board.outer[:2])
    lines = board.lines()
    opened = next(i for i, l in enumerate(lines) if l.startswith("dialog open"))
    closed = next(i for i, l in enumerate(lines) if l.startswith("dialog closed"))
    check(not any(l.startswith("dialogclick") for l in lines), "a click landed on the game's dialog")
    during = [l for l in lines[opened:closed] if l.startswith("click ")]
    check(not during, f"{len(during)} clicks reached the game while its dialog was open")
    count = only_the_game_was_clicked(run, board)
    closes_with_zero(run)
    return f"paused while the game's dialog was open, no click on it; cleared without F4; {count} presses, all on the game"


def settled_caption(run, quiet=0.5):
    """The caption once it has not changed for `quiet` seconds."""
    caption, since = run.user.caption(), time.monotonic()
    while time.monotonic() - since < quiet:
        time.sleep(0.01)
        now = run.user.caption()
        if now != caption:
            caption, since = now, time.monotonic()
    return caption


def f4_held_down(run):
    cells = clearable_board(seed=36)
    board = run.board(cells=cells)
    run.start_tool()
    run.user.cmd("type 20")  # ticks may fall between the presses
    # F4 held: one press and then auto-repeats, each of them one more press (F4 is
    # registered without MOD_NOREPEAT), and every press toggles. 20 presses from the start
    # must end Stopped; 7 more must end Started. A tool that took a held key for one press,
    # or lost some of the repeats, ends the other way in at least one of the two.
    for downs, expected in ((20, STOPPED), (7, STARTED)):
        run.user.cmd(f"f4 {downs}")  # `downs` key downs, then the one release
        state = settled_caption(run)
        check(state == expected, f"{downs} presses left the caption {state!r}, not {expected!r}")
        locked = [run.user.cmd(f"enabled {c}") == "0" for c in PACE_CONTROLS]
        if state == STARTED:
            check(all(locked), f"started but not all pace controls locked: {locked}")
            ticks = len(board.clicks())
            wait_until(lambda: len(board.clicks()) >= ticks + 2 or board.cleared(), 5, "a tick after the presses")
        else:
            check(not any(locked), f"stopped but pace controls locked: {locked}")
            ticks = len(settled_clicks(board))
            time.sleep(0.3)  # fifteen periods
            check(len(board.clicks()) == ticks, "clicks go on while the caption says stopped")
    stop(run, board)
    check(all(c.result in ("select", "remove") for c in board.clicks()), "a click missed its tile")
    pairs = len(board.clicks()) // 2
    note = plays_on(run, board, "after the presses")
    closes_with_zero(run)
    return f"20 presses ended Stopped, 7 more Started; {pairs} pairs, then cleared" + note


def second_copy(run):
    cells = clearable_board(seed=37)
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
    check_pairs_clicked(board.clicks(), cells, board.outer[:2])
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
    cells = clearable_board(seed=38)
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
    """The program fails while it clicks (the probe: morvane.exe with its own fatal handler and
    a fault after half a second of clicking). The box names the fault; F4 pressed twice while
    it shows starts nothing: no click, no tick, the caption as it was; closed, the process
    ends with -1 and no exit routine runs."""
    marker = os.path.join(run.workdir, "exit-routines-ran")
    # Ending normally, the probe does write the marker: its absence later means something.
    code = subprocess.run(["wine", run.args.probe, win_path(marker), "--no-fault"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=30).returncode
    check(code == 0 and os.path.exists(marker), f"the probe without a fault: exit code {code}, no marker")
    os.remove(marker)
    board = run.board(cells=clearable_board(seed=39))
    probe = subprocess.Popen(["wine", run.args.probe, win_path(marker)], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    run.probes.append(probe)
    wait_until(lambda: run.user.caption() != "-", 30, "the probe's window")
    run.user.cmd(f"type {PACE}")
    run.user.cmd("f4")
    run.user.wait_caption(STARTED)
    after_a_pair(board)
    title, text = wait_until(run.user.dialog, 30, "the error box")
    check(title == "Morvane", f"the error box is titled {title!r}")
    check("格子编号 210" in text, f"the error box does not name the cell in Chinese: {text!r}")
    clicks, caption, pressed = len(settled_clicks(board)), run.user.caption(), len(presses(run))
    for _ in range(2):  # a stop, then a start, were F4 still heard
        run.user.cmd("f4")
        time.sleep(0.3)
    time.sleep(5 * PACE / 1000)  # a tick would have clicked by now
    check(len(board.clicks()) == clicks, f"{len(board.clicks()) - clicks} clicks behind the error box")
    check(len(presses(run)) == pressed, f"{len(presses(run)) - pressed} presses behind the error box")
    check(run.user.caption() == caption, f"F4 behind the error box: the caption went from {caption!r} "
                                         f"to {run.user.caption()!r}")
    check(run.user.dialog() is not None, "the error box went away")
    check(probe.poll() is None, "the process ended before the box was closed")
    run.user.cmd("dialogok")
    code = probe.wait(15)
    check(code in (-1, 255), f"exit code {code}, not -1")
    check(not os.path.exists(marker), "the exit routines ran after the fatal error")
    check(run.user.dialog() is None, "the error box is still there")
    return f"{clicks // 2} pairs, then box {text!r}; F4 twice behind it: nothing; exit code {code}, no exit routine ran"


SCENARIOS = [game_closed_while_running, game_minimised_while_running, covered_while_running,
             moved_while_running, tool_window_over_the_board, hand_on_the_mouse, pointer_set_by_another_program,
             pointer_set_by_another_program_with_two_busy_processes, game_dialog_while_running,
             f4_held_down, second_copy, tool_closed_while_clicking, fatal_error_box]


if __name__ == "__main__":
    run_scenarios("faults", SCENARIOS, FaultRun, {"probe": "tests/e2e/fatal_probe.exe"})
