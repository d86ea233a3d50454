#!/usr/bin/env python3
"""Checks the release check's version rule (tools/release/check_release.py) on its own,
without a Windows build: a small PE32+ file made here, with its resources (a manifest and
a version block) laid out by this test's own writer, and a changelog and CMakeLists.txt
written out per case. The one version must be the same in all five places, and a single
one off must fail the check. Also the notes' captions: F4's short ones must be said on
their own, and the notes as written in docs/release pass. Exit status 0 when all hold."""
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "release"))
import check_release  # noqa: E402

SECTION_RVA = 0x3000   # where the resource section is mapped ...
SECTION_FILE = 0x400   # ... and where its bytes are in the file: not the same on purpose


def manifest(version):
    # The dependency comes first here so that only the assembly's own identity may count.
    return f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <dependency><dependentAssembly>
    <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                      processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
  </dependentAssembly></dependency>
  <assemblyIdentity type="win32" name="Morvane" version="{version}" processorArchitecture="amd64"/>
</assembly>
""".encode("utf-8")


def resource_section(tree):
    """A resource tree as the PE format lays it out: {id: subtree or data bytes}."""
    out = bytearray()

    def directory(node):
        at = len(out)
        ids = sorted(node)
        out.extend(struct.pack("<IIHHHH", 0, 0, 0, 0, 0, len(ids)))
        slots = [len(out) + 8 * i for i in range(len(ids))]
        out.extend(bytes(8 * len(ids)))
        for number, slot in zip(ids, slots):
            child = node[number]
            if isinstance(child, dict):
                struct.pack_into("<II", out, slot, number, 0x80000000 | directory(child))
            else:
                entry = len(out)
                out.extend(bytes(16))
                struct.pack_into("<IIII", out, entry, SECTION_RVA + len(out), len(child), 0, 0)
                out.extend(child + bytes(-len(child) % 8))
                struct.pack_into("<II", out, slot, number, entry)
        return at

    directory(tree)
    return bytes(out)


def pe_file(resources):
    """A PE32+ file with one section, the resources, and nothing else."""
    section = resource_section(resources)
    dos = b"MZ" + bytes(0x3A) + struct.pack("<I", 0x40)
    coff = b"PE\0\0" + struct.pack("<HHIIIHH", 0x8664, 1, 0, 0, 0, 240, 0x22)
    optional = bytearray(240)
    struct.pack_into("<H", optional, 0, 0x20B)
    struct.pack_into("<I", optional, 108, 16)                               # data directories
    struct.pack_into("<II", optional, 112 + 8 * 2, SECTION_RVA, len(section))  # 2: resources
    header = struct.pack("<8sIIIIIIHHI", b".rsrc", len(section), SECTION_RVA, len(section), SECTION_FILE,
                         0, 0, 0, 0, 0x40000040)
    head = dos + coff + bytes(optional) + header
    return head + bytes(SECTION_FILE - len(head)) + section


def version_node(key, value=b"", text=False, children=()):
    """One node of a version block as Windows' resource compilers lay it out: its length,
    its value's length (UTF-16 units for a text, else bytes), its type (1 text, 0 binary),
    its key; then its value and each child on a 4-byte boundary. The length leaves out the
    padding after the last part."""
    out = bytearray(6) + (key + "\0").encode("utf-16-le")
    out.extend(bytes(-len(out) % 4))
    out.extend(value)
    for child in children:
        out.extend(bytes(-len(out) % 4))
        out.extend(child)
    struct.pack_into("<HHH", out, 0, len(out), len(value) // 2 if text else len(value), 1 if text else 0)
    return bytes(out)


def version_text(key, value):
    return version_node(key, (value + "\0").encode("utf-16-le"), text=True)


def numbers(version):
    a, b, c, d = (int(n) for n in version.split("."))
    return (a << 16) | b, (c << 16) | d


# The texts of the version block besides the versions, of several lengths: a text of an
# even number of characters ends off the 4-byte grid, so the next node starts after padding.
OTHER_TEXTS = {"080404B0": [("CompanyName", "Morvane 开发者"), ("ProductName", "Morvane 自动点击")],
               "040904B0": [("CompanyName", "The Morvane developers"), ("ProductName", "Morvane")]}


def version_block(file="1.3.0.0", product="1.3.0.0", strings=None, string_info=True):
    """A VS_VERSION_INFO block. strings: per table, its FileVersion and ProductVersion (None
    leaves one out); both tables say 1.3.0 by default."""
    if strings is None:
        strings = {"080404B0": ("1.3.0", "1.3.0"), "040904B0": ("1.3.0", "1.3.0")}
    fixed = struct.pack("<13I", 0xFEEF04BD, 0x10000, *numbers(file), *numbers(product),
                        0x3F, 0, 0x40004, 1, 0, 0, 0)
    tables = []
    for table, (file_text, product_text) in strings.items():
        texts = [version_text(k, v) for k, v in OTHER_TEXTS[table][:1]]
        if file_text is not None:
            texts.append(version_text("FileVersion", file_text))
        texts += [version_text(k, v) for k, v in OTHER_TEXTS[table][1:]]
        if product_text is not None:
            texts.append(version_text("ProductVersion", product_text))
        tables.append(version_node(table, text=True, children=texts))
    translations = version_node("VarFileInfo", text=True, children=[
        version_node("Translation", struct.pack("<HHHH", 0x804, 1200, 0x409, 1200))])
    children = ([version_node("StringFileInfo", text=True, children=tables)] if string_info else []) + [translations]
    return version_node("VS_VERSION_INFO", fixed, children=children)


def exe_with(manifest_version="1.3.0.0", block=None):
    # Another type of resource (RCDATA) before the others, a second manifest (2) that the
    # loader never reads for an .exe, with another version, and the version block (16).
    return pe_file({10: {1: {0x409: b"other data"}},
                    16: {1: {0x409: block if block is not None else version_block()}},
                    24: {1: {0x409: manifest(manifest_version)}, 2: {0x409: manifest("9.9.9.0")}}})


CHANGELOG = """# Changelog

