#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the one self-contained pilecalc.html of the browser edition.

Usage: assemble.py PAGE_DIR CORE_JS ICON_SVG OUT_HTML

The page's index.html names its parts with markers that are replaced by the
parts themselves: /*@STYLE@*/ by style.css, /*@CORE@*/ by the core (the
Emscripten module with its WebAssembly inside), /*@PROJECTFILE@*/ by
projectfile.js, /*@PAGE@*/ by page.js, @ICON@ by the icon and @QRCODE@ by
the about box's QR code of the website, both as data addresses. Nothing
the page needs refers to another file or host.

Beside the page go the two files that make it an installable app when it is
served over http: its manifest (pilecalc.webmanifest) and its service worker
(sw.js), which keeps the page for offline use. Opened from disk the page
needs neither.
"""
import base64
import ctypes
import hashlib
import ctypes.util
import json
import os
import sys

WEBSITE = "https://example.org/pilecalc"


class QRcode(ctypes.Structure):
    _fields_ = [("version", ctypes.c_int), ("width", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte))]


def qr_svg(text):
    """The QR code of text (8-bit, level M, as the desktop's about window draws it) as SVG."""
    name = ctypes.util.find_library("qrencode")
    if not name:
        return None
    lib = ctypes.CDLL(name)
    lib.QRcode_encodeString8bit.restype = ctypes.POINTER(QRcode)
    lib.QRcode_encodeString8bit.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_int]
    code = lib.QRcode_encodeString8bit(text.encode("utf-8"), 0, 1)  # QR_ECLEVEL_M
    if not code:
        return None
    width = code.contents.width
    data = code.contents.data
    quiet = 2
    cells = []
    for row in range(width):
        for column in range(width):
            if data[row * width + column] & 1:
                cells.append(f"M{column + quiet},{row + quiet}h1v1h-1z")
    lib.QRcode_free(code)
    size = width + 2 * quiet
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {size} {size}" shape-rendering="crispEdges">'
            f'<rect width="{size}" height="{size}" fill="#fff"/><path d="{"".join(cells)}" fill="#000"/></svg>')


SERVICE_WORKER = """// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the calculator's one page for offline use once it has been opened over http.
const CACHE = "pilecalc-@VERSION@";
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(["./pilecalc.html", "./pilecalc.webmanifest"])));
  self.skipWaiting();
});
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k)))));
});
self.addEventListener("fetch", (event) => {
  event.respondWith(caches.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request)));
});
"""


def main():
    page_dir, core_js, icon_svg, out_html = sys.argv[1:5]

    def read(name):
        with open(f"{page_dir}/{name}", encoding="utf-8") as f:
            return f.read()

    with open(core_js, encoding="utf-8") as f:
        core = f.read()
    with open(icon_svg, "rb") as f:
        icon = "data:image/svg+xml;base64," + base64.b64encode(f.read()).decode("ascii")
    manifest = {
        "name": "嵌岩桩承载力计算 (JTS167-4-2012)",
        "short_name": "嵌岩桩承载力",
        "lang": "zh-CN",
        "display": "standalone",
        "orientation": "portrait",
        "background_color": "#ffffff",
        "theme_color": "#00bfff",
        "icons": [{"src": icon, "sizes": "any", "type": "image/svg+xml"}],
    }
    manifest["start_url"] = "./pilecalc.html"
    out_dir = os.path.dirname(os.path.abspath(out_html))
    with open(os.path.join(out_dir, "pilecalc.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=1)
    with open(os.path.join(out_dir, "sw.js"), "w", encoding="utf-8") as f:
        f.write(SERVICE_WORKER.replace("@VERSION@", hashlib.sha256(core.encode("utf-8")).hexdigest()[:12]))
    qr = qr_svg(WEBSITE)
    qr_url = "data:image/svg+xml;base64," + base64.b64encode(qr.encode("ascii")).decode("ascii") if qr else icon

    html = read("index.html")
    # A closing script tag inside an inlined script would end it early.
    for name, text in (("/*@CORE@*/", core), ("/*@PROJECTFILE@*/", read("projectfile.js")),
                       ("/*@PAGE@*/", read("page.js"))):
        html = html.replace(name, text.replace("</script", "<\\/script"))
    html = html.replace("/*@STYLE@*/", read("style.css"))
    html = html.replace("@ICON@", icon).replace("@QRCODE@", qr_url)
    with open(out_html, "w", encoding="utf-8") as f:
        f.write(html)


if __name__ == "__main__":
    main()
