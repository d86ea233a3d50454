#!/usr/bin/env python3
"""Checks release zips made by make_release.py; with two or more, also that they are
byte for byte the same. Prints what it checked; exits 1 on the first fault.

    check_release.py --changelog CHANGELOG.md --cmake CMakeLists.txt [--forbid PATH ...] ZIP [ZIP ...]

The project version in CMakeLists.txt, the first heading of the changelog, the zip's name,
the assembly version in morvane.exe's manifest and its version block (the numbers and every
string table's FileVersion and ProductVersion), both read from the exe's resources as
shipped, must all name one version. --forbid names folders (the source and build folders)
that must not appear in morvane.exe.
"""
import argparse
import hashlib
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

ENTRIES = ["morvane.exe", "使用说明.txt", "README.txt", "LICENSE", "SHA256SUMS"]
CAPTIONS = ["已经开始自动点击", "已经停止自动点击", "未找到游戏窗口", "游戏窗口不可见，暂停点击",
            "游戏窗口不可见", "游戏窗口被遮挡，暂停点击", "游戏窗口被遮挡", "检测到鼠标操作，暂停点击",
            "系统拒绝模拟点击，暂停点击", "请以管理员身份运行 Morvane", "无法监视鼠标，仅凭光标位置判断"]
# What the notes must tell, besides the captions: F4, the pace fields, the auto-stop box, what
# to do when the game drops clicks, no files and no install, the warning about an unsigned
# program that moves the mouse, the checksums, the power that the fine timer costs; and that
# the person comes first, the board read again by itself, the pace box's 9999, the timer and
# the watch given back while it clicks nothing, the waits in real time, a selected tile,
# the 209 tile centres looked at, F4 taken from other programs, two game windows, the
# Windows versions meant and that none was tried.
MUST_SAY = {
    "使用说明.txt": ["F4", "毫秒消一对", "秒消一对", "秒杀", "扫描完消完后自动停止", "漏掉",
                   "不写任何文件", "不需要安装", "数字签名", "杀毒软件", "SmartScreen", "SHA256SUMS", "耗电",
                   "你的操作优先", "重新识别一次棋盘", "9999", "交还给系统", "实际时间", "选中",
                   "209 个图块的中心", "F4 归它专用", "两个游戏窗口", "Windows 7", "真正的 Windows"],
    "README.txt": ["F4", "毫秒消一对", "秒消一对", "秒杀", "扫描完消完后自动停止", "drops clicks",
                   "writes no files", "Nothing to install", "not signed", "virus scanner",
                   "SmartScreen", "SHA256SUMS", "more power",
                   "You come first", "reads the board again", "9999", "gives back", "real time", "selected",
                   "209 tiles", "F4 on its own is Morvane's", "two game windows", "Windows 7", "real Windows"],
}


# The DLLs morvane.exe may import: Windows' own, on every Windows from 7 on (winmm for
# the fine timer while clicking, advapi32 for the rights of the game's process).
WINDOWS_DLLS = {"ADVAPI32.DLL", "COMCTL32.DLL", "GDI32.DLL", "KERNEL32.DLL", "MSVCRT.DLL", "USER32.DLL",
                "WINMM.DLL"}
RT_VERSION = 16
RT_MANIFEST = 24
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"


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


def data_directory(exe, pe, index):
    """(address, size) of a PE32+ file's data directory: 1 the imports, 2 the resources."""
    optional = pe + 24
    check(struct.unpack_from("<H", exe, optional)[0] == 0x20B, "morvane.exe: not PE32+")
    return struct.unpack_from("<II", exe, optional + 112 + 8 * index)


def file_offset(exe, pe, rva):
    sections, optional_size = struct.unpack_from("<H", exe, pe + 6)[0], struct.unpack_from("<H", exe, pe + 20)[0]
    for i in range(sections):
        size, start, raw_size, raw = struct.unpack_from("<IIII", exe, pe + 24 + optional_size + 40 * i + 8)
        if start <= rva < start + max(size, raw_size):
            return rva - start + raw
    raise Fault(f"morvane.exe: address {rva:#x} in no section")