Kept since 1.0.0; the version is set once, in CMakeLists.txt.

{heading}

- What changed.

## 1.1.0

- Earlier.
"""
CMAKE = "cmake_minimum_required(VERSION 3.25)\nproject(Morvane VERSION {version} LANGUAGES C CXX)\n"

# (changelog heading, project version, manifest version, zip name version, the fault's words or None)
CASES = [
    ("## 1.3.0", "1.3.0", "1.3.0.0", "1.3.0", None),
    ("## 1.3.0 (unreleased)", "1.3.0", "1.3.0.0", "1.3.0", None),
    ("## 1.2.0", "1.3.0", "1.3.0.0", "1.3.0", "CHANGELOG.md starts with 1.2.0"),  # one off, as in 1.2.0
    ("## 1.2.9", "1.3.0", "1.3.0.0", "1.3.0", "CHANGELOG.md starts with 1.2.9"),
    ("## 1.3.1", "1.3.0", "1.3.0.0", "1.3.0", "CHANGELOG.md starts with 1.3.1"),
    ("## 1.3.0.1", "1.3.0", "1.3.0.0", "1.3.0", "is not a version"),
    ("## Unreleased", "1.3.0", "1.3.0.0", "1.3.0", "is not a version"),
    ("## 1.3.0", "1.3.1", "1.3.0.0", "1.3.0", "the project version is 1.3.1"),
    ("## 1.3.0", "1.3.0", "1.2.0.0", "1.3.0", "manifest says version 1.2.0.0"),
    ("## 1.3.0", "1.3.0", "1.3.0.1", "1.3.0", "manifest says version 1.3.0.1"),
    ("## 1.3.0", "1.3.0", "1.3.0.0", "1.2.0", "the zip is named for 1.2.0"),
]

# The version block against project version 1.3.0, all else agreeing: (block, the fault's words or None)
BLOCKS = [
    (version_block(), None),
    (version_block(strings={"040904B0": ("1.3.0", "1.3.0")}), None),
    (version_block(file="1.2.0.0"), "says FILEVERSION 1.2.0.0"),
    (version_block(file="1.3.0.1"), "says FILEVERSION 1.3.0.1"),
    (version_block(product="1.2.0.0"), "says PRODUCTVERSION 1.2.0.0"),
    (version_block(file="1.3.1.0", product="1.3.1.0"), "says FILEVERSION 1.3.1.0"),
    (version_block(strings={"080404B0": ("1.3.0", "1.3.0"), "040904B0": ("1.2.0", "1.3.0")}),
     "040904B0 says FileVersion 1.2.0"),
    (version_block(strings={"080404B0": ("1.3.0", "1.3"), "040904B0": ("1.3.0", "1.3.0")}),
     "080404B0 says ProductVersion 1.3,"),
    (version_block(strings={"080404B0": ("1.3.0", None), "040904B0": ("1.3.0", "1.3.0")}),
     "080404B0 says ProductVersion None"),
    (version_block(string_info=False), "has no string table"),
]


def run(folder, heading, project, exe, zip_version):
    """The fault the check reports, or None."""
    changelog, cmake = os.path.join(folder, "CHANGELOG.md"), os.path.join(folder, "CMakeLists.txt")
    with open(changelog, "w", encoding="utf-8") as f:
        f.write(CHANGELOG.format(heading=heading))
    with open(cmake, "w", encoding="utf-8") as f:
        f.write(CMAKE.format(version=project))
    try:
        check_release.check_versions(zip_version, exe, changelog, cmake)
    except check_release.Fault as e:
        return str(e)
    return None


def check_captions():
    """F4's captions begin the pauses' ones: notes that give only the pause do not say them."""
    failures = []
    everything = " ".join(check_release.MUST_SAY["README.txt"] + check_release.CAPTIONS)
    for dropped, fault in [(None, None), ("游戏窗口被遮挡", "'游戏窗口被遮挡' on its own"),
                           ("游戏窗口不可见", "'游戏窗口不可见' on its own"),
                           ("游戏窗口被遮挡，暂停点击", "'游戏窗口被遮挡，暂停点击'")]:
        text = everything
        if dropped:
            text = " ".join(c for c in everything.split(" ") if c != dropped)
        data = b"\xef\xbb\xbf" + f"Morvane 1.3.0\r\n{text}\r\n".encode("utf-8")
        try:
            check_release.check_notes("README.txt", data, "1.3.0")
            got = None
        except check_release.Fault as e:
            got = str(e)
        if (got is None) != (fault is None) or (fault and fault not in got):
            failures.append(f"notes without {dropped!r}: expected {fault or 'no fault'}, got {got or 'no fault'}")
    return failures


def check_notes_as_written():
    """docs/release's notes, as the zip holds them (a byte-order mark, Windows line ends, the
    version in), say all the check asks for."""
    failures = []
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "release")
    for name in ("使用说明.txt", "README.txt"):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = f.read().replace("@VERSION@", "1.3.0").replace("\n", "\r\n")
        try:
            check_release.check_notes(name, b"\xef\xbb\xbf" + text.encode("utf-8"), "1.3.0")
        except check_release.Fault as e:
            failures.append(f"docs/release/{name}: {e}")
    return failures


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for heading, project, in_manifest, zip_version, expected in CASES:
            fault = run(folder, heading, project, exe_with(in_manifest), zip_version)
            if (fault is None) != (expected is None) or (expected and expected not in fault):
                failures.append(f"{heading!r}, project {project}, manifest {in_manifest}, zip {zip_version}: "
                                f"expected {expected or 'no fault'}, got {fault or 'no fault'}")
        for number, (block, expected) in enumerate(BLOCKS):
            fault = run(folder, "## 1.3.0", "1.3.0", exe_with(block=block), "1.3.0")
            if (fault is None) != (expected is None) or (expected and expected not in fault):
                failures.append(f"version block {number}: expected {expected or 'no fault'}, got {fault or 'no fault'}")
        # Without manifest resource 1 (only 2), or without a version block, the check has nothing to read.
        fault = run(folder, "## 1.3.0", "1.3.0",
                    pe_file({16: {1: {0x409: version_block()}}, 24: {2: {0x409: manifest("1.3.0.0")}}}), "1.3.0")
        if fault is None or "no manifest resource 1" not in fault:
            failures.append(f"an exe without manifest resource 1: got {fault or 'no fault'}")
        fault = run(folder, "## 1.3.0", "1.3.0", pe_file({24: {1: {0x409: manifest("1.3.0.0")}}}), "1.3.0")
        if fault is None or "no version resource" not in fault:
            failures.append(f"an exe without a version block: got {fault or 'no fault'}")
    failures += check_captions() + check_notes_as_written()
    for failure in failures:
        print(f"FAILED: {failure}")
    if failures:
        sys.exit(1)
    print(f"release version check: {len(CASES) + len(BLOCKS) + 2} cases hold; the captions and the notes too")


if __name__ == "__main__":
    main()
