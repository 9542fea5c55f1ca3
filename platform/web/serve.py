#!/usr/bin/env python3
"""Serves the web build's folder over HTTP: the right types for .wasm and the
manifest, the precompressed copy (.br, else .gz) that the browser's
Accept-Encoding takes, and no caching by the browser (the service worker
keeps the offline copy), so a rebuilt game shows on the next visit.

usage: serve.py DIR [--port PORT] [--host ADDRESS]
"""
import argparse
import functools
import os
import http.server
import socket
import sys

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".data": "application/octet-stream", ".png": "image/png", ".html": "text/html; charset=utf-8",
         ".json": "application/json"}
# Preferred first: brotli is about a quarter smaller than gzip on the game's code.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    taken = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        if not fields[0]:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            taken.add(fields[0].lower())
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        self._encoding = None
        self._etag = None
        if os.path.isfile(path):
            taken = accepted(self.headers.get("Accept-Encoding"))
            chosen = next(((coding, suffix) for coding, suffix in ENCODINGS
                           if coding in taken and os.path.isfile(path + suffix)), None)
            # The file's size and modification time to the nanosecond: a file
            # rewritten within the second it was served (a new build put in
            # place at once) is not taken for the copy the browser has, as
            # Last-Modified's whole seconds would take it.
            st = os.stat(path)
            self._etag = '"%x-%x-%s"' % (st.st_size, st.st_mtime_ns, chosen[0] if chosen else "identity")
            if self.headers.get("If-None-Match") == self._etag:
                self.send_response(304)
                self.end_headers()
                return None
            del self.headers["If-Modified-Since"]
            if chosen:
                return self._send_encoded(path, *chosen)
        return super().send_head()

    def _send_encoded(self, path, coding, suffix):
        try:
            f = open(path + suffix, "rb")
        except OSError:
            return super().send_head()
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Last-Modified", self.date_time_string(int(os.stat(path).st_mtime)))
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", coding)
        self.send_header("Content-Length", str(size))
        self._encoding = coding
        self.end_headers()
        return f

    def end_headers(self):
        if getattr(self, "_etag", None):
            self.send_header("ETag", self._etag)
        self.send_header("Cache-Control", "no-cache")
        # One address, several bodies: caches must key on the coding asked for.
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that stops reading (a reload mid-download) is no fault.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def make_server(folder, host="127.0.0.1", port=0, verbose=False):
    """A threaded server of `folder`; port 0 picks a free one (server.server_address[1])."""
    server = Server((host, port), functools.partial(Handler, directory=folder))
    server.daemon_threads = True
    server.verbose = verbose
    return server


def lan_addresses():
    """This machine's addresses that a phone on the same network can reach."""
    found = set()
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet is sent; it picks the outgoing interface
            found.add(s.getsockname()[0])
    except OSError:
        pass
    return sorted(a for a in found if not a.startswith("127."))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("folder")
    ap.add_argument("--port", type=int, default=8000)
    ap.add_argument("--host", default="127.0.0.1")
    a = ap.parse_args()
    try:
        server = make_server(a.folder, a.host, a.port, verbose=True)
    except OSError as e:
        sys.exit("serve: cannot listen on %s:%d: %s (try another port)" % (a.host, a.port, e.strerror))
    port = server.server_address[1]
    if a.host in ("0.0.0.0", ""):
        print("Serving %s on every interface, port %d:" % (a.folder, port))
        print("  on this machine:  http://127.0.0.1:%d/" % port)
        for addr in lan_addresses():
            print("  on a phone on the same network:  http://%s:%d/" % (addr, port))
    else:
        print("Serving %s at http://%s:%d/" % (a.folder, a.host, port))
    print("Ctrl+C stops.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
