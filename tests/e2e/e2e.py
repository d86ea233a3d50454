#!/usr/bin/env python3
"""End-to-end scenarios: the real morvane.exe plays the practice board under Wine,
driven only through what a user has. Needs DISPLAY and the Wine prefix set up
(scripts/wine-env.sh). Prints one line per scenario and "N passed, M failed".

    e2e.py --build build/win [scenario ...]

The pairs each scenario expects come from the harness's own model of the tick
(harness.tick_pairs, and harness.learning_pairs while the game's rule is to be learned),
never from the tool's code. The scenarios on a game that loses clicks, marks its selection,
shows a lobby or in-between pictures check what each click hit in the game's log
(PracticeBoard.clicks_off_tiles): never a cell without a tile. So do those on a game that
moves (its tiles fall into the gaps, it draws its joins, it rests after them), where the
log, not a model of the tool's pairs, is the judge: the board cleared, the clicks off the
tiles and the clicks counted.
"""
import itertools
import random
import statistics
import time

from harness import (BUTTON_3, CHECK_BOX_1, COLUMNS, NEVER_LOCKED, NOT_FOUND, PACE_CONTROLS, ROWS, STARTED, STOPPED,
                     check, check_pairs_clicked, clearable_board, click_x, click_y, first_pair, join_by_hand,
                     learning_pairs, moving_clearable_board, moving_pairs, pairs_of, run_scenarios, settled_clicks,
                     tick_pairs, wait_until)


def check_every_click_on_a_tile(board):
    off = board.clicks_off_tiles()
    check(not off, f"{len(off)} clicks hit no tile of the game, the first: {off[0] if off else ''}")


def expect_pairs(board, clicks, cells_before):
    """The clicks are the pairs the tick must take on that board, in order, at the click
    points of the board's window."""
    return check_pairs_clicked(clicks, cells_before, board.outer[:2])



def play_with_one_f4(run, pace_ms, timeout_s):
    # The tool started, the pace typed, one F4; back once the tool has stopped by itself.
    run.start_tool()
    run.user.cmd(f"type {pace_ms}")
    run.user.cmd("f4")  # the only press
    run.user.wait_caption(STARTED, 10)
    run.user.wait_caption(STOPPED, timeout_s)

def full_board_at_fastest_pace(run):
    cells = clearable_board(seed=11)
    board = run.board(cells=cells)
    run.start_tool()
    run.user.cmd(f"click {BUTTON_3}")  # "秒杀": 1 ms a pair
    check(run.user.cmd("text 106") == "1", "秒杀 did not set the pace to 1")
    run.user.cmd("f4")
    wait_until(board.cleared, 60, "the board to be cleared")
    run.user.wait_caption(STOPPED)  # stopped by itself, once it has read the empty board
    clicks = board.clicks()
    expected = expect_pairs(board, clicks, cells)
    check(len(clicks) == 2 * len(expected), f"{len(clicks)} clicks for {len(expected)} pairs")
    check(all(c.result in ("select", "remove") for c in clicks), "a click was not a select or a remove")
    gaps = [b.sent - a.sent for a, b in pairs_of(clicks)]
    check(min(gaps) >= 10, f"two clicks of a pair only {min(gaps)} ms apart")
    check(run.close_tool() == 0, "exit code after closing the window is not 0")
    seconds = (clicks[-1].ms - clicks[0].ms) / 1000
    return f"{len(expected)} pairs in {seconds:.2f} s"


def f4_stops_at_once_and_resumes(run):
    cells = clearable_board(seed=12)
    board = run.board(cells=cells)
    run.start_tool()
    run.user.cmd("type 100")
    run.user.cmd("f4")
    wait_until(lambda: len(board.clicks()) >= 6, 30, "three pairs")
    run.user.cmd("f4")
    run.user.wait_caption(STOPPED)
    stopped_at = len(board.clicks())
    check(stopped_at % 2 == 0, "stopped in the middle of a pair")
    time.sleep(0.5)  # five periods: any tick still running would have clicked by now
    check(len(board.clicks()) == stopped_at, "clicks went on after F4 stopped the tool")
    for c in PACE_CONTROLS:
        check(run.user.cmd(f"enabled {c}") == "1", f"pace control {c} still locked after the stop")
    expect_pairs(board, board.clicks()[:stopped_at], cells)  # the model's first pairs
    cells_now = board.cells()
    run.user.cmd(f"click {BUTTON_3}")
    run.user.cmd("f4")  # captures afresh and plays on
    wait_until(board.cleared, 60, "the board to be cleared after the restart")
    expect_pairs(board, board.clicks()[stopped_at:], cells_now)
    return f"stopped after {stopped_at // 2} pairs, resumed and cleared"


