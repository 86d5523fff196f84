#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the one self-contained pilecalc.html of the browser edition.

Usage: assemble.py PAGE_DIR CORE_JS ICON_SVG OUT_HTML

The page's index.html names its parts with markers that are replaced by the
parts themselves: /*@STYLE@*/ by style.css, /*@CORE@*/ by the core (the
Emscripten module with its WebAssembly inside), /*@PAGE@*/ by page.js,
@ICON@ by the icon as a data address, and @MANIFEST@ by the web-app manifest
as a data address. Nothing in the result refers to another file or host.
"""
import base64
import json
import sys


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
        "start_url": ".",
        "icons": [{"src": icon, "sizes": "any", "type": "image/svg+xml"}],
    }
    manifest_url = "data:application/manifest+json;base64," + base64.b64encode(
        json.dumps(manifest, ensure_ascii=False).encode("utf-8")).decode("ascii")

    html = read("index.html")
    # A closing script tag inside an inlined script would end it early.
    for name, text in (("/*@CORE@*/", core), ("/*@PAGE@*/", read("page.js"))):
        html = html.replace(name, text.replace("</script", "<\\/script"))
    html = html.replace("/*@STYLE@*/", read("style.css"))
    html = html.replace("@ICON@", icon).replace("@MANIFEST@", manifest_url)
    with open(out_html, "w", encoding="utf-8") as f:
        f.write(html)


if __name__ == "__main__":
    main()
