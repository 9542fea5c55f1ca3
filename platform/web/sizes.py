#!/usr/bin/env python3
"""Prints the web build's download: each file of the game raw and gzipped,
and the game's three files together against their budget.

usage: sizes.py SITE-DIR     (exit 1 when over budget)
"""
import gzip
import os
import sys

GAME = ["buffarena.wasm", "buffarena.data", "buffarena.js"]
BUDGET = 4 * 1024 * 1024  # bytes, gzipped, the three files together


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def sizes(site):
    """{file: (raw, gzipped)} for the game's files."""
    return {name: (os.path.getsize(os.path.join(site, name)), gzipped(os.path.join(site, name))) for name in GAME}


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    got = sizes(site)
    total = sum(gz for _, gz in got.values())
    for name, (raw, gz) in got.items():
        print("web: %-16s %8.1f KB, %8.1f KB gzipped" % (name, raw / 1024, gz / 1024))
    verdict = "within" if total <= BUDGET else "OVER"
    print("web: game download %.2f MB gzipped, %s the %.0f MB budget" % (total / 1048576, verdict, BUDGET / 1048576))
    return 0 if total <= BUDGET else 1


if __name__ == "__main__":
    sys.exit(main())
