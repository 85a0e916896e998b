#!/usr/bin/env python3
"""Lists the GUI test screenshots that changed between two runs.

    python3 tools/shotdiff.py OTHER_RUN [THIS_RUN]

Each run is a test-artifacts folder (THIS_RUN defaults to
build/test-artifacts). Images are compared by their pixels, not their
bytes: a screenshot is "changed" when its size or any pixel differs,
"new" or "gone" when only one run has it. Exit status 1 when anything
differs.
"""
import os
import struct
import sys
import zlib


def pixels(path):
    """(width, height, raw rows) of a PNG written by the test harness."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at, width, height, idat = 8, 0, 0, b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    return width, height, zlib.decompress(idat)


def shots(root):
    found = {}
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith(".png"):
                path = os.path.join(folder, name)
                found[os.path.relpath(path, root)] = path
    return found


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    other = argv[1]
    this = argv[2] if len(argv) == 3 else os.path.join(os.path.dirname(__file__), "..", "build", "test-artifacts")
    a, b = shots(other), shots(this)
    differs = False
    for rel in sorted(set(a) | set(b)):
        if rel not in b:
            print(f"gone     {rel}")
        elif rel not in a:
            print(f"new      {rel}")
        elif pixels(a[rel]) != pixels(b[rel]):
            print(f"changed  {rel}")
        else:
            continue
        differs = True
    return 1 if differs else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
