#!/usr/bin/env python3
"""The layer checker against small trees, each with one known fault."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

DOC = """# Map

## Layers

| folder | what lives there | depends on |
|---|---|---|
| `engine/core` | the base | standard library |
| `src/a` | a | `engine/core` |
| `src/b` | b | `engine/core`, `src/a`, a library |
| `app` | main | `src/b` |

Rules below the table are not read.
| `src/zzz` | after the table | `src/a` |
"""

CMAKE = """ba_module(engine_core engine/core DEPS ba_third_core)
ba_module(ba_a src/a DEPS engine_core)
ba_module(ba_b src/b
          DEPS engine_core ba_a ba_third_x)
"""

CLEAN = {
    "engine/core/log.h": '#pragma once\n',
    "engine/core/log.cpp": '#include "engine/core/log.h"\n#include <string>\n',
    "src/a/a.h": '#pragma once\n#include "engine/core/log.h"\n',
    "src/b/b.cpp": '#include "src/a/a.h"\n#include "b_local.h"\n#include "engine/core/log.h"\n',
    "src/b/b_local.h": '#pragma once\n// #include "app/main.h" is a comment\n',
    "app/main.cpp": '#include "src/b/b_local.h"\n',
}


def make_tree(root, files, doc=DOC, cmake=CMAKE):
    os.makedirs(os.path.join(root, "docs"))
    with open(os.path.join(root, "docs", "architecture.md"), "w") as f:
        f.write(doc)
    with open(os.path.join(root, "CMakeLists.txt"), "w") as f:
        f.write(cmake)
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def with_changes(**changes):
    files = dict(CLEAN)
    for path, text in changes.items():
        path = path.replace("__", "/").replace("_dot_", ".")
        if text is None:
            files.pop(path)
        else:
            files[path] = text
    return files


class CheckLayers(unittest.TestCase):
    def run_on(self, files, doc=DOC, cmake=CMAKE):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, files, doc, cmake)
            lines, _ = check_layers.check(root, "docs/architecture.md", "CMakeLists.txt")
            return lines

    def test_a_tree_that_follows_its_table_passes(self):
        self.assertEqual(self.run_on(CLEAN), [])

    def test_each_fault_is_reported_with_its_place(self):
        cases = [
            ("an arrow against the table, with file, line and arrow",
             with_changes(src__a__a_dot_cpp='#include "src/a/a.h"\n\n#include "src/b/b_local.h"\n'),
             DOC, CMAKE,
             "src/a/a.cpp:3: src/a -> src/b is against the layer table (src/a depends on: engine/core)"),
            ("a relative include resolved beside the file",
             with_changes(src__a__x_dot_h='#include "../b/b_local.h"\n'), DOC, CMAKE,
             "src/a/x.h:1: src/a -> src/b is against the layer table"),
            ("the engine reaching up",
             with_changes(engine__core__up_dot_cpp='#include "app/main.h"\n'), DOC, CMAKE,
             "engine/core/up.cpp:1: engine/core -> app is against the layer table (engine/core depends on: nothing of the project)"),
            ("a folder without a row",
             with_changes(src__c__c_dot_cpp='#include "engine/core/log.h"\n'), DOC, CMAKE,
             "src/c/c.cpp: src/c has no row in the layer table"),
            ("production code reaching into the tests",
             with_changes(src__a__t_dot_cpp='#include "tests/x/fixture.h"\n'), DOC, CMAKE,
             "src/a/t.cpp:1: src/a -> tests/x: tests/x/fixture.h is outside every folder"),
            ("an include found nowhere",
             with_changes(src__a__t_dot_cpp='#include "nowhere.h"\n'), DOC, CMAKE,
             'src/a/t.cpp:1: "nowhere.h" is neither beside this file nor under'),
            ("an arrow of the table no include uses",
             with_changes(src__b__b_dot_cpp='#include "engine/core/log.h"\n', app__main_dot_cpp='#include "src/b/b_local.h"\n'),
             DOC, CMAKE,
             "docs/architecture.md:9: the table lets src/b depend on src/a, but no file of src/b includes it"),
            ("a cycle of the table",
             CLEAN, DOC.replace("| a | `engine/core` |", "| a | `engine/core`, `src/b` |"), CMAKE,
             "the layer table has a cycle: src/a -> src/b -> src/a"),
            ("a dependency on a row further down",
             CLEAN, DOC.replace("| `src/a` | a | `engine/core` |\n| `src/b` | b | `engine/core`, `src/a`, a library |",
                                "| `src/b` | b | `engine/core`, `src/a`, a library |\n| `src/a` | a | `engine/core` |"), CMAKE,
             "docs/architecture.md:8: src/b depends on src/a, whose row is below it"),
            ("a library linking more than its row",
             CLEAN, DOC, CMAKE.replace("ba_module(ba_a src/a DEPS engine_core)", "ba_module(ba_a src/a DEPS engine_core ba_b)"),
             "CMakeLists.txt:2: ba_a links ba_b (src/b), which the table does not give src/a"),
            ("a library missing part of its row",
             CLEAN, DOC, CMAKE.replace("DEPS engine_core ba_a ba_third_x", "DEPS engine_core ba_third_x"),
             "CMakeLists.txt:3: ba_b does not link ba_a (src/a), which the table gives src/b"),
            ("two folders in one library",
             CLEAN, DOC, CMAKE.replace("ba_module(ba_a src/a DEPS", "ba_module(ba_a src/a src/b DEPS"),
             "CMakeLists.txt:2: ba_a builds 2 folders"),
            ("a folder with a row but no library",
             CLEAN, DOC, CMAKE.replace("ba_module(ba_a src/a DEPS engine_core)\n", ""),
             "docs/architecture.md:8: src/a has a row but no ba_module()"),
            ("a dependency without a row",
             CLEAN, DOC.replace("| main | `src/b` |", "| main | `src/b`, `src/q` |"), CMAKE,
             "docs/architecture.md:10: app depends on src/q, which has no row of its own"),
        ]
        for what, files, doc, cmake, expected in cases:
            with self.subTest(what):
                lines = self.run_on(files, doc, cmake)
                self.assertTrue(any(line.startswith(expected) or expected in line for line in lines),
                                f"expected {expected!r} in:\n" + "\n".join(lines))

    def test_a_cycle_between_src_folders_is_reported_even_when_the_table_allows_both_ways(self):
        # The table itself has the cycle too; the include graph is reported on its own line.
        doc = DOC.replace("| a | `engine/core` |", "| a | `engine/core`, `src/b` |")
        files = with_changes(src__a__a_dot_cpp='#include "src/b/b_local.h"\n#include "engine/core/log.h"\n')
        cmake = CMAKE.replace("ba_module(ba_a src/a DEPS engine_core)", "ba_module(ba_a src/a DEPS engine_core ba_b)")
        lines = self.run_on(files, doc, cmake)
        self.assertIn("src: the src folders include each other in a cycle: "
                      "src/a -> src/b (src/a/a.cpp:1), src/b -> src/a (src/b/b.cpp:1)", lines)

    def test_the_command_line_exits_1_on_a_fault_and_0_on_a_clean_tree(self):
        import subprocess
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")
        for files, code in ((CLEAN, 0), (with_changes(src__a__a_dot_cpp='#include "src/b/b_local.h"\n'), 1)):
            with tempfile.TemporaryDirectory() as root:
                make_tree(root, files)
                run = subprocess.run([sys.executable, "-B", script, "--root", root], capture_output=True, text=True)
                self.assertEqual(run.returncode, code, run.stdout + run.stderr)


if __name__ == "__main__":
    unittest.main()
