#!/usr/bin/env python3
"""Every public static field of the game reads through the console's ggv.

The headers under src/ are scanned for classes and structs with public static
data members (class templates aside: ggv cannot name one). Each such type
must be in the reflection registry under the name its Reflect gives, and
`buffarena console --exec "ggv NAME"` must print one row per field, in the
order of declaration, with the field's value: a literal initialiser in the
header (a number, a text, true or false) must come back as that value, and no
value may be empty or the placeholder "<object>".

usage: ggv_statics_test.py --buffarena BIN --source-dir DIR
"""
import argparse
import math
import os
import re
import subprocess
import sys
import tempfile

ACCESS = ("public", "private", "protected")

# Static data that a type shows through accessors rather than fields: the save
# front's store, its current tag and its inspection lists.
EXTRA_ROWS = {
    "ba.SaveManager": ["SaveData", "CurrentTag", "ShowBool", "ShowInt", "ShowLong", "ShowFloat", "ShowString",
                       "ShowVector3", "ShowArray", "ShowDictionary"],
}


def strip_code(text):
    """Comments out, literal texts emptied of anything that could look like code."""
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"^[ \t]*#[^\n]*", "", text, flags=re.M)


def mask_strings(text):
    """Literal texts and characters replaced by placeholders of the same length."""
    def blank(m):
        return m.group(0)[0] + "_" * (len(m.group(0)) - 2) + m.group(0)[-1]
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', blank, text)
    return re.sub(r"'(?:\\.|[^'\\\n])'", blank, text)


class Scope:
    def __init__(self, kind, name="", access="public", template=False):
        self.kind, self.name, self.access, self.template = kind, name, access, template


CLASS_HEAD = re.compile(r"(?:^|[\s;}])(template\s*<.*>\s*)?(?<!enum )(class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^{]*)?$", re.S)
STATIC_DATA = re.compile(r"^(?:inline\s+)?static\s+(?!.*\()(?:inline\s+)?(.*?)\b(\w+)\s*(?:\[[^\]]*\])?\s*(?:=\s*(.*))?$", re.S)


def static_fields(path):
    """[(class name, [(field, literal initialiser or None)])] of one header."""
    raw = strip_code(open(path, encoding="utf-8").read())
    text = mask_strings(raw)
    found = {}
    order = []
    stack = [Scope("file")]
    start = 0
    i = 0

    def record(stmt_masked, stmt_raw):
        scope = stack[-1]
        if scope.kind != "class" or scope.template or scope.access != "public":
            return
        m = STATIC_DATA.match(stmt_masked.strip())
        if not m:
            return
        name = m.group(2)
        init = None
        raw_stmt = stmt_raw.strip()
        eq = raw_stmt.find("=")
        if eq >= 0:
            init = raw_stmt[eq + 1:].strip()
        qualified = "::".join(s.name for s in stack if s.name)
        if qualified not in found:
            found[qualified] = []
            order.append(qualified)
        found[qualified].append((name, init))

    while i < len(text):
        c = text[i]
        if c == "{":
            head = text[start:i]
            head_s = head.strip()
            scope = stack[-1]
            m = CLASS_HEAD.search(head)
            ns = re.match(r"^(?:inline\s+)?namespace\s*([\w:]*)", head_s)
            if ns:
                stack.append(Scope("namespace", ns.group(1)))
            elif m:
                is_struct = m.group(2) == "struct"
                template = bool(m.group(1)) or scope.template
                stack.append(Scope("class", m.group(3), "public" if is_struct else "private", template))
            elif scope.kind == "class" and STATIC_DATA.match(head_s):
                # A static member with a braced initialiser: kRefreshMargin{12};
                depth, j = 1, i + 1
                while depth:
                    depth += {"{": 1, "}": -1}.get(text[j], 0)
                    j += 1
                record(head, raw[start:i])
                i = j
                start = j
                continue
            else:
                stack.append(Scope("block"))
            start = i + 1
        elif c == "}":
            stack.pop()
            start = i + 1
        elif c == ";":
            if stack[-1].kind == "class":
                record(text[start:i], raw[start:i])
            start = i + 1
        elif c == ":" and stack[-1].kind == "class" and text[start:i].strip() in ACCESS and text[i + 1:i + 2] != ":":
            stack[-1].access = text[start:i].strip()
            start = i + 1
        i += 1
    return [(n, found[n]) for n in order]


def linked_classes(binary):
    """The qualified names of the classes whose code is in the program."""
    out = subprocess.run(["nm", "-C", "--defined-only", binary], capture_output=True, text=True, check=True).stdout
    return set(re.findall(r"([\w:]+)::\w+\(", out))


def registered_names(src_dir):
    """C++ class name -> the full name its Reflect registers."""
    names = {}
    pattern = re.compile(r"TypeBuilder<(\w+)>\s*&\s*\w+\)\s*\{\s*\w+\.Name\(\"([^\"]+)\"\)")
    for root, _, files in os.walk(src_dir):
        for f in files:
            if f.endswith((".h", ".cpp")):
                for m in pattern.finditer(strip_code(open(os.path.join(root, f), encoding="utf-8").read())):
                    names[m.group(1)] = m.group(2)
    return names


