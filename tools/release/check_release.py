#!/usr/bin/env python3
"""Checks release zips made by make_release.py; with two or more, also that they are
byte for byte the same. Prints what it checked; exits 1 on the first fault.

    check_release.py [--forbid PATH ...] ZIP [ZIP ...]

--forbid names folders (the source and build folders) that must not appear in morvane.exe.
"""
import argparse
import hashlib
import re
import struct
import subprocess
import sys
import zipfile

ENTRIES = ["morvane.exe", "使用说明.txt", "README.txt", "LICENSE", "SHA256SUMS"]
CAPTIONS = ["已经开始自动点击", "已经停止自动点击", "未找到游戏窗口", "游戏窗口不可见，暂停点击",
            "游戏窗口不可见", "游戏窗口被遮挡，暂停点击", "检测到鼠标操作，暂停点击", "系统拒绝模拟点击，暂停点击",
            "请以管理员身份运行 Morvane"]
# What the notes must tell, besides the captions: F4, the pace fields, the auto-stop box, what
# to do when the game drops clicks, no files and no install, the warning about an unsigned
# program that moves the mouse, the checksums, the power that the fine timer costs.
MUST_SAY = {
    "使用说明.txt": ["F4", "毫秒消一对", "秒消一对", "秒杀", "扫描完消完后自动停止", "漏掉",
                   "不写任何文件", "不需要安装", "数字签名", "杀毒软件", "SmartScreen", "SHA256SUMS", "耗电"],
    "README.txt": ["F4", "毫秒消一对", "秒消一对", "秒杀", "扫描完消完后自动停止", "drops clicks",
                   "writes no files", "Nothing to install", "not signed", "virus scanner",
                   "SmartScreen", "SHA256SUMS", "more power"],
}


# The DLLs morvane.exe may import: Windows' own, on every Windows from 7 on (winmm for
# the fine timer while clicking, advapi32 for the rights of the game's process).
WINDOWS_DLLS = {"ADVAPI32.DLL", "COMCTL32.DLL", "GDI32.DLL", "KERNEL32.DLL", "MSVCRT.DLL", "USER32.DLL",
                "WINMM.DLL"}


class Fault(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Fault(message)


def check_exe(exe, forbidden):
    check(exe[:2] == b"MZ", "morvane.exe: no MZ header")
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    check(exe[pe:pe + 4] == b"PE\0\0", "morvane.exe: no PE header")
    machine, _, stamp = struct.unpack_from("<HHI", exe, pe + 4)
    check(machine == 0x8664, f"morvane.exe: machine {machine:#x}, not x64")
    check(stamp == 0, f"morvane.exe: a time stamp in the PE header ({stamp})")
    dlls = imported_dlls(exe, pe)
    check(dlls and all(d.upper() in WINDOWS_DLLS for d in dlls), f"morvane.exe imports {dlls}, not only Windows' own")
    for folder in forbidden:
        for form in {folder, folder.replace("/", "\\")}:
            check(form.encode() not in exe, f"morvane.exe holds the build path {form}")


def imported_dlls(exe, pe):
    """The names in a PE32+ file's import directory."""
    sections, optional_size = struct.unpack_from("<H", exe, pe + 6)[0], struct.unpack_from("<H", exe, pe + 20)[0]
    optional = pe + 24
    check(struct.unpack_from("<H", exe, optional)[0] == 0x20B, "morvane.exe: not PE32+")
    imports = struct.unpack_from("<I", exe, optional + 120)[0]  # data directory 1

    def offset(rva):
        for i in range(sections):
            size, start, raw_size, raw = struct.unpack_from("<IIII", exe, optional + optional_size + 40 * i + 8)
            if start <= rva < start + max(size, raw_size):
                return rva - start + raw
        raise Fault(f"morvane.exe: address {rva:#x} in no section")

    dlls, at = [], offset(imports)
    while (name := struct.unpack_from("<I", exe, at + 12)[0]) != 0:
        start = offset(name)
        dlls.append(exe[start:exe.index(b"\0", start)].decode("ascii"))
        at += 20
    return dlls


def check_notes(name, data, version):
    check(data.startswith(b"\xef\xbb\xbf"), f"{name}: no UTF-8 byte-order mark")
    try:
        text = data[3:].decode("utf-8")
    except UnicodeDecodeError as e:
        raise Fault(f"{name}: not UTF-8 ({e})")
    check(re.search(r"(?<!\r)\n", text) is None, f"{name}: a line end without CR")
    check(version in text.split("\r\n", 1)[0], f"{name}: the first line does not name {version}")
    for phrase in MUST_SAY[name] + CAPTIONS:
        check(phrase in text, f"{name} does not say {phrase!r}")


def check_zip(path, forbidden):
    match = re.fullmatch(r"morvane-(\d+\.\d+\.\d+)-win64\.zip", path.rsplit("/", 1)[-1])
    check(match is not None, f"{path}: not named morvane-<version>-win64.zip")
    version = match.group(1)
    # unzip, as a user's tool would read it: the names (the Chinese one included), in order.
    listed = subprocess.run(["unzip", "-Z1", path], capture_output=True, text=True, encoding="utf-8")
    check(listed.returncode == 0, f"{path}: unzip cannot list it: {listed.stderr.strip()}")
    check(listed.stdout.splitlines() == ENTRIES, f"{path} holds {listed.stdout.splitlines()}")
    tested = subprocess.run(["unzip", "-tq", path], capture_output=True, text=True)
    check(tested.returncode == 0, f"{path}: unzip -t fails: {tested.stdout.strip()}")

    with zipfile.ZipFile(path) as archive:
        files = {name: archive.read(name) for name in ENTRIES}
    check_exe(files["morvane.exe"], forbidden)
    for name in ("使用说明.txt", "README.txt"):
        check_notes(name, files[name], version)
    check(b"MIT License" in files["LICENSE"], "LICENSE is not the MIT licence")
    sums = files["SHA256SUMS"].decode("utf-8").splitlines()
    check([line.split("  ", 1)[1] for line in sums] == ENTRIES[:-1], "SHA256SUMS: not the four files")
    for line in sums:
        digest, name = line.split("  ", 1)
        check(hashlib.sha256(files[name]).hexdigest() == digest, f"SHA256SUMS: wrong sum for {name}")
    return hashlib.sha256(open(path, "rb").read()).hexdigest()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--forbid", action="append", default=[])
    parser.add_argument("zips", nargs="+")
    args = parser.parse_args()
    try:
        digests = [check_zip(z, args.forbid) for z in args.zips]
        for z, d in zip(args.zips, digests):
            print(f"  {d}  {z}")
        check(len(set(digests)) == 1, "the zips differ")
    except Fault as e:
        print(f"release check FAILED: {e}")
        sys.exit(1)
    print(f"release check: {len(args.zips)} zip(s) good" + (", byte for byte the same" if len(args.zips) > 1 else ""))


if __name__ == "__main__":
    main()