def pace_reaches_the_game(run):
    # The period chosen is the period between pairs in the game. A floor of 50 ms anywhere
    # on the way (timer, pause, clicks) shows at 20 ms; 200 ms must stay 200 ms. The bounds
    # are wide for a busy machine: it is the period that is pinned, not the speed.
    cells = clearable_board(seed=18)
    board = run.board(cells=cells)
    run.start_tool()
    medians = []
    for pace, pairs, low, high in ((20, 25, 0, 45), (200, 8, 150, 300)):
        first = len(board.clicks())
        run.user.cmd(f"type {pace}")
        run.user.cmd("f4")
        wait_until(lambda: len(board.clicks()) >= first + 2 * pairs, 30, f"{pairs} pairs at {pace} ms")
        run.user.cmd("f4")
        run.user.wait_caption(STOPPED)
        clicks = settled_clicks(board)[first:]
        check(all(c.result in ("select", "remove") for c in clicks), "a click missed its tile")
        starts = [a.ms for a, _ in pairs_of(clicks)]
        median = statistics.median(b - a for a, b in zip(starts, starts[1:]))
        check(low <= median < high, f"at a pace of {pace} ms the pairs came {median:.1f} ms apart "
                                    f"(median of {len(starts) - 1}), not {low} to {high} ms")
        medians.append(f"{pace} ms: {median:.1f} ms")
    return "median time between pairs at " + ", ".join(medians)


def dropped_clicks_resynchronise(run):
    # The game loses some clicks. The tool's model runs out while the game still has tiles:
    # the tool reads the game again by itself, as often as that shows progress. Before it
    # did, this board took 11 presses of F4.
    cells = clearable_board(seed=13)
    board = run.board(cells=cells, drop=15)
    run.start_tool()
    run.user.cmd(f"click {BUTTON_3}")
    run.user.cmd("f4")  # the only press
    run.user.wait_caption(STARTED, 10)
    run.user.wait_caption(STOPPED, 90)
    dropped = sum(1 for c in board.clicks() if c.result == "dropped")
    check(dropped > 0, "the game dropped no click: nothing to re-synchronise")
    if not board.cleared():
        # Not every board that drops clicks stays clearable inside the grid; then the
        # tool must at least agree with the game that no pair is left, as a person's
        # next F4 would find.
        _, left = tick_pairs(board.cells())
        check(left == board.tiles_left(), "tool stopped while the game still had a pair it can take")
    return f"{dropped} clicks dropped, one F4, {board.tiles_left()} tiles left"


def stuck_board(run, shuffle_ms, between_ms=None):
    """Free pairs, and a block of two pairs set crosswise that no path can join: once the
    free pairs are gone the game is stuck and rearranges the four tiles, shuffle_ms later
    (after between_ms of in-between pictures, if given). One F4; the board must be cleared
    past the rearrangement with every click on a tile."""
    cells = [0] * (COLUMNS * ROWS)
    for i, (c, r) in enumerate([(2, 2), (7, 2), (3, 9), (15, 9), (12, 4), (12, 8), (17, 1), (19, 11)]):
        cells[(r - 1) * COLUMNS + c - 1] = 3 + i // 2
    for c, r, k in [(9, 5, 1), (10, 5, 2), (9, 6, 2), (10, 6, 1)]:
        cells[(r - 1) * COLUMNS + c - 1] = k
    board = run.board(cells=cells, shuffle=shuffle_ms, shuffle_between=between_ms)
    play_with_one_f4(run, pace_ms=50, timeout_s=30)
    check("shuffled 1" in board.lines(), "the game never rearranged its tiles")
    check(between_ms is None or "shuffling 1" in board.lines(), "no in-between pictures")
    check(board.cleared(), f"{board.tiles_left()} tiles left after the game rearranged them")
    check_every_click_on_a_tile(board)
    clicks = board.clicks()
    check(all(c.result in ("select", "remove") for c in clicks), "a click missed its tile")
    return len(clicks) // 2


