"""Runs the real programs under Wine for the end-to-end tests and the demo: the
practice board (a stand-in for the game window), morvane.exe, and a small program
that plays the user (user.cpp). Every wait is for a condition, with a time limit."""
import os
import random
import re
import subprocess
import tempfile
import time

COLUMNS, ROWS = 19, 11
STARTED = "已经开始自动点击"
STOPPED = "已经停止自动点击"
NOT_FOUND = "未找到游戏窗口"

# Control ids of the tool's window (100 + place in its table).
CHECK_BOX_1, BUTTON_3, EDIT_1, SLIDER_1, EDIT_2 = 100, 101, 103, 105, 106

CLICK_RE = re.compile(r"^click (\S+) (-?\d+) (-?\d+) (\d+) (\d+) (\w+)$")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def win_path(path):
    """Wine maps drive Z: to the Unix root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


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


class PracticeBoard:
    """The stand-in game window and its log."""

    def __init__(self, exe, workdir, cells=None, seed=None, pos=(100, 100), drop=0):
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
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        start = wait_until(lambda: self.first("start "), 30, "the practice board's start line")
        self.outer = tuple(int(v) for v in start.split()[1:5])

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

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            self.process.wait(15)


class Tool:
    """morvane.exe itself."""

    def __init__(self, exe, user):
        self.process = subprocess.Popen(["wine", exe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: user.caption() != "-", 30, "the tool's window")

    def close(self, user, timeout=15):
        """Closes the window as the user would; returns the exit code."""
        user.cmd("close")
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("the tool did not end after its window was closed")


def replay(replay_exe, cells):
    """The pairs the tool's own tick takes on this board, and the tiles it leaves."""
    out = subprocess.run([replay_exe], input=" ".join(map(str, cells)), capture_output=True,
                         text=True, check=True).stdout.split("\n")
    pairs = [tuple(map(int, l.split()[1:])) for l in out if l.startswith("pair ")]
    left = int(next(l for l in out if l.startswith("left ")).split()[1])
    return [((a, b), (c, d)) for a, b, c, d in pairs], left


def clearable_board(replay_exe, seed, kinds=20, tiles=208):
    """A random board of pairs that the tool's rules clear completely."""
    rng = random.Random(seed)
    while True:
        pictures = [1 + i % kinds for i in range(tiles // 2)] * 2
        cells = pictures + [0] * (COLUMNS * ROWS - tiles)
        rng.shuffle(cells)
        if replay(replay_exe, cells)[1] == 0:
            return cells


def pairs_of(clicks):
    check(len(clicks) % 2 == 0, f"an odd number of clicks: {len(clicks)}")
    return [(clicks[i], clicks[i + 1]) for i in range(0, len(clicks), 2)]
