#!/usr/bin/env python3
"""Checks the release check's version rule (tools/release/check_release.py) on its own,
without a Windows build: a small PE32+ file made here, with its resources laid out by
this test's own writer, and a changelog and CMakeLists.txt written out per case. The one
version must be the same in all four places, and a single one off must fail the check.
Exit status 0 when all hold."""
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


def exe_with_manifest(version):
    # Another type of resource (RCDATA) before the manifests, and a second manifest (2) that the
    # loader never reads for an .exe, with another version.
    return pe_file({10: {1: {0x409: b"other data"}},
                    24: {1: {0x409: manifest(version)}, 2: {0x409: manifest("9.9.9.0")}}})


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
    ("## 1.2.0", "1.2.0", "1.2.0.0", "1.2.0", None),
    ("## 1.2.0 (unreleased)", "1.2.0", "1.2.0.0", "1.2.0", None),
    ("## 1.1.9", "1.2.0", "1.2.0.0", "1.2.0", "CHANGELOG.md starts with 1.1.9"),
    ("## 1.2.1", "1.2.0", "1.2.0.0", "1.2.0", "CHANGELOG.md starts with 1.2.1"),
    ("## 1.2.0.1", "1.2.0", "1.2.0.0", "1.2.0", "is not a version"),
    ("## Unreleased", "1.2.0", "1.2.0.0", "1.2.0", "is not a version"),
    ("## 1.2.0", "1.2.1", "1.2.0.0", "1.2.0", "the project version is 1.2.1"),
    ("## 1.2.0", "1.2.0", "1.0.0.0", "1.2.0", "manifest says version 1.0.0.0"),
    ("## 1.2.0", "1.2.0", "1.2.0.1", "1.2.0", "manifest says version 1.2.0.1"),
    ("## 1.2.0", "1.2.0", "1.2.0.0", "1.1.0", "the zip is named for 1.1.0"),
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


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for heading, project, in_manifest, zip_version, expected in CASES:
            fault = run(folder, heading, project, exe_with_manifest(in_manifest), zip_version)
            if (fault is None) != (expected is None) or (expected and expected not in fault):
                failures.append(f"{heading!r}, project {project}, manifest {in_manifest}, zip {zip_version}: "
                                f"expected {expected or 'no fault'}, got {fault or 'no fault'}")
        # Without manifest resource 1 (only 2) the check has nothing to read.
        fault = run(folder, "## 1.2.0", "1.2.0", pe_file({24: {2: {0x409: manifest("1.2.0.0")}}}), "1.2.0")
        if fault is None or "no manifest resource 1" not in fault:
            failures.append(f"an exe without manifest resource 1: got {fault or 'no fault'}")
    for failure in failures:
        print(f"FAILED: {failure}")
    if failures:
        sys.exit(1)
    print(f"release version check: {len(CASES) + 1} cases hold")


if __name__ == "__main__":
    main()
