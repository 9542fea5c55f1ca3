#!/usr/bin/env python3
"""Checks the include graph against the layer table of docs/architecture.md.

The table under "## Layers" names each folder (first column, in backticks) and
the folders it may include (third column, in backticks; plain words there are
outside libraries and are not checked). Every `#include "..."` of a file under
engine/, src/, platform/ and app/ must stay in its own folder or point at a
folder its row names. Also checked:
  - every folder with sources has a row, and every row's folder exists;
  - every arrow of the table is used by at least one include (the table says
    what the code does, no more);
  - every row depends only on rows above it, the table has no cycle, and
    neither has the include graph of src/;
  - each ba_module() of CMakeLists.txt links exactly the project libraries of
    its folder's row.
tests/, bench/ and fuzz/ may include anything and are not scanned.

Exit code 0 when everything holds; 1 with one line per problem otherwise.
"""
import argparse
import os
import re
import sys

from source_tree import source_files

SCANNED_ROOTS = ("engine", "src", "platform", "app")
# First path parts that make an include root-relative.
TREE_ROOTS = SCANNED_ROOTS + ("tests", "bench", "fuzz")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
BACKTICKS_RE = re.compile(r"`([^`]+)`")


class Problems:
    def __init__(self):
        self.lines = []

    def add(self, where, message):
        self.lines.append(f"{where}: {message}")


def parse_table(root, doc_path, problems):
    """Returns {folder: set of folders it may include} and each row's line."""
    with open(os.path.join(root, doc_path), encoding="utf-8") as f:
        lines = f.read().splitlines()
    table, where, order = {}, {}, {}
    in_section = False
    in_table = False
    for number, line in enumerate(lines, 1):
        if line.startswith("## "):
            in_section = line.strip() == "## Layers"
            in_table = False
            continue
        if not in_section:
            continue
        if not line.startswith("|"):
            if in_table:
                break  # the first table of the section is the layer table
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if not in_table:
            in_table = True
            if len(cells) < 3 or cells[0] != "folder" or cells[2] != "depends on":
                problems.add(f"{doc_path}:{number}", 'the layer table must have the columns "folder | ... | depends on"')
                return {}, {}
            continue
        if set(cells[0]) <= set("-: "):
            continue  # the header's rule
        folders = BACKTICKS_RE.findall(cells[0])
        if not folders:
            problems.add(f"{doc_path}:{number}", "a row of the layer table names no folder in backticks")
            continue
        deps = set(BACKTICKS_RE.findall(cells[2]))
        for folder in folders:
            if folder in table:
                problems.add(f"{doc_path}:{number}", f"{folder} has two rows in the layer table")
            table[folder] = deps
            where[folder] = f"{doc_path}:{number}"
            order[folder] = len(order)
    if not table:
        problems.add(doc_path, 'no layer table found under "## Layers"')
    for folder, deps in table.items():
        for dep in sorted(deps):
            if dep not in table:
                problems.add(where[folder], f"{folder} depends on {dep}, which has no row of its own")
            elif dep == folder:
                problems.add(where[folder], f"{folder} lists itself as a dependency")
            elif order[dep] > order[folder]:
                problems.add(where[folder], f"{folder} depends on {dep}, whose row is below it (every arrow points up)")
    return table, where


def folder_of(path, table):
    """The table folder holding path (the longest matching one), or None."""
    best = None
    for folder in table:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def natural_folder(path):
    """The folder a file would need a row for: engine/core, src/match, app."""
    parts = path.split("/")
    if parts[0] == "app" or len(parts) < 3:
        return parts[0]
    return parts[0] + "/" + parts[1]


