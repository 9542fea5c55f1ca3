"""The outside services from the page, in the browser test (browser_test.py):

  - analytics: a whole match and a reload with ?analytics= set to a loopback
    receiver; nothing arrives before the player answers YES to the usage-data
    question; after it the events arrive as OTLP/HTTP JSON
    (resourceLogs -> scopeLogs -> logRecords), with no identifier beyond the
    random install id; a hiding page sends what waits at once (keepalive); with the receiver down they wait (in the data folder's
    IndexedDB, across a reload) and arrive once when it is back; the first match asked for
    persistent storage and the answer is in the status (the overlay's Info);
    the notification permission is not asked before a win, and after one
    at the next tap only
  - reminders: notifications allowed (Browser.grantPermissions): the four
    reminders the game schedules at start are shown through the service
    worker (a test hook shortens the browser's timers of an hour or more);
    the permission is never asked at load; a reload (the schedule kept, no
    reminder moved) shows them again
  - the listing: with config.json's "listing", the review request of the
    third match's victory shows the link; a tap opens the listing
"""
import json
import re
import urllib.parse

import otlp_receiver

# A session whose third match the idle player wins (the review request comes with that victory).
LISTING_SEED = 7
DAY_TITLES = ["Your arena awaits!", "Rank up today", "The enemy is growing stronger", "We miss you, commander"]
# Every timer of an hour or more runs after 50 ms instead (the reminders are days away).
SHORT_TIMERS = ("window.__longTimers = 0; (function () { var real = window.setTimeout;"
                " window.setTimeout = function (f, ms) { var rest = Array.prototype.slice.call(arguments, 2);"
                " if (ms >= 3600000) { window.__longTimers++; ms = 50; } return real.apply(window, [f, ms].concat(rest)); };"
                " })();")
# Requests the page makes while it is hidden, with keepalive (they outlive the page).
COUNT_HIDDEN_POSTS = ("window.__hiddenPosts = 0; (function () { var real = window.fetch;"
                      " window.fetch = function (url, init) { if (document.hidden && init && init.keepalive) __hiddenPosts++;"
                      " return real.apply(window, arguments); }; })();")
HIDE = ("Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});"
        "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});"
        "document.dispatchEvent(new Event('visibilitychange')); 0")
SHOW = "delete document.hidden; delete document.visibilityState; document.dispatchEvent(new Event('visibilitychange')); 0"
COUNT_PERMISSION_ASKS = ("window.__asked = 0; if (window.Notification) { var ask = Notification.requestPermission;"
                         " Notification.requestPermission = function () { window.__asked++; return ask.apply(Notification, arguments); }; }")


