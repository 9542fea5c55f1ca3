"""A loopback OTLP/HTTP logs receiver for the browser tests: takes POST
/v1/logs with a JSON body (answering the browser's CORS preflight, as an
OpenTelemetry Collector configured with allowed origins does) and keeps
every request's body. It can go down and come back on the same port."""
import json
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Receiver:
    def __init__(self):
        self.requests = []  # the parsed bodies, in arrival order
        self.lock = threading.Lock()
        self.port = 0
        self.server = None
        self.start()

    @property
    def url(self):
        return "http://127.0.0.1:%d" % self.port

    def start(self):
        receiver = self

        class Handler(BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def cors(self):
                self.send_header("Access-Control-Allow-Origin", self.headers.get("Origin") or "*")
                self.send_header("Access-Control-Allow-Methods", "POST")
                self.send_header("Access-Control-Allow-Headers", "Content-Type")

            def do_OPTIONS(self):
                self.send_response(204)
                self.cors()
                self.end_headers()

            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length") or 0))
                ok = self.path == "/v1/logs" and self.headers.get("Content-Type", "").startswith("application/json")
                try:
                    parsed = json.loads(body)
                except ValueError:
                    ok, parsed = False, None
                if ok:
                    with receiver.lock:
                        receiver.requests.append(parsed)
                self.send_response(200 if ok else 400)
                self.cors()
                self.send_header("Content-Type", "application/json")
                self.end_headers()
                self.wfile.write(b"{}")

        self.server = ThreadingHTTPServer(("127.0.0.1", self.port), Handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None

    def records(self):
        """(resource attributes, log record) of every record received."""
        out = []
        with self.lock:
            for body in self.requests:
                for rl in body.get("resourceLogs", []):
                    attrs = {a["key"]: a["value"] for a in rl.get("resource", {}).get("attributes", [])}
                    for sl in rl.get("scopeLogs", []):
                        for record in sl.get("logRecords", []):
                            out.append((attrs, record))
        return out

    def names(self):
        return [r.get("body", {}).get("stringValue") for _, r in self.records()]
