"""Runs the real programs under Wine for the end-to-end tests and the demo: the
practice board (a stand-in for the game window), morvane.exe, and a small program
that plays the user (user.cpp). Every wait is for a condition, with a time limit."""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "practice_board"))
from board_log import CLICK_RE, Failure, cell_xy, check, fallen, linkable, win_path  # noqa: E402,F401  (also for the scenarios)

COLUMNS, ROWS = 19, 11
STARTED = "已经开始自动点击"
STOPPED = "已经停止自动点击"
NOT_FOUND = "未找到游戏窗口"
# Why the clicking pauses while started.
INVISIBLE = "游戏窗口不可见，暂停点击"
COVERED = "游戏窗口被遮挡，暂停点击"
HAND = "检测到鼠标操作，暂停点击"

# Control ids of the tool's window (100 + place in its table).
CHECK_BOX_1, BUTTON_3, LABEL_2, EDIT_1, LABEL_4, SLIDER_1, EDIT_2 = 100, 101, 102, 103, 104, 105, 106
# The controls that a start locks and a stop unlocks, and those that stay usable throughout.
PACE_CONTROLS = (BUTTON_3, EDIT_1, EDIT_2, SLIDER_1)
NEVER_LOCKED = (CHECK_BOX_1, LABEL_2, LABEL_4)


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.02)


def click_x(column):
    return 31 * column + 13 - 15


def click_y(row):
    return 34 * row + 180 - 17


class Click:
    def __init__(self, match):
        self.ms = float(match.group(1))
        self.x, self.y = int(match.group(2)), int(match.group(3))
        self.cell = (int(match.group(4)), int(match.group(5)))
        self.result = match.group(6)
        self.sent = int(match.group(7))  # the input event's time stamp, ms