def shuffled_board_finished(run):
    # The game rearranges 100 ms after it got stuck, before the tool reads it again.
    return f"{stuck_board(run, 100)} pairs, cleared past the game's rearrangement"


def stuck_board_rearranged_a_second_later(run):
    # The game rearranges only a second after it got stuck, after the tool's reading 300 ms
    # after its last click: the tool looks again every half second for three seconds.
    return f"{stuck_board(run, 1000)} pairs, cleared past a rearrangement 1 s after the game got stuck"


def rearranged_after_in_between_pictures(run):
    # From 100 ms after it got stuck the game shows in-between pictures for 700 ms, a new
    # set every 100 ms, before the rearranged tiles: the reading 300 ms after the last click
    # meets them. The rearrangement is taken once it has settled.
    return f"{stuck_board(run, 100, between_ms=700)} pairs, cleared past 700 ms of in-between pictures"


def next_round_not_played(run):
    # The game shows a new round (the first board again) 100 ms after it is cleared. The
    # tool reads it 300 ms after its last click, sees as many tiles as at F4, and stops.
    cells = [0] * (COLUMNS * ROWS)
    for i in range(20):
        cells[i] = 1 + i // 2  # ten pairs side by side in row 1, then row 2
    board = run.board(cells=cells, next_round=100)
    run.start_tool()
    run.user.cmd("type 20")
    run.user.cmd("f4")
    wait_until(lambda: "round 2" in board.lines(), 30, "the new round")
    run.user.wait_caption(STOPPED, 10)
    lines = board.lines()
    after = [l for l in lines[lines.index("round 2"):] if l.startswith("click ")]
    check(not after, f"{len(after)} clicks on the new round")
    time.sleep(0.5)
    check(len(board.clicks()) == 20, f"{len(board.clicks())} clicks, not the first round's 20")
    return "the first round cleared, the new round left alone"


def runs_on_without_auto_stop(run):
    cells = clearable_board(seed=14)
    board = run.board(cells=cells)
    run.start_tool()
    run.user.cmd(f"click {CHECK_BOX_1}")  # untick "扫描完消完后自动停止"
    run.user.cmd(f"click {BUTTON_3}")
    run.user.cmd("f4")
    wait_until(board.cleared, 60, "the board to be cleared")
    clicks = len(board.clicks())
    time.sleep(1.0)
    caption = run.user.caption()
    check(caption == STARTED, f"the caption is {caption!r} although the box is unticked")
    for c in PACE_CONTROLS:
        check(run.user.cmd(f"enabled {c}") == "0", f"pace control {c} unlocked while running")
    for c in NEVER_LOCKED:
        check(run.user.cmd(f"enabled {c}") == "1", f"control {c} locked while running")
    check(len(board.clicks()) == clicks, "clicks after the last pair")
    run.user.cmd("f4")
    run.user.wait_caption(STOPPED)
    for c in PACE_CONTROLS + NEVER_LOCKED:
        check(run.user.cmd(f"enabled {c}") == "1", f"control {c} still locked after the stop")
    return "kept running with nothing to click"


def no_game_window_clicks_nothing(run):
    run.start_tool()
    run.user.cmd("setcursor 640 900")
    run.user.cmd(f"click {BUTTON_3}")
    run.user.cmd("f4")
    run.user.wait_caption(NOT_FOUND)
    time.sleep(0.5)
    check(run.user.cmd("cursor") == "640 900", "the pointer moved: something was clicked")
    check(run.user.cmd(f"enabled {BUTTON_3}") == "1", "pace controls locked without a start")
    # The game appears later: the tool plays it normally (nothing was learned from the desktop).
    cells = clearable_board(seed=15)
    board = run.board(cells=cells)
    run.user.cmd("f4")
    wait_until(board.cleared, 60, "the board to be cleared")
    run.user.wait_caption(STOPPED)
    expect_pairs(board, board.clicks(), cells)
    return "no click without the game; played it once it was there"


