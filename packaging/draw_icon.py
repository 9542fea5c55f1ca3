#!/usr/bin/env python3
"""Draws the desktop icon: the same buff area as the web app's icons.

usage: draw_icon.py --size N --out FILE.png
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "web"))
import pack_site  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--size", type=int, required=True, help="width and height in pixels")
    ap.add_argument("--out", required=True, help="the PNG to write")
    a = ap.parse_args()
    with open(a.out, "wb") as f:
        f.write(pack_site.draw_icon(a.size, False))


if __name__ == "__main__":
    main()
