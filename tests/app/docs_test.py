#!/usr/bin/env python3
"""The documents that describe the command line agree with it:

  - README.md's command table shows every command of `--help`, each with every
    option of its own `--help` spelt as the help spells it (`--matches N`), and
    no option the command lacks; the global options are told once, beside it;
  - the settings of the help's Environment section are all in the README;
  - the README's `ctest ... -L window` looks in a tree the scripts build and
    finds the window tests there;
  - docs/buffarena.1 is what `buffarena --man-page` prints, and roff takes it
    without a warning;
  - the completion scripts complete commands, options and their values;
  - every environment variable the sources read is in --help's Environment
    section and in the manual page.

Usage: docs_test.py path/to/buffarena SOURCE_DIR BUILD_DIR"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(binary, *args, **kw):
    return subprocess.run([binary, *args], capture_output=True, text=True, **kw)


def help_of(binary, words):
    """(options as 'NAME VALUE' strings, argument names, commands) from a command's --help."""
    text = run(binary, *words, "--help").stdout
    options, arguments, commands, section = {}, [], [], None
    for line in text.splitlines():
        if line and not line.startswith(" "):
            section = line.rstrip(":")
            continue
        m = re.match(r"^  (\S+)(?: (\S+))?", line)
        if not m:
            continue
        if section == "Options":
            for name in m.group(1).split(","):
                if name.startswith("--"):
                    options[name] = m.group(2) or ""
        elif section == "Arguments":
            arguments.append(m.group(1))
        elif section == "Commands":
            commands.append(m.group(1))
    return options, arguments, commands, text


def readme_rows(readme):
    rows = {}
    for line in readme.splitlines():
        m = re.match(r"^\| (\*\(none\)\*|`[a-z -]+`) \| (.*) \|$", line)
        if m:
            key = "" if m.group(1) == "*(none)*" else m.group(1).strip("`")
            rows[key] = m.group(2).replace("\\|", "|")
    return rows


def check_readme(binary, readme):
    rows = readme_rows(readme)
    paragraphs = readme.split("\n\n")
    globals_line = next((p for p in paragraphs if p.startswith("Global options")), "")
    global_options = set(re.findall(r"--[a-z][a-z-]*", globals_line))
    if not {"--data-dir", "--help", "--version", "--seed"} <= global_options:
        fail("README: the global options line does not name --data-dir, --help, --version and --seed")
    # Every command reachable from the root's help, the ones with commands of their own by those.
    pending, seen = [[]], set()
    while pending:
        words = pending.pop(0)
        options, arguments, commands, _ = help_of(binary, words)
        for c in commands:
            pending.append(words + [c])
        key = " ".join(words)
        own = [name for name in options if name not in global_options]
        if commands and words and not own:
            continue  # "save": its rows are "save dump" and "save write" ("balance" does work itself: a row)
        seen.add(key)
        row = rows.get(key)
        if row is None:
            fail(f"README: no row for `{key or '(none)'}` in the command table")
            continue
        for name, value in options.items():
            if name in global_options:
                continue
            spelt = f"{name} {value}".strip()
            if spelt not in row:
                fail(f"README: the row of `{key or '(none)'}` lacks `{spelt}` (as --help shows it)")
        for name in arguments:
            if name not in row:
                fail(f"README: the row of `{key or '(none)'}` lacks the argument {name}")
        for name in set(re.findall(r"--[a-z][a-z-]*", row)) - set(options):
            fail(f"README: the row of `{key or '(none)'}` names {name}, which that command does not take")
    for key in set(rows) - seen:
        fail(f"README: the command table has a row for `{key}`, which --help does not list")

    _, _, _, root_help = help_of(binary, [])
    environment = re.findall(r"^  (BUFFARENA_[A-Z_]+)", root_help, re.M)
    environment += re.findall(r"(BUFFARENA_[A-Z_]+): ", root_help)
    for name in environment:
        if name not in readme:
            fail(f"README: the setting {name} of --help is not mentioned")
    key_lines = [l for l in readme.splitlines() if "BUFFARENA_SAVE_KEY" in l]
    if not any("8 bytes" in l for l in key_lines):
        fail("README: BUFFARENA_SAVE_KEY is not said to be 8 bytes")


