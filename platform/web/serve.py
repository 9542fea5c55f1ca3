#!/usr/bin/env python3
"""Serves the web build's folder over HTTP: the right types for .wasm and the
manifest, and no caching by the browser (the service worker keeps the
offline copy), so a rebuilt game shows on the next visit.

usage: serve.py DIR [--port PORT] [--host ADDRESS]
"""
import argparse
import functools
import http.server
import socket
import sys

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".data": "application/octet-stream", ".png": "image/png", ".html": "text/html; charset=utf-8"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


def make_server(folder, host="127.0.0.1", port=0, verbose=False):
    """A threaded server of `folder`; port 0 picks a free one (server.server_address[1])."""
    server = http.server.ThreadingHTTPServer((host, port), functools.partial(Handler, directory=folder))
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
