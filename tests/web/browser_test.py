#!/usr/bin/env python3
"""The web build played in Debian's Chromium, headless, at phone sizes with
touch emulation (fingers only, no mouse), driven over the DevTools protocol.

  - 360x640: the login shows; a tap on PLAY reaches the match (and starts
    the sound); a drag moves
    the buff area (seen in screenshots); a match frame's time; a hidden tab
    pauses and saves, a visible one resumes; a two-finger swipe opens and
    closes the developer overlay (with ?dev)
  - a whole match to its end (?timescale=8), then a reload: one more game played
    (and the desktop build reads the browser's save file, with --desktop)
  - installable (Chromium's verdict); the server stopped: a reload still
    starts the game (service worker)
  - a new build on the server: the visit after next plays it
  - 412x915: login, PLAY, drag, a swipe opens no overlay without ?dev; on its side (915x412): pillarboxed and playable
  - storage blocked, or full: the message shows and the game plays
  - a corrupt save.dat in storage: set aside, a fresh profile, the game plays
  - fresh browser profiles: each its own seed (logged) and player name;
    ?seed=N gives two of them the same

Prints the figures: download size, first interactive frame, frame times.
A failure keeps the screenshots and the browser console logs in --out.

usage: browser_test.py --site build/web --out build/web-test [--desktop buffarena] [--keep] [--shots DIR]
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

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "platform", "web"))

import cdp  # noqa: E402
import png  # noqa: E402
import serve  # noqa: E402
import sizes  # noqa: E402

FIRST_FRAME_BUDGET_MS = 3000
FRAME_BUDGET_MS = 16.6
STATUS = "JSON.parse(Module.UTF8ToString(Module._ba_web_status()))"
# Chromium's setting that blocks every site's storage (as "block all cookies" does).
BLOCK_STORAGE = {"profile": {"default_content_setting_values": {"cookies": 2}}}
# The data folder's database, as emscripten's IDBFS names it (the mount point, version 21).
IDB_OPEN = ("new Promise((done, fail) => { const r = indexedDB.open('/data', 21);"
            " r.onsuccess = () => done(r.result); r.onerror = () => fail(r.error); })")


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
        self.figure("download: " + ", ".join("%s %.0f KB" % (n, gz / 1024) for n, (_, gz) in got.items())
                    + " gzipped; %.2f MB together (budget 4 MB)" % (total / 1048576))
        self.check(total <= sizes.BUDGET, "the game's download is %.2f MB gzipped, over 4 MB" % (total / 1048576))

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
        page.close()

    def desktop_reads_the_save(self, page, games):
        """The browser's save.dat, read by the desktop build's `save dump`: the
        same file format and cipher on both."""
        data = page.evaluate(IDB_OPEN + ".then(db => new Promise(done => {"
                             " const r = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/save.dat');"
                             " r.onsuccess = () => done(r.result ? Array.from(r.result.contents) : null); }))")
        self.check(data, "no save.dat in the browser's storage")
        path = os.path.join(self.out, "web-save.dat")
        with open(path, "wb") as f:
            f.write(bytes(b & 0xFF for b in data))  # IDBFS may keep an Int8Array
        dump = subprocess.run([self.args.desktop, "save", "dump", "--file", path], capture_output=True, text=True,
                              timeout=60)
        self.check(dump.returncode == 0, "the desktop cannot read the browser's save: %s" % dump.stderr.strip())
        got = json.loads(dump.stdout).get("int", {}).get("GamesPlayed_")
        self.check(got == games, "the desktop reads %s games played from the browser's save, wanted %d" % (got, games))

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
        page.reload()
        self.wait_screen(page, "login", 20)
        page.wait_for("caches.keys().then(k => k.some(n => n.startsWith('buffarena-next-')) &&"
                      " !k.includes(%s))" % json.dumps(old[0]), 20, "the new build replacing the cached one")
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
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        self.drag_moves_buff_area(page, 2.625)
        # A player's page (no ?dev): the same swipe leaves the match on screen.
        page.swipe((120, 240), 180, 480)
        s = self.wait_game_frames(page, 45, "the frames after the swipe")
        self.check(s["screen"] == "match", "a two-finger swipe opened the developer overlay without ?dev")
        page.close()

    def landscape(self, browser, site):
        page = self.page(browser, "landscape", 915, 412, 2)
        page.navigate(site.url())
        self.wait_screen(page, "login", 20)
        r = page.evaluate("JSON.parse(JSON.stringify(document.getElementById('canvas').getBoundingClientRect()))")
        want = round(412 * 9 / 16)
        self.check(abs(r["width"] - want) <= 1 and abs(r["left"] - (915 - want) / 2) <= 1 and r["height"] == 412,
                   "the canvas is not a centred portrait band: %s" % r)
        image = self.shot(page, "login")
        self.check(image.pixel(20, image.height // 2) == (0, 0, 0), "no black bar beside the game")
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        self.wait_game_frames(page, 60, "the versus panels sliding away")  # 2 s of the game's clock
        self.shot(page, "match")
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
        self.check("Saving stopped" in text, "the message says: %s" % text)
        self.tap_target(page, "play")
        self.wait_screen(page, "match", 40)
        self.wait_game_frames(page, 60, "the versus panels sliding away")  # 2 s of the game's clock
        self.shot(page, "match")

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
        page.evaluate(IDB_OPEN + ".then(db => new Promise((done, fail) => {"
                      " const t = db.transaction('FILE_DATA', 'readwrite');"
                      " t.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33188,"
                      " contents: new Uint8Array([66, 65, 68, 33, 1, 2, 3])}, '/data/save.dat');"
                      " t.oncomplete = () => done(true); t.onerror = () => fail(t.error); }))")
        page.navigate(site.url())
        s = self.wait_screen(page, "login", 20)
        self.check(s["gamesPlayed"] == 0, "the unreadable save gave %d games played" % s["gamesPlayed"])
        keys = page.wait_for(IDB_OPEN + ".then(db => new Promise(done => {"
                             " const r = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();"
                             " r.onsuccess = () => done(r.result.some(k => k.startsWith('/data/save.dat.unreadable-'))"
                             " ? r.result : null); }))", 10, "the unreadable save set aside")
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
            self.scenario("360x640: login, PLAY, drag, frame time, hidden tab, overlay swipe", lambda: self.phone_360(browser, site))
            self.scenario("a whole match, then a reload counts it", lambda: self.whole_match(browser, site))
            self.scenario("installable; the server stopped: a reload still plays", lambda: self.offline(browser, site))
            self.scenario("a new build replaces the cached one", lambda: self.new_build(browser, site))
            self.scenario("412x915: login, PLAY, drag, no overlay without ?dev", lambda: self.phone_412(browser, site))
            self.scenario("915x412 on its side: pillarboxed, playable", lambda: self.landscape(browser, site))
        finally:
            browser.close()
            site.remove()
        self.scenario("storage blocked: the message, and the game plays",
                      lambda: self.in_fresh_browser("blocked", self.storage_blocked, BLOCK_STORAGE))
        self.scenario("storage full: the message, and the game plays",
                      lambda: self.in_fresh_browser("full", self.storage_full))
        self.scenario("a corrupt save is set aside, the game starts afresh",
                      lambda: self.in_fresh_browser("corrupt", self.corrupt_save))
        self.scenario("fresh profiles: a seed and a name each; ?seed=N repeats one", self.fresh_profiles)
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
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.site, "buffarena.wasm")):
        raise SystemExit("browser test: %s has no web build (run scripts/web)" % args.site)
    return Run(args).run()


if __name__ == "__main__":
    sys.exit(main())