def script_trees(source_dir):
    """The build folders that scripts/play and scripts/test configure."""
    trees = set()
    for name in ("play", "test"):
        with open(os.path.join(source_dir, "scripts", name)) as f:
            trees |= set(re.findall(r"-B (build/[a-z]+)", f.read()))
    return trees


def check_window_tests_found(readme, build_dir, source_dir):
    m = re.search(r"`(ctest --test-dir (build/[a-z]+) [^`]*-L window[^`]*)`", readme)
    if not m:
        fail("README: no `ctest --test-dir build/TREE ... -L window` line")
        return
    # A folder no script builds would find nothing after the scripts ran (and ctest exits 0).
    if m.group(2) not in script_trees(source_dir):
        fail(f"README: `{m.group(1)}` looks in {m.group(2)}, which neither scripts/play nor scripts/test builds "
             f"({', '.join(sorted(script_trees(source_dir)))})")
    words = m.group(1).split()
    words[words.index("--test-dir") + 1] = build_dir
    listed = subprocess.run(words + ["-N"], capture_output=True, text=True).stdout
    total = re.search(r"Total Tests: (\d+)", listed)
    if not total or int(total.group(1)) < 3:
        fail(f"README: `{m.group(1)}` finds {total.group(1) if total else 'no'} tests, wanted the window tests")


def check_man_page(binary, source_dir):
    generated = run(binary, "--man-page").stdout
    path = os.path.join(source_dir, "docs", "buffarena.1")
    kept = open(path).read() if os.path.exists(path) else ""
    if generated != kept:
        fail("docs/buffarena.1 is not what `buffarena --man-page` prints: regenerate it with "
             "`buffarena --man-page > docs/buffarena.1`")
    roff = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z"], input=generated, capture_output=True, text=True)
    if roff.returncode != 0 or roff.stderr:
        fail("the manual page has roff warnings: " + roff.stderr[:300])
    # mandoc's lint, style notes included (scripts/setup installs it).
    if shutil.which("mandoc"):
        lint = subprocess.run(["mandoc", "-Tlint", "-W", "style"], input=generated, capture_output=True, text=True)
        if lint.returncode != 0 or lint.stdout or lint.stderr:
            fail("mandoc -Tlint finds fault with the manual page: " + (lint.stdout + lint.stderr)[:400])
    else:
        fail("mandoc is not installed (scripts/setup installs it): the manual page went unlinted")
    for words in (["sim"], ["balance"], ["screenshot"], ["save", "dump"], ["save", "write"], ["console"], ["joypad-demo"],
                  ["completion"]):
        options, _, _, _ = help_of(binary, words)
        title = ".SS \"buffarena " + " ".join(words).replace("-", "\\-")
        section = generated.split(title, 1)[1].split(".SS", 1)[0] if title in generated else ""
        if not section:
            fail(f"the manual page has no section for {' '.join(words)}")
        for name in options:
            if name not in ("--help", "--version") and name.replace("-", "\\-") not in section:
                fail(f"the manual page's {' '.join(words)} lacks {name}")


BASH_CASES = [
    (["sc"], {"screenshot"}),
    (["--se"], {"--seed", "--seconds"}),
    (["sim", "--pl"], {"--player"}),
    (["sim", "--player", ""], {"bot", "idle"}),
    (["sim", "--player", "=", ""], {"bot", "idle"}),  # --player=, split at '=' by bash
    (["sim", "--player=", "i"], {"idle"}),
    (["--data-dir", "x", "save", ""], {"dump", "write"}),
    (["--data-dir=x", "save", "d"], {"dump"}),
    (["save", "dump", "--f"], {"--file"}),
    (["screenshot", "--seed", "3", "--screen", "g"], {"gameover"}),
    (["completion", ""], {"bash", "zsh"}),
    (["--data-dir", ""], {"folder"}),
    (["joypad-demo", "--w"], {"--window"}),
    (["sim", "--rank", ""], {"0", "1", "2", "3", "4", "5"}),
    (["sim", "--arena", "units-5"], {"units-50", "units-500"}),
    (["balance", "--policies", "bot"], {"bot", "bot-no-nuke"}),
    (["screenshot", "--screen", "m"], {"matchmaking", "match"}),
    (["he"], {"help"}),
]