def imported_dlls(exe, pe):
    """The names in a PE32+ file's import directory."""
    dlls, at = [], file_offset(exe, pe, data_directory(exe, pe, 1)[0])
    while (name := struct.unpack_from("<I", exe, at + 12)[0]) != 0:
        start = file_offset(exe, pe, name)
        dlls.append(exe[start:exe.index(b"\0", start)].decode("ascii"))
        at += 20
    return dlls


def resource(exe, kind, what):
    """The bytes of resource 1 of a type (its first language): for an .exe, the manifest
    that Windows' loader reads (RT_MANIFEST) and the version block that Explorer shows
    (RT_VERSION)."""
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    rva, size = data_directory(exe, pe, 2)
    check(rva != 0 and size != 0, "morvane.exe has no resources")
    tree = file_offset(exe, pe, rva)

    def entry(directory, wanted, missing):
        """The offset field of a directory's entry with the numeric id wanted (any, if None)."""
        named, numbered = struct.unpack_from("<HH", exe, tree + directory + 12)
        for i in range(named, named + numbered):
            name, offset = struct.unpack_from("<II", exe, tree + directory + 16 + 8 * i)
            if wanted is None or name == wanted:
                return offset
        raise Fault(f"morvane.exe has no {missing}")

    by_type = entry(0, kind, f"{what} resource")
    check(by_type & 0x80000000, f"morvane.exe: the {what} resources are not a directory")
    by_name = entry(by_type & 0x7FFFFFFF, 1, f"{what} resource 1")
    check(by_name & 0x80000000, f"morvane.exe: {what} resource 1 is not a directory")
    leaf = entry(by_name & 0x7FFFFFFF, None, f"language of {what} resource 1")
    check(not leaf & 0x80000000, f"morvane.exe: {what} resource 1 has no data")
    data_rva, data_size = struct.unpack_from("<II", exe, tree + leaf)
    start = file_offset(exe, pe, data_rva)
    return exe[start:start + data_size]


def embedded_manifest(exe):
    return resource(exe, RT_MANIFEST, "manifest")


def version_node(data, at):
    """The node of a version resource that starts at offset at: its key, its value's bytes,
    where its children start and where it ends. A node is its length, its value's length
    (in UTF-16 units for a text), its type (1 text, 0 binary) and its key, then the value
    and the children, each on a 4-byte boundary of the resource."""
    check(at + 6 <= len(data), "morvane.exe: the version block is cut short")
    length, value_length, text = struct.unpack_from("<HHH", data, at)
    end = at + length
    check(length >= 6 and end <= len(data), f"morvane.exe: a node of the version block is {length} bytes long")
    key_end = at + 6
    while key_end + 2 <= end and data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    check(key_end + 2 <= end, "morvane.exe: a key of the version block has no end")
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_end = min(value_at + value_length * (2 if text == 1 else 1), end)
    return key, data[value_at:value_end], (value_end + 3) & ~3, end


def version_children(data, at, end):
    while at < end:
        node = version_node(data, at)
        yield node
        at = (node[3] + 3) & ~3


def version_block(exe):
    """What the version block (VERSIONINFO) says of the version: the file's and the product's
    numbers (as "a.b.c.d") and, per string table, its FileVersion and ProductVersion."""
    data = resource(exe, RT_VERSION, "version")
    key, fixed, children, end = version_node(data, 0)
    check(key == "VS_VERSION_INFO", f"morvane.exe: the version block starts with {key!r}")
    check(len(fixed) >= 52 and struct.unpack_from("<I", fixed)[0] == 0xFEEF04BD,
          "morvane.exe: the version block has no fixed file information")
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", fixed, 8)
    numbers = {name: f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
               for name, ms, ls in (("FILEVERSION", file_ms, file_ls), ("PRODUCTVERSION", product_ms, product_ls))}
    tables = {}
    for key, _, grandchildren, child_end in version_children(data, children, end):
        if key != "StringFileInfo":
            continue
        for table, _, strings_at, table_end in version_children(data, grandchildren, child_end):
            strings = {}
            for name, value, _, _ in version_children(data, strings_at, table_end):
                strings[name] = value.decode("utf-16-le", errors="replace").split("\0", 1)[0]
            tables[table] = strings
    return numbers, tables


