#!/usr/bin/env python3
"""Plays the first match of a fresh profile in the real game window, with real
X input events, on a private X server (Xvfb):

  1. starts Xvfb on a display number it picks itself (-displayfd) and the
     `buffarena` binary on it with a new, empty data folder;
  2. finds the window, waits for the login screen and clicks PLAY;
  3. waits for the match, drags the player's buff area sideways and checks,
     from two window captures, that the area's blob moved that way; then
     switches Controls to Follow finger in the pause menu and checks that a
     drag moves the area as far as the pointer went, and no further;
  4. keeps dragging now and then until the match ends: the game-over screen
     shows and the data folder records the end (the save file counts the
     game played, or the service log gets a level complete/failed line);
  5. closes the game as a window manager would (SIGTERM becomes SDL's quit)
     and checks it exits cleanly;
  6. checks the replay the game kept of the match: `replay FILE --check`
     (without a display) plays it as it went, and the same file with its
     first press moved (a byte of the recorded input flipped, the file's
     check made good again) comes out otherwise;
  7. listens to what it played: SDL's "disk" audio driver writes the mixed
     sound to a file, which must not be silent (music and effects) when the
     game was built with SDL2_mixer.

Exit codes: 0 passed, 1 failed, 77 skipped (Xvfb, xdotool or xwd missing).
Every capture is kept as a PNG in --out-dir with the game's output, so a
failure can be looked at afterwards."""

import argparse
import array
import json
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

import game_screens
import window_image

SKIP = 77
WINDOW_TITLE = "Buff Arena"
WIDTH, HEIGHT = 360, 640


class Failure(Exception):
    pass


def layout_point(source_dir, name):
    """Where the centre of a node of assets/ui.json lies in the window (x, y
    from the top left), for a node whose parents all stretch over the screen.
    The canvas is never smaller than 1080 x 1920 units."""
    with open(os.path.join(source_dir, "assets", "ui.json")) as f:
        layout = json.load(f)

    def find(node, stretched):
        if node.get("name") == name:
            return node if stretched else None
        for child in node.get("children", []):
            found = find(child, stretched and (node.get("stretch", False) or "canvas" in node))
            if found:
                return found
        return None

    node = next(filter(None, (find(root, True) for root in layout["roots"])), None)
    if not node:
        raise Failure(f"assets/ui.json has no {name} under stretched parents")
    scale = min(WIDTH / 1080, HEIGHT / 1920)
    ax, ay = node.get("anchorMin", [0.5, 0.5])
    px, py = node.get("pos", [0, 0])
    return ax * WIDTH + px * scale, (1 - ay) * HEIGHT - py * scale


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


def wait_for(what, timeout, probe, interval=0.5):
    """Calls probe() until it returns something truthy; fails after timeout seconds."""
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def stop(process, grace):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return process.returncode