class PracticeBoard:
    """The stand-in game window and its log."""

    def __init__(self, exe, workdir, cells=None, seed=None, pos=(100, 100), drop=0, frame=None, modal=None,
                 shuffle=None, next_round=None, next_round_tiles=None, no_ring=False, mark=None, lobby=None,
                 shuffle_between=None, drop_every=None, drop_clicks=None, path=None, fade=None, fall=None,
                 busy=None, hint=None):
        self.log_path = os.path.join(workdir, f"board-{time.monotonic_ns()}.log")
        args = ["wine", exe, "--log", win_path(self.log_path), "--pos", f"{pos[0]},{pos[1]}"]
        if cells is not None:
            board_path = self.log_path + ".board"
            with open(board_path, "w") as f:
                for r in range(ROWS):
                    f.write(" ".join(str(k) for k in cells[r * COLUMNS:(r + 1) * COLUMNS]) + "\n")
            args += ["--board", win_path(board_path)]
        if seed is not None:
            args += ["--seed", str(seed)]
        if drop:
            args += ["--drop", str(drop)]
        if frame:
            args += ["--frame", frame]
        if modal:  # (after this many clicks, for this many ms)
            args += ["--modal", f"{modal[0]},{modal[1]}"]
        if shuffle:  # ms after the game is stuck
            args += ["--shuffle", str(shuffle)]
        if next_round:  # ms after the board is cleared
            args += ["--next-round", str(next_round)]
        if next_round_tiles is not None:  # with next_round: a smaller next round of this many tiles
            args += ["--next-round-tiles", str(next_round_tiles)]
        if no_ring:  # the game joins pairs inside the board only
            args += ["--no-ring"]
        if mark:  # "over": the selected tile is marked over its picture
            args += ["--mark", mark]
        if lobby:  # ms of a lobby of pictures before the board
            args += ["--lobby", str(lobby)]
        if shuffle_between:  # with shuffle: ms of in-between pictures before the rearranged tiles
            args += ["--shuffle-between", str(shuffle_between)]
        if drop_every:  # the game loses every nth click
            args += ["--drop-every", str(drop_every)]
        if drop_clicks:  # the game loses these clicks (counted from 1)
            args += ["--drop-clicks", ",".join(str(n) for n in drop_clicks)]
        if path:  # ms a join's path shows before its tiles go
            args += ["--path", str(path)]
        if fade:  # ms the joined tiles then fade
            args += ["--fade", str(fade)]
        if fall:  # "down" or "left": how the tiles move into a join's gaps
            args += ["--fall", fall]
        if busy:  # ms the game takes no click after each join
            args += ["--busy", str(busy)]
        if hint:  # ms the game frames a pair once its board has been still a second
            args += ["--hint", str(hint)]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        start = wait_until(lambda: self.first("start "), 30, "the practice board's start line")
        self.outer = tuple(int(v) for v in start.split()[1:5])
        self.client_offset = tuple(int(v) for v in start.split()[5:7])  # from the outer corner
        # The initial board follows the start line; callers read it right away.
        wait_until(lambda: self.first("board "), 10, "the practice board's first board line")

    def lines(self):
        try:
            with open(self.log_path, encoding="ascii") as f:
                text = f.read()
        except FileNotFoundError:
            return []
        return text.split("\n")[:-1]  # whole lines only

    def first(self, prefix):
        return next((l for l in self.lines() if l.startswith(prefix)), None)

    def clicks(self):
        return [Click(m) for m in (CLICK_RE.match(l) for l in self.lines()) if m]

    def boards(self):
        return [[int(v) for v in l.split()[1:]] for l in self.lines() if l.startswith("board ")]

    def cells(self):
        """The game's board as it is now."""
        return self.boards()[-1]

    def tiles_left(self):
        return sum(1 for k in self.cells() if k)

    def cleared(self):
        return "cleared" in self.lines()

    def clicks_off_tiles(self):
        """The clicks that hit no tile of the game, replayed against the board lines of the log:
        on a cell empty at the time, beside every cell, on the lobby or on the in-between
        pictures of a rearrangement (lost clicks included: the log gives their cell too).
        A click the game answers "busy" while it draws a join or rests after one is judged by
        its cell like any other: on a tile, it was only lost; on one of the join's own two
        cells, still drawn but empty in the log, it is off."""
        grid, off, between = None, [], False
        for line in self.lines():
            if line.startswith("board "):
                grid = [int(v) for v in line.split()[1:]]
                continue
            if re.fullmatch(r"shuffling \d+", line) or line.startswith("shuffled "):
                between = line.startswith("shuffling ")
                continue
            m = CLICK_RE.match(line)
            if not m:
                continue
            c = Click(m)
            if c.result == "lobby" or (c.result == "busy" and between) or c.cell == (0, 0) or \
                    grid[(c.cell[1] - 1) * COLUMNS + c.cell[0] - 1] == 0:
                off.append(line)
        return off

    def selection(self):
        """The cell the game shows as picked after the clicks so far, or None."""
        picked = None
        for c in self.clicks():
            if c.result in ("select", "move"):
                picked = c.cell
            elif c.result in ("deselect", "remove", "empty"):
                picked = None
        return picked

    def close(self, user):
        if self.process.poll() is None:
            user.cmd("closegame")
            try:
                self.process.wait(15)
            except subprocess.TimeoutExpired:
                self.process.kill()


