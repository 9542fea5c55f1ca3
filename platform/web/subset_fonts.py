#!/usr/bin/env python3
"""Cuts a font down to the characters the game can show: every character of
the game's texts (the asset files and the sources named), Latin letters with
their accents (what a player's name is most likely made of), common
punctuation and the replacement character. The rest of the font (Greek,
Cyrillic, symbols, hinting) stays out of the browser's download.

usage: subset_fonts.py --text FILE... --font IN.ttf OUT.ttf [--font IN OUT ...]
"""
import argparse
import os
import sys

# Printable ASCII, Latin-1 and Latin Extended-A/B, general punctuation, the
# euro sign, arrows, the replacement character.
RANGES = [(0x20, 0x7E), (0xA0, 0x24F), (0x2000, 0x206F), (0x20AC, 0x20AC), (0x2190, 0x21FF), (0xFFFD, 0xFFFD)]


def characters(texts):
    wanted = set()
    for lo, hi in RANGES:
        wanted.update(range(lo, hi + 1))
    for path in texts:
        with open(path, encoding="utf-8", errors="replace") as f:
            wanted.update(ord(c) for c in f.read() if ord(c) >= 0x20)
    return sorted(wanted)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--text", nargs="+", default=[], help="files whose characters are kept")
    ap.add_argument("--font", nargs=2, action="append", metavar=("IN", "OUT"), required=True)
    a = ap.parse_args()
    try:
        from fontTools import subset
    except ImportError:
        sys.exit("subset_fonts: fontTools is missing (Debian: python3-fonttools)")
    keep = characters(a.text)
    for src, dst in a.font:
        options = subset.Options()
        options.hinting = False  # FreeType's own hinting draws the game's sizes as well, for a third of the bytes
        options.name_IDs = ["*"]
        options.notdef_outline = True
        font = subset.load_font(src, options)
        s = subset.Subsetter(options)
        s.populate(unicodes=keep)
        s.subset(font)
        tmp = dst + ".tmp"
        subset.save_font(font, tmp, options)
        os.replace(tmp, dst)
        print("subset_fonts: %s %d KB -> %s %d KB (%d characters)"
              % (os.path.basename(src), os.path.getsize(src) // 1024, os.path.basename(dst),
                 os.path.getsize(dst) // 1024, len(keep)))


if __name__ == "__main__":
    main()
