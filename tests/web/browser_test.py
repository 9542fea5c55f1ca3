#!/usr/bin/env python3
"""The web build played in Debian's Chromium, headless, at phone sizes with
touch emulation (fingers only, no mouse), driven over the DevTools protocol.

  - 360x640, 412x915, 390x844: a tap on the name field focuses a real
    input (the phone's keyboard) and what is typed shows in the game, the
    page does not scroll; PLAY reaches the match; the view growing (an
    address bar hiding, 360x640 -> 360x700 -> 412x915) leaves no band over
    the HUD
  - 360x640: the sound starts with the first tap; a drag moves the buff
    area (seen in screenshots); 60 frames drawn a second, a match frame's
    time; the screen kept awake in a match; a hidden tab pauses and saves,
    a visible one resumes; a two-finger swipe opens and closes the developer
    overlay (with ?dev)
  - a whole match to its end (?timescale=8), then a reload: one more game played
    (and the desktop build reads the browser's save file, with --desktop)
  - installable (Chromium's verdict); the server stopped: a reload still
    starts the game (service worker)
  - a new build on the server: the visit after next plays it
  - 412x915: login, PLAY, drag, a swipe opens no overlay without ?dev
  - a phone on its side (915x412, touch): the "turn your phone" prompt over
    the paused game, upright again it plays; a desktop-shaped window keeps
    the pillarbox
  - a throttled first visit (1.6 Mbit/s, 150 ms): the loading bar counts
    the download and is never full long before the first frame; the server
    sends brotli
  - storage blocked, full, silent, slow, or no IndexedDB at all: the
    message says which and the game plays
  - a 1 MB service journal: a whole match writes at most 100 KB to
    IndexedDB, and the profile survives a reload
  - a corrupt save.dat in storage: set aside, a fresh profile, the game plays
  - fresh browser profiles: each its own seed (logged) and player name;
    ?seed=N gives two of them the same
  - the outside services from the page: analytics to a loopback collector
    after consent, queued while it is down; reminders through the service
    worker (services_scenarios.py)

Prints the figures: download size, first interactive frame, loading bar
timings, frames drawn a second, frame times, bytes written per match.
A failure keeps the screenshots and the browser console logs in --out.

usage: browser_test.py --site build/web --out build/web-test [--desktop buffarena] [--keep] [--shots DIR] [--only TEXT]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "platform", "web"))

import cdp  # noqa: E402
import png  # noqa: E402
import services_scenarios  # noqa: E402
import serve  # noqa: E402
import sizes  # noqa: E402

FIRST_FRAME_BUDGET_MS = 3000
FRAME_BUDGET_MS = 16.6
STATUS = "JSON.parse(Module.UTF8ToString(Module._ba_web_status()))"
# Chromium's setting that blocks every site's storage (as "block all cookies" does).
BLOCK_STORAGE = {"profile": {"default_content_setting_values": {"cookies": 2}}}
# The data folder's database (platform/web/data_folder.js): "files" holds a
# path's {id, size, chunks}, "chunks" the bytes by [id, n].
IDB_OPEN = ("new Promise((done, fail) => { const r = indexedDB.open('buffarena-data', 1);"
            " r.onupgradeneeded = () => { r.result.createObjectStore('files'); r.result.createObjectStore('chunks'); };"
            " r.onsuccess = () => done(r.result); r.onerror = () => fail(r.error); })")


def idb_read(path):
    """A page expression: the stored file's bytes as an array, or null."""
    return (IDB_OPEN + ".then(db => new Promise(done => { const t = db.transaction(['files', 'chunks']);"
            " const f = t.objectStore('files').get(%s); f.onsuccess = () => { const m = f.result; if (!m) return done(null);"
            " const c = t.objectStore('chunks').getAll(IDBKeyRange.bound([m.id, 0], [m.id, Infinity]));"
            " c.onsuccess = () => { const out = []; c.result.slice(0, m.chunks).forEach(b => out.push(...new Uint8Array(b)));"
            " done(out.slice(0, m.size)); }; }; }))" % json.dumps(path))


def idb_write(path, js_bytes):
    """A page expression that stores a file (js_bytes: an expression giving a Uint8Array)."""
    return (IDB_OPEN + ".then(db => new Promise((done, fail) => { const t = db.transaction(['files', 'chunks'], 'readwrite');"
            " const bytes = %s; const id = 900000 + Math.floor(Math.random() * 1000);"
            " t.objectStore('chunks').put(bytes, [id, 0]); t.objectStore('files').put({id: id, size: bytes.length, chunks: 1}, %s);"
            " t.oncomplete = () => done(true); t.onerror = () => fail(t.error); }))" % (js_bytes, json.dumps(path)))


def idb_keys():
    return (IDB_OPEN + ".then(db => new Promise(done => { const r = db.transaction('files').objectStore('files').getAllKeys();"
            " r.onsuccess = () => done(r.result); }))")


class Failure(Exception):
    pass


