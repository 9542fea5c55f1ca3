#!/usr/bin/env python3
"""readme_test.py against small READMEs with known faults: a block that
fails, one that rewrites a tracked file, and a window block that must be
skipped, not run.

usage: readme_test_test.py"""
import os
import subprocess
import sys
import tempfile

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "readme_test.py")
FENCE = "`" * 3

CASES = [
    # (name, blocks, exit code, words the output must hold)
    ("clean", ["echo hello > ~/note.txt\ncat ~/note.txt"], 0, ["README:1: ok"]),
    ("window block skipped", ["scripts/play --seconds 5", "true"], 0, ["skipped (scripts/play", "ok"]),
    ("failing line", ["true\nfalse\ntrue"], 1, ["FAIL (exit 1)"]),
    ("failing pipe", ["no-such-command-here | cat"], 1, ["FAIL (exit"]),
    ("tracked file rewritten", ["echo changed > tracked.txt"], 1, ["tracked files changed", "tracked.txt"]),
    ("new untracked file", ["echo new > fresh.txt"], 0, ["ok"]),
]


def main():
    failures = []
    for name, blocks, code, words in CASES:
        with tempfile.TemporaryDirectory(prefix="ba-readme-case-") as src:
            readme = "".join(f"{FENCE}sh\n{b}\n{FENCE}\n\n" for b in blocks)
            with open(os.path.join(src, "README.md"), "w") as f:
                f.write(readme)
            with open(os.path.join(src, "tracked.txt"), "w") as f:
                f.write("as committed\n")
            subprocess.run(["git", "init", "-q", src], check=True)
            run = subprocess.run([sys.executable, "-B", RUNNER, "--source-dir", src], capture_output=True, text=True,
                                 timeout=120)
            out = run.stdout + run.stderr
            with open(os.path.join(src, "tracked.txt")) as f:
                if f.read() != "as committed\n":
                    failures.append(f"{name}: the runner changed the source tree itself")
            if run.returncode != code:
                failures.append(f"{name}: exit {run.returncode}, wanted {code}:\n{out}")
            for w in words:
                if w not in out:
                    failures.append(f"{name}: no {w!r} in:\n{out}")
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print(f"readme runner: {len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
