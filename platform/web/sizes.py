#!/usr/bin/env python3
"""Prints the web build's download: each file a first visit fetches, raw,
gzipped and brotli-compressed, and all of them together against the budget
(what the browser is sent: gzip here, as every browser takes it).

usage: sizes.py SITE-DIR     (exit 1 when over budget)
"""
import gzip
import os
import sys

# Everything the first visit fetches: the page, its script, the game, the
# manifest and the icon it names, the service worker.
FIRST_VISIT = ["index.html", "page.js", "buffarena.js", "buffarena.wasm", "buffarena.data", "manifest.webmanifest",
               "icon-192.png", "sw.js"]
GAME = ["buffarena.wasm", "buffarena.data", "buffarena.js"]
BUDGET = 2 * 1024 * 1024  # bytes, gzipped, the first visit together


def packed(path, suffix, pack):
    if os.path.isfile(path + suffix):
        return os.path.getsize(path + suffix)
    with open(path, "rb") as f:
        return len(pack(f.read()))


def brotli_size(path):
    try:
        import brotli
    except ImportError:
        return packed(path, ".br", lambda d: None) if os.path.isfile(path + ".br") else None
    return packed(path, ".br", lambda d: brotli.compress(d, quality=11))


def sizes(site, names=None):
    """{file: (raw, gzipped)} for the first visit's files that exist."""
    names = names or FIRST_VISIT
    got = {}
    for name in names:
        path = os.path.join(site, name)
        if os.path.isfile(path):
            got[name] = (os.path.getsize(path), packed(path, ".gz", lambda d: gzip.compress(d, 9)))
    return got


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    got = sizes(site)
    total = sum(gz for _, gz in got.values())
    br_total = 0
    for name, (raw, gz) in got.items():
        br = brotli_size(os.path.join(site, name))
        br_total += br if br is not None else gz
        print("web: %-20s %8.1f KB, %8.1f KB gzipped, %s" % (name, raw / 1024, gz / 1024,
              "%8.1f KB brotli" % (br / 1024) if br is not None else "no brotli"))
    verdict = "within" if total <= BUDGET else "OVER"
    print("web: first visit %.2f MB gzipped (%d bytes), %.2f MB brotli, %s the %.0f MB budget"
          % (total / 1048576, total, br_total / 1048576, verdict, BUDGET / 1048576))
    return 0 if total <= BUDGET else 1


if __name__ == "__main__":
    sys.exit(main())
