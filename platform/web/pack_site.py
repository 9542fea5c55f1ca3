#!/usr/bin/env python3
"""Assembles the web build's site: the page, the game's .js/.wasm/.data, the
web app manifest, its icons (drawn here) and the service worker, whose cache
name is the hash of everything it serves, so each new build replaces the last.
Every file also gets a brotli (.br) and a gzip (.gz) copy beside it, which the
server sends to browsers that take them (serve.py), and the page learns the
sizes of the game's files for its loading bar (@GAME_SIZES@ in page.js).

usage: pack_site.py --game DIR --shell DIR --out DIR
"""
import argparse
import gzip
import hashlib
import json
import math
import os
import shutil
import struct
import sys
import zlib

GAME_FILES = ["buffarena.js", "buffarena.wasm", "buffarena.data"]
SHELL_FILES = ["index.html", "page.js", "manifest.webmanifest"]
ICONS = [("icon-192.png", 192, False), ("icon-512.png", 512, False), ("icon-maskable-512.png", 512, True)]

BACKGROUND = (0x14, 0x20, 0x3A)
ALLY = (0x33, 0x8C, 0xFF)   # the player's team colour in the arena
ENEMY = (0xFF, 0x4D, 0x40)
RING = (0xE8, 0xF0, 0xFF)


def png(width, height, rows):
    """A PNG of 8-bit RGB rows (bytes of width * 3 each)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def coverage(distance):
    """How much of a pixel lies inside an edge `distance` pixels away (negative: inside)."""
    return min(1.0, max(0.0, 0.5 - distance))


def draw_icon(size, maskable):
    """The buff area: a blue disc with a bright ring, two blue units inside it
    and a red one outside. A maskable icon keeps it in the middle 80 %."""
    scale = size * (0.40 if maskable else 0.5)
    cx = cy = size / 2.0
    shapes = [  # (centre x, centre y, radius, colour, ring width) in units of `scale`
        (0.0, 0.08, 0.70, ALLY, 0.0),
        (0.0, 0.08, 0.70, RING, 0.07),
        (-0.22, 0.22, 0.13, RING, 0.0),
        (0.24, 0.02, 0.13, RING, 0.0),
        (0.42, -0.78, 0.12, ENEMY, 0.0),
    ]
    rows = []
    for y in range(size):
        row = bytearray()
        py = (y + 0.5 - cy) / scale
        for x in range(size):
            px = (x + 0.5 - cx) / scale
            r, g, b = BACKGROUND
            for sx, sy, radius, colour, ring in shapes:
                d = math.hypot(px - sx, py - sy) - radius
                if ring > 0:
                    d = abs(d + ring / 2) - ring / 2
                a = coverage(d * scale)
                if a > 0:
                    r = r + (colour[0] - r) * a
                    g = g + (colour[1] - g) * a
                    b = b + (colour[2] - b) * a
            row += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5)))
        rows.append(bytes(row))
    return png(size, size, rows)


def precompress(path):
    """Writes path.br and path.gz beside path (compressed once per build)."""
    import brotli  # Debian's python3-brotli
    with open(path, "rb") as f:
        data = f.read()
    sizes = {}
    for suffix, pack in ((".br", lambda d: brotli.compress(d, quality=11)),
                         (".gz", lambda d: gzip.compress(d, 9, mtime=0))):
        packed = pack(data)
        with open(path + suffix + ".tmp", "wb") as f:
            f.write(packed)
        os.replace(path + suffix + ".tmp", path + suffix)
        sizes[suffix[1:]] = len(packed)
    sizes["raw"] = len(data)
    return sizes


def without_comment_lines(script):
    """A script as served: its whole-line // comments, blank lines and
    indentation dropped (a few KB of the first visit). Only whole lines go,
    so no string or expression is touched; the scripts hold no multi-line
    strings."""
    kept = (line.strip() for line in script.splitlines())
    return "\n".join(line for line in kept if line and not line.startswith("//")) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", required=True, help="folder with buffarena.js/.wasm/.data")
    ap.add_argument("--shell", required=True, help="folder with the page, manifest and service worker")
    ap.add_argument("--out", required=True, help="the site folder to (re)write")
    a = ap.parse_args()

    os.makedirs(a.out, exist_ok=True)
    for name in GAME_FILES:
        src = os.path.join(a.game, name)
        if not os.path.isfile(src):
            sys.exit("pack_site: %s is missing; the game was not built" % src)
        shutil.copyfile(src, os.path.join(a.out, name))
    # What the loading bar counts: the game's code and data, as read and as sent.
    sizes = {name: precompress(os.path.join(a.out, name)) for name in GAME_FILES}
    for name in SHELL_FILES:
        with open(os.path.join(a.shell, name), "rb") as f:
            data = f.read()
        if name == "page.js":
            data = data.replace(b"@GAME_SIZES@", json.dumps(sizes, sort_keys=True).encode())
            data = without_comment_lines(data.decode("utf-8")).encode("utf-8")
        with open(os.path.join(a.out, name), "wb") as f:
            f.write(data)
    for name, size, maskable in ICONS:
        path = os.path.join(a.out, name)
        if not os.path.isfile(path):  # the drawing never changes: drawn once per build folder
            with open(path, "wb") as f:
                f.write(draw_icon(size, maskable))

    served = SHELL_FILES + GAME_FILES + [name for name, _, _ in ICONS]

    digest = hashlib.sha256()
    for name in served:
        with open(os.path.join(a.out, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(a.shell, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@BUILD@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + served))
    worker = without_comment_lines(worker)
    with open(os.path.join(a.out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    for name in SHELL_FILES + ["sw.js"]:
        precompress(os.path.join(a.out, name))


if __name__ == "__main__":
    main()