def check_completion(binary):
    bash_script = run(binary, "completion", "bash").stdout
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "folder"))
        open(os.path.join(work, "file.txt"), "w").close()
        script_path = os.path.join(work, "complete.bash")
        open(script_path, "w").write(bash_script)
        for words, wanted in BASH_CASES:
            # "--player=" as a user types it is two words for bash: "--player" "=".
            split = []
            for w in words:
                if w.endswith("=") and w != "=":
                    split += [w[:-1], "="]
                elif "=" in w and w.startswith("--"):
                    name, value = w.split("=", 1)
                    split += [name, "=", value]
                else:
                    split.append(w)
            quoted = " ".join("'" + w + "'" for w in ["buffarena"] + split)
            program = (f"source '{script_path}'; COMP_WORDS=({quoted}); COMP_CWORD={len(split)}; _buffarena; "
                       "printf '%s\\n' \"${COMPREPLY[@]}\"")
            got = subprocess.run(["bash", "-c", program], capture_output=True, text=True, cwd=work)
            answers = {a for a in got.stdout.splitlines() if a}
            if answers != wanted or got.stderr:
                fail(f"bash completion of `buffarena {' '.join(words)}`: {sorted(answers)}, wanted {sorted(wanted)}"
                     + (f" ({got.stderr.strip()})" if got.stderr else ""))
    zsh_script = run(binary, "completion", "zsh").stdout
    if not zsh_script.startswith("#compdef buffarena"):
        fail("zsh completion does not start with #compdef buffarena")
    for name in ("screenshot", "--player=", "(bot idle)", "_files -/"):
        if name not in zsh_script:
            fail(f"zsh completion lacks {name}")
    if subprocess.run(["which", "zsh"], capture_output=True).returncode == 0:
        checked = subprocess.run(["zsh", "-n"], input=zsh_script, capture_output=True, text=True)
        if checked.returncode != 0:
            fail("zsh completion does not parse: " + checked.stderr[:300])
    else:
        fail("zsh is not installed (scripts/setup installs it): the zsh script went unchecked")


# The names the sources read from the environment: getenv("NAME") and
# SDL_getenv("NAME") calls, and every "BUFFARENA_..." literal (names kept in
# a constant or picked at run time are spelt out that way).
ENV_READ = re.compile(r'getenv\(\s*"([A-Z][A-Z0-9_]*)"')
ENV_OURS = re.compile(r'"(BUFFARENA_[A-Z0-9_]+)"')


def environment_read(source_dir):
    names = {}
    for top in ("engine", "src", "platform", "app"):
        for folder, _, files in os.walk(os.path.join(source_dir, top)):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                text = open(path, encoding="utf-8").read()
                for found in ENV_READ.findall(text) + ENV_OURS.findall(text):
                    names.setdefault(found, os.path.relpath(path, source_dir))
    return names


def check_environment(binary, source_dir):
    names = environment_read(source_dir)
    if "BUFFARENA_DATA_DIR" not in names or "DISPLAY" not in names:
        fail("environment: the scan of the sources found too little: " + ", ".join(sorted(names)))
    _, _, _, root_help = help_of(binary, [])
    section = root_help.split("Environment:", 1)[1].split("\n\n", 1)[0] if "Environment:" in root_help else ""
    documented = set(re.findall(r"[A-Z][A-Z0-9_]{2,}", section))
    man = open(os.path.join(source_dir, "docs", "buffarena.1"), encoding="utf-8").read()
    man_section = man.split(".SH ENVIRONMENT", 1)[1].split(".SH ", 1)[0] if ".SH ENVIRONMENT" in man else ""
    in_man = set(re.findall(r"[A-Z][A-Z0-9_]{2,}", man_section.replace("\\_", "_")))
    for name, where in sorted(names.items()):
        if name not in documented:
            fail(f"--help: the Environment section lacks {name}, which {where} reads")
        if name not in in_man:
            fail(f"docs/buffarena.1: ENVIRONMENT lacks {name}, which {where} reads")


def main():
    binary, source_dir, build_dir = sys.argv[1:4]
    readme = open(os.path.join(source_dir, "README.md")).read()
    check_readme(binary, readme)
    check_window_tests_found(readme, build_dir, source_dir)
    check_man_page(binary, source_dir)
    check_completion(binary)
    check_environment(binary, source_dir)
    if failures:
        print(f"{len(failures)} failed")
        return 1
    print("the README, the manual page and the completion scripts agree with the command line")
    return 0


if __name__ == "__main__":
    sys.exit(main())