def analytics(run, browser, site, status_expr, idb_read):
    receiver = otlp_receiver.Receiver()
    try:
        page = run.page(browser, "analytics", 360, 640, 1)
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": SHORT_TIMERS + COUNT_PERMISSION_ASKS + COUNT_HIDDEN_POSTS})
        address = site.url("?timescale=8&analytics=" + urllib.parse.quote(receiver.url, safe=""))
        page.navigate(address)
        run.wait_screen(page, "login", 20)
        s = page.wait_for("(s => s.analytics.settingsRead && s)(%s)" % status_expr, 10, "the page's settings read")
        run.check(s["analytics"]["endpoint"] == receiver.url + "/v1/logs",
                  "the game sends to %r, not the receiver's logs endpoint" % s["analytics"]["endpoint"])
        run.tap_target(page, "play")
        run.wait_screen(page, "match", 40)
        run.wait_screen(page, "gameover", 240)
        s = page.wait_for("(s => s.targets.shareYes && s)(%s)" % status_expr, 20, "the usage-data question")
        run.shot(page, "consent")
        run.check(not s["shareUsageData"], "usage data shared before the player answered")
        run.check(receiver.requests == [] and s["analytics"]["waiting"] == 0,
                  "before consent: %d requests arrived, %d events wait" % (len(receiver.requests), s["analytics"]["waiting"]))
        # Without the permission no reminder is shown.
        run.check(page.evaluate("Module.remindersShown") == 0, "a reminder shown without permission")
        # The first match asked to keep the storage; the answer is in the overlay's Info.
        s = page.wait_for("(s => s.platformNote && s)(%s)" % status_expr, 10, "the persistent-storage answer")
        run.figure("after the first match: %r (navigator.storage.persist() answered %s)"
                   % (s["platformNote"], page.evaluate("Module.storagePersisted")))
        run.check(page.evaluate("Notification.permission") == "default" and page.evaluate("__asked") == 0,
                  "the notification permission was asked before a win was seen")
        flushes = page.evaluate("Module.dataFolder.flushes")
        run.tap_target(page, "shareYes")
        page.wait_for("%s.shareUsageData" % status_expr, 10, "the answer stored")
        page.wait_for("!Module.dataFolder.flushing && Module.dataFolder.flushes > %d" % flushes, 10, "the answer saved")
        # The page's side of a win (the game calls it at a victory's game over): the question waits for a
        # tap, and comes once a visit. A won match asked at the YES tap already.
        asked = page.evaluate("__asked")
        if asked == 0:
            page.evaluate("Module.onMatchEnded(true); 0")
            run.check(page.evaluate("__asked") == 0, "the permission was asked without a tap")
            page.tap(10, 10)
            page.wait_for("__asked == 1", 5, "the permission asked at the tap after a win")
        run.figure("notification permission asked %s, answered %r"
                   % ("at the YES tap (the match was won)" if asked else "at the tap after a win",
                      page.evaluate("Module.notificationPermission || Notification.permission")))
        page.evaluate("Module.onMatchEnded(true); 0")
        page.tap(10, 10)
        run.check(page.evaluate("__asked") == 1, "asked a second time in one visit")
        # The receiver down: the next visit's events wait in the queue (and its file).
        receiver.stop()
        page.navigate(address)
        run.wait_screen(page, "login", 20)
        s = page.wait_for("(s => s.analytics.waiting >= 1 && !s.analytics.reachable && s)(%s)" % status_expr, 30,
                          "events waiting for the receiver")
        run.figure("receiver down: %d events wait, %d sent" % (s["analytics"]["waiting"], s["analytics"]["sent"]))
        queued = page.wait_for("%s.then(b => b && b.length > 0 && String.fromCharCode.apply(null, b))"
                               % idb_read("/data/analytics-queue.json"), 20, "the queue file in IndexedDB")
        run.check("game_start" in queued, "the queue file in IndexedDB holds no game_start: %.200s" % queued)
        # A visit later, still offline: the first visit's event waits beside this one's.
        page.navigate(address)
        run.wait_screen(page, "login", 20)
        s = page.wait_for("(s => s.analytics.waiting >= 2 && !s.analytics.reachable && s)(%s)" % status_expr, 30,
                          "both visits' events waiting")
        receiver.start()
        page.wait_for("(s => s.analytics.waiting == 0 && s.analytics.reachable)(%s)" % status_expr, 60,
                      "the waiting events sent once the receiver is back")
        run.tap_target(page, "play")
        run.wait_screen(page, "match", 40)
        # The match's first events wait for their batch; the page hiding sends them at once.
        page.wait_for("%s.analytics.waiting > 0" % status_expr, 10, "the match's events waiting for their batch")
        page.evaluate(HIDE)
        page.wait_for("(s => __hiddenPosts >= 1 && s.analytics.waiting == 0 && s.analytics.sent >= 3)(%s)"
                      % status_expr, 10, "the waiting events sent as the page hides")
        page.evaluate(SHOW)
        names = receiver.names()
        run.figure("receiver got %d requests, events %s" % (len(receiver.requests), sorted(set(names))))
        for want in ("game_start", "level_start", "progression"):
            run.check(want in names, "no %s event arrived: %s" % (want, names))
        run.check(names.count("game_start") == 2, "game_start arrived %d times, not once per visit after the answer"
                  % names.count("game_start"))
        stamps = [(r["body"]["stringValue"], r["timeUnixNano"], json.dumps(r["attributes"])) for _, r in receiver.records()]
        run.check(len(stamps) == len(set(stamps)), "an event arrived twice: %s" % stamps)
        for attrs, record in receiver.records():
            run.check(set(attrs) <= {"service.name", "service.version", "service.instance.id"},
                      "the resource says more than the game and its install: %s" % sorted(attrs))
            run.check(attrs.get("service.name", {}).get("stringValue") == "buffarena", "service.name: %s" % attrs)
            run.check(re.fullmatch("[0-9a-f]{32}", attrs.get("service.instance.id", {}).get("stringValue", "")),
                      "the install id is not 32 random hex digits: %s" % attrs)
            keys = {a["key"] for a in record["attributes"]}
            run.check({"event.name", "event.kind"} <= keys, "a record without its name and kind: %s" % record)
        page.close()
    finally:
        receiver.stop()


