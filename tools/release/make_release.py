#!/usr/bin/env python3
"""Packs a release from a Windows build: dist/morvane-<version>-win64.zip holding
morvane.exe, 使用说明.txt, README.txt, LICENSE and SHA256SUMS (of the other four), and
morvane-<version>-win64.zip.sha256 beside it. Prints the checksums.

The zip's bytes depend only on its contents and the date given: fixed order, that one
date on every entry, DOS attributes, no extra fields, the same compression level. The
notes get the version, Windows line ends and, being UTF-8, a byte-order mark, which
every Notepad since Windows XP reads.

    make_release.py --build build/release --dist dist --date <seconds since 1970>
"""
import argparse
import hashlib
import os
import sys
import time
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BOM = b"\xef\xbb\xbf"
# The zip's entries, in this order. SHA256SUMS, last, lists the ones before it.
NOTES = ("使用说明.txt", "README.txt")
ENTRIES = ("morvane.exe", *NOTES, "LICENSE", "SHA256SUMS")


def zip_name(version):
    return f"morvane-{version}-win64.zip"


def windows_text(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def contents(build, version):
    """The bytes of every entry, by name."""
    files = {}
    with open(os.path.join(build, "morvane.exe"), "rb") as f:
        files["morvane.exe"] = f.read()
    for name in NOTES:
        with open(os.path.join(ROOT, "docs", "release", name), encoding="utf-8") as f:
            text = f.read()
        if "@VERSION@" not in text:
            sys.exit(f"make_release: docs/release/{name} does not name the version (@VERSION@)")
        files[name] = BOM + windows_text(text.replace("@VERSION@", version)).encode("utf-8")
    with open(os.path.join(ROOT, "LICENSE"), encoding="utf-8") as f:
        files["LICENSE"] = windows_text(f.read()).encode("utf-8")
    # The format of sha256sum, so that `sha256sum -c SHA256SUMS` checks the unpacked files.
    files["SHA256SUMS"] = "".join(
        f"{hashlib.sha256(files[n]).hexdigest()}  {n}\n" for n in ENTRIES[:-1]).encode("utf-8")
    return files


def write_zip(path, files, epoch):
    date_time = time.gmtime(max(epoch, 315532800))[:6]  # a DOS date starts in 1980
    temporary = path + ".part"
    with zipfile.ZipFile(temporary, "w") as archive:
        for name in ENTRIES:
            info = zipfile.ZipInfo(name, date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            # Made on Unix, plain files readable by all. (Info-ZIP's unzip garbles UTF-8
            # names of entries marked as made on MS-DOS.)
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            archive.writestr(info, files[name], compresslevel=9)
    os.replace(temporary, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the release build folder")
    parser.add_argument("--dist", default="dist")
    parser.add_argument("--date", type=int, required=True, help="the entries' date, seconds since 1970")
    args = parser.parse_args()
    with open(os.path.join(args.build, "generated", "version.txt"), encoding="ascii") as f:
        version = f.read().strip()

    files = contents(args.build, version)
    os.makedirs(args.dist, exist_ok=True)
    path = os.path.join(args.dist, zip_name(version))
    write_zip(path, files, args.date)
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(path + ".sha256", "w", encoding="utf-8") as f:
        f.write(f"{digest}  {os.path.basename(path)}\n")

    print(f"{path} ({os.path.getsize(path)} bytes)")
    print(f"  sha256 {digest}  {os.path.basename(path)}")
    print(f"  sha256 {hashlib.sha256(files['morvane.exe']).hexdigest()}  morvane.exe "
          f"({len(files['morvane.exe'])} bytes)")


if __name__ == "__main__":
    main()
