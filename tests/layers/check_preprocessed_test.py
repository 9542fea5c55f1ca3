#!/usr/bin/env python3
"""The preprocessed-size checker against a small build: one file, its compile command."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_preprocessed  # noqa: E402

SCRIPT = os.path.join(HERE, "check_preprocessed.py")


class CheckPreprocessed(unittest.TestCase):
    def run_on(self, limit, source="src/a.cpp"):
        """Exit code and output of the checker on a tree whose src/a.cpp includes <vector>."""
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "src"))
            os.makedirs(os.path.join(root, "build"))
            with open(os.path.join(root, "src", "a.cpp"), "w", encoding="utf-8") as f:
                f.write("#include <vector>\nint Size(const std::vector<int>& v) { return int(v.size()); }\n")
            commands = os.path.join(root, "build", "compile_commands.json")
            with open(commands, "w", encoding="utf-8") as f:
                json.dump([{"directory": os.path.join(root, "build"), "file": "../src/a.cpp",
                            "command": "c++ -std=c++20 -MD -MT a.o -MF a.o.d -o a.o -c ../src/a.cpp"}], f)
            result = subprocess.run([sys.executable, "-B", SCRIPT, "--compile-commands", commands, "--source", source,
                                     "--limit", str(limit)], capture_output=True, text=True)
            left = sorted(os.listdir(os.path.join(root, "build")))
            return result.returncode, result.stdout, left

    def test_limits(self):
        cases = (  # limit, exit code, words of the message
            (1_000_000, 0, "at most 1000000"),
            (100, 1, "more than 100"),
        )
        for limit, code, words in cases:
            with self.subTest(limit=limit):
                rc, out, left = self.run_on(limit)
                self.assertEqual(rc, code, out)
                self.assertIn(words, out)
                self.assertRegex(out, r"src/a\.cpp preprocesses to \d+ lines")
                # Preprocessing writes neither the object nor its dependency file.
                self.assertEqual(left, ["compile_commands.json"])

    def test_unknown_file_fails(self):
        rc, out, _ = self.run_on(1_000_000, source="src/b.cpp")
        self.assertEqual(rc, 1)
        self.assertIn("src/b.cpp is not in", out)

    def test_outputs_are_dropped(self):
        args = ["c++", "-Ifoo", "-o", "x.o", "-ox2.o", "-MD", "-MF", "x.d", "-MT", "x.o", "-c", "a.cpp"]
        self.assertEqual(check_preprocessed.preprocess_args(args), ["c++", "-Ifoo", "a.cpp", "-E", "-P"])


if __name__ == "__main__":
    unittest.main()
