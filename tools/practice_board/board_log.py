"""What the tests that drive the practice board share: its log's click lines, Wine's
path for a log file, and the failure that a check raises."""
import os
import re

# click <ms> <screenX> <screenY> <col> <row> <result> <sent>
CLICK_RE = re.compile(r"^click (\d+(?:\.\d+)?) (-?\d+) (-?\d+) (\d+) (\d+) (\w+) (\d+)$")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def win_path(path):
    """Wine maps drive Z: to the Unix root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")