def clicks_follow_a_moved_window(run):
    cells = clearable_board(seed=16)
    board = run.board(cells=cells, pos=(60, 120))
    run.start_tool()
    run.user.cmd("type 50")
    run.user.cmd("f4")
    wait_until(lambda: len(board.clicks()) >= 4, 30, "two pairs")
    run.user.cmd("f4")
    run.user.wait_caption(STOPPED)
    first = len(board.clicks())
    run.user.cmd("movegame 330 260")
    wait_until(lambda: run.user.cmd("game").startswith("330 260"), 10, "the game window to move")
    run.user.cmd("f4")
    wait_until(lambda: len(board.clicks()) >= first + 4, 30, "two more pairs")
    run.user.cmd("f4")
    run.user.wait_caption(STOPPED)
    later = board.clicks()[first:]
    for c in later:
        check((c.x, c.y) == (330 + click_x(c.cell[0]), 260 + click_y(c.cell[1])),
              f"click at {c.x},{c.y} does not follow the moved window")
    check(all(c.result in ("select", "remove") for c in board.clicks()), "a click missed its tile")
    return f"{len(later) // 2} pairs at the new place"


def another_frame_cleared_exactly(run):
    # A thicker frame and a taller caption bar put the client area elsewhere than on the
    # usual window; the pictures and click points stay where they are from the window's
    # outer corner, and the tool must clear the board all the same.
    usual = run.board(cells=[0] * (19 * 11), pos=(300, 300))
    usual_offset = usual.client_offset
    usual.close(run.user)
    cells = clearable_board(seed=17)
    board = run.board(cells=cells, pos=(140, 90), frame="thick")
    check(board.client_offset[0] != usual_offset[0] and board.client_offset[1] != usual_offset[1],
          f"the frame did not change the client offset: {board.client_offset} as usual")
    run.start_tool()
    run.user.cmd(f"click {BUTTON_3}")
    run.user.cmd("f4")
    wait_until(board.cleared, 60, "the board to be cleared")
    run.user.wait_caption(STOPPED)
    expected = expect_pairs(board, board.clicks(), cells)
    check(len(board.clicks()) == 2 * len(expected), f"{len(board.clicks())} clicks for {len(expected)} pairs")
    return f"client offset {board.client_offset} instead of {usual_offset}; {len(expected)} pairs cleared"


def dense_cells(seed):
    # 180 tiles, four of each of 45 pictures, on random cells: the start of a round.
    rng = random.Random(seed)
    cells = [1 + i % 45 for i in range(90)] * 2 + [0] * (COLUMNS * ROWS - 180)
    rng.shuffle(cells)
    return cells


def dense_board_cleared(run):
    # A game that joins round the outside and rearranges a stuck board. By the rule inside
    # the board alone the tool would see almost no pair here; it learns the game's rule from
    # its first trial and plays on, with one F4.
    cells = dense_cells(seed=5)
    _, inside_left = tick_pairs(cells)
    board = run.board(cells=cells, shuffle=300)
    play_with_one_f4(run, pace_ms=30, timeout_s=120)
    left = board.tiles_left()
    if not board.cleared():
        _, ring_left = tick_pairs(board.cells(), ring=True)
        check(ring_left == left, f"stopped with {left} tiles left while the game still joins a pair")
    refused = [p for p in pairs_of(board.clicks()) if p[1].result != "remove"]
    check(not refused, f"{len(refused)} pairs the game did not take")
    return f"{left} tiles left (the inside rule alone leaves {inside_left} of 180 on this deal)"


def dense_board_no_ring(run):
    # The same deal in a game that joins inside the board only and never rearranges: the
    # tool's inside pairs, at most two refused trials round the outside, then the auto stop
    # with nothing left that the game joins.
    cells = dense_cells(seed=5)
    board = run.board(cells=cells, no_ring=True)
    play_with_one_f4(run, pace_ms=30, timeout_s=120)
    refused = [p for p in pairs_of(board.clicks()) if p[1].result != "remove"]
    check(len(refused) <= 2, f"{len(refused)} pairs the game refused, more than two trials")
    _, inside_left = tick_pairs(board.cells())
    check(inside_left == board.tiles_left(), "stopped while the game still joins a pair inside the board")
    return f"{len(refused)} refused trials, {board.tiles_left()} tiles left, as the inside rule alone leaves"