def reminders(run, browser, site):
    origin = site.url().rstrip("/")
    browser.call("Browser.grantPermissions", {"permissions": ["notifications"], "origin": origin})
    page = run.page(browser, "reminders", 360, 640, 1)
    page.call("Page.addScriptToEvaluateOnNewDocument", {"source": SHORT_TIMERS + COUNT_PERMISSION_ASKS})
    page.navigate(site.url())
    run.wait_screen(page, "login", 20)
    run.check(page.evaluate("Notification.permission") == "granted", "the permission was not granted")
    page.wait_for("Module.remindersShown >= 4", 30, "the four reminders shown")
    titles = page.wait_for("navigator.serviceWorker.ready.then(r => r.getNotifications())"
                           ".then(n => n.length >= 4 && n.map(x => x.title))", 20, "the service worker's notifications")
    run.figure("reminders shown through the service worker: %s" % titles)
    for t in DAY_TITLES:
        run.check(t in titles, "the reminder %r was not shown (shown: %s)" % (t, titles))
    run.check(page.evaluate("__asked") == 0, "the page asked for the notification permission at load")
    # The next visit finds the reminders days ahead and changes nothing: the kept schedule is armed again.
    page.evaluate("navigator.serviceWorker.ready.then(r => r.getNotifications()).then(n => n.forEach(x => x.close()))")
    page.reload()
    run.wait_screen(page, "login", 20)
    page.wait_for("Module.remindersShown >= 4", 30, "the kept reminders shown again after a reload")
    page.close()


def listing(run, browser, site, status_expr):
    """The review request of the third match's victory (the services front's
    rule) shows the listing's link; a tap opens config.json's "listing"."""
    url = "https://example.com/buff-arena"
    with open(site.folder + "/config.json", "w") as f:
        json.dump({"listing": url}, f)
    page = run.page(browser, "listing", 360, 640, 1)
    page.call("Page.addScriptToEvaluateOnNewDocument", {"source":
              "window.__opened = []; window.open = function (u) { __opened.push(u); return null; };"})
    page.navigate(site.url("?timescale=8&seed=%d" % LISTING_SEED))
    run.wait_screen(page, "login", 20)
    run.tap_target(page, "play")
    for match in range(3):
        # A full-screen ad may come first (an interstitial after 40 s of play): closed by its X.
        s = page.wait_for("(s => (s.screen == 'match' || s.targets.closeAd) && s)(%s)" % status_expr, 60,
                          "match %d, or an ad before it" % (match + 1))
        if s["screen"] != "match":
            run.tap_target(page, "closeAd")
            run.wait_screen(page, "match", 40)
        run.wait_screen(page, "gameover", 240)
        shown = page.evaluate("getComputedStyle(document.getElementById('listing')).display")
        if match < 2:
            run.check(shown == "none", "the listing's link after match %d" % (match + 1))
            run.tap_target(page, "restart")
    shown = page.wait_for("getComputedStyle(document.getElementById('listing')).display == 'flex'", 20,
                          "the listing's link after the third match (a victory with seed %d)" % LISTING_SEED)
    run.shot(page, "listing")
    box = page.evaluate("JSON.parse(JSON.stringify(document.getElementById('listing-open').getBoundingClientRect()))")
    page.tap(box["left"] + box["width"] / 2, box["top"] + box["height"] / 2)
    opened = page.wait_for("__opened.length && __opened", 5, "the listing opened by the tap")
    run.check(opened == [url], "the tap opened %s, not the listing" % opened)
    run.check(page.evaluate("getComputedStyle(document.getElementById('listing')).display") == "none",
              "the link stays after the tap")
    run.figure("the third match's review request showed the listing's link; the tap opened %s" % opened[0])
    page.close()
