#!/usr/bin/env python3
"""Checks that every runner builds its game session through platform/boot.

A session (engine, data folder and lock, seed, input and screen, arena,
assets, the game started in it) is assembled in one place, ba::GameSession
in platform/boot. Outside platform/boot no file of app/, platform/, bench/
or tests/ may do it by hand:
  - start the game with GameBoot (naming GameBoot::Options, which a session
    takes, is fine);
  - register the game's two scenes (RegisterGameScenes, or both builders,
    BuildArenaScene and BuildUiScene, handed to SceneManager::Register);
  - seed a session (SeedSession).
A unit test that builds one scene beside a stand-in for the other tests that
scene, not a session, and passes.

Exit code 0 when every runner goes through platform/boot; 1 with one line
per hand-built session otherwise.
"""
import argparse
import os
import re
import sys

from source_tree import source_files

RUNNER_ROOTS = ("app", "platform", "bench", "tests")
SESSION_HOME = "platform/boot"

COMMENT_RE = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)
STRING_RE = re.compile(r'"(?:\\.|[^"\\\n])*"')
# Each rule: a pattern and what it means, on the text without comments and strings.
RULES = (
    (re.compile(r"\bGameBoot\b(?!\s*::\s*Options\b)"), "starts the game with GameBoot"),
    (re.compile(r"\bRegisterGameScenes\s*\("), "registers the game's scenes"),
    (re.compile(r"\bSeedSession\s*\("), "seeds a session"),
)
ARENA_BUILDER_RE = re.compile(r"\bSceneManager\s*::\s*Register\s*\([^;]*\bBuildArenaScene\b")
UI_BUILDER_RE = re.compile(r"\bSceneManager\s*::\s*Register\s*\([^;]*\bBuildUiScene\b")


def code_of(text):
    """The text with comments and string literals blanked, lines kept."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    return COMMENT_RE.sub(blank, STRING_RE.sub(blank, text))


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def check(root):
    problems = []
    count = 0
    for path in source_files(root, RUNNER_ROOTS, skip=SESSION_HOME):
        count += 1
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            code = code_of(f.read())
        for pattern, what in RULES:
            m = pattern.search(code)
            if m:
                problems.append(f"{path}:{line_of(code, m.start())}: {what} by hand; build the session with "
                                f"ba::GameSession ({SESSION_HOME}/game_session.h)")
        arena, ui = ARENA_BUILDER_RE.search(code), UI_BUILDER_RE.search(code)
        if arena and ui:
            problems.append(f"{path}:{line_of(code, arena.start())}: registers the game's scenes by hand; build the "
                            f"session with ba::GameSession ({SESSION_HOME}/game_session.h)")
    return problems, count


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    args = parser.parse_args()
    problems, count = check(args.root)
    for line in problems:
        print(line)
    if problems:
        print(f"sessions: {len(problems)} runner(s) build a session by hand")
        return 1
    print(f"sessions: {count} files of the runners build no session by hand")
    return 0


if __name__ == "__main__":
    sys.exit(main())