def trial_first_board():
    """28 pairs in rows 1 to 3 (one cell empty), row 3 all different, that no path inside
    the board joins: the tool's first pair is a trial round the outside, and after it the
    ring rule clears them (the harness's model). The first such deal of a fixed sequence."""
    for seed in itertools.count():
        rng = random.Random(seed)
        row3 = list(range(1, COLUMNS + 1))
        rng.shuffle(row3)
        top = list(range(1, COLUMNS + 1)) + [COLUMNS + 1 + i // 2 for i in range(18)] + [0]
        rng.shuffle(top)
        cells = top + row3 + [0] * (COLUMNS * (ROWS - 3))
        if first_pair(cells) is not None:
            continue
        _, trials, left = learning_pairs(cells, game_ring=True)
        if trials == [0] and left == 0:
            return cells


def f4_during_a_trial_then_f4_again(run):
    # A game that joins round the outside, on a board without a pair inside: the tool's
    # first pair is a trial of the ring rule. The user program presses F4 as the trial's
    # second click goes in, so the game takes the pair but the tool stops before the reading
    # that judges it. The next F4 plays as from a fresh start: nothing learned, nothing
    # in flight.
    cells = trial_first_board()
    board = run.board(cells=cells)
    run.start_tool()
    run.user.cmd("type 100")
    presses = run.user.cmd("presses")
    seen = 0 if presses == "-" else len(presses.split())
    check(run.user.cmd(f"f4atpress {seen + 2}") == "ok", "F4 could not be set on the trial's second click")
    run.user.cmd("f4")
    wait_until(lambda: len(board.clicks()) >= 2, 10, "the trial pair")
    run.user.wait_caption(STOPPED, 10)
    first = settled_clicks(board)
    check([c.result for c in first] == ["select", "remove"],
          f"the trial pair was not taken alone: {[c.result for c in first]}")
    cells_now = board.cells()
    run.user.cmd("type 20")
    run.user.cmd("f4")
    run.user.wait_caption(STARTED, 10)
    run.user.wait_caption(STOPPED, 30)
    later = settled_clicks(board)[2:]
    check_every_click_on_a_tile(board)
    check(board.cleared(), f"{board.tiles_left()} tiles left, {len(later)} clicks after the second F4")
    expected, trials, _ = learning_pairs(cells_now, game_ring=True)
    got = [(a.cell, b.cell) for a, b in pairs_of(later)]
    check(got == expected, f"after the second F4 the pairs differ from the model's: {got[:6]} vs {expected[:6]}")
    return f"stopped in the trial; the second F4 cleared {len(got)} pairs with a trial at pair {trials[0] + 1}"


def f4_on_a_lobby_then_on_the_board(run):
    # The game shows a lobby for 5 s: pictures all different on a flat background. F4 on
    # it clicks nothing and stops by itself; F4 on the board afterwards plays it as from a
    # fresh start: no "blank" learned from the lobby's background outlives that run.
    cells = clearable_board(seed=41, tiles=60)
    run.start_tool()
    run.user.cmd("type 20")
    board = run.board(cells=cells, lobby=5000)
    time.sleep(0.5)  # under Wine a window just shown may still be half drawn: not what this is about
    run.user.cmd("f4")  # on the lobby
    run.user.wait_caption(STARTED, 10)
    run.user.wait_caption(STOPPED, 10)
    check("lobby over" not in board.lines(), "the lobby was over before the tool stopped")
    check(not board.clicks(), f"{len(board.clicks())} clicks on the lobby")
    wait_until(lambda: "lobby over" in board.lines(), 10, "the board after the lobby")
    time.sleep(0.5)  # the board drawn in full: F4 takes what it reads
    run.user.cmd("f4")  # on the board
    run.user.wait_caption(STARTED, 10)
    run.user.wait_caption(STOPPED, 30)
    clicks = settled_clicks(board)
    check_every_click_on_a_tile(board)
    check(board.cleared(), f"{board.tiles_left()} tiles left after F4 on the board")
    expect_pairs(board, clicks, cells)
    return f"no click on the lobby; {len(clicks) // 2} pairs on the board, as from a fresh start"


def marked_selection_losing_every_fifth_click(run):
    # A game that marks the selected tile over its picture, joins inside the board only
    # and loses every 5th click: a lost second click leaves the first tile selected and
    # changed in the next reading, a lost first click the second one. One F4; nothing left
    # that the game would join.
    cells = clearable_board(seed=42, tiles=60)
    board = run.board(cells=cells, mark="over", drop_every=5, no_ring=True)
    play_with_one_f4(run, pace_ms=20, timeout_s=60)
    clicks = settled_clicks(board)
    check_every_click_on_a_tile(board)
    check(first_pair(board.cells()) is None,
          f"stopped with {board.tiles_left()} tiles left, among them a pair the game joins inside")
    dropped = sum(1 for c in clicks if c.result == "dropped")
    return f"{dropped} of {len(clicks)} clicks lost, {board.tiles_left()} tiles left"


def dense_board_marked_round_the_outside(run):
    # The dense deal in a game that joins round the outside, rearranges a stuck board and
    # marks the selected tile over its picture. It loses one click: the first of the trial
    # pair, so the reading after the trial shows both tiles, the second one marked as
    # selected. That is no verdict against the rule: one F4 leaves nothing to join.
    cells = dense_cells(seed=5)
    pairs, trials, _ = learning_pairs(cells, game_ring=True)
    trial_click = 2 * trials[0] + 1  # the inside pairs, then the trial
    board = run.board(cells=cells, shuffle=300, mark="over", drop_clicks=[trial_click])
    play_with_one_f4(run, pace_ms=30, timeout_s=120)
    clicks = settled_clicks(board)
    check(len(clicks) >= trial_click and clicks[trial_click - 1].cell == pairs[trials[0]][0],
          "the lost click is not the first of the trial")
    check_every_click_on_a_tile(board)
    check(first_pair(board.cells(), ring=True) is None,
          f"stopped with {board.tiles_left()} tiles left, among them a pair the game joins")
    return f"{board.tiles_left()} tiles left, {len(clicks)} clicks"


def smaller_next_round_not_played(run):
    # After the board is cleared the game shows a smaller next round of the same pictures on
    # other cells. The reading 300 ms after the last click explains none of its tiles by
    # the first board: refused, not one click.
    cells = [0] * (COLUMNS * ROWS)
    for i in range(20):
        cells[i] = 1 + i // 2  # ten pairs side by side in row 1, then row 2
    board = run.board(cells=cells, next_round=100, next_round_tiles=6)
    run.start_tool()
    run.user.cmd("type 20")
    run.user.cmd("f4")
    wait_until(lambda: "round 2" in board.lines(), 30, "the smaller next round")
    run.user.wait_caption(STOPPED, 10)
    time.sleep(0.5)
    lines = board.lines()
    after = [l for l in lines[lines.index("round 2"):] if l.startswith("click ")]
    check(not after, f"{len(after)} clicks on the smaller next round")
    return "the first round cleared, the smaller next round left alone"


def moving_round(run, fall, seed):
    """40 tiles in a game whose tiles move into the gaps after every join, which the
    model's player (the tick's pair each time) clears. One F4 at 30 ms a pair: cleared, at
    most 4 clicks off the tiles."""
    cells = moving_clearable_board(seed, fall)
    pairs, _ = moving_pairs(cells, fall)
    board = run.board(cells=cells, fall=fall)
    play_with_one_f4(run, pace_ms=30, timeout_s=60)
    clicks = settled_clicks(board)
    off = board.clicks_off_tiles()
    check(board.cleared(), f"{board.tiles_left()} tiles left, {len(clicks)} clicks, {len(off)} off the tiles")
    check(len(off) <= 4, f"{len(off)} clicks off the tiles, the first: {off[0] if off else None}")
    return f"cleared in {len(clicks)} clicks ({2 * len(pairs)} by the model), {len(off)} off the tiles"


def falling_round_cleared(run):
    # In each column that lost a tile the cells above it move down one. On this deal the
    # pairs of the board as read at F4, clicked without a look at the moves, hit 7 empty
    # cells and leave 16 tiles.
    return moving_round(run, "down", seed=69)


def round_closing_left_cleared(run):
    # In each row that lost a tile the cells right of it move left one (the pairs as read
    # at F4: 13 empty cells, 26 tiles left).
    return moving_round(run, "left", seed=62)


def own_join_board():
    """24 tiles in rows 2 to 11 that the tick clears, and in row 1 a pair of a kind of its
    own at (2, 1) and (12, 1) with the nine cells between empty: the person's join, whose path
    runs straight over those cells. The first such deal of a fixed sequence."""
    rng = random.Random(71)
    while True:
        rest = [1 + i % 8 for i in range(12)] * 2 + [0] * (COLUMNS * (ROWS - 1) - 24)
        rng.shuffle(rest)
        cells = [0] * COLUMNS + rest
        if tick_pairs(cells)[1] == 0:
            cells[1] = cells[11] = 30
            return cells


def f4_right_after_the_games_own_join(run, **drawing):
    """The person joins a pair, and presses F4 while the game still draws that join (its
    path or its fade): no click off the tiles, and the board cleared with that one F4."""
    cells = own_join_board()
    board = run.board(cells=cells, **drawing)
    run.start_tool()
    run.user.cmd("type 30")
    join_by_hand(run, board, (2, 1), (12, 1))
    run.user.cmd("f4")
    check("ready" not in board.lines(), "the join was drawn before F4 was pressed")
    run.user.wait_caption(STARTED, 10)
    run.user.wait_caption(STOPPED, 60)
    clicks = settled_clicks(board)[2:]  # the person's two first
    check_every_click_on_a_tile(board)
    check(board.cleared(), f"{board.tiles_left()} tiles left, {len(clicks)} clicks after F4")
    return f"{len(clicks)} clicks after F4, the board cleared"


def f4_while_the_games_own_join_shows_its_path(run):
    # The path, 800 ms: a line over both tiles and the nine empty cells between them.
    return f4_right_after_the_games_own_join(run, path=800)


def f4_while_the_games_own_join_fades(run):
    # The fade, 600 ms: the two tiles show three in-between pictures, alike on both.
    return f4_right_after_the_games_own_join(run, fade=600)


def busy_game_gets_its_pairs_spaced(run):
    # The game takes no click for 400 ms after each join; at 30 ms a pair the tool loses
    # clicks until it spaces its pairs. Cleared with at most twice the clicks of the same
    # board in a still game (the model's pairs) plus 20, every click on a tile.
    cells = clearable_board(seed=81, kinds=10, tiles=40)
    still = 2 * len(tick_pairs(cells)[0])
    board = run.board(cells=cells, busy=400)
    play_with_one_f4(run, pace_ms=30, timeout_s=90)
    clicks = settled_clicks(board)
    lost = sum(1 for c in clicks if c.result == "busy")
    check_every_click_on_a_tile(board)
    check(board.cleared(), f"{board.tiles_left()} tiles left after {len(clicks)} clicks ({lost} lost as busy)")
    check(len(clicks) <= 2 * still + 20, f"{len(clicks)} clicks ({lost} lost as busy), a still game takes {still}")
    return f"{len(clicks)} clicks ({lost} lost as busy), a still game takes {still}"


SCENARIOS = [full_board_at_fastest_pace, f4_stops_at_once_and_resumes, pace_reaches_the_game,
             dropped_clicks_resynchronise, shuffled_board_finished, next_round_not_played,
             runs_on_without_auto_stop, no_game_window_clicks_nothing, clicks_follow_a_moved_window,
             another_frame_cleared_exactly, stuck_board_rearranged_a_second_later, dense_board_cleared,
             dense_board_no_ring, smaller_next_round_not_played, f4_during_a_trial_then_f4_again,
             f4_on_a_lobby_then_on_the_board, rearranged_after_in_between_pictures,
             marked_selection_losing_every_fifth_click, dense_board_marked_round_the_outside,
             falling_round_cleared, round_closing_left_cleared, f4_while_the_games_own_join_shows_its_path,
             f4_while_the_games_own_join_fades, busy_game_gets_its_pairs_spaced]


if __name__ == "__main__":
    run_scenarios("e2e", SCENARIOS)
