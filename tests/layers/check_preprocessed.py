#!/usr/bin/env python3
"""Checks that a source file preprocesses to at most a number of lines.

A game file that includes a few engine headers should not pull in most of the
standard library through them: every line the preprocessor emits is compiled
again for every file that includes the same headers. The file is preprocessed
with its own compile command from the build's compile_commands.json (so with
that build's compiler and flags), without line markers (-E -P), and its lines
are counted.

Exit code 0 when the file is within the limit; 1, naming the count, above it
or when the file cannot be preprocessed.
"""
import argparse
import json
import os
import shlex
import subprocess
import sys


def compile_command(compile_commands, source):
    """The argument list that compiles source (a path relative to the tree) and its directory, or None."""
    with open(compile_commands, encoding="utf-8") as f:
        entries = json.load(f)
    for entry in entries:
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if path.replace(os.sep, "/").endswith("/" + source):
            args = entry.get("arguments") or shlex.split(entry["command"])
            return args, entry["directory"]
    return None


# Compile options that write files, not the text: dropped, with their values.
VALUED_OUTPUTS = ("-o", "-MF", "-MT", "-MQ")
OUTPUTS = ("-c", "-MD", "-MMD")


def preprocess_args(args):
    """The compile command turned into one that writes the preprocessed text to stdout."""
    out = []
    it = iter(args)
    for arg in it:
        if arg in VALUED_OUTPUTS:
            next(it, None)
        elif arg in OUTPUTS or (arg.startswith("-o") and len(arg) > 2):
            continue
        else:
            out.append(arg)
    return out + ["-E", "-P"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--compile-commands", required=True, help="the build's compile_commands.json")
    parser.add_argument("--source", required=True, help="the file, relative to the tree (src/match/buff_area.cpp)")
    parser.add_argument("--limit", type=int, required=True, help="most lines allowed")
    args = parser.parse_args()
    found = compile_command(args.compile_commands, args.source)
    if found is None:
        print(f"preprocessed: {args.source} is not in {args.compile_commands}")
        return 1
    command, directory = found
    result = subprocess.run(preprocess_args(command), cwd=directory, capture_output=True, text=True)
    if result.returncode != 0:
        print(f"preprocessed: {args.source} does not preprocess:\n{result.stderr}")
        return 1
    lines = result.stdout.count("\n")
    if lines > args.limit:
        print(f"preprocessed: {args.source} preprocesses to {lines} lines, more than {args.limit}; keep standard "
              "headers the file does not need out of the headers it includes (a forward declaration, a helper "
              "in a .cpp)")
        return 1
    print(f"preprocessed: {args.source} preprocesses to {lines} lines (at most {args.limit})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