class User:
    """The user at the desk: keyboard, mouse and the tool's controls (user.cpp)."""

    def __init__(self, exe):
        self.process = subprocess.Popen(["wine", exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, encoding="utf-8")

    def cmd(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        check(answer != "", f"the user program ended at: {line}")
        return answer.rstrip("\n")

    def caption(self):
        return self.cmd("caption")

    def wait_caption(self, text, timeout=30):
        wait_until(lambda: self.caption() == text, timeout, f"the caption {text!r}")

    def cursor(self):
        return tuple(int(v) for v in self.cmd("cursor").split())

    def game(self):
        """The game window's outer rectangle (left, top, right, bottom), or None."""
        answer = self.cmd("game")
        return None if answer == "-" else tuple(int(v) for v in answer.split())

    def windows(self):
        """The tool's windows as (handle, Windows process id), front to back."""
        answer = self.cmd("windows")
        return [] if answer == "-" else [tuple(w.split(":")) for w in answer.split()]

    def pick(self, handle):
        """Addresses the tool commands to that window (None: the first one found)."""
        check(self.cmd(f"pick {handle or 0}") == "ok", f"no tool window {handle}")

    def dialog(self):
        """(title, text) of a dialog box on the screen, or None."""
        answer = self.cmd("dialog")
        return None if answer == "-" else tuple(answer.split("|", 1))

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            self.process.wait(15)


class Tool:
    """morvane.exe itself."""

    def __init__(self, exe, user, ready=None):
        """`ready` tells when the window is up (default: the user finds a tool window)."""
        self.process = subprocess.Popen(["wine", exe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(ready or (lambda: user.caption() != "-"), 30, "the tool's window")

    def close(self, user, timeout=15):
        """Closes the window as the user would; returns the exit code."""
        user.cmd("close")
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("the tool did not end after its window was closed")


def first_pair(grid, ring=False):
    """The pair a tick takes: the first cell A in cell order (rows 1..11, columns 1..19 in
    each) that has a later cell B of its kind joined by a path of at most two turns through
    empty cells inside the grid, or with `ring` (the ring rule) also through the ring of
    cells round it; with the smallest such B. None if none."""
    for a in range(COLUMNS * ROWS):
        if grid[a] == 0:
            continue
        for b in range(a + 1, COLUMNS * ROWS):
            if grid[b] == grid[a] and linkable(grid, a, b, ring=ring):
                return a, b
    return None


def tick_pairs(cells, ring=False):
    """The pairs the tool must click on this board, in order, and the tiles it leaves,
    by the tests' own model of the tick (first_pair), not by the tool's code."""
    grid, pairs = list(cells), []
    while (pair := first_pair(grid, ring)) is not None:
        a, b = pair
        grid[a] = grid[b] = 0
        pairs.append((cell_xy(a), cell_xy(b)))
    return pairs, sum(1 for k in grid if k)


def moving_pairs(cells, fall, ring=False):
    """The pairs a player who always takes the tick's pair (first_pair) clicks in a game
    whose tiles move into the gaps after each join (board_log.fallen, "down" or "left"),
    and the tiles left: the tests' own model, not the tool's."""
    grid, pairs = list(cells), []
    while (pair := first_pair(grid, ring)) is not None:
        a, b = pair
        grid[a] = grid[b] = 0
        grid = fallen(grid, a, b, fall)
        pairs.append((cell_xy(a), cell_xy(b)))
    return pairs, sum(1 for k in grid if k)


def learning_pairs(cells, game_ring):
    """The pairs the tool clicks from F4 while it has yet to learn the game's rule, in a
    game that loses no click and never rearranges, by the tests' own model: the tick's
    pairs by the rule inside the board; when there are none, the first pair that only a
    path round the outside joins, a trial. The trial pair stays in the model until the
    game is read: gone (`game_ring`, the game joins round the outside), the ring rule from
    then on; still there, a refusal, and the same pair is tried once more; two refusals
    settle the inside rule. Returns the pairs, the trials among them (their places in the
    list) and the tiles left."""
    grid, pairs, trials = list(cells), [], []
    rule, refusals = None, 0
    while True:
        pair = first_pair(grid, rule == "ring")
        if pair is None and rule is None and (pair := first_pair(grid, ring=True)) is not None:
            trials.append(len(pairs))
            pairs.append((cell_xy(pair[0]), cell_xy(pair[1])))
            if game_ring:
                grid[pair[0]] = grid[pair[1]] = 0
                rule = "ring"
            else:
                refusals += 1
                rule = "inside" if refusals == 2 else None
            continue
        if pair is None:
            return pairs, trials, sum(1 for k in grid if k)
        a, b = pair
        grid[a] = grid[b] = 0
        pairs.append((cell_xy(a), cell_xy(b)))


def clearable_board(seed, kinds=20, tiles=208, ring=False):
    """A random board of pairs that the tick's rules (with `ring`, the ring rule's) clear
    completely."""
    rng = random.Random(seed)
    while True:
        pictures = [1 + i % kinds for i in range(tiles // 2)] * 2
        cells = pictures + [0] * (COLUMNS * ROWS - tiles)
        rng.shuffle(cells)
        if tick_pairs(cells, ring)[1] == 0:
            return cells


def moving_clearable_board(seed, fall, kinds=10, tiles=40):
    """A random board of pairs that taking the tick's pair each time clears under the rule
    inside the board when the tiles move after each join (moving_pairs)."""
    rng = random.Random(seed)
    while True:
        cells = [1 + i % kinds for i in range(tiles // 2)] * 2 + [0] * (COLUMNS * ROWS - tiles)
        rng.shuffle(cells)
        if moving_pairs(cells, fall)[1] == 0:
            return cells


def join_by_hand(run, board, a, b):
    """The person joins the tiles of cells a and b ((column, row)) with two clicks of their
    own, as one does just before pressing F4; returns once the game has taken the join."""
    left, top = run.user.game()[:2]
    for cell, result in ((a, "select"), (b, "remove")):
        before = len(board.clicks())
        run.user.cmd(f"clickat {left + click_x(cell[0])} {top + click_y(cell[1])}")
        click = wait_until(lambda: board.clicks()[before:], 10, f"the person's click on {cell}")[0]
        check((click.cell, click.result) == (cell, result),
              f"the person's click on {cell}: the game says {click.cell} {click.result}, not {result}")


def pairs_of(clicks):
    check(len(clicks) % 2 == 0, f"an odd number of clicks: {len(clicks)}")
    return [(clicks[i], clicks[i + 1]) for i in range(0, len(clicks), 2)]


def grid_cell(point, origin):
    """The cell whose click point is `point` for a game window whose outer top-left corner
    is `origin`, or None when the point is no click point there."""
    x, y = point[0] - origin[0], point[1] - origin[1]
    cell = ((x + 2) // 31, (y - 163) // 34)
    if 1 <= cell[0] <= COLUMNS and 1 <= cell[1] <= ROWS and (click_x(cell[0]), click_y(cell[1])) == (x, y):
        return cell
    return None


def after_a_pair(board, timeout=30):
    """Returns as soon as the game has seen one more whole pair, so that what the caller does
    next falls between two pairs (the pace must leave the time for it)."""
    before = len(board.clicks())
    wait_until(lambda: (lambda n: n > before and n % 2 == 0)(len(board.clicks())), timeout,
               "one more pair of clicks")


def settled_clicks(board, quiet=0.3, timeout=15):
    """The clicks once no new one has arrived for `quiet` seconds (clicks already injected
    reach the game a little later than the tool sent them)."""
    deadline = time.monotonic() + timeout
    clicks, since = board.clicks(), time.monotonic()
    while time.monotonic() - since < quiet:
        check(time.monotonic() < deadline, "the clicks did not come to rest")
        time.sleep(0.02)
        now = board.clicks()
        if len(now) != len(clicks):
            clicks, since = now, time.monotonic()
    return clicks


def check_pairs_clicked(clicks, cells_before, origin, ring=False):
    """The clicks are the pairs the tick must take on that board (tick_pairs, under the
    ring rule with `ring`), in order, at the click points of a game window whose outer
    top-left corner is `origin`."""
    expected, _ = tick_pairs(cells_before, ring)
    got = [(a.cell, b.cell) for a, b in pairs_of(clicks)]
    check(got == expected[:len(got)], f"clicked pairs differ from the model's: {got[:5]} vs {expected[:5]}")
    for c in clicks:
        check((c.x, c.y) == (origin[0] + click_x(c.cell[0]), origin[1] + click_y(c.cell[1])),
              f"click at {c.x},{c.y} is not the click point of {c.cell} in the window at {origin}")
    check(all(c.result in ("select", "remove") for c in clicks), "a click was not a select or a remove")
    return expected


class Run:
    """The programs of one scenario; everything started is ended afterwards."""

    def __init__(self, args, workdir):
        self.args = args
        self.workdir = workdir
        self.user = User(args.user)
        self.boards = []
        self.tool = None

    def board(self, **options):
        board = PracticeBoard(self.args.board, self.workdir, **options)
        self.boards.append(board)
        return board

    def start_tool(self):
        self.tool = Tool(self.args.morvane, self.user)
        return self.tool

    def close_tool(self):
        code = self.tool.close(self.user)
        self.tool = None
        return code

    def end(self):
        if self.tool:
            try:
                self.tool.close(self.user)
            except Failure:
                pass
        for b in self.boards:
            b.close(self.user)
        self.user.close()


def require_display_and_prefix(name):
    """Ends at once, saying what is missing, when there is no X display to reach or no
    Wine prefix set up: every program would otherwise time out waiting for its window."""
    how = "run it through scripts/test.sh or scripts/demo.sh, which set both up"
    display = os.environ.get("DISPLAY")
    if not display:
        sys.exit(f"{name}: DISPLAY is not set: no X display for the Windows programs; {how}")
    try:
        reached = subprocess.run(["xdpyinfo"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 timeout=10).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        reached = False
    if not reached:
        sys.exit(f"{name}: the X display {display} does not answer (xdpyinfo); {how}")
    prefix = os.environ.get("WINEPREFIX")
    if not prefix or not os.path.isfile(os.path.join(prefix, "system.reg")):
        sys.exit(f"{name}: no Wine prefix set up (WINEPREFIX={prefix or 'not set'}); {how}, "
                 "or: source scripts/wine-env.sh && wine_prefix_setup")


def run_scenarios(name, scenarios, make_run=None, programs=None):
    """Runs the chosen scenarios (all by default, or those named on the command line),
    one PASS or FAIL line each, then "<name>: N passed, M failed"; exits 1 on a failure.
    `programs` maps more argument names to paths inside the Windows build."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/win", help="the Windows build folder")
    parser.add_argument("names", nargs="*", help="scenarios to run (default: all)")
    args = parser.parse_args()
    paths = {"morvane": "morvane.exe", "board": "tools/practice_board/practice_board.exe",
             "user": "tests/e2e/e2e_user.exe", **(programs or {})}
    for key, path in paths.items():
        setattr(args, key, os.path.join(args.build, path))
    for path in (getattr(args, k) for k in paths):
        if not os.path.exists(path):
            sys.exit(f"{name}: missing {path}")

    require_display_and_prefix(name)
    chosen = [s for s in scenarios if not args.names or s.__name__ in args.names]
    # One wineserver for the whole run: programs start fast, and nobody waits out its
    # linger time after each scenario.
    subprocess.run(["wineserver", "-p"], check=False)
    passed = failed = 0
    for scenario in chosen:
        workdir = tempfile.mkdtemp(prefix=f"morvane-{name}-")
        started = time.monotonic()
        run = (make_run or Run)(args, workdir)
        try:
            note = scenario(run)
            passed += 1
            print(f"PASS {scenario.__name__} ({time.monotonic() - started:.1f} s): {note}", flush=True)
        except Exception as e:  # a failure of one scenario must not stop the others
            failed += 1
            detail = str(e) if isinstance(e, Failure) else traceback.format_exc()
            print(f"FAIL {scenario.__name__} ({time.monotonic() - started:.1f} s): {detail}", flush=True)
            for b in run.boards:
                print("  board log tail: " + " | ".join(l[:120] for l in b.lines()[-4:]), flush=True)
        finally:
            run.end()
            if not os.environ.get("E2E_KEEP"):
                shutil.rmtree(workdir, ignore_errors=True)
    subprocess.run(["wineserver", "-k"], check=False)
    print(f"{name}: {passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