def resolve(root, including, target):
    """The repository path an include names, or None when it is outside the tree."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    if target.split("/")[0] in TREE_ROOTS:
        return os.path.normpath(target).replace(os.sep, "/")
    return None


def find_cycle(graph, nodes):
    """One cycle of graph among nodes as a list [a, b, ..., a], or None."""
    state = {}
    stack = []

    def visit(n):
        state[n] = "open"
        stack.append(n)
        for m in sorted(graph.get(n, ())):
            if m not in nodes:
                continue
            if state.get(m) == "open":
                loop = stack[stack.index(m):]
                first = loop.index(min(loop))  # the same cycle reads the same from any start
                loop = loop[first:] + loop[:first]
                return loop + [loop[0]]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        stack.pop()
        state[n] = "done"
        return None

    for n in sorted(nodes):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def parse_modules(root, cmake_path):
    """{library name: (folders, deps, line)} of every ba_module() call."""
    with open(os.path.join(root, cmake_path), encoding="utf-8") as f:
        text = f.read()
    modules = {}
    for m in re.finditer(r"^[ \t]*ba_module\s*\(([^)]*)\)", text, re.MULTILINE):
        line = text.count("\n", 0, m.start()) + 1
        words = re.sub(r"#[^\n]*", "", m.group(1)).split()
        if not words:
            continue
        name, rest = words[0], words[1:]
        if "DEPS" in rest:
            i = rest.index("DEPS")
            folders, deps = rest[:i], rest[i + 1:]
        else:
            folders, deps = rest, []
        modules[name] = (folders, deps, line)
    return modules


def check_modules(root, cmake_path, table, where, problems):
    modules = parse_modules(root, cmake_path)
    library_of = {}
    for name, (folders, _, _) in modules.items():
        for folder in folders:
            library_of[folder] = name
    for name, (folders, deps, line) in sorted(modules.items()):
        here = f"{cmake_path}:{line}"
        if len(folders) != 1:
            problems.add(here, f"{name} builds {len(folders)} folders; one library per folder keeps the layers visible")
        for folder in folders:
            if folder not in table:
                problems.add(here, f"{name} builds {folder}, which has no row in the layer table")
        linked = set()
        for dep in deps:
            if dep in modules:
                linked.update(modules[dep][0])
            elif dep == "engine":
                problems.add(here, f"{name} links the whole engine; name the engine libraries it uses")
        for folder in folders:
            wanted = table.get(folder, set())
            for extra in sorted(linked - wanted):
                problems.add(here, f"{name} links {library_of.get(extra, extra)} ({extra}), which the table does not give {folder}")
            for missing in sorted(wanted - linked):
                if missing in library_of:
                    problems.add(here, f"{name} does not link {library_of[missing]} ({missing}), which the table gives {folder}")
    for folder in sorted(table):
        if folder.split("/")[0] in ("engine", "src", "platform") and folder not in library_of:
            problems.add(where[folder], f"{folder} has a row but no ba_module() in {cmake_path}")


def check(root, doc, cmake):
    problems = Problems()
    table, where = parse_table(root, doc, problems)
    if not table:
        return problems.lines, 0
    for folder in sorted(table):
        if not os.path.isdir(os.path.join(root, folder)):
            problems.add(where[folder], f"{folder} has a row in the layer table but no folder")

    used = {folder: {} for folder in table}  # folder -> {folder it includes: first "path:line"}
    unplaced = set()
    count = 0
    for path in source_files(root, SCANNED_ROOTS):
        source_folder = folder_of(path, table)
        if source_folder is None:
            folder = natural_folder(path)
            if folder not in unplaced:
                unplaced.add(folder)
                problems.add(path, f"{folder} has no row in the layer table of {doc}")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE_RE.match(line)
                if not m:
                    continue
                count += 1
                target = resolve(root, path, m.group(1))
                if target is None:
                    problems.add(f"{path}:{number}", f'"{m.group(1)}" is neither beside this file nor under {", ".join(TREE_ROOTS)}')
                    continue
                target_folder = folder_of(target, table)
                if target_folder == source_folder:
                    continue
                if target_folder is None:
                    problems.add(f"{path}:{number}", f"{source_folder} -> {natural_folder(target)}: {target} is outside every folder of the layer table")
                    continue
                used[source_folder].setdefault(target_folder, f"{path}:{number}")
                if target_folder not in table[source_folder]:
                    allowed = ", ".join(sorted(table[source_folder])) or "nothing of the project"
                    problems.add(f"{path}:{number}", f"{source_folder} -> {target_folder} is against the layer table ({source_folder} depends on: {allowed})")

    for folder in sorted(table):
        if not os.path.isdir(os.path.join(root, folder)):
            continue
        for dep in sorted(table[folder] - set(used[folder])):
            if dep in table:
                problems.add(where[folder], f"the table lets {folder} depend on {dep}, but no file of {folder} includes it")

    cycle = find_cycle(table, set(table))
    if cycle:
        problems.add(doc, "the layer table has a cycle: " + " -> ".join(cycle))
    src = {f for f in table if f.startswith("src/")}
    cycle = find_cycle(used, src)
    if cycle:
        arrows = [f"{a} -> {b} ({used[a][b]})" for a, b in zip(cycle, cycle[1:])]
        problems.add("src", "the src folders include each other in a cycle: " + ", ".join(arrows))

    check_modules(root, cmake, table, where, problems)
    return problems.lines, count


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--doc", default="docs/architecture.md")
    parser.add_argument("--cmake", default="CMakeLists.txt")
    args = parser.parse_args()
    lines, count = check(args.root, args.doc, args.cmake)
    for line in lines:
        print(line)
    if lines:
        print(f"layers: {len(lines)} problem(s); fix the code or, when the design changed, the table in {args.doc}")
        return 1
    print(f"layers: {count} includes follow the layer table of {args.doc}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
