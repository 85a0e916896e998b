#!/usr/bin/env python3
"""Runs the base checker over the bases the fault and crash tests kept.

    check_kept.py CHECKER FOLDER

FOLDER holds the kept bases and manifest.txt, one line per base: file name,
1 when the base must be sound (I/O-error runs) or 0 (crash runs, where damage
is allowed only when the engine detected it), and what the engine saw.
Prints one line per base the checker rejects and the totals; exit status 1
when a base that must be sound is damaged, or a crashed base is damaged while
the engine saw nothing wrong.
"""

import importlib.util
import os
import sys


def load_checker(path):
    spec = importlib.util.spec_from_file_location("vdxcheck", path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    checker, folder = load_checker(argv[1]), argv[2]
    manifest = os.path.join(folder, "manifest.txt")
    if not os.path.exists(manifest):
        print(f"no manifest in {folder}: the fault tests kept no base (skipped?)")
        return 0
    runs = damaged = detected = failures = 0
    with open(manifest, encoding="latin-1") as f:
        lines = [l.rstrip("\n").split("\t") for l in f if l.strip()]
    for name, must, seen in lines:
        runs += 1
        report = checker.check_file(os.path.join(folder, name))
        engine_saw = any(f"{k}=0" not in seen for k in ("open", "walk", "read")) or "countsOff=0" not in seen
        if report.ok:
            continue
        damaged += 1
        detected += 1  # the checker detected it
        first = "; ".join(f"{w}: {what}" for w, what in report.errors[:3])
        bad = must == "1" or not engine_saw
        failures += bad
        print(f"{'FAULT' if bad else 'noted'} {name}: {first} (engine: {seen})")
    print(f"checker: bases {runs}, damaged {damaged}, unacceptable {failures}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
