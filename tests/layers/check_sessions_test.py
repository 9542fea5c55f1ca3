#!/usr/bin/env python3
"""The session checker against small trees, each with one known fault."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_sessions  # noqa: E402

CLEAN = {
    "platform/boot/game_session.cpp": "void Start() { GameBoot boot; RegisterGameScenes(); SeedSession(1); }\n",
    "app/run_game.cpp": ('#include "platform/boot/game_boot.h"\n'
                         "// GameBoot used to be started here; RegisterGameScenes() too.\n"
                         'int Run() { ba::GameSession s({.seed = 1}); return s.Start({}) ? 0 : 1; }\n'),
    "tests/boot/fixture.h": "void Boot(ba::GameBoot::Options options = {}) { const char* n = \"GameBoot\"; }\n",
    "tests/match/arena_fixture.h": ('eng::SceneManager::Register(0, "Arena", BuildArenaScene);\n'
                                    'eng::SceneManager::Register(1, "UI", [](eng::Scene&) {});\n'),
    "tests/progression/hud_fixture.h": 'eng::SceneManager::Register(1, "UI", ba::BuildUiScene);\n',
}


class CheckSessions(unittest.TestCase):
    def run_on(self, files):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    f.write(text)
            problems, _ = check_sessions.check(root)
            return problems

    def test_a_tree_whose_runners_use_the_session_passes(self):
        self.assertEqual(self.run_on(CLEAN), [])

    def test_each_hand_built_session_is_reported_with_its_place(self):
        cases = [
            ("a runner that starts GameBoot", "bench/x/x.cpp",
             "void F() {\n  eng::Engine e;\n  ba::GameBoot boot;\n  boot.Start(e, {});\n}\n",
             "bench/x/x.cpp:3: starts the game with GameBoot"),
            ("a front end that registers the game's scenes", "platform/web/web_game.cpp",
             "void F() { ba::RegisterGameScenes(); }\n", "platform/web/web_game.cpp:1: registers the game's scenes"),
            ("a test that seeds a session", "tests/x/x_test.cpp",
             "\nauto s = ba::SeedSession(std::nullopt);\n", "tests/x/x_test.cpp:2: seeds a session"),
            ("both scene builders registered by hand", "tests/x/x_test.cpp",
             ('eng::SceneManager::Register(0, "Arena", ba::BuildArenaScene);\n'
              'eng::SceneManager::Register(1, "UI", ba::BuildUiScene);\n'),
             "tests/x/x_test.cpp:1: registers the game's scenes by hand"),
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                files = dict(CLEAN)
                files[path] = text
                problems = self.run_on(files)
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith(expected), problems[0])

    def test_the_command_line_exits_1_on_a_fault_and_0_on_a_clean_tree(self):
        script = os.path.join(HERE, "check_sessions.py")
        codes = {}
        for name, text in (("bad", "int main() { ba::GameBoot b; }\n"), ("clean", "int main() { return 0; }\n")):
            with tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, "app"))
                with open(os.path.join(root, "app", "main.cpp"), "w") as f:
                    f.write(text)
                run = subprocess.run([sys.executable, "-B", script, "--root", root], capture_output=True, text=True)
                codes[name] = (run.returncode, run.stdout)
        self.assertEqual(codes["bad"][0], 1, codes["bad"][1])
        self.assertIn("app/main.cpp:1:", codes["bad"][1])
        self.assertEqual(codes["clean"][0], 0, codes["clean"][1])

if __name__ == "__main__":
    unittest.main()