class Xvfb:
    def __init__(self, out_dir):
        self.log_file = open(os.path.join(out_dir, "xvfb.log"), "w")
        read_fd, write_fd = os.pipe()
        # -displayfd: the server takes the first free display number and
        # writes it to the pipe once it accepts clients, so there is neither
        # a race for a number nor a fixed sleep.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "720x1280x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=self.log_file, stderr=subprocess.STDOUT)
        os.close(write_fd)
        number = b""
        end = time.monotonic() + 30
        with os.fdopen(read_fd, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                left = end - time.monotonic()
                if left <= 0 or not select.select([pipe], [], [], left)[0]:
                    break
                chunk = pipe.read(16)
                if not chunk:
                    break  # the server exited
                number += chunk
        if not number.strip().isdigit():
            self.close()
            raise Failure("Xvfb did not start (see xvfb.log)")
        self.display = ":" + number.decode().strip()

    def close(self):
        stop(self.process, 5)
        self.log_file.close()


class Game:
    def __init__(self, binary, display, data_dir, out_dir, lsan_suppressions):
        env = dict(os.environ)
        env["DISPLAY"] = display
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        # Under the sanitizer build, the desktop libraries SDL loads for a
        # window (libdbus, libX11, xcb, Mesa) keep allocations until exit on
        # purpose; LeakSanitizer would report them as ours. The suppressions
        # name only those libraries, so a leak of the game's own still fails.
        env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS", ""), f"suppressions={lsan_suppressions}"]))
        # No sound card here: SDL's disk driver writes what would be heard to a file.
        self.audio_path = os.path.join(out_dir, "audio.raw")
        env["SDL_AUDIODRIVER"] = "disk"
        env["SDL_DISKAUDIOFILE"] = self.audio_path
        self.output_path = os.path.join(out_dir, "buffarena.log")
        self.output = open(self.output_path, "w")
        self.env = env
        self.process = subprocess.Popen(
            [binary, "--data-dir", data_dir, "--size", f"{WIDTH}x{HEIGHT}", "--seconds", "600",
             "--final-screenshot", os.path.join(out_dir, "final.png")],
            env=env, stdout=self.output, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)

    def alive(self):
        return self.process.poll() is None

    def close(self):
        code = stop(self.process, 30)
        self.output.close()
        return code

    def output_text(self):
        with open(self.output_path, errors="replace") as f:
            return f.read()


class Window:
    def __init__(self, display, game, out_dir):
        self.env = dict(os.environ, DISPLAY=display)
        self.game = game
        self.out_dir = out_dir
        self.id = wait_for("the game window", 60, self._search, interval=0.2)

    def _search(self):
        if not self.game.alive():
            raise Failure(f"the game exited ({self.game.process.returncode}) before its window showed")
        # --sync waits for the window by itself; the timeout bounds each try
        # so a window that never maps becomes a retry, then a clear failure.
        try:
            done = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{WINDOW_TITLE}$"],
                                  env=self.env, capture_output=True, text=True, timeout=5)
        except subprocess.TimeoutExpired:
            return None
        ids = done.stdout.split()
        return ids[0] if ids else None

    def _xdotool(self, args):
        try:
            done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("xdotool hung: " + " ".join(args))
        if done.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)} failed: {done.stderr.strip()}")

    def capture(self, name=None):
        """The window's pixels now; kept as NAME.png in the output folder when named."""
        dump = os.path.join(self.out_dir, "capture.xwd")
        try:
            done = subprocess.run(["xwd", "-silent", "-id", self.id, "-out", dump], env=self.env,
                                  capture_output=True, text=True, timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure("xwd hung while capturing the window")
        if done.returncode != 0:
            raise Failure(f"xwd could not capture the window: {done.stderr.strip()}")
        image = window_image.read_xwd(dump)
        if name:
            window_image.write_png(image, os.path.join(self.out_dir, name + ".png"))
        return image

    def click(self, x, y):
        self._xdotool(["mousemove", "--window", self.id, str(int(x)), str(int(y)), "sleep", "0.15",
                       "mousedown", "1", "sleep", "0.15", "mouseup", "1"])

    def drag(self, points, step_seconds=0.05):
        """Presses at the first point, moves through the others, releases at the last."""
        args = ["mousemove", "--window", self.id, str(int(points[0][0])), str(int(points[0][1])), "sleep", "0.15",
                "mousedown", "1", "sleep", "0.15"]
        for x, y in points[1:]:
            args += ["mousemove", "--window", self.id, str(int(x)), str(int(y)), "sleep", str(step_seconds)]
        args += ["sleep", "0.15", "mouseup", "1"]
        self._xdotool(args)


class DataFolder:
    """What the game wrote: the save file and the service log."""

    END_EVENTS = ("level_complete", "level_failed")

    def __init__(self, path, binary, env):
        self.path = path
        self.binary = binary
        self.env = env

    def games_played(self):
        """The profile's game count as the save file holds it, read by the
        game's own "save dump" command, or None while there is no file."""
        if not os.path.exists(os.path.join(self.path, "save.dat")):
            return None
        try:
            done = subprocess.run([self.binary, "save", "dump", "--data-dir", self.path], env=self.env,
                                  capture_output=True, text=True, timeout=30)
            store = json.loads(done.stdout)
        except (OSError, subprocess.TimeoutExpired, ValueError):
            return None
        return store.get("int", {}).get("GamesPlayed_", 0) if done.returncode == 0 else None

    def service_events(self):
        events = []
        try:
            with open(os.path.join(self.path, "services.jsonl"), errors="replace") as f:
                for line in f:
                    try:
                        entry = json.loads(line)
                    except ValueError:
                        continue  # a line being written right now
                    if isinstance(entry, dict):
                        events.append((entry.get("service"), entry.get("event")))
        except OSError:
            pass
        return events

    def match_end_event(self):
        for service, event in self.service_events():
            if service == "publisher" and event in self.END_EVENTS:
                return event
        return None


def loudest_sample(path):
    """The largest absolute 16-bit sample of a raw sound file, 0 when there is none."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return 0
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 2 * 2])
    if sys.byteorder == "big":
        samples.byteswap()
    return max((abs(s) for s in samples), default=0)


def built_with_sound(binary):
    """Whether the game links SDL2_mixer (a build without it plays silent, by design)."""
    try:
        done = subprocess.run(["ldd", binary], capture_output=True, text=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return True
    return "libSDL2_mixer" in done.stdout


def allies_colour(source_dir):
    """The player's team colour as the arena configures it, 0-255."""
    with open(os.path.join(source_dir, "assets", "arena.json")) as f:
        arena = json.load(f)
    for team in arena["teams"]:
        if team["team"] == "allies":
            return tuple(max(0, min(255, round(c * 255))) for c in team["color"][:3])
    raise Failure("arena.json names no allies team")


def play(args, out_dir, data_dir):
    team = allies_colour(args.source_dir)
    deadline = time.monotonic() + args.timeout
    display = Xvfb(out_dir)
    game = None
    try:
        log(f"Xvfb on {display.display}")
        game = Game(args.buffarena, display.display, data_dir, out_dir, args.lsan_suppressions)
        window = Window(display.display, game, out_dir)
        log(f"window {window.id}")
        data = DataFolder(data_dir, args.buffarena, game.env)

        def still_running():
            if not game.alive():
                raise Failure(f"the game exited ({game.process.returncode}) in the middle of the run")

        def steady(find):
            # The same blob at the same place in two successive captures (the
            # polls of wait_for): the screen has finished its first frames or
            # its fade.
            last = [None]

            def check():
                still_running()
                first, last[0] = last[0], find(window.capture())
                second = last[0]
                if first and second and abs(first[0] - second[0]) <= 3 and abs(first[1] - second[1]) <= 3:
                    return second
                return None
            return check

        button = wait_for("the login screen's PLAY button", 60, steady(game_screens.find_button))
        window.capture("1-login")
        log(f"login screen, PLAY at ({button[0]:.0f}, {button[1]:.0f})")

        # Click PLAY; a click that lands before the screen takes input is
        # repeated while the button is still there.
        def clicked_play():
            still_running()
            found = game_screens.find_button(window.capture())
            if found:
                window.click(found[0], found[1])
                return None
            return True
        wait_for("the login screen to give way after clicking PLAY", 30, clicked_play, interval=1.0)
        log("PLAY clicked; waiting for the match")

        # The area holds still without input, so once it is seen at one place
        # twice, the movement measured after the drag is the drag's.
        def match_area(image):
            return game_screens.find_area(image, team) if game_screens.find_button(image) is None else None
        before = wait_for("the match (arena floor and the player's buff area at rest)", 60, steady(match_area))
        window.capture("2-match")
        if data.games_played():
            raise Failure("the fresh profile already counts a game before the first match ended")
        x, y = before[0], before[1]
        direction = 1 if x < WIDTH / 2 else -1  # towards the roomier side
        reach = 0.35 * WIDTH
        path = [(x + direction * reach * i / 12, y) for i in range(13)]
        log(f"buff area at ({x:.0f}, {y:.0f}); dragging {'right' if direction > 0 else 'left'} by {reach:.0f} px")
        window.drag(path)

        # The area follows the finger over the next frames: wait until it has
        # come far enough (or give up and report where it is).
        def followed():
            still_running()
            seen = game_screens.find_area(window.capture(), team)
            return seen if seen and (seen[0] - x) * direction >= 0.08 * WIDTH else None
        try:
            wait_for("the buff area to follow the drag", 20, followed, interval=0.1)
        except Failure:
            pass  # the checks below say what was seen
        after = game_screens.find_area(window.capture("3-dragged"), team)
        if not after:
            raise Failure("lost sight of the player's buff area after the drag")
        moved = (after[0] - x) * direction
        log(f"buff area now at ({after[0]:.0f}, {after[1]:.0f}): moved {moved:.0f} px along the drag")
        if moved < 0.08 * WIDTH:
            raise Failure(f"the buff area did not follow the drag: {x:.0f} -> {after[0]:.0f} "
                          f"(wanted at least {0.08 * WIDTH:.0f} px {'right' if direction > 0 else 'left'})")
        if abs(after[1] - y) > 0.05 * HEIGHT:
            raise Failure(f"a sideways drag moved the buff area up or down: {y:.0f} -> {after[1]:.0f}")

        # Controls: Follow finger, chosen in the pause menu (its RESUME is the
        # big green button while it shows).
        window.click(*layout_point(args.source_dir, "PauseButton"))
        resume = wait_for("the pause menu", 20, steady(game_screens.find_button))
        window.click(*layout_point(args.source_dir, "ControlsToggle"))
        time.sleep(0.3)
        window.capture("3b-paused-follow")
        window.click(resume[0], resume[1])
        wait_for("the match again after RESUME", 20,
                 lambda: still_running() or (game_screens.find_button(window.capture()) is None or None))
        held = wait_for("the player's buff area at rest", 30, steady(match_area))
        x, y = held[0], held[1]
        direction = 1 if x < WIDTH / 2 else -1
        reach = 0.25 * WIDTH
        window.drag([(x + direction * reach * i / 10, y) for i in range(11)])
        time.sleep(0.5)  # a glide would run on; a follow has stopped with the pointer
        followed = game_screens.find_area(window.capture("3c-followed"), team)
        if not followed:
            raise Failure("lost sight of the player's buff area after the Follow drag")
        moved = (followed[0] - x) * direction
        log(f"Follow finger: the pointer went {reach:.0f} px, the buff area {moved:.0f} px")
        if abs(moved - reach) > 0.25 * reach:
            raise Failure(f"with Follow finger the buff area moved {moved:.0f} px for a {reach:.0f} px drag")

        # The end as the data folder records it: the profile counts the game,
        # or the services hear of the level's end.
        def recorded():
            event = data.match_end_event()
            if event:
                return f"services.jsonl: {event}"
            played = data.games_played()
            if played:
                return f"save.dat counts {played} game played"
            return None

        # Play on until the match ends: a drag every few seconds over the
        # player's half, back and forth so the area stays in the arena.
        log("playing on until the match ends")
        turn = drags = 0
        screen_end = data_end = None
        while True:
            still_running()
            if time.monotonic() > deadline:
                raise Failure(f"the match did not end within the run's {args.timeout:.0f} s "
                              f"({drags} drags; see the last capture, 5-playing.png)")
            image = window.capture()
            screen_end = game_screens.find_button(image)
            data_end = recorded()
            if screen_end or data_end:
                break
            if turn % 10 == 0:
                window_image.write_png(image, os.path.join(out_dir, "5-playing.png"))
            turn += 1
            area = game_screens.find_area(image, team)
            # Every fourth turn the hand rests, as a player's does.
            if area and turn % 4:
                side = 1 if drags % 2 == 0 else -1
                ax, ay = area[0], area[1]
                window.drag([(ax + side * 0.25 * WIDTH * i / 6, ay + (i % 3 - 1) * 4) for i in range(7)])
                drags += 1
            time.sleep(1.5)
        log(f"match over after {drags} drags: " + ("game-over screen" if screen_end else data_end))

        # Whichever came first, the other must follow shortly.
        ended = time.monotonic()
        if not data_end:
            data_end = wait_for("the data folder to record the match's end after the game-over screen", 15, recorded)
        if not screen_end:
            wait_for("the game-over screen after the data folder recorded the match's end", 15,
                     lambda: still_running() or game_screens.find_button(window.capture()))
        window.capture("6-gameover")
        log(f"game-over screen and data folder agree ({data_end}) within {time.monotonic() - ended:.1f} s")
    finally:
        code = game.close() if game else None
        display.close()
    text = game.output_text() if game else ""
    if "ERROR: AddressSanitizer" in text or "ERROR: LeakSanitizer" in text or "runtime error:" in text:
        raise Failure("the sanitizers reported a fault (see buffarena.log)")
    if code != 0:
        raise Failure(f"the game exited with {code} after being asked to close (see buffarena.log)")
    if not os.path.exists(os.path.join(out_dir, "final.png")):
        raise Failure("the game wrote no final screenshot on closing")
    log("the game closed cleanly")
    check_replay(args, data_dir, out_dir)
    if built_with_sound(args.buffarena):
        peak = loudest_sample(game.audio_path)
        seconds = os.path.getsize(game.audio_path) / (44100 * 4) if os.path.exists(game.audio_path) else 0
        log(f"audio: {seconds:.0f} s written, loudest sample {peak}")
        if peak < 1000:
            raise Failure(f"the sound the game played is silent (loudest sample {peak}; see audio.raw)")
    else:
        log("audio: built without SDL2_mixer, the game is silent by design")


def varint(data, at):
    value, shift = 0, 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at


def fnv32(data):
    h = 2166136261
    for byte in data:
        h = ((h ^ byte) * 16777619) & 0xFFFFFFFF
    return h


def first_press_moved(replay):
    """The replay with the first press of its recorded window input (a
    touch beginning or a mouse button going down) moved to the window's
    edge: one byte of a coordinate flipped, the file's check made good."""
    data = bytearray(replay)
    at = 5
    header = struct.unpack_from("<I", data, at)[0]
    at += 4 + header
    save, at = varint(data, at)
    at += save
    touches, at = varint(data, at)
    if touches:
        raise Failure("a window's replay holds sim touches")
    polls, at = varint(data, at)
    _, at = varint(data, at)
    for _ in range(polls):
        groups = data[at]
        at += 1
        if groups == 0:
            _, at = varint(data, at)
            continue
        flips = []
        if groups & 1:
            count = data[at]
            at += 1
            for _ in range(count):
                _, at = varint(data, at)
                position = at
                at += 16
                if data[at] == 0:  # began
                    flips.append(position)
                at += 1
                _, at = varint(data, at)
        if groups & 2:
            if data[at + 9]:  # a button held
                flips.append(at + 1)
            at += 18
        if flips:
            for position in flips:
                data[position + 3] ^= 0x40  # the x's exponent: the press lands near the left edge
            struct.pack_into("<I", data, len(data) - 4, fnv32(data[:-4]))
            return bytes(data)
        at += (6 if groups & 4 else 0) + (8 if groups & 8 else 0) + (16 if groups & 16 else 0)
        if groups & 32:
            at += 1 + data[at]
        if groups & 64:
            at += 8
            for _ in range(4):
                _, at = varint(data, at)
            at += 5
        at += 1 if groups & 128 else 0
    raise Failure("the replay's recorded input has no press")


def check_replay(args, data_dir, out_dir):
    folder = os.path.join(data_dir, "replays")
    kept = sorted(f for f in os.listdir(folder) if f.startswith("match-") and f.endswith(".replay")) \
        if os.path.isdir(folder) else []
    if len(kept) != 1:
        raise Failure(f"the game kept {len(kept)} replays of the match, not one")
    path = os.path.join(folder, kept[0])
    shutil.copy(path, out_dir)
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)

    def check(file):
        return subprocess.run([args.buffarena, "replay", file, "--check"], env=env, capture_output=True, text=True,
                              timeout=600)

    done = check(path)
    if done.returncode != 0:
        raise Failure(f"replay --check of the window's match exited {done.returncode}: {done.stderr.strip()}")
    log(f"{os.path.getsize(path)} bytes; " + done.stdout.strip())
    moved = os.path.join(data_dir, "moved.replay")
    with open(path, "rb") as f:
        replay = f.read()
    with open(moved, "wb") as f:
        f.write(first_press_moved(replay))
    done = check(moved)
    if done.returncode != 1:
        raise Failure(f"replay --check of the match with its first press moved exited {done.returncode}, not 1: "
                      + done.stdout.strip() + done.stderr.strip())
    log("with its first press moved: " + done.stderr.strip())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--buffarena", required=True, help="the game binary")
    parser.add_argument("--source-dir", required=True, help="the project's source folder (for assets/)")
    parser.add_argument("--out-dir", required=True, help="where captures and logs are kept")
    parser.add_argument("--lsan-suppressions", required=True, help="LeakSanitizer suppressions for the X libraries")
    parser.add_argument("--timeout", type=float, default=230, help="seconds for the whole run")
    args = parser.parse_args()

    missing = [tool for tool in ("Xvfb", "xdotool", "xwd") if shutil.which(tool) is None]
    if missing:
        print(f"SKIP: {', '.join(missing)} not installed (scripts/setup installs them)")
        return SKIP
    if not os.access(args.buffarena, os.X_OK):
        print(f"FAIL: no game binary at {args.buffarena}")
        return 1
    if not os.path.isfile(args.lsan_suppressions):
        print(f"FAIL: no suppressions file at {args.lsan_suppressions}")
        return 1

    out_dir = os.path.abspath(args.out_dir)
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    data_dir = tempfile.mkdtemp(prefix="buffarena-window-")
    started = time.monotonic()
    try:
        play(args, out_dir, data_dir)
    except Failure as failure:
        for name in ("services.jsonl", "save.dat"):
            if os.path.exists(os.path.join(data_dir, name)):
                shutil.copy(os.path.join(data_dir, name), out_dir)
        print(f"FAIL after {time.monotonic() - started:.0f} s: {failure}\n(captures and logs in {out_dir})")
        return 1
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
        try:
            os.remove(os.path.join(out_dir, "capture.xwd"))
        except OSError:
            pass
    print(f"PASS in {time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
