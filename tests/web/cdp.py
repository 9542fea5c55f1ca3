"""A small DevTools-protocol client for Debian's Chromium, over
--remote-debugging-pipe (file descriptors 3 and 4, messages ending in NUL).
No package beyond Python's own library."""
import base64
import fcntl
import json
import os
import select
import shutil
import subprocess
import tempfile
import time


class CdpError(RuntimeError):
    pass


def _high(fd):
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return moved


def find_chromium():
    """BUFFARENA_CHROMIUM, else chromium / chromium-browser / google-chrome on PATH."""
    configured = os.environ.get("BUFFARENA_CHROMIUM")
    if configured:
        return configured
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless Chromium with a fresh profile. `prefs` go into the
    profile's Preferences file before the start (content settings and such)."""

    def __init__(self, executable, log_path, prefs=None):
        self.profile = tempfile.mkdtemp(prefix="ba-chromium-")
        if prefs:
            os.makedirs(os.path.join(self.profile, "Default"), exist_ok=True)
            with open(os.path.join(self.profile, "Default", "Preferences"), "w") as f:
                json.dump(prefs, f)
        # The browser's ends go to descriptors 3 and 4 in the child; kept at
        # 10 and above here so that moving them cannot overwrite each other.
        to_browser_r, self._to_browser = (_high(fd) for fd in os.pipe())
        self._from_browser, from_browser_w = (_high(fd) for fd in os.pipe())
        args = [executable, "--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-extensions", "--mute-audio",
                "--disable-gpu", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-features=Translate,MediaRouter,OptimizationHints",
                "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
                "--disable-backgrounding-occluded-windows", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        self._log = open(log_path, "ab")

        def wire():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log,
                                     pass_fds=(3, 4), preexec_fn=wire)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []  # (session, method, params) not yet taken

    # ---- wire ------------------------------------------------------------
    def _send(self, message):
        data = json.dumps(message).encode() + b"\0"
        while data:
            n = os.write(self._to_browser, data)
            data = data[n:]

    def _read_one(self, timeout):
        end = time.monotonic() + timeout
        while b"\0" not in self._buffer:
            left = end - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self._from_browser], [], [], left)
            if not ready:
                return None
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise CdpError("Chromium closed the pipe (exit code %s)" % self.proc.poll())
            self._buffer += chunk
        raw, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(raw)

    def call(self, method, params=None, session=None, timeout=30):
        self._next_id += 1
        mid = self._next_id
        message = {"id": mid, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self._send(message)
        end = time.monotonic() + timeout
        while True:
            m = self._read_one(max(0.0, end - time.monotonic()))
            if m is None:
                raise CdpError("no answer to %s within %s s" % (method, timeout))
            if m.get("id") == mid:
                if "error" in m:
                    raise CdpError("%s: %s" % (method, m["error"].get("message")))
                return m.get("result", {})
            if "method" in m:
                self.events.append((m.get("sessionId"), m["method"], m.get("params", {})))

    def pump(self, timeout=0.0):
        """Reads the events that have arrived (waiting up to `timeout` for one)."""
        m = self._read_one(timeout)
        while m is not None:
            if "method" in m:
                self.events.append((m.get("sessionId"), m["method"], m.get("params", {})))
            m = self._read_one(0)

    def take(self, method, session=None):
        """Removes and returns the queued events of `method`."""
        hit = [e for e in self.events if e[1] == method and (session is None or e[0] == session)]
        self.events = [e for e in self.events if e not in hit]
        return [e[2] for e in hit]

    def close(self):
        try:
            self._send({"id": 0, "method": "Browser.close", "params": {}})
            self.proc.wait(timeout=10)
        except Exception:
            self.proc.kill()
            self.proc.wait()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab, attached through a flat session."""

    def __init__(self, browser, console_log):
        self.browser = browser
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.target = target
        self.console = console_log  # list of text lines, kept for failures
        for domain in ("Page", "Runtime", "Log"):
            self.call(domain + ".enable")

    def call(self, method, params=None, timeout=30):
        result = self.browser.call(method, params, session=self.session, timeout=timeout)
        self._collect()
        return result

    def _collect(self):
        for p in self.browser.take("Runtime.consoleAPICalled", self.session):
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
            self.console.append("[%s] %s" % (p.get("type"), text))
        for p in self.browser.take("Runtime.exceptionThrown", self.session):
            d = p.get("exceptionDetails", {})
            self.console.append("[exception] %s %s" % (d.get("text"), d.get("exception", {}).get("description", "")))
        for p in self.browser.take("Log.entryAdded", self.session):
            e = p.get("entry", {})
            self.console.append("[%s] %s %s" % (e.get("level"), e.get("text"), e.get("url", "")))

    def evaluate(self, expression, timeout=30):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True},
                      timeout=timeout)
        if "exceptionDetails" in r:
            raise CdpError("page script failed: %s" % r["exceptionDetails"].get("exception", {}).get("description"))
        return r.get("result", {}).get("value")

    def navigate(self, url, timeout=30):
        self.browser.take("Page.loadEventFired", self.session)
        self.call("Page.navigate", {"url": url})
        self.wait_event("Page.loadEventFired", timeout)

    def reload(self, timeout=30):
        self.browser.take("Page.loadEventFired", self.session)
        self.call("Page.reload", {"ignoreCache": False})
        self.wait_event("Page.loadEventFired", timeout)

    def wait_event(self, method, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            got = self.browser.take(method, self.session)
            if got:
                self._collect()
                return got[0]
            self.browser.pump(min(0.2, max(0.0, end - time.monotonic())))
        raise CdpError("%s did not come within %s s" % (method, timeout))

    def wait_for(self, expression, timeout, what):
        """Polls a page expression until it is truthy; returns its value."""
        end = time.monotonic() + timeout
        last = None
        while time.monotonic() < end:
            last = self.evaluate(expression)
            if last:
                return last
            self.browser.pump(0.1)
        raise CdpError("%s: not within %s s (last value %r)" % (what, timeout, last))

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        raw = base64.b64decode(data)
        with open(path, "wb") as f:
            f.write(raw)
        return raw

    def phone(self, width, height, scale):
        """A phone's screen: mobile viewport, touch, no mouse needed."""
        self.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height, "deviceScaleFactor": scale,
                                                         "mobile": True, "screenOrientation": {
                                                             "type": "portraitPrimary" if height >= width else
                                                             "landscapePrimary", "angle": 0 if height >= width else 90}})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y), ...] in CSS pixels."""
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for i, (x, y) in enumerate(points)]})

    def tap(self, x, y, hold=None):
        """A finger down and up; hold() returns once the page has seen it down
        (without one, the finger stays down for 0.12 s)."""
        self.touch("touchStart", [(x, y)])
        if hold:
            hold()
        else:
            time.sleep(0.12)
        self.touch("touchEnd", [])

    def drag(self, start, end, steps=12, step_seconds=0.04):
        self.touch("touchStart", [start])
        for i in range(1, steps + 1):
            t = i / steps
            time.sleep(step_seconds)
            self.touch("touchMove", [(start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t)])
        time.sleep(step_seconds)
        self.touch("touchEnd", [])

    def swipe(self, xs, y0, y1, steps=6, step_seconds=0.03):
        """Fingers at the x positions `xs` move together from y0 to y1."""
        self.touch("touchStart", [(x, y0) for x in xs])
        for i in range(1, steps + 1):
            time.sleep(step_seconds)
            self.touch("touchMove", [(x, y0 + (y1 - y0) * i / steps) for x in xs])
        time.sleep(step_seconds)
        self.touch("touchEnd", [])

    def close(self):
        try:
            self.browser.call("Target.closeTarget", {"targetId": self.target})
        except CdpError:
            pass
