#!/usr/bin/env python3
"""Memory over a long headless run: plays MATCHES matches in one `sim`
process and samples its resident set size as the matches go by (counted
from the level_start records in the run's services.jsonl, rotated files and
all). Reports the RSS when match BASE started, the most it reached after,
and the growth between the two. Use a Release build.

Usage: soak_rss.py path/to/buffarena [--matches 2000] [--base 100] [--limit 5]
Exits 1 when the growth after match BASE is --limit percent or more.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

MARK = b'"service":"publisher","event":"level_start"'


class RecordTail:
    """Counts match starts in services.jsonl as it grows and is rotated."""

    def __init__(self, path):
        self.path, self.file, self.inode, self.partial, self.starts = path, None, None, b"", 0

    def _read(self):
        data = self.file.read()
        if not data:
            return
        lines = (self.partial + data).split(b"\n")
        self.partial = lines.pop()
        self.starts += sum(1 for line in lines if MARK in line)

    def poll(self):
        if self.file is None:
            try:
                self.file = open(self.path, "rb")
                self.inode = os.fstat(self.file.fileno()).st_ino
            except FileNotFoundError:
                return self.starts
        self._read()
        try:
            rotated = os.stat(self.path).st_ino != self.inode
        except FileNotFoundError:
            rotated = True
        if rotated:  # the old file is services.jsonl.1 now: finish it, go on with the new one
            self._read()
            self.file.close()
            self.file, self.partial = None, b""
        return self.starts


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary")
    ap.add_argument("--matches", type=int, default=2000)
    ap.add_argument("--base", type=int, default=100)
    ap.add_argument("--limit", type=float, default=5.0)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as work:
        folder = os.path.join(work, "profile")
        log = open(os.path.join(work, "stderr.txt"), "w+b")  # a pipe nobody reads would stall the run
        proc = subprocess.Popen([args.binary, "sim", "--matches", str(args.matches), "--data-dir", folder],
                                stdout=subprocess.DEVNULL, stderr=log)
        tail = RecordTail(os.path.join(folder, "services.jsonl"))
        at_match, base_rss, peak_after, last = {}, None, 0, 0
        started = time.time()
        while proc.poll() is None:
            try:
                rss = rss_kib(proc.pid)
            except OSError:
                break
            n = tail.poll()
            last = rss or last
            for mark in (1, args.base, 500, 1000, 1500, args.matches):
                if n >= mark and mark not in at_match:
                    at_match[mark] = rss
            if n >= args.base:
                base_rss = base_rss or rss
                peak_after = max(peak_after, rss)
            time.sleep(0.2)
        proc.wait()
        log.seek(0)
        err = log.read().decode(errors="replace")
        log.close()
        if proc.returncode != 0:
            print(f"sim exited {proc.returncode}: {err[-2000:]}")
            return 1
        files = sorted(os.listdir(folder))
        sizes = {f: os.path.getsize(os.path.join(folder, f)) for f in files}
    print(f"{args.matches} matches in {time.time() - started:.0f} s; {tail.starts} match starts seen in the records")
    for mark in sorted(at_match):
        print(f"  RSS when match {mark:5d} started: {at_match[mark] / 1024:7.1f} MiB")
    print(f"  RSS at the end:                {last / 1024:7.1f} MiB")
    if base_rss is None:
        print("the run ended before match", args.base)
        return 1
    growth = 100.0 * (peak_after - base_rss) / base_rss
    print(f"  most after match {args.base}: {peak_after / 1024:.1f} MiB, growth {growth:+.2f} % (limit {args.limit} %)")
    print("  data folder: " + ", ".join(f"{f} {sizes[f]} B" for f in files))
    return 0 if growth < args.limit else 1


if __name__ == "__main__":
    sys.exit(main())