def manifest_version(manifest):
    """The version of the assembly the manifest describes (not of those it depends on)."""
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as e:
        raise Fault(f"morvane.exe: the manifest is not XML ({e})")
    identity = root.find(ASM_V1 + "assemblyIdentity")
    check(root.tag == ASM_V1 + "assembly" and identity is not None,
          "morvane.exe: the manifest has no assemblyIdentity")
    return identity.get("version")


def changelog_version(path):
    """The version of the changelog's first "## " heading (any words after it aside)."""
    with open(path, encoding="utf-8") as f:
        heading = next((line.rstrip("\n") for line in f if line.startswith("## ")), None)
    check(heading is not None, f"{path}: no version heading")
    match = re.match(r"## (\d+\.\d+\.\d+)(?![\w.])", heading)
    check(match is not None, f"{path}: the first heading {heading!r} is not a version")
    return match.group(1)


def project_version(path):
    with open(path, encoding="utf-8") as f:
        match = re.search(r"^\s*project\s*\(\s*Morvane\s+VERSION\s+(\d+\.\d+\.\d+)(?![\w.])", f.read(),
                          re.MULTILINE | re.IGNORECASE)
    check(match is not None, f"{path}: no project(Morvane VERSION x.y.z)")
    return match.group(1)


def check_versions(zip_version, exe, changelog, cmake):
    """The one version, as CMakeLists.txt sets it, everywhere else it is written."""
    version = project_version(cmake)
    first = changelog_version(changelog)
    check(first == version, f"CHANGELOG.md starts with {first}, the project version is {version}")
    check(zip_version == version, f"the zip is named for {zip_version}, the project version is {version}")
    in_manifest = manifest_version(embedded_manifest(exe))
    check(in_manifest == version + ".0",
          f"morvane.exe's manifest says version {in_manifest}, the project version is {version}")
    numbers, tables = version_block(exe)
    for name, number in numbers.items():
        check(number == version + ".0",
              f"morvane.exe's version block says {name} {number}, the project version is {version}")
    check(tables, "morvane.exe's version block has no string table")
    for table, strings in tables.items():
        for name in ("FileVersion", "ProductVersion"):
            check(strings.get(name) == version,
                  f"morvane.exe's version block {table} says {name} {strings.get(name)}, "
                  f"the project version is {version}")


def check_notes(name, data, version):
    check(data.startswith(b"\xef\xbb\xbf"), f"{name}: no UTF-8 byte-order mark")
    try:
        text = data[3:].decode("utf-8")
    except UnicodeDecodeError as e:
        raise Fault(f"{name}: not UTF-8 ({e})")
    check(re.search(r"(?<!\r)\n", text) is None, f"{name}: a line end without CR")
    check(version in text.split("\r\n", 1)[0], f"{name}: the first line does not name {version}")
    for phrase in MUST_SAY[name]:
        check(phrase in text, f"{name} does not say {phrase!r}")
    for caption in CAPTIONS:
        # F4's captions begin the pauses' ("游戏窗口被遮挡" of "游戏窗口被遮挡，暂停点击"): each is
        # said on its own too.
        longer = [c for c in CAPTIONS if c != caption and caption in c]
        alone = text.count(caption) - sum(text.count(c) for c in longer)
        check(alone > 0, f"{name} does not say {caption!r}" + (" on its own" if longer else ""))


def check_zip(path, forbidden, changelog, cmake):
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
    check_versions(version, files["morvane.exe"], changelog, cmake)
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
    parser.add_argument("--changelog", required=True, help="CHANGELOG.md: its first heading names the version")
    parser.add_argument("--cmake", required=True, help="CMakeLists.txt: project(Morvane VERSION ...)")
    parser.add_argument("--forbid", action="append", default=[])
    parser.add_argument("zips", nargs="+")
    args = parser.parse_args()
    try:
        digests = [check_zip(z, args.forbid, args.changelog, args.cmake) for z in args.zips]
        for z, d in zip(args.zips, digests):
            print(f"  {d}  {z}")
        check(len(set(digests)) == 1, "the zips differ")
    except Fault as e:
        print(f"release check FAILED: {e}", file=sys.stderr)  # release.sh drops the report, not this
        sys.exit(1)
    print(f"release check: {len(args.zips)} zip(s) good" + (", byte for byte the same" if len(args.zips) > 1 else ""))


if __name__ == "__main__":
    main()
