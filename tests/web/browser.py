"""A headless Chromium driven over the DevTools protocol, and a server for a directory on
127.0.0.1, for the tests of the web build."""

import base64
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

SKIP = 77


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every load asks the server, as a phone would after an update; the service worker
        # decides what the game runs.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


class Server:
    """Serves `root` on 127.0.0.1 at a free port; the root can be changed while it runs."""

    def __init__(self, root, port=0):
        self.root = root
        self.port = port

    def __enter__(self):
        handler = lambda *a, **k: Quiet(*a, directory=self.root, **k)  # noqa: E731
        http.server.ThreadingHTTPServer.allow_reuse_address = True
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        return self

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """One headless Chromium with a profile of its own (kept across `restart`)."""

    def __init__(self, profile=None):
        self.profile = profile or tempfile.mkdtemp(prefix="velloran-chromium-")
        self.own_profile = profile is None
        self.process = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def start(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.process = subprocess.Popen(
            [chromium(), "--headless=new", "--no-sandbox", "--disable-gpu", "--use-gl=swiftshader",
             "--enable-unsafe-swiftshader", "--no-first-run", "--no-default-browser-check",
             "--disable-background-networking", "--disable-component-update", "--mute-audio",
             "--autoplay-policy=user-gesture-required", "--remote-debugging-port=0",
             f"--user-data-dir={self.profile}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
            if time.time() > deadline or self.process.poll() is not None:
                raise SystemExit("chromium did not start")
            time.sleep(0.05)
        self.port = int(open(port_file).read().split()[0])

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def kill(self):
        """Ends the browser at once, as a phone ends a tab it needs the memory of."""
        self.process.kill()
        self.process.wait()

    def page(self):
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list"))
        page = next(t for t in targets if t["type"] == "page")
        return Page(page["webSocketDebuggerUrl"])


class Page:
    """One tab: commands, waits on JavaScript conditions, taps and screenshots."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.console = []
        self.send("Runtime.enable")
        self.send("Page.enable")

    def send(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._event(message)

    def _event(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
            self.console.append(text)
        elif message.get("method") == "Runtime.exceptionThrown":
            self.console.append("exception: " + json.dumps(message["params"]["exceptionDetails"])[:500])
        self.events.append(message)

    def js(self, expression, awaited=True):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=awaited)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression[:80]}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def settled_js(self, expression):
        """The value, or None while a navigation replaces the page under it."""
        try:
            return self.js(expression)
        except RuntimeError as error:
            if "navigated" in str(error) or "context" in str(error).lower():
                return None
            raise

    def wait(self, expression, timeout=30, what=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.settled_js(expression)
            if value:
                return value
            time.sleep(0.05)
        tail = "\n".join(self.console[-20:])
        raise AssertionError(f"timed out waiting for {what or expression}\n{tail}")

    def _replaced(self, go):
        """Runs `go` and waits for the new document, so no answer comes from the old one."""
        self.settled_js("window.__velloranOldPage = true")
        go()
        self.wait("!window.__velloranOldPage && document.readyState !== 'loading'", what="the new page")

    def navigate(self, url):
        self._replaced(lambda: self.send("Page.navigate", url=url))

    def reload(self):
        self._replaced(lambda: self.send("Page.reload", ignoreCache=False))

    def tap(self, x, y):
        """A finger's tap at CSS pixels (x, y)."""
        point = [{"x": x, "y": y, "id": 1}]
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def phone(self, width=412, height=915, scale=2.625):
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=True)
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def offline(self, off=True):
        self.send("Network.enable")
        self.send("Network.emulateNetworkConditions", offline=off, latency=0,
                  downloadThroughput=-1, uploadThroughput=-1)

    def close(self):
        self.ws.close()
