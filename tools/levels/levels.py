#!/usr/bin/env python3
"""The house in levels: which folder of src/ includes which, and whether any include
points up. Fails (exit 1) on an include from a folder to one above it, or to a folder
that is not in the table.

    levels.py [SRC]

Bottom up; folders on one level never include each other.
"""
import collections
import pathlib
import re
import sys

LEVELS = {
    "utils": 0,          # byte buffer, fatal error, text and number conversions
    "board": 1,          # the board grid, the link rule and the pair search
    "screen": 2,         # bitmap, classifier, the game's geometry, two readings compared
    "control": 3,        # the run's control logic on AppState, and the Platform interface
    "platform/fake": 4,  # the platforms
    "platform/win32": 4,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path: str):
    for name in sorted(LEVELS, key=len, reverse=True):
        if path == name or path.startswith(name + "/"):
            return name
    return None


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src")
    arrows = collections.Counter()
    faults = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp", ".rc", ".in"):
            continue
        rel = file.relative_to(src).as_posix()
        here = folder_of(rel)
        if here is None:
            faults.append(f"{rel}: in no folder of the table")
            continue
        for target in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            there = folder_of(target)
            if there is None:
                continue  # a file of the same folder by its own name, or a generated one
            if there == here:
                continue
            arrows[(here, there)] += 1
            if LEVELS[there] >= LEVELS[here]:
                faults.append(f"{rel}: includes {target}, which is not below {here}/")
    print(f"{len(arrows)} arrows between folders, "
          f"{sum(1 for (a, b) in arrows if LEVELS[b] >= LEVELS[a])} pointing up or sideways")
    for (a, b), n in sorted(arrows.items()):
        print(f"  {a} -> {b} ({n})")
    for f in faults:
        print("FAULT", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