def literal_value(init):
    """The text a literal initialiser reads as, or None when it is no plain literal."""
    if init is None:
        return None
    s = init.strip()
    if re.fullmatch(r'"[^"\\]*"', s):
        return ("text", s[1:-1])
    if s in ("true", "false"):
        return ("text", s)
    if re.fullmatch(r"-?(0[xX][0-9a-fA-F]+|\d+)", s):
        return ("int", int(s, 0))
    if re.fullmatch(r"-?\d+(\.\d*)?f?", s):
        return ("real", float(s.rstrip("f")))
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--buffarena", required=True)
    ap.add_argument("--source-dir", required=True)
    args = ap.parse_args()
    src = os.path.join(args.source_dir, "src")

    types = []
    for root, _, files in os.walk(src):
        for f in sorted(files):
            if f.endswith(".h"):
                types += static_fields(os.path.join(root, f))
    names = registered_names(src)
    problems = []
    for cls, _ in types:
        if cls.split("::")[-1] not in names:
            problems.append(f"{cls} has public static fields but no Reflect naming it in the registry")
    if problems:
        print("\n".join(problems))
        return 1
    if len(types) < 10:
        print(f"the scan found only {len(types)} types with public static fields; the scanner is broken")
        return 1
    # A type of the framework that the game never uses is not in the program,
    # so its registry cannot hold it either.
    linked = linked_classes(args.buffarena)
    absent = [cls for cls, _ in types if cls not in linked]
    types = [(cls, fields) for cls, fields in types if cls in linked]
    for must in ("ba::SDKManager", "ba::SaveManager", "ba::Console", "ba::LevelManager", "ba::MorloDebugger"):
        if must not in linked:
            problems.append(f"{must} is not in the program, or the symbol scan is broken")
    names = {cls: names[cls.split("::")[-1]] for cls, _ in types}

    data = tempfile.TemporaryDirectory(prefix="ggv-")
    # The rows' markup is kept: it sets a value apart from its source reference.
    cmd = [args.buffarena, "--data-dir", data.name, "console", "--markup"]
    for cls, _ in types:
        cmd += ["--exec", "ggv " + names[cls]]
        # A row between the types: a type may show static data beyond its
        # fields (EXTRA_ROWS), and each type's rows are checked on their own.
        cmd += ["--exec", "sum 0 0"]
    # The pass phrase in use (here from the environment) and the built-in
    # default are secrets: no row may show either.
    secrets = ("Secret12", "MorloKey")
    env = dict(os.environ, BUFFARENA_SAVE_KEY=secrets[0])
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=300, env=env)
    data.cleanup()
    rows = [line for line in run.stdout.splitlines() if line]
    for secret in secrets:
        if secret in run.stdout or secret in run.stderr:
            problems.append(f"a ggv row shows the save file's pass phrase {secret!r}")
    if run.returncode != 0:
        problems.append(f"ggv answered with exit code {run.returncode}: {run.stderr.strip()}")

    at = 0
    checked = 0
    for cls, fields in types:
        end = at
        while end < len(rows) and "SUM:" not in rows[end]:
            end += 1
        allowed = EXTRA_ROWS.get(names[cls], [])
        own = []  # the type's rows that are not accessor rows, in order
        seen_extra = []
        for r in rows[at:end]:
            m = re.fullmatch(r"message: ([^:]+): .*", r, flags=re.S)
            if m and m.group(1) in allowed:
                seen_extra.append(m.group(1))
            else:
                own.append(r)
        for name in allowed:
            if name not in seen_extra:
                problems.append(f"{names[cls]}.{name}: no row")
        i = 0
        for field, init in fields:
            if i >= len(own):
                problems.append(f"{names[cls]}.{field}: no row (its rows ended)")
                continue
            row = own[i]
            i += 1
            m = re.fullmatch(r"message: ([^:]+): (.*?)(<size=18>\\n\(.*\)</size>)?", row)
            if not m or m.group(1) != field:
                problems.append(f"{names[cls]}.{field}: expected its row, got {row!r}")
                continue
            value = m.group(2)
            if value in ("", "<object>"):
                problems.append(f"{names[cls]}.{field}: no text form ({value!r})")
            lit = literal_value(init)
            if lit:
                kind, want = lit
                ok = (value == want if kind == "text" else
                      value.lstrip("-").isdigit() and int(value) == want if kind == "int" else
                      re.fullmatch(r"-?[\d.e+-]+", value) and math.isclose(float(value), want, rel_tol=1e-6))
                if not ok:
                    problems.append(f"{names[cls]}.{field}: reads {value!r}, the header says {init}")
            checked += 1
        if i < len(own):
            problems.append(f"{names[cls]}: rows beyond the fields declared: {own[i:]}")
        at = end + 1
    if at < len(rows):
        problems.append(f"rows beyond the types: {rows[at:]}")
    if problems:
        print("\n".join(problems))
        return 1
    print(f"{checked} public static fields of {len(types)} types read through ggv"
          + (f"; not in the program: {', '.join(absent)}" if absent else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
