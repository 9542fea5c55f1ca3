#!/usr/bin/env python3
"""README.md as a newcomer pastes it: every ```sh block runs, in order, in a
scratch copy of the tree (its tracked and not ignored files) with a home of
its own, and must exit 0 without changing a tracked file.

Skipped, and said so: the blocks that open a window or run the whole test
suite or the web build (scripts/play, scripts/test, scripts/web); in their
place the runner builds what `scripts/play` would have built before the
next block (the Release configuration's game), as the README assumes.

BA_JOBS, when set, limits the builds' parallelism (CMAKE_BUILD_PARALLEL_LEVEL).

usage: readme_test.py --source-dir DIR [--keep]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = {
    "scripts/play": "opens the game's window",
    "scripts/test": "runs the whole test suite",
    "scripts/web": "builds for the web and serves the site until stopped",
    # The lab on a cluster: these need the cluster (tests/cluster plays the Slurm one on localhost).
    "scripts/cluster/submit-slurm": "needs a Slurm cluster",
    "kubectl": "needs a Kubernetes cluster",
    "parallel": "needs the machines it names",
}
# What the skipped first block leaves behind: scripts/play's build.
AS_AFTER_PLAY = ("cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBA_BUILD_TESTS=ON "
                 "-DBA_BUILD_BENCH=ON >/dev/null && cmake --build build/release --target buffarena ba_packaging")


def blocks(readme):
    """(line number, text) of each ```sh block."""
    for m in re.finditer(r"^```sh\n(.*?)^```", readme, re.M | re.S):
        yield readme.count("\n", 0, m.start()) + 1, m.group(1)


def skip_reason(text):
    for line in text.splitlines():
        words = line.split("#")[0].split()
        while words and re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", words[0]):
            words = words[1:]  # VAR=value before the command
        if words and words[0] in SKIPPED:
            return f"{words[0]} {SKIPPED[words[0]]}"
    return None


def copy_tree(source, scratch):
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, check=True).stdout.decode().split("\0")
    for rel in filter(None, listed):
        src = os.path.join(source, rel)
        if not os.path.isfile(src):
            continue  # deleted in the work tree
        os.makedirs(os.path.dirname(os.path.join(scratch, rel)), exist_ok=True)
        shutil.copy2(src, os.path.join(scratch, rel))
    git = ["git", "-C", scratch, "-c", "user.name=readme", "-c", "user.email=readme@localhost"]
    subprocess.run(git[:3] + ["init", "-q"], check=True)
    subprocess.run(git + ["add", "-A"], check=True)
    subprocess.run(git + ["commit", "-q", "-m", "as cloned"], check=True)


def changed(scratch):
    return subprocess.run(["git", "-C", scratch, "status", "--porcelain", "--untracked-files=no"],
                          capture_output=True, text=True, check=True).stdout.strip()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source-dir", required=True)
    ap.add_argument("--keep", action="store_true", help="keep the scratch copy (its path is printed)")
    a = ap.parse_args()
    readme = open(os.path.join(a.source_dir, "README.md")).read()
    top = tempfile.mkdtemp(prefix="ba-readme-")
    tree, home = os.path.join(top, "tree"), os.path.join(top, "home")
    os.makedirs(home)
    failures = []
    try:
        copy_tree(a.source_dir, tree)
        env = {k: v for k, v in os.environ.items() if not k.startswith("BUFFARENA_")}
        env.update(HOME=home, PATH=os.path.join(home, ".local", "bin") + os.pathsep + env.get("PATH", ""))
        if os.environ.get("BA_JOBS"):  # a shared machine's limit for the builds the blocks run
            env["CMAKE_BUILD_PARALLEL_LEVEL"] = os.environ["BA_JOBS"]
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        play_skipped = False
        for line, text in blocks(readme):
            reason = skip_reason(text)
            if reason:
                print(f"README:{line}: skipped ({reason})")
                play_skipped = play_skipped or reason.startswith("scripts/play")
                continue
            script = text
            if play_skipped:  # what the blocks after it expect to find
                script = AS_AFTER_PLAY + "\n" + text
                play_skipped = False
            started = time.monotonic()
            run = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", script], cwd=tree, env=env,
                                 capture_output=True, text=True, timeout=1800)
            took = time.monotonic() - started
            if run.returncode != 0:
                failures.append(f"README:{line}: exit {run.returncode} after {took:.0f} s\n"
                                f"{text}--- output ---\n{(run.stdout + run.stderr)[-3000:]}")
                print(f"README:{line}: FAIL (exit {run.returncode})")
                break  # the blocks after it build on it (and a failure is told once)
            touched = changed(tree)
            if touched:
                failures.append(f"README:{line}: changed tracked files:\n{touched}")
                print(f"README:{line}: FAIL (tracked files changed)")
                subprocess.run(["git", "-C", tree, "checkout", "-q", "--", "."], check=True)
                continue
            print(f"README:{line}: ok ({took:.0f} s)")
    finally:
        if a.keep:
            print(f"scratch copy kept in {top}")
        else:
            shutil.rmtree(top, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("readme: every command block ran as pasted")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
