#!/usr/bin/env python3
"""`buffarena console` at a terminal, typed into as a person types.

The game runs on a pseudo-terminal; the test sends keys (Tab, the arrow
keys, Return, Ctrl-D) and reads what the terminal shows: Tab completes
command and type names or lists the choices, the arrow keys recall the
history, the history survives into the next session, a confirmed
destructive line is not kept in it, and Ctrl-D ends the session with exit
code 0. Without a terminal the same command reads standard input.

usage: console_prompt_test.py --buffarena BIN
"""
import argparse
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import time

UP = "\x1b[A"
ANSI = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b[()][0-9A-Za-z]|\x1b[=>]|[\x07\x08\r]")


class Session:
    def __init__(self, binary, data_dir):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "xterm"
            os.environ.pop("NO_COLOR", None)
            os.execv(binary, [binary, "--data-dir", data_dir, "console"])
        self.seen = ""

    def read_until(self, pattern, timeout=60):
        """Waits for pattern in what the terminal showed since the last match."""
        print(f"waiting for {pattern!r}", flush=True)  # where a stuck run stopped
        deadline = time.time() + timeout
        rx = re.compile(pattern)
        while True:
            plain = ANSI.sub("", self.seen)
            m = rx.search(plain)
            if m:
                self.seen = plain[m.end():]
                return plain
            left = deadline - time.time()
            if left <= 0:
                raise AssertionError(f"waited for {pattern!r}; the terminal showed {plain[-600:]!r}")
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.fd, 4096)
                except OSError:
                    chunk = b""
                if not chunk:
                    raise AssertionError(f"the session ended while waiting for {pattern!r}: {plain[-600:]!r}")
                self.seen += chunk.decode("utf-8", "replace")

    def read_prompt(self):
        """Waits for the prompt, which the terminal must show in raw mode already.

        A prompt written while the terminal is still cooked invites a key that
        the cooked terminal would turn into something else; the prompt puts
        the terminal in raw mode first, so this holds the moment it shows.
        """
        self.read_until(r"console> ")
        assert not termios.tcgetattr(self.fd)[3] & termios.ICANON, \
            "the prompt showed while the terminal was still in canonical mode"

    def wait_for_raw_mode(self, timeout=60):
        """Waits until the line editor has the terminal in its raw mode.

        libedit shows the prompt a moment before it leaves canonical mode; a
        key typed in that gap is read by the cooked terminal (a Tab or an
        escape sequence becomes something else) and the session goes astray.
        """
        deadline = time.time() + timeout
        while termios.tcgetattr(self.fd)[3] & termios.ICANON:
            if time.time() > deadline:
                raise AssertionError("the prompt never put the terminal in raw mode")
            time.sleep(0.001)

    def send(self, keys):
        self.wait_for_raw_mode()
        os.write(self.fd, keys.encode())

    def finish(self, timeout=60):
        """Ctrl-D at an empty prompt; returns the exit code."""
        self.send("\x04")
        deadline = time.time() + timeout
        while time.time() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                return os.waitstatus_to_exitcode(status)
            ready, _, _ = select.select([self.fd], [], [], 0.2)
            if ready:
                try:
                    self.seen += os.read(self.fd, 4096).decode("utf-8", "replace")
                except OSError:
                    pass
        os.kill(self.pid, 9)
        raise AssertionError(f"Ctrl-D did not end the session; the terminal showed {self.seen[-600:]!r}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--buffarena", required=True)
    args = ap.parse_args()
    data = tempfile.mkdtemp(prefix="console-prompt-")
    try:
        s = Session(args.buffarena, data)
        s.read_prompt()
        # What a line runs shows what the keys made of it. Tab completes a
        # command word, with the space its parameters need ...
        s.send("su\t1 2\r")
        s.read_until(r"SUM: 1\+2=3")
        s.read_prompt()
        # ... and a type name for ggv, in the registry's own spelling.
        s.send("ggv BA.levelm\t\r")
        s.read_until(r"INS: LevelManager \(ba\.LevelManager\)")
        s.read_until(r"ADTimer: 40")
        s.read_prompt()
        # Several choices: Tab lists them and keeps the line as typed.
        s.send("ggv ba.UI\t")
        s.read_until(r"ba\.UILoginScreen\s+ba\.UIManager")
        s.send("Manager\r")
        s.read_until(r"INS: HUD \(ba\.UIManager\)")
        s.read_prompt()
        s.send("clearsave yes\r")
        s.read_until(r"save\.dat deleted")
        s.read_prompt()
        # Up recalls the lines typed before, the confirmed deletion left out.
        s.send(UP + "\r")
        s.read_until(r"INS: HUD \(ba\.UIManager\)")
        s.read_prompt()
        s.send(UP + UP + "\r")
        s.read_until(r"ADTimer: 40")
        s.read_prompt()
        code = s.finish()
        assert code == 0, f"Ctrl-D ended the session with exit code {code}"

        # The next session starts from the lines of this one: the history is
        # sum, ggv ba.LevelManager, ggv ba.UIManager, ggv ba.LevelManager.
        s = Session(args.buffarena, data)
        s.read_prompt()
        s.send(UP * 4 + "\r")
        s.read_until(r"SUM: 1\+2=3")
        s.read_prompt()
        code = s.finish()
        assert code == 0, f"exit code {code}"

        # Without a terminal: the lines of standard input, rows as --exec prints them
        # (plain text: a pipe is read by a program or a person, neither wants the tags).
        run = subprocess.run([args.buffarena, "--data-dir", data, "console"], input="sum 2 3\nls x\n",
                             capture_output=True, text=True, timeout=120)
        lines = run.stdout.splitlines()
        assert run.returncode == 1, f"an error row makes the exit code 1, not {run.returncode}"
        assert len(lines) == 2 and lines[0].startswith("message: SUM: 2+3=5"), lines
        assert lines[1].startswith("error: ") and "ls requires exactly 0 parameter" in lines[1], lines
        assert "console>" not in run.stdout, "no prompt without a terminal"
    finally:
        shutil.rmtree(data, ignore_errors=True)
    print("prompt: completion, history across sessions, Ctrl-D and standard input all work")
    return 0


if __name__ == "__main__":
    sys.exit(main())