class Site:
    """A copy of the site served on one port for the whole run, so that the
    server can stop and come back on the same origin, and a new build can be
    put in its place."""

    def __init__(self, source):
        self.folder = tempfile.mkdtemp(prefix="ba-site-")
        shutil.copytree(source, self.folder, dirs_exist_ok=True)
        self.port = 0
        self.server = None
        self.start()

    def start(self):
        self.server = serve.make_server(self.folder, "127.0.0.1", self.port)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def url(self, query=""):
        return "http://127.0.0.1:%d/%s" % (self.port, query)

    def remove(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


class Run:
    def __init__(self, args):
        self.args = args
        self.out = args.out
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.out)
        self.failures = []
        self.figures = []
        self.consoles = {}
        self.chromium = args.chromium or cdp.find_chromium()
        if not self.chromium:
            raise SystemExit("browser test: Chromium not found (install chromium or set BUFFARENA_CHROMIUM)")

    # ---- helpers -----------------------------------------------------------
    def browser(self, name, prefs=None):
        return cdp.Browser(self.chromium, os.path.join(self.out, "chromium-%s.log" % name), prefs)

    def page(self, browser, name, width, height, scale):
        log = self.consoles.setdefault(name, [])
        page = cdp.Page(browser, log)
        page.phone(width, height, scale)
        page.name = name
        return page

    def shot(self, page, name):
        data = page.screenshot(os.path.join(self.out, "%s-%s.png" % (page.name, name)))
        if self.args.shots:
            os.makedirs(self.args.shots, exist_ok=True)
            with open(os.path.join(self.args.shots, "%s-%s.png" % (page.name, name)), "wb") as f:
                f.write(data)
        return png.decode(data)

    @staticmethod
    def status(page):
        return page.evaluate(STATUS)

    def wait_game_frames(self, page, frames, what, timeout=60):
        """Waits until the game has stepped `frames` more frames: its tweens
        and timers run on the game's clock, whatever the machine's load."""
        start = self.status(page)["frames"]
        return page.wait_for("%s.frames >= %d && %s" % (STATUS, start + frames, STATUS), timeout, what)

    @staticmethod
    def wait_page_frames(page, frames, what, timeout=60):
        """Waits for `frames` of the page's own animation frames (which run
        while the game is paused)."""
        page.evaluate("window.__ticks = 0; (function f() { __ticks++; if (__ticks < %d) requestAnimationFrame(f); })(); 0"
                      % frames)
        page.wait_for("__ticks >= %d" % frames, timeout, what)

    def wait_screen(self, page, screen, timeout):
        page.wait_for("Module.timings.firstFrame > 0", 20, "the first frame")
        return page.wait_for("%s.screen == %s && %s" % (STATUS, json.dumps(screen), STATUS), timeout,
                             "the %s screen" % screen)

    @staticmethod
    def to_css(page, status, point):
        """A point of the status (canvas pixels from the bottom left) in CSS pixels."""
        r = page.evaluate("JSON.parse(JSON.stringify(document.getElementById('canvas').getBoundingClientRect()))")
        w, h = status["screenSize"]
        return r["left"] + point[0] / w * r["width"], r["top"] + (1 - point[1] / h) * r["height"]

    def tap_target(self, page, target):
        s = page.wait_for("(%s.targets || {})[%s] && %s" % (STATUS, json.dumps(target), STATUS), 20,
                          "the %s control" % target)
        x, y = self.to_css(page, s, s["targets"][target])
        # Down for a few of the game's frames, so that its input sees the finger on any machine.
        page.tap(x, y, hold=lambda: self.wait_game_frames(page, 3, "the game seeing the finger down"))

    def check(self, condition, what):
        if not condition:
            raise Failure(what)

    def figure(self, text):
        self.figures.append(text)
        print("web test: " + text, flush=True)

    def scenario(self, name, body):
        if self.args.only and self.args.only not in name:
            return
        started = time.monotonic()
        try:
            body()
            print("web test: ok    %s (%.1f s)" % (name, time.monotonic() - started), flush=True)
        except (Failure, cdp.CdpError, KeyError, TypeError) as e:
            self.failures.append(name)
            print("web test: FAIL  %s: %s" % (name, e), flush=True)
            if not isinstance(e, Failure):
                traceback.print_exc()

    # ---- checks on pictures ------------------------------------------------
    @staticmethod
    def buff_area_centre(image, near):
        """The centre of the player's buff area: the blue-over-green disc's
        pixels within a window around `near` (device pixels from the top)."""
        r = image.width // 5
        xs, ys = [], []
        for y in range(max(0, int(near[1]) - r), min(image.height, int(near[1]) + r), 2):
            row = image.rows[y]
            for x in range(max(0, int(near[0]) - r), min(image.width, int(near[0]) + r), 2):
                i = x * image.channels
                red, green, blue = row[i], row[i + 1], row[i + 2]
                if green > 100 and blue < 170 and abs(green - blue) < 18 and blue - red > 30:
                    xs.append(x)
                    ys.append(y)
        if len(xs) < 20:
            return None
        return statistics.mean(xs), statistics.mean(ys)

    def drag_moves_buff_area(self, page, scale):
        """A finger drag up the screen moves the player's buff area up, as the
        screenshots before and after show."""
        s = self.wait_game_frames(page, 45, "the versus panels sliding away")  # 1.5 s of the game's clock
        w, h = s["screenSize"]
        before_at = s["targets"]["buffArea"]
        before = self.buff_area_centre(self.shot(page, "match"), (before_at[0], h - before_at[1]))
        self.check(before is not None, "the buff area is not to be seen in the match screenshot")
        vw, vh = page.evaluate("[innerWidth, innerHeight]")
        page.drag((vw / 2, vh * 0.62), (vw / 2, vh * 0.40), steps=15)
        # The area follows the finger and comes to rest a moment later.
        s = self.wait_game_frames(page, 36, "the buff area following the drag")
        after_at = s["targets"]["buffArea"]
        after = self.buff_area_centre(self.shot(page, "dragged"), (after_at[0], h - after_at[1]))
        self.check(after is not None, "the buff area is not to be seen after the drag")
        moved = (before[1] - after[1]) / scale
        self.check(moved > 40, "the drag moved the buff area %.0f CSS px up the screen (wanted > 40)" % moved)
        self.check(abs(after[1] - (h - after_at[1])) < h * 0.05,
                   "the disc in the picture (y %.0f) is not where the game has its buff area (y %.0f)"
                   % (after[1], h - after_at[1]))
        return moved

    # ---- scenarios ---------------------------------------------------------
    def sizes(self):
        got = sizes.sizes(self.args.site)
        total = sum(gz for _, gz in got.values())
        brotli = sum(sizes.brotli_size(os.path.join(self.args.site, n)) or gz for n, (_, gz) in got.items())
        self.figure("download (first visit): " + ", ".join("%s %.0f KB" % (n, gz / 1024) for n, (_, gz) in got.items())
                    + " gzipped; %.2f MB together (%d bytes; budget 2 MB), %.2f MB as brotli"
                    % (total / 1048576, total, brotli / 1048576))
        self.check(total <= sizes.BUDGET, "the first visit downloads %.2f MB gzipped, over 2 MB" % (total / 1048576))
        # The server sends the precompressed copies, with the file's own type.
        site = Site(self.args.site)
        try:
            for name, want in (("buffarena.wasm", "application/wasm"), ("buffarena.data", "application/octet-stream"),
                               ("page.js", "text/javascript")):
                for coding in ("br", "gzip"):
                    req = urllib.request.Request(site.url(name), headers={"Accept-Encoding": coding})
                    with urllib.request.urlopen(req, timeout=10) as r:
                        body = r.read()
                        self.check(r.headers.get("Content-Encoding") == coding and r.headers.get("Content-Type") == want,
                                   "%s asked as %s came as %s, %s" % (name, coding, r.headers.get("Content-Encoding"),
                                                                     r.headers.get("Content-Type")))
                        self.check(len(body) < os.path.getsize(os.path.join(self.args.site, name)),
                                   "%s as %s is no smaller" % (name, coding))
            with urllib.request.urlopen(urllib.request.Request(site.url("buffarena.wasm"),
                                                               headers={"Accept-Encoding": "identity"}), timeout=10) as r:
                self.check(r.headers.get("Content-Encoding") is None, "identity asked, an encoding sent")
        finally:
            site.remove()

    # ---- phone checks shared by the sizes ----------------------------------
    def name_entry(self, page):
        """A finger on the name field focuses a real input (the phone's
        keyboard opens for it); typed text reaches the game's field; nothing
        scrolls and the game stays put."""
        box = page.wait_for("(() => { const n = document.getElementById('name');"
                            " if (getComputedStyle(n).display == 'none') return null;"
                            " return JSON.parse(JSON.stringify(n.getBoundingClientRect())); })()", 10, "the name input")
        before = page.evaluate("JSON.parse(JSON.stringify(document.getElementById('canvas').getBoundingClientRect()))")
        page.tap(box["left"] + box["width"] / 2, box["top"] + box["height"] / 2)
        focused = page.wait_for("document.activeElement && document.activeElement.tagName == 'INPUT' &&"
                                " ({id: document.activeElement.id, max: document.activeElement.maxLength,"
                                " cap: document.activeElement.getAttribute('autocapitalize'),"
                                " hint: document.activeElement.getAttribute('enterkeyhint')})", 5, "the input focused")
        self.check(focused["id"] == "name" and focused["max"] == 15 and focused["cap"] == "off" and focused["hint"] == "done",
                   "the focused input is not the name's: %s" % focused)
        page.evaluate("document.activeElement.select(); 0")
        page.call("Input.insertText", {"text": "Zoë Ab"})
        got = page.wait_for("(n => n == 'Zoë Ab' && n)(Module.UTF8ToString(Module._ba_web_text_value()))", 5,
                            "the typed name in the game's field")
        self.check(got == "Zoë Ab", "the game's field holds %r" % got)
        # A name the rules refuse: the game keeps its own message and rules.
        page.evaluate("document.activeElement.select(); 0")
        page.call("Input.insertText", {"text": "bad;name"})
        page.wait_for("Module.UTF8ToString(Module._ba_web_text_value()) == 'bad;name'", 5, "the refused name typed")
        self.check(not (self.status(page)["targets"] or {}).get("play"), "PLAY stays on for a name with ';'")
        page.evaluate("document.activeElement.select(); 0")
        page.call("Input.insertText", {"text": "Zoë Ab"})
        page.wait_for("(%s.targets || {}).play" % STATUS, 5, "PLAY back on for a good name")
        after = page.evaluate("JSON.parse(JSON.stringify(document.getElementById('canvas').getBoundingClientRect()))")
        self.check(page.evaluate("scrollX === 0 && scrollY === 0"), "the page scrolled when the input took focus")
        self.check(after == before, "the game moved when the input took focus: %s -> %s" % (before, after))
        page.call("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13})
        page.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13})
        page.wait_for("document.activeElement.id != 'name'", 5, "the keyboard's done closing the input")
        self.shot(page, "named")

    def hud_top_shown(self, page, what):
        """The HUD's top (the opponent's red health bar) is in the picture's top rows."""
        image = self.shot(page, what)
        top = image.height // 8
        red = 0
        for y in range(0, top, 2):
            row = image.rows[y]
            for x in range(image.width // 4, image.width * 3 // 4, 3):
                i = x * image.channels
                if row[i] > 200 and row[i + 1] < 120 and row[i + 2] < 120:
                    red += 1
        self.check(red > 20, "%s: the top of the HUD (the opponent's bar) is not to be seen (%d red pixels)" % (what, red))

    def grows(self, page, scale, sizes_to):
        """The view growing while a match runs leaves no band: the new canvas
        size reaches the game and the HUD's top is drawn at the new top."""
        for w, h in sizes_to:
            page.phone(w, h, scale)
            want = [round(w * scale), round(h * scale)]
            page.wait_for("(s => Math.abs(s.screenSize[0] - %d) <= 1 && Math.abs(s.screenSize[1] - %d) <= 1)(%s)"
                          % (want[0], want[1], STATUS), 5, "the game at %dx%d" % (w, h))
            self.wait_game_frames(page, 12, "the HUD drawn at %dx%d" % (w, h))
            self.hud_top_shown(page, "grown-%dx%d" % (w, h))

    def drawn_rate(self, page, seconds=3.0):
        """Frames drawn and steps made a second, over `seconds` of play."""
        a = self.status(page)
        t0 = time.monotonic()
        time.sleep(seconds)
        b = self.status(page)
        dt = time.monotonic() - t0
        return (b["frames"] - a["frames"]) / dt, (b["steps"] - a["steps"]) / dt

    def phone_360(self, browser, site):
        page = self.page(browser, "phone360", 360, 640, 2)
        page.navigate(site.url("?dev"))  # the developer overlay on, for the swipe below
        s = self.wait_screen(page, "login", 20)
        timings = page.evaluate("Module.timings")
        self.figure("first interactive frame %.0f ms after navigation (first visit, nothing cached)"
                    % timings["firstFrame"])
        self.check(timings["firstFrame"] <= FIRST_FRAME_BUDGET_MS, "the first frame came after %.0f ms"
                   % timings["firstFrame"])
        r = page.evaluate("JSON.parse(JSON.stringify(document.getElementById('canvas').getBoundingClientRect()))")
        self.check((r["left"], r["top"], r["width"], r["height"]) == (0, 0, 360, 640),
                   "the canvas does not fill the upright screen: %s" % r)
        self.check(s["screenSize"] == [720, 1280], "the canvas is not drawn at the device pixel ratio: %s"
                   % s["screenSize"])
        self.check(page.evaluate("scrollY === 0 && document.body.scrollHeight <= innerHeight"), "the page scrolls")
        # Fingers neither scroll, zoom, select text nor open a menu.
        touch = page.evaluate(
            "(() => { const b = getComputedStyle(document.body), c = getComputedStyle(document.getElementById('canvas'));"
            " const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});"
            " document.getElementById('canvas').dispatchEvent(menu);"
            " const move = new TouchEvent('touchmove', {bubbles: true, cancelable: true});"
            " document.body.dispatchEvent(move);"
            " return {body: b.touchAction, canvas: c.touchAction, select: b.userSelect || b.webkitUserSelect,"
            " viewport: document.querySelector('meta[name=viewport]').content, menu: menu.defaultPrevented,"
            " move: move.defaultPrevented}; })()")
        self.check(touch["body"] == "none" and touch["canvas"] == "none", "touch may pan or zoom the page: %s" % touch)
        self.check(touch["select"] == "none", "text on the page can be selected: %s" % touch)
        self.check("user-scalable=no" in touch["viewport"], "the page can be pinch-zoomed: %s" % touch)
        self.check(touch["menu"] and touch["move"], "a long press or a finger's move reaches the browser: %s" % touch)
        self.shot(page, "login")
        self.name_entry(page)
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        # Sound: the game opened its output, and the first tap let it play.
        self.check(not any("No sound" in line for line in page.console), "the game found no sound output")
        self.check(page.evaluate("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state") ==
                   "running", "the game's sound did not start after the first tap")
        self.drag_moves_buff_area(page, 2)

        # Frame times of the match at play speed: the game's own work per
        # frame, and the page's animation frames around it.
        page.evaluate("window.__raf = []; (function f(t) { __raf.push(t); if (__raf.length < 400)"
                      " requestAnimationFrame(f); })(performance.now()); 0")
        page.wait_for("__raf.length >= 400", 60, "400 animation frames of the match")
        stamps = page.evaluate("__raf")
        s = self.status(page)
        gaps = sorted(b - a for a, b in zip(stamps, stamps[1:]))
        gap50, gap95 = gaps[len(gaps) // 2], gaps[int(len(gaps) * 0.95)]
        ms = s["frameMs"]
        self.figure("match frame at 360x640 (x2): game work mean %.2f ms, p95 %.2f ms, max %.1f ms over %d frames;"
                    " animation frames every %.1f ms (median), %.1f ms (p95)"
                    % (ms["mean"], ms["p95"], ms["max"], ms["count"], gap50, gap95))
        self.check(ms["p95"] <= FRAME_BUDGET_MS, "a match frame takes %.1f ms (p95)" % ms["p95"])
        self.check(gap50 <= 17.5, "animation frames come every %.1f ms, not at 60 a second" % gap50)
        drawn, stepped = self.drawn_rate(page)
        self.figure("during a match at 360x640: %.1f frames drawn a second, %.1f game steps a second" % (drawn, stepped))
        self.check(drawn >= 55, "only %.1f frames drawn a second" % drawn)
        self.check(27 <= stepped <= 33, "the game stepped %.1f times a second, not its fixed 30" % stepped)
        lock = page.wait_for("Module.wakeLock", 5, "the screen wake lock asked for")
        self.figure("screen wake lock during a match: %s" % lock)
        self.grows(page, 2, [(360, 700), (412, 915)])
        page.phone(360, 640, 2)
        page.wait_for("%s.screenSize[1] == 1280" % STATUS, 5, "the game back at 360x640")

        # A hidden tab pauses and saves; back in view it goes on.
        flushes = page.evaluate("Module.dataFolder.flushes")
        page.evaluate("Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});"
                      "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});"
                      "document.dispatchEvent(new Event('visibilitychange')); 0")
        page.wait_for("%s.hidden" % STATUS, 10, "the game seeing the tab hidden")
        frames = self.status(page)["frames"]
        self.wait_page_frames(page, 30, "the page's frames while the tab is hidden")
        s = self.status(page)
        self.check(s["hidden"] and s["frames"] == frames, "the game went on while the tab was hidden")
        self.check(page.evaluate("Module.SDL2.audioContext.state") == "suspended", "the sound went on while hidden")
        self.check(page.wait_for("Module.dataFolder.flushes > %d" % flushes, 5, "a save when hidden"), "no save")
        page.evaluate("delete document.hidden; delete document.visibilityState;"
                      "document.dispatchEvent(new Event('visibilitychange')); 0")
        try:
            s = page.wait_for("(s => !s.hidden && s.frames > %d && s)(%s)" % (frames, STATUS), 10, "the game resuming")
        except cdp.CdpError:
            s = self.status(page)
        self.check(not s["hidden"] and s["frames"] > frames, "the game did not resume when the tab showed again")
        self.check(page.evaluate("Module.SDL2.audioContext.state") == "running", "the sound did not come back")

        # With ?dev a quick two-finger swipe down opens the developer overlay, one up closes it.
        page.swipe((120, 240), 180, 380)
        self.wait_screen(page, "debugger", 5)
        self.shot(page, "debugger")
        page.swipe((120, 240), 380, 180)
        self.wait_screen(page, "match", 5)
        page.close()

    def whole_match(self, browser, site):
        page = self.page(browser, "match8x", 360, 640, 1)
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source":
                  "window.__buzz = []; Object.defineProperty(navigator, 'vibrate', {configurable: true,"
                  " value: function (p) { __buzz.push(p); return true; }});"})
        page.navigate(site.url("?timescale=8"))
        s = self.wait_screen(page, "login", 20)
        played = s["gamesPlayed"]
        self.check(s["speed"] == 8, "the page's ?timescale=8 did not reach the game (speed %s)" % s["speed"])
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        started = time.monotonic()
        s = self.wait_screen(page, "gameover", 240)
        self.shot(page, "gameover")
        self.figure("a whole match at 8x took %.0f s; the phone buzzed %d times"
                    % (time.monotonic() - started, len(page.evaluate("__buzz"))))
        self.check(s["gamesPlayed"] == played + 1, "games played went from %d to %d" % (played, s["gamesPlayed"]))
        page.wait_for("!Module.dataFolder.flushing && Module.dataFolder.flushes > 0", 5, "the save's flush")
        page.navigate(site.url())
        s = self.wait_screen(page, "login", 20)
        self.check(s["speed"] == 1, "the time scale stayed on without ?timescale")
        self.check(s["gamesPlayed"] == played + 1,
                   "after a reload the profile has %d games played, wanted %d" % (s["gamesPlayed"], played + 1))
        if self.args.desktop:
            self.desktop_reads_the_save(page, played + 1)
        self.kept_replay(page)
        page.close()

    def desktop_reads_the_save(self, page, games):
        """The browser's save.dat, read by the desktop build's `save dump`: the
        same file format and cipher on both."""
        data = page.evaluate(idb_read("/data/save.dat"))
        self.check(data, "no save.dat in the browser's storage")
        path = os.path.join(self.out, "web-save.dat")
        with open(path, "wb") as f:
            f.write(bytes(b & 0xFF for b in data))
        dump = subprocess.run([self.args.desktop, "save", "dump", "--file", path], capture_output=True, text=True,
                              timeout=60)
        self.check(dump.returncode == 0, "the desktop cannot read the browser's save: %s" % dump.stderr.strip())
        got = json.loads(dump.stdout).get("int", {}).get("GamesPlayed_")
        self.check(got == games, "the desktop reads %s games played from the browser's save, wanted %d" % (got, games))

    def kept_replay(self, page):
        """The match's replay, kept in the data folder (IndexedDB), taken out
        as a player would (the page's download of the newest one) and played
        by the desktop build's `replay --check`."""
        names = page.wait_for("(%s).then(keys => keys.filter(k => /^\\/data\\/replays\\/match-.*\\.replay$/.test(k)))"
                              % idb_keys(), 10, "the match's replay in the stored data folder")
        newest = sorted(names)[-1]
        stored = page.evaluate(idb_read(newest))
        # The download link's bytes, caught as the browser would save them.
        got = page.evaluate(
            "new Promise((done, fail) => { HTMLAnchorElement.prototype.click = function () {"
            " const name = this.download; fetch(this.href).then(r => r.arrayBuffer()).then("
            " b => done({name: name, bytes: Array.from(new Uint8Array(b))}), fail); };"
            " if (!Module._ba_web_download_replay(1)) fail(new Error('no replay to download')); })")
        self.check(got["name"] == os.path.basename(newest),
                   "the download is named %s, the newest replay is %s" % (got["name"], newest))
        self.check(got["bytes"] == stored, "the downloaded replay is not the stored one")
        self.figure("the match's replay from the page: %s, %d bytes" % (got["name"], len(got["bytes"])))
        if not self.args.desktop:
            return
        path = os.path.join(self.out, got["name"])
        with open(path, "wb") as f:
            f.write(bytes(got["bytes"]))
        check = subprocess.run([self.args.desktop, "replay", path, "--check"], capture_output=True, text=True,
                               timeout=600)
        self.figure("replay --check of the page's replay: exit %d: %s"
                    % (check.returncode, (check.stdout + check.stderr).strip().replace("\n", " | ")))
        self.check(check.returncode == 0, "the desktop's replay --check fails the page's replay")

    def offline(self, browser, site):
        page = self.page(browser, "offline", 360, 640, 1)
        page.navigate(site.url())
        self.wait_screen(page, "login", 20)
        page.wait_for("navigator.serviceWorker.ready.then(() => true)", 20, "the service worker")
        if not page.evaluate("navigator.serviceWorker.controller !== null"):
            page.reload()  # a page opened before its worker was active is not yet its worker's
            self.wait_screen(page, "login", 20)
        # Installable to the home screen: Chromium's own verdict on the manifest,
        # icons and service worker.
        errors = page.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
        self.check(not errors, "not installable: %s" % [e.get("errorId") for e in errors])
        manifest = page.call("Page.getAppManifest")
        self.check(not manifest.get("errors"), "manifest problems: %s" % manifest.get("errors"))
        site.stop()
        try:
            page.reload()
            self.wait_screen(page, "login", 20)
            self.figure("first interactive frame %.0f ms after navigation with the server stopped (from the"
                        " service worker)" % page.evaluate("Module.timings.firstFrame"))
            self.shot(page, "offline")
        finally:
            site.start()
        page.close()

    def new_build(self, browser, site):
        """Puts a changed build on the server: the next visit finds it, the one after plays it."""
        page = self.page(browser, "update", 360, 640, 1)
        page.navigate(site.url())
        self.wait_screen(page, "login", 20)
        old = page.wait_for("caches.keys().then(k => k.filter(n => n.startsWith('buffarena-')))"
                            ".then(k => k.length ? k : null)", 20, "the cached build")
        for name, old_text, new_text in (("index.html", "<title>Buff Arena</title>",
                                          "<title>Buff Arena</title><meta name=\"build\" content=\"next\">"),
                                         ("sw.js", 'var BUILD = "', 'var BUILD = "next-')):
            path = os.path.join(site.folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace(old_text, new_text, 1))
            for packed in (path + ".br", path + ".gz"):  # the server sends the file as it is now
                if os.path.exists(packed):
                    os.remove(packed)
        page.reload()
        self.wait_screen(page, "login", 20)
        try:
            page.wait_for("caches.keys().then(k => k.some(n => n.startsWith('buffarena-next-')) &&"
                          " !k.includes(%s))" % json.dumps(old[0]), 30, "the new build replacing the cached one")
        except cdp.CdpError:
            workers = page.evaluate("navigator.serviceWorker.getRegistration().then(r => r && [r.installing, r.waiting,"
                                    " r.active].map(w => w && w.state)).then(w => JSON.stringify({workers: w,"
                                    " worker: Module.serviceWorker}))")
            raise Failure("the new build did not replace the cached one: caches %s, %s"
                          % (page.evaluate("caches.keys()"), workers))
        page.reload()
        self.wait_screen(page, "login", 20)
        self.check(page.evaluate("!!document.querySelector('meta[name=build]')"), "the new build did not load")
        page.close()

    def phone_412(self, browser, site):
        page = self.page(browser, "phone412", 412, 915, 2.625)
        page.navigate(site.url())
        s = self.wait_screen(page, "login", 20)
        w, h = s["screenSize"]
        self.check(abs(w - 412 * 2.625) <= 1 and abs(h - 915 * 2.625) <= 1,
                   "the canvas is %s, not the screen at its pixel ratio" % s["screenSize"])
        self.shot(page, "login")
        self.name_entry(page)
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        self.drag_moves_buff_area(page, 2.625)
        # A player's page (no ?dev): the same swipe leaves the match on screen.
        page.swipe((120, 240), 180, 480)
        s = self.wait_game_frames(page, 45, "the frames after the swipe")
        self.check(s["screen"] == "match", "a two-finger swipe opened the developer overlay without ?dev")
        page.close()

    def phone_390(self, browser, site):
        page = self.page(browser, "phone390", 390, 844, 3)
        page.navigate(site.url())
        s = self.wait_screen(page, "login", 20)
        self.check(s["screenSize"] == [1170, 2532], "the canvas is %s, not 390x844 at 3x" % s["screenSize"])
        self.name_entry(page)
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        self.wait_game_frames(page, 45, "the versus panels sliding away")  # 1.5 s of the game's clock
        self.hud_top_shown(page, "match")
        # A notch and a home bar: the game (its HUD, its buttons) stays inside the safe area.
        page.call("Emulation.setSafeAreaInsetsOverride", {"insets": {"top": 47, "bottom": 34}})
        page.phone(390, 844, 3)
        r = page.wait_for("(r => r.top == 47 && r.height == 844 - 47 - 34 && JSON.parse(JSON.stringify(r)))"
                          "(document.getElementById('canvas').getBoundingClientRect())", 5, "the canvas inside the safe area")
        self.check(r["left"] == 0 and r["width"] == 390, "the canvas left the sides: %s" % r)
        page.wait_for("%s.screenSize[1] == %d" % (STATUS, (844 - 47 - 34) * 3), 5, "the game inside the safe area")
        page.call("Emulation.setSafeAreaInsetsOverride", {"insets": {}})
        page.phone(390, 844, 3)
        page.wait_for("document.getElementById('canvas').getBoundingClientRect().top == 0", 5, "the safe area gone")
        # The address bar hiding: a taller view.
        self.grows(page, 3, [(390, 900)])
        page.close()

    def landscape(self, browser, site):
        """A phone on its side: the prompt over the paused game; upright
        again the game goes on."""
        page = self.page(browser, "landscape", 390, 844, 2)
        page.navigate(site.url())
        self.wait_screen(page, "login", 20)
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        page.phone(915, 412, 2)
        page.wait_for("%s.turned" % STATUS, 5, "the game paused on its side")
        prompt = page.evaluate("(e => getComputedStyle(e).display != 'none' && e.textContent)(document.getElementById('turn'))")
        self.check(prompt and "Turn your phone" in prompt, "no prompt to turn the phone: %r" % prompt)
        steps = self.status(page)["steps"]
        self.wait_page_frames(page, 30, "the page's frames with the phone on its side")
        self.check(self.status(page)["steps"] == steps, "the game went on with the phone on its side")
        self.shot(page, "turned")
        page.phone(390, 844, 2)
        page.wait_for("!%s.turned" % STATUS, 5, "the game back upright")
        self.check(page.evaluate("getComputedStyle(document.getElementById('turn')).display") == "none",
                   "the prompt stayed upright")
        try:
            page.wait_for("%s.steps > %d" % (STATUS, steps), 10, "the game going on upright")
        except cdp.CdpError:
            pass  # the check below says so
        self.check(self.status(page)["steps"] > steps, "the game did not go on upright")
        self.hud_top_shown(page, "upright")
        page.close()

    def desktop_window(self, browser, site):
        """A desktop-shaped window (no touch): the pillarbox, no prompt."""
        page = cdp.Page(browser, self.consoles.setdefault("desktop", []))
        page.name = "desktop"
        page.call("Emulation.setDeviceMetricsOverride", {"width": 915, "height": 412, "deviceScaleFactor": 1,
                                                         "mobile": False})
        page.navigate(site.url())
        self.wait_screen(page, "login", 20)
        r = page.evaluate("JSON.parse(JSON.stringify(document.getElementById('canvas').getBoundingClientRect()))")
        want = round(412 * 9 / 16)
        self.check(abs(r["width"] - want) <= 1 and abs(r["left"] - (915 - want) / 2) <= 1 and r["height"] == 412,
                   "the canvas is not a centred portrait band: %s" % r)
        image = self.shot(page, "login")
        self.check(image.pixel(20, image.height // 2) == (0, 0, 0), "no black bar beside the game")
        self.check(page.evaluate("getComputedStyle(document.getElementById('turn')).display") == "none",
                   "a desktop window asked to be turned")
        self.check(not self.status(page)["turned"], "the desktop's game waits for a turn")
        page.close()

    def throttled_first_visit(self, browser, site):
        """1.6 Mbit/s with 150 ms of latency, nothing cached: the bar moves
        with the download and is full at most 1 s before the first frame."""
        page = self.page(browser, "throttled", 360, 640, 2)
        page.call("Network.enable")
        page.call("Network.emulateNetworkConditions", {"offline": False, "latency": 150,
                                                       "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 0.75e6 / 8})
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source":
                  "window.__bar = []; (function f() { const b = document.querySelector('#loading .bar div');"
                  " if (b) __bar.push([performance.now(), parseFloat(b.style.width) || 0]);"
                  " if (!(window.Module && Module.timings && Module.timings.firstFrame)) setTimeout(f, 100); })();"})
        page.call("Page.navigate", {"url": site.url()})
        page.wait_for("window.Module && Module.timings && Module.timings.firstFrame > 0", 120, "the first frame")
        t = page.evaluate("Module.timings")
        bar = page.evaluate("__bar")
        full = [ms for ms, width in bar if width >= 99.5]
        first_full = min(full) if full else t["firstFrame"]
        middle = sorted({round(w) for _, w in bar if 5 < w < 85})
        self.figure("throttled first visit (1.6 Mbit/s, 150 ms): downloaded %.1f s, compiled %.1f s, started %.1f s,"
                    " first frame %.1f s; the bar full %.2f s before it; %d distinct bar widths on the way"
                    % (t.get("downloaded", 0) / 1000, t.get("compiled", 0) / 1000, t.get("runtimeReady", 0) / 1000,
                       t["firstFrame"] / 1000, (t["firstFrame"] - first_full) / 1000, len(middle)))
        self.check(t["firstFrame"] - first_full <= 1000, "the bar sat full %.1f s before the first frame"
                   % ((t["firstFrame"] - first_full) / 1000))
        self.check(len(middle) >= 5, "the bar jumped instead of following the download: %s" % middle)
        page.call("Network.emulateNetworkConditions", {"offline": False, "latency": 0, "downloadThroughput": -1,
                                                       "uploadThroughput": -1})
        page.close()

    def storage_blocked(self, browser, site):
        page = self.page(browser, "blocked", 360, 640, 1)
        page.navigate(site.url())
        self.wait_screen(page, "login", 20)
        page.wait_for("getComputedStyle(document.getElementById('storage')).display != 'none'", 10,
                      "the storage message")
        text = page.evaluate("document.getElementById('storage').textContent")
        self.check("Saving is off" in text, "the message says: %s" % text)
        self.shot(page, "login")
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        self.wait_game_frames(page, 60, "the versus panels sliding away")  # 2 s of the game's clock
        self.shot(page, "match")

    def storage_full(self, browser, site):
        """Storage that refuses every write (a quota of one byte, set before
        the site first opens its storage): the game says saving stopped, and
        plays on."""
        page = self.page(browser, "full", 360, 640, 1)
        page.call("Storage.overrideQuotaForOrigin", {"origin": site.url().rstrip("/"), "quotaSize": 1})
        page.navigate(site.url())
        self.wait_screen(page, "login", 20)
        page.wait_for("getComputedStyle(document.getElementById('storage')).display != 'none'", 15,
                      "the storage message")
        text = page.evaluate("document.getElementById('storage').textContent")
        self.check("Saving stopped" in text and "full" in text, "the message says: %s" % text)
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        self.wait_game_frames(page, 60, "the versus panels sliding away")  # 2 s of the game's clock
        self.shot(page, "match")

    def no_indexeddb(self, browser, site):
        """A browser without IndexedDB at all: the message, and the game plays."""
        page = self.page(browser, "noidb", 360, 640, 1)
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source":
                  "Object.defineProperty(window, 'indexedDB', {configurable: true, value: undefined});"})
        page.navigate(site.url())
        self.wait_screen(page, "login", 20)
        text = page.wait_for("(e => getComputedStyle(e).display != 'none' && e.textContent)(document.getElementById('storage'))",
                             10, "the storage message")
        self.check("Saving is off" in text, "the message says: %s" % text)
        self.check(not page.evaluate("document.getElementById('failure').textContent"), "the game stopped")
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        s = self.wait_game_frames(page, 30, "the match going on")
        self.check(s["screen"] == "match", "the match did not go on")
        page.close()

    def storage_slow(self, browser, site):
        """IndexedDB that never answers the open, or takes 8 s per write: the
        game starts and plays; the notice says so, and goes when a slow
        write lands."""
        page = self.page(browser, "silent", 360, 640, 1)
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source":
                  "indexedDB.open = function () { return {}; };"})  # a request nobody answers
        page.navigate(site.url())
        self.wait_screen(page, "login", 30)
        text = page.wait_for("(e => getComputedStyle(e).display != 'none' && e.textContent)(document.getElementById('storage'))",
                             10, "the storage message")
        self.check("Saving is off" in text, "the message says: %s" % text)
        page.close()
        page = self.page(browser, "slow", 360, 640, 1)
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source":
                  "Object.defineProperty(IDBTransaction.prototype, 'oncomplete', {configurable: true, set(fn) {"
                  " const t = this; this.addEventListener('complete', e => setTimeout(() => fn.call(t, e), 8000)); }});"})
        page.navigate(site.url())
        self.wait_screen(page, "login", 30)
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        text = page.wait_for("(e => getComputedStyle(e).display != 'none' && e.textContent)(document.getElementById('storage'))",
                             20, "the slow storage message")
        self.check("slow" in text, "the message says: %s" % text)
        page.wait_for("getComputedStyle(document.getElementById('storage')).display == 'none' &&"
                      " Module.dataFolder.flushes > 0 && Module.dataFolder.usable", 20, "the slow write landing")
        self.check(self.status(page)["screen"] in ("match", "gameover"), "the game stopped while storage was slow")
        page.close()

    def carried_over(self, browser, site):
        """A profile an earlier build kept in emscripten's IDBFS (database
        "/data", store FILE_DATA) is the player's after the update."""
        page = self.page(browser, "carried", 360, 640, 1)
        page.navigate(site.url("?timescale=8"))
        s = self.wait_screen(page, "login", 20)
        self.tap_target(page, "play")
        self.wait_screen(page, "gameover", 240)
        page.evaluate("Module.dataFolder.flushNow(); 0")
        page.wait_for("!Module.dataFolder.flushing", 10, "the match's flush")
        page.navigate(site.url("manifest.webmanifest"))
        files = page.evaluate(idb_keys())
        saved = {path: page.evaluate(idb_read(path)) for path in files if path in ("/data/save.dat", "/data/prefs.sqlite")}
        self.check(saved.get("/data/save.dat"), "no save.dat after a match: %s" % files)
        # The new store gone, the same files as IDBFS kept them.
        page.evaluate("new Promise(done => { const r = indexedDB.deleteDatabase('buffarena-data'); r.onsuccess = r.onerror ="
                      " r.onblocked = () => done(true); })")
        page.evaluate("new Promise((done, fail) => { const r = indexedDB.open('/data', 21);"
                      " r.onupgradeneeded = () => r.result.createObjectStore('FILE_DATA');"
                      " r.onsuccess = () => { const t = r.result.transaction('FILE_DATA', 'readwrite');"
                      " const files = %s; for (const p in files) t.objectStore('FILE_DATA').put({timestamp: new Date(),"
                      " mode: 33188, contents: new Uint8Array(files[p])}, p);"
                      " t.oncomplete = () => { r.result.close(); done(true); }; t.onerror = () => fail(t.error); }; })"
                      % json.dumps(saved))
        page.navigate(site.url())
        s = self.wait_screen(page, "login", 20)
        self.check(s["gamesPlayed"] == 1, "the earlier build's profile has %d games played here, wanted 1" % s["gamesPlayed"])
        page.wait_for(idb_keys() + ".then(k => k.includes('/data/save.dat'))", 10, "the profile in the new store")
        page.close()

    def journal_writes(self, browser, site):
        """A service journal of 1 MB: a whole match writes at most 100 KB to
        IndexedDB; the profile and the journal survive a reload."""
        page = self.page(browser, "journal", 360, 640, 1)
        page.navigate(site.url())
        s = self.wait_screen(page, "login", 20)
        played = s["gamesPlayed"]
        page.wait_for("!Module.dataFolder.flushing && Module.dataFolder.flushes > 0", 10, "the first flush")
        page.navigate(site.url("manifest.webmanifest"))
        line = json.dumps({"t": 0, "event": "morlo_padding", "note": "x" * 180}) + "\n"
        page.evaluate(idb_write("/data/services.jsonl", "new TextEncoder().encode(%s.repeat(%d))"
                                % (json.dumps(line), 1000000 // len(line))))
        page.navigate(site.url("?timescale=8"))
        self.wait_screen(page, "login", 20)
        page.wait_for("!Module.dataFolder.flushing", 10, "the start's flushes")
        time.sleep(0.5)
        before = page.evaluate("Module.dataFolder.bytesWritten")
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        self.wait_screen(page, "gameover", 240)
        page.evaluate("Module.dataFolder.flushNow(); 0")
        page.wait_for("!Module.dataFolder.flushing", 10, "the match's flush")
        written = page.evaluate("Module.dataFolder.bytesWritten") - before
        flushes = page.evaluate("Module.dataFolder.flushes")
        self.figure("IndexedDB written in one whole match with a 1 MB journal: %.1f KB (%d write-backs so far)"
                    % (written / 1024, flushes))
        self.check(written <= 100 * 1024, "a match wrote %.0f KB to IndexedDB" % (written / 1024))
        page.navigate(site.url())
        s = self.wait_screen(page, "login", 20)
        self.check(s["gamesPlayed"] == played + 1, "after a reload %d games played, wanted %d" % (s["gamesPlayed"], played + 1))
        # The journal (and its rotated part, if it grew past 1 MiB) kept its megabyte.
        kept = page.evaluate(IDB_OPEN + ".then(db => new Promise(done => { const s = db.transaction('files').objectStore('files');"
                             " const k = s.getAllKeys(), v = s.getAll(); v.onsuccess = () => done(k.result.reduce((n, p, i) =>"
                             " p.startsWith('/data/services.jsonl') ? n + v.result[i].size : n, 0)); }))")
        self.check(kept >= 1000000, "the service journal kept %d bytes of its megabyte" % kept)
        page.close()

    def corrupt_save(self, browser, site):
        """A save.dat that does not decrypt is set aside as on a desktop, and
        the game starts a fresh profile."""
        page = self.page(browser, "corrupt", 360, 640, 1)
        page.navigate(site.url())
        self.wait_screen(page, "login", 20)
        page.wait_for("!Module.dataFolder.flushing && Module.dataFolder.flushes > 0", 10, "the first flush")
        # Another document of the site, so the game is gone, writes the bad file
        # straight into the data folder's IndexedDB store.
        page.navigate(site.url("manifest.webmanifest"))
        page.evaluate(idb_write("/data/save.dat", "new Uint8Array([66, 65, 68, 33, 1, 2, 3])"))
        page.navigate(site.url())
        s = self.wait_screen(page, "login", 20)
        self.check(s["gamesPlayed"] == 0, "the unreadable save gave %d games played" % s["gamesPlayed"])
        keys = page.wait_for(idb_keys() + ".then(k => k.some(n => n.startsWith('/data/save.dat.unreadable-')) ? k : null)",
                             10, "the unreadable save set aside")
        self.check("/data/save.dat" in keys, "no new save.dat beside the one set aside: %s" % keys)
        self.check(any("is unreadable" in line for line in page.console), "the log does not say the save is unreadable")
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)

    def first_visit(self, name, query=""):
        """The seed and the player's name of a first visit in a fresh browser."""
        got = {}

        def body(browser, site):
            page = self.page(browser, name, 360, 640, 1)
            page.navigate(site.url(query))
            got["name"] = self.wait_screen(page, "login", 20).get("playerName", "")
            seeds = [line for line in page.console if "session seed " in line]
            self.check(seeds, "the page's console does not give the session's seed")
            got["seed"] = seeds[0].split("session seed ", 1)[1].split()[0]
        self.in_fresh_browser(name, body)
        return got["seed"], got["name"]

    def fresh_profiles(self):
        """Every new player is seeded afresh, so players do not all share one
        name and one first opponent; a seed in the address repeats a session."""
        (seed_a, name_a), (seed_b, name_b) = self.first_visit("fresh-a"), self.first_visit("fresh-b")
        self.check(name_a.startswith("AnonPlayer#"), "the first visit's name is %r" % name_a)
        self.check(seed_a != seed_b, "two fresh profiles were given the same seed %s" % seed_a)
        if name_a == name_b:
            # Names are drawn from 9999: a third profile makes a chance match of three unlikely
            _, name_c = self.first_visit("fresh-c")
            self.check(name_c != name_a, "three fresh profiles all got the name %s" % name_a)
        self.figure("fresh profiles: %s (seed %s), %s (seed %s)" % (name_a, seed_a, name_b, seed_b))
        (seed_c, name_c), (seed_d, name_d) = self.first_visit("seeded-a", "?seed=4242"), self.first_visit("seeded-b", "?seed=4242")
        self.check(seed_c == seed_d == "4242", "?seed=4242 gave the seeds %s and %s" % (seed_c, seed_d))
        self.check(name_c == name_d, "?seed=4242 gave two names: %s and %s" % (name_c, name_d))

    def in_fresh_browser(self, name, body, prefs=None):
        """body(browser, site) in a browser and on a site of its own."""
        browser = self.browser(name, prefs)
        site = Site(self.args.site)
        try:
            body(browser, site)
        finally:
            browser.close()
            site.remove()

    def run(self):
        self.scenario("download size", self.sizes)
        browser = self.browser("main")
        site = Site(self.args.site)
        try:
            self.scenario("360x640: name, PLAY, drag, 60 fps, the view grows, hidden tab, overlay swipe",
                          lambda: self.phone_360(browser, site))
            self.scenario("a whole match, then a reload counts it", lambda: self.whole_match(browser, site))
            self.scenario("installable; the server stopped: a reload still plays", lambda: self.offline(browser, site))
            self.scenario("a new build replaces the cached one", lambda: self.new_build(browser, site))
            self.scenario("412x915: name, PLAY, drag, no overlay without ?dev", lambda: self.phone_412(browser, site))
            self.scenario("390x844: name, PLAY, the safe area, the view grows", lambda: self.phone_390(browser, site))
            self.scenario("a phone on its side: the prompt over the paused game", lambda: self.landscape(browser, site))
            self.scenario("a desktop window: pillarboxed, no prompt", lambda: self.desktop_window(browser, site))
        finally:
            browser.close()
            site.remove()
        self.scenario("storage blocked: the message, and the game plays",
                      lambda: self.in_fresh_browser("blocked", self.storage_blocked, BLOCK_STORAGE))
        self.scenario("storage full: the message, and the game plays",
                      lambda: self.in_fresh_browser("full", self.storage_full))
        self.scenario("a corrupt save is set aside, the game starts afresh",
                      lambda: self.in_fresh_browser("corrupt", self.corrupt_save))
        self.scenario("no IndexedDB: the message, and the game plays",
                      lambda: self.in_fresh_browser("noidb", self.no_indexeddb))
        self.scenario("slow storage: the game plays, the message says so",
                      lambda: self.in_fresh_browser("slow", self.storage_slow))
        self.scenario("an earlier build's profile is carried over",
                      lambda: self.in_fresh_browser("carried", self.carried_over))
        self.scenario("a 1 MB journal: a match writes at most 100 KB",
                      lambda: self.in_fresh_browser("journal", self.journal_writes))
        self.scenario("a throttled first visit: an honest loading bar",
                      lambda: self.in_fresh_browser("throttled", self.throttled_first_visit))
        self.scenario("fresh profiles: a seed and a name each; ?seed=N repeats one", self.fresh_profiles)
        self.scenario("analytics: nothing before consent, OTLP JSON after, queued while the receiver is down",
                      lambda: self.in_fresh_browser("analytics", lambda b, s: services_scenarios.analytics(
                          self, b, s, STATUS, idb_read)))
        self.scenario("review: the listing's link after the third match's victory, opened by a tap",
                      lambda: self.in_fresh_browser("listing", lambda b, s: services_scenarios.listing(self, b, s, STATUS)))
        self.scenario("reminders: shown through the service worker once notifications are allowed",
                      lambda: self.in_fresh_browser("reminders", lambda b, s: services_scenarios.reminders(self, b, s)))
        for name, lines in self.consoles.items():
            with open(os.path.join(self.out, "console-%s.log" % name), "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
        if self.failures:
            print("web test: %d failed; screenshots and console logs are in %s" % (len(self.failures), self.out))
            return 1
        if not self.args.keep:
            shutil.rmtree(self.out, ignore_errors=True)
        print("web test: all passed")
        return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--site", default=os.path.join(ROOT, "build", "web"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "web-test"))
    ap.add_argument("--chromium", help="Chromium to drive (default: BUFFARENA_CHROMIUM or chromium on PATH)")
    ap.add_argument("--keep", action="store_true", help="keep the screenshots and logs when all pass")
    ap.add_argument("--shots", help="also copy every screenshot here")
    ap.add_argument("--desktop", help="a desktop buffarena, to read the browser's save file with")
    ap.add_argument("--only", help="run only the scenarios whose name holds this text")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.site, "buffarena.wasm")):
        raise SystemExit("browser test: %s has no web build (run scripts/web)" % args.site)
    return Run(args).run()


if __name__ == "__main__":
    sys.exit(main())
