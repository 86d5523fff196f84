#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser page end to end in headless Chromium, against the desktop window.

Each scenario is a list of commands (see DesktopReference.cpp). The desktop
reference program applies them to the real window offscreen; the page gets the
same commands as clicks, typing and selections on its elements (driver.js).
After every command both answer with the state of every named control (texts,
colours, visibility, enabled state, list rows and headers, dialogs) or the
bytes of a saved file, and the answers must be equal, the time of day aside.

Usage: page_test.py BUILD_WEB_DIR DESKTOP_REFERENCE [unittest options]
"""
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD_WEB = None
REFERENCE = None
TIME_LINE = "计算时间："
FIGURES = {}


def normalise(value):
    """The time of day differs between the two runs: every time line reads the same."""
    if isinstance(value, dict):
        out = {}
        for key, item in value.items():
            if key == "hex":
                out[key] = normalise_bytes(bytes.fromhex(item)).hex()
            else:
                out[key] = normalise(item)
        return out
    if isinstance(value, list):
        return [normalise(v) for v in value]
    if isinstance(value, str):
        return re.sub(TIME_LINE + "[^\n]*", TIME_LINE + "T", value)
    return value


def normalise_bytes(data):
    for encoding in ("utf-8", "gbk"):
        mark = TIME_LINE.encode(encoding)
        data = re.sub(re.escape(mark) + rb"[^\r\n]*", mark + b"T", data)
    return data


def desktop(commands, comma=False, gbk=False):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LANG="zh_CN.GBK" if gbk else "C.UTF-8")
    env.pop("LC_ALL", None)
    env.pop("LC_CTYPE", None)
    args = [REFERENCE] + (["--comma"] if comma else [])
    out = subprocess.run(args, input="\n".join(json.dumps(c, ensure_ascii=False) for c in commands) + "\n",
                         capture_output=True, text=True, env=env, timeout=600, check=True).stdout
    answers = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
    assert len(answers) == len(commands), (len(answers), len(commands))
    return answers


class Browser:
    def __init__(self, downloads):
        options = Options()
        options.binary_location = "/usr/bin/chromium"
        # No network: every address but the page's own file leads nowhere.
        for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=412,860",
                    "--disable-dev-shm-usage", "--proxy-server=127.0.0.1:9", "--proxy-bypass-list=<-loopback>"):
            options.add_argument(arg)
        options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                                  "download.prompt_for_download": False})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.set_script_timeout(600)
        self.url = "file://" + os.path.join(BUILD_WEB, "pilecalc.html")
        with open(os.path.join(HERE, "driver.js"), encoding="utf-8") as f:
            self.driver_js = f.read()

    def open(self, query=""):
        start = time.monotonic()
        self.driver.get(self.url + query)
        while not self.driver.execute_script("return document.documentElement.dataset.ready === '1'"):
            if time.monotonic() - start > 30:
                raise AssertionError("the page did not start")
            time.sleep(0.02)
        self.driver.execute_script(self.driver_js)

    def run(self, commands):
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "window.pageDriver.run(arguments[0]).then(done, (e) => done({error: String(e)}));", commands)

    def el(self, name):
        return self.driver.find_element(By.ID, name)

    def quit(self):
        self.driver.quit()


PILE_INPUTS = ("cbe_dd", "cbe_hr", "edt_frk", "cbe_zhongfenghua", "cbe_Gamacr")


def random_number(rng, low, high, decimals):
    value = rng.uniform(low, high)
    return f"{value:.{decimals}f}" if decimals else str(int(value))


def random_pile(rng, comma):
    """Texts a user might type: mostly sensible, some wrong in each of the ways the checks know."""
    sep = "," if comma else "."

    def odd(*texts):
        return rng.choice(texts)

    r = rng.random()
    d = random_number(rng, 600, 2600, rng.choice([0, 0, 0, 1])) if r < 0.9 else odd("0", "", "-1000", "1000 ", "1,000", "abc", "1e3", " 1200")
    r = rng.random()
    if r < 0.45:
        hr = f"{rng.uniform(0.8, 7):.1f}".replace(".", sep) + "d"
    elif r < 0.9:
        hr = random_number(rng, 500, 12000, rng.choice([0, 0, 1])).replace(".", sep)
    else:
        hr = odd("0d", "0", "d", "1.5D", "abc", "-1d", "-500", "1.5d2", " 2000 ")
    r = rng.random()
    frk = random_number(rng, 0.5, 120, rng.choice([0, 1, 2])) if r < 0.9 else odd("0", "9.9", "10", "-3", "x", "")
    reduction = odd("0.70", "0.75", "0.80", "0", "1", "1.01", "", "abc", "0.5")
    gamma = odd("1.70", "1.75", "1.80", "1.80", "1.6", "1", "1.699", "1.70", "2.5", "", "x", "1.01")
    return d, hr, frk, reduction, gamma, rng.random() < 0.8, rng.randrange(5)


def pile_commands(rng, count, comma=False):
    commands = []
    for k in range(count):
        d, hr, frk, reduction, gamma, weathered, mode = random_pile(rng, comma)
        # Each field is typed only now and then, as a user changes one or two inputs.
        for name, text in zip(PILE_INPUTS, (d, hr, frk, reduction, gamma)):
            if rng.random() < 0.5 or k == 0:
                commands.append({"op": "set", "name": name, "text": text})
        if rng.random() < 0.15:
            commands.append({"op": "check", "on": weathered})
        if rng.random() < 0.1:
            commands.append({"op": "click", "name": "cbt_JingDu"})
            commands.append({"op": "mode", "index": mode})
        commands.append({"op": "click", "name": "cbt_compute"})
        commands.append({"op": "snapshot"})
        if rng.random() < 0.03:
            commands += [{"op": "click", "name": "cbt_View"}, {"op": "click", "name": "cbt_sanchu"},
                         {"op": "click", "name": "cbt_Exit"}]
    return commands


def random_range(rng, low, high, step_choices, fmt):
    a = rng.uniform(low, high)
    b = a + rng.uniform(-0.2, 1.0) * (high - low)
    step = rng.choice(step_choices)
    return fmt(a), fmt(b), fmt(step)


def batch_commands(rng, comma=False):
    sep = "," if comma else "."
    commands = [{"op": "click", "name": "cbt_YouHua"}]
    if rng.random() < 0.3:
        commands.append({"op": "click", "name": "cbt_zhangkai"})
    as_int = lambda v: str(int(round(v)))
    d = random_range(rng, 800, 1600, [0, 100, 150, 300, 400, 500, 1000, -50], as_int)
    if rng.random() < 0.5:
        hr = random_range(rng, 1.0, 2.5, [0, 0.35, 0.5, 1.0], lambda v: f"{v:.1f}d".replace(".", sep))
    else:
        hr = random_range(rng, 1600, 3500, [0, 250, 500, 1000], as_int)
    frk = random_range(rng, 5, 60, [0, 5, 10, 12.5], lambda v: f"{v:.2f}".replace(".", sep))
    cells = [d, hr, frk]
    r = rng.random()
    if r < 0.06:
        cells[rng.randrange(3)] = ("-100", cells[0][1], cells[0][2])
    elif r < 0.1:
        cells[rng.randrange(3)] = ("abc", "", "1")
    elif r < 0.13:
        cells[2] = ("0", "10", "10")
    for row, texts in enumerate(cells):
        for column, text in enumerate(texts):
            commands.append({"op": "cell", "row": row, "column": column + 1, "text": text})
    if rng.random() < 0.3:
        commands += [{"op": "click", "name": "cbt_YHfanhui"}, {"op": "click", "name": "cbt_JingDu"},
                     {"op": "mode", "index": rng.randrange(5)}, {"op": "click", "name": "cbt_YouHua"}]
    commands += [{"op": "click", "name": "cbt_YHcompute"}, {"op": "snapshot", "lists": True}]
    shown = "Grid2_Youhuajieguo"
    for _ in range(rng.randrange(2, 7)):
        r = rng.random()
        if r < 0.45:
            commands.append({"op": "header", "name": shown, "column": rng.choice([1, 1, 2, 2, 0, 5])})
        elif r < 0.7:
            low = rng.choice(["0", "10000", "15000", "8000", "-5", "12000", "x"])
            high = rng.choice(["0", "20000", "11000", "30000", ""])
            commands += [{"op": "cell", "row": 4, "column": 1, "text": low},
                         {"op": "cell", "row": 4, "column": 2, "text": high},
                         {"op": "click", "name": "cbt_YHsaixuan"}]
            if low not in ("x",) and high != "":
                shown = "Grid3_Youhuasaixuan"
        elif r < 0.85:
            commands.append({"op": "save", "name": "cbt_YHsave"})
        else:
            commands.append({"op": "click", "name": "cbt_zhangkai"})
        commands.append({"op": "snapshot", "lists": True})
    if rng.random() < 0.6:
        commands += [{"op": "dblclick", "name": shown, "row": rng.randrange(3)}, {"op": "snapshot"},
                     {"op": "click", "name": "cbt_compute"}, {"op": "snapshot"}]
    commands.append({"op": "click", "name": "cbt_YHfanhui"})
    return commands


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.mkdtemp(prefix="pilecalc-downloads-")
        cls.browser = Browser(cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def compare(self, commands, query="", comma=False, gbk=False):
        """Runs the commands on both and fails at the first answer that differs."""
        want = desktop(commands, comma=comma, gbk=gbk)
        self.browser.open(query)
        if gbk:
            self.browser.run([{"op": "encoding", "value": "gbk"}])
        got = self.browser.run(commands)
        self.assertNotIn("error", got if isinstance(got, dict) else {}, got)
        for k, (cmd, w, g) in enumerate(zip(commands, want, got)):
            w, g = normalise(w), normalise(g)
            if w != g:
                diff = {key: (w.get(key), g.get(key)) for key in set(w) | set(g) if w.get(key) != g.get(key)}
                self.fail(f"command {k} {json.dumps(cmd, ensure_ascii=False)}: desktop != page in "
                          f"{json.dumps(diff, ensure_ascii=False)[:3000]}")
        return got

    # ---- the user's paths, each as clicks and typing in the page ----------------------
    def test_compute_failed_check_and_mode_change(self):
        b = self.browser
        b.open()
        b.el("cbt_compute").click()
        outputs = [b.el(n).get_attribute("value") for n in
                   ("edt_kesais", "edt_kesaip", "edt_Qrs", "edt_Qrp", "edt_Qrk", "edt_ra")]
        self.assertEqual(outputs, ["0.0490", "0.5040", "3848", "9896", "13744", "7636"])
        self.assertEqual(b.el("lb_Qrs").text, "侧阻力Qcs(kN) [ 28% ]")
        self.assertEqual(b.el("lb_shuoming").text, "较软岩")
        self.assertFalse(b.el("cbt_View").get_attribute("hidden"))
        # A failed check: the message in red, the input red, nothing computed.
        b.el("edt_frk").clear()
        b.el("edt_frk").send_keys("0")
        self.assertEqual(b.el("edt_ra").get_attribute("value"), "")
        b.el("cbt_compute").click()
        self.assertEqual(b.el("lb_shuoming").text, "岩石单轴抗压强度有错")
        self.assertEqual(b.el("lb_shuoming").value_of_css_property("color"), "rgba(255, 0, 0, 1)")
        self.assertEqual(b.el("edt_frk").value_of_css_property("color"), "rgba(255, 0, 0, 1)")
        # The precision list: shown by "≈", a choice recomputes and records the pile again.
        b.el("edt_frk").clear()
        b.el("edt_frk").send_keys("25", Keys.RETURN)
        b.el("cbt_JingDu").click()
        b.driver.execute_script("const s = document.getElementById('popbox_jingdu'); s.selectedIndex = 4;"
                                "s.dispatchEvent(new Event('change'));")
        self.assertEqual(b.el("edt_ra").get_attribute("value"), "7600")
        self.assertTrue(b.el("popbox_jingdu").get_attribute("hidden"))
        self.assertEqual(b.driver.execute_script("return pilecalcPage.session.state().pileCount"), 3)

    def test_viewer_delete_last_and_save_download(self):
        b = self.browser
        b.open()
        for d in ("1000", "1200", "1500"):
            b.el("cbe_dd").clear()
            b.el("cbe_dd").send_keys(d)
            b.el("cbt_compute").click()
        b.el("cbt_View").click()
        book = b.el("meo_jisuanjieguo_Doc").get_attribute("value")
        self.assertEqual(book.count("================== 嵌岩桩计算书 =================="), 3)
        b.el("cbt_sanchu").click()
        b.el("cbt_PageBook").click()
        table = b.el("meo_jisuanjieguo_Xls").get_attribute("value").split("\n")
        self.assertEqual(len(table), 2 + 9)
        self.assertTrue(table[6].startswith("   ZH2 "))
        # The font size track bar sets both texts.
        b.driver.execute_script("const t = document.getElementById('tcb_meoFontSize'); t.value = 20;"
                                "t.dispatchEvent(new Event('input'));")
        self.assertEqual(b.el("meo_jisuanjieguo_Doc").value_of_css_property("font-size"), "26.6667px")
        # Saving downloads the table under its fixed name, byte for byte the desktop's file.
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        b.el("cbt_Save").click()
        path = os.path.join(self.downloads, "嵌岩桩计算书(依据JTS167-4-2012)_表格.txt")
        for _ in range(100):
            if os.path.exists(path):
                break
            time.sleep(0.05)
        with open(path, "rb") as f:
            saved = f.read()
        self.assertTrue(b.el("cbt_Save").get_attribute("disabled"))
        commands = [{"op": "set", "name": "cbe_dd", "text": d} for d in ("1000",)] + [
            {"op": "click", "name": "cbt_compute"}, {"op": "set", "name": "cbe_dd", "text": "1200"},
            {"op": "click", "name": "cbt_compute"}, {"op": "set", "name": "cbe_dd", "text": "1500"},
            {"op": "click", "name": "cbt_compute"}, {"op": "click", "name": "cbt_View"},
            {"op": "click", "name": "cbt_sanchu"}, {"op": "click", "name": "cbt_PageBook"},
            {"op": "save", "name": "cbt_Save"}]
        want = desktop(commands)[-1]
        self.assertEqual(want["file"], "嵌岩桩计算书(依据JTS167-4-2012)_表格.txt")
        self.assertEqual(normalise_bytes(saved), normalise_bytes(bytes.fromhex(want["hex"])))
        self.assertTrue(saved.startswith(b"\xef\xbb\xbf") and b"\r\n" in saved and not saved.endswith(b"\r\n"))

    def test_batch_sort_filter_and_pick_back(self):
        b = self.browser
        b.open()
        b.el("cbt_YouHua").click()
        b.el("cbt_YHcompute").click()
        b.driver.execute_async_script("pilecalcPage.batchDone().then(arguments[0])")
        self.assertEqual(b.el("lb_YHxingxi").text, "计算完成，桩数：27 根")
        b.el("Grid2_03_Str_YHRa").click()
        self.assertEqual(b.el("Grid2_03_Str_YHRa").text, "Qcd(kN)▲")
        self.assertEqual(b.el("lb_YHxingxi").text, "Qcd升序排列完成")
        b.el("Grid2_03_Str_YHRa").click()
        self.assertEqual(b.el("Grid2_03_Str_YHRa").text, "Qcd(kN)▼")
        # The filter's range cells are edited in place; Enter accepts.
        minimum = b.driver.find_element(By.CSS_SELECTOR, "#Grid1_Youhuaxuanxiang tbody tr:nth-child(5) td:nth-child(2)")
        minimum.click()
        minimum.send_keys("12000", Keys.RETURN)
        b.el("cbt_YHsaixuan").click()
        self.assertTrue(b.el("lb_YHxingxi").text.startswith("筛选完成，桩数："))
        self.assertTrue(b.el("Grid2_Youhuajieguo").get_attribute("hidden"))
        first = b.driver.find_element(By.CSS_SELECTOR, "#Grid3_Youhuasaixuan tbody tr[data-row='0']")
        cells = [td.get_attribute("textContent") for td in first.find_elements(By.TAG_NAME, "td")]
        self.assertGreaterEqual(float(cells[2]), 12000)
        webdriver.ActionChains(b.driver).double_click(first.find_elements(By.TAG_NAME, "td")[1]).perform()
        self.assertFalse(b.el("MainFormLayer").get_attribute("hidden"))
        self.assertEqual(b.el("cbe_dd").get_attribute("value"), cells[1])
        b.el("cbt_compute").click()
        self.assertEqual(b.el("edt_ra").get_attribute("value"), cells[2])

    def test_print_keys_and_about_box(self):
        b = self.browser
        b.open()
        b.el("cbe_hr").clear()
        b.el("cbe_hr").send_keys("2000", Keys.RETURN)  # Return in an input computes
        self.assertEqual(b.el("edt_ra").get_attribute("value"), "9988")
        b.el("cbt_View").click()
        b.el("cbt_PageBook").click()
        # Print: the table on screen, landscape, on a character grid that fits its 170 columns.
        b.driver.execute_script("window.printed = 0; window.print = () => { window.printed += 1; };")
        b.el("cbt_Print").click()
        self.assertEqual(b.driver.execute_script("return window.printed"), 1)
        self.assertEqual(b.el("printout").get_attribute("textContent"),
                         b.el("meo_jisuanjieguo_Xls").get_attribute("value"))
        self.assertIn("landscape", b.el("printpage").get_attribute("textContent"))
        size_mm = float(b.el("printout").value_of_css_property("font-size")[:-2]) * 25.4 / 96
        self.assertLessEqual(size_mm * 170 / 2, 273.1)
        # Esc leaves the viewer; the about box opens over the main layer and Esc closes it.
        webdriver.ActionChains(b.driver).send_keys(Keys.ESCAPE).perform()
        self.assertFalse(b.el("MainFormLayer").get_attribute("hidden"))
        b.el("cbt_CopyRight").click()
        self.assertFalse(b.el("AboutWindow").get_attribute("hidden"))
        self.assertEqual(b.el("lb_mokuaiming").text, "嵌岩桩承载力计算")
        webdriver.ActionChains(b.driver).move_to_element(b.el("lb_danwei")).perform()
        self.assertEqual(b.el("lb_danwei").text, "https://example.org")
        webdriver.ActionChains(b.driver).send_keys(Keys.ESCAPE).perform()
        self.assertTrue(b.el("AboutWindow").get_attribute("hidden"))

    # ---- the page against the desktop window, command by command ----------------------
    def test_random_piles_match_desktop(self):
        rng = random.Random(20)
        commands = pile_commands(rng, 1000)
        # The book and the table as the viewer shows them at the end, and both saved.
        commands += [{"op": "click", "name": "cbt_View"}, {"op": "snapshot", "memos": True},
                     {"op": "save", "name": "cbt_Save"}, {"op": "click", "name": "cbt_PageBook"},
                     {"op": "save", "name": "cbt_Save"}, {"op": "snapshot", "memos": True}]
        got = self.compare(commands)
        self.assertGreater(sum(1 for a in got if a.get("edt_ra")), 300)  # many piles computed

    def test_random_piles_match_desktop_with_decimal_comma(self):
        rng = random.Random(21)
        commands = pile_commands(rng, 150, comma=True)
        commands += [{"op": "click", "name": "cbt_View"}, {"op": "snapshot", "memos": True}]
        self.compare(commands, query="?lang=de-DE", comma=True)

    def test_random_batches_match_desktop(self):
        rng = random.Random(22)
        seen = {"listed": 0, "filtered": 0, "sorted": 0, "saved": 0, "picked": 0, "stopped": 0, "errors": 0}
        for k in range(50):
            with self.subTest(batch=k):
                commands = batch_commands(rng)
                got = self.compare(commands, gbk=(k % 5 == 4))
                snaps = [a for a in got if "Grid2_Youhuajieguo" in a]
                seen["listed"] += any(len(a["Grid2_Youhuajieguo"].get("rows", [])) > 1 for a in snaps)
                seen["filtered"] += any(not a["Grid3_Youhuasaixuan"]["hidden"] and a["Grid3_Youhuasaixuan"].get("rows")
                                        for a in snaps)
                seen["sorted"] += any("▲" in h or "▼" in h for a in snaps for g in ("Grid2_Youhuajieguo",
                                      "Grid3_Youhuasaixuan") for h in a[g]["headers"])
                seen["saved"] += any(a.get("hex") for a in got)
                seen["picked"] += any(c["op"] == "dblclick" for c in commands)
                seen["stopped"] += any(a.get("lb_YHxingxi", {}).get("text", "").startswith("运行中止") for a in snaps)
                seen["errors"] += any(a.get("dialogs") for a in got)
        FIGURES["random batches through each path"] = seen
        # The random batches went through every path: lists, filters, sorts, saves, pick-backs and failures.
        for key, least in (("listed", 30), ("filtered", 8), ("sorted", 15), ("saved", 8), ("picked", 15),
                           ("stopped", 1), ("errors", 1)):
            self.assertGreaterEqual(seen[key], least, seen)

    def test_report_files_in_gbk_match_desktop(self):
        commands = [{"op": "set", "name": "cbe_hr", "text": "2000"}, {"op": "click", "name": "cbt_compute"},
                    {"op": "set", "name": "cbe_Gamacr", "text": "1.6"}, {"op": "click", "name": "cbt_compute"},
                    {"op": "click", "name": "cbt_View"}, {"op": "save", "name": "cbt_Save"},
                    {"op": "click", "name": "cbt_PageBook"}, {"op": "save", "name": "cbt_Save"}]
        got = self.compare(commands, gbk=True)
        self.assertFalse(bytes.fromhex(got[-1]["hex"]).startswith(b"\xef\xbb\xbf"))
        self.assertIn("嵌岩桩计算书".encode("gbk"), bytes.fromhex(got[-3]["hex"]))

    # ---- figures ------------------------------------------------------------------------
    def test_performance(self):
        b = self.browser
        b.open()
        paint = b.driver.execute_script(
            "const p = performance.getEntriesByName('first-contentful-paint')[0]; return p ? p.startTime : null")
        ready = b.driver.execute_script("return performance.now()")
        compute = b.driver.execute_script(
            "const b = document.getElementById('cbt_compute'); const times = [];"
            "for (let i = 0; i < 20; ++i) { const d = document.getElementById('cbe_dd');"
            "  d.value = String(1000 + i); d.dispatchEvent(new Event('input'));"
            "  const t = performance.now(); b.click(); times.push(performance.now() - t); }"
            "times.sort((x, y) => x - y); return times[10];")
        b.el("cbt_YouHua").click()
        batch = b.driver.execute_async_script(
            "const done = arguments[0]; const grid = document.getElementById('Grid1_Youhuaxuanxiang').tBodies[0];"
            "const put = (r, c, t) => { const td = grid.rows[r].cells[c]; td.focus(); td.textContent = t; td.blur(); };"
            "put(0, 3, '10'); put(1, 3, '0.04d'); put(2, 3, '1');"
            "const t = performance.now(); document.getElementById('cbt_YHcompute').click();"
            "pilecalcPage.batchDone().then(() => done([performance.now() - t,"
            "  pilecalcPage.session.listSize(0)]));")
        size = os.path.getsize(os.path.join(BUILD_WEB, "pilecalc.html"))
        FIGURES.update({"first contentful paint (ms)": paint, "core ready (ms)": ready,
                        "compute click, median of 20 (ms)": compute,
                        "batch (ms)": batch[0], "batch rows": batch[1], "pilecalc.html (bytes)": size})
        self.assertLess(paint, 300)
        self.assertLess(compute, 5)
        self.assertGreaterEqual(batch[1], 100000)
        self.assertLess(batch[0], 1000)
        self.assertLess(size, 3 * 1024 * 1024)
        # A list of 100,000 piles draws only the rows in view.
        drawn = b.driver.execute_script("return document.querySelectorAll('#Grid2_Youhuajieguo tbody tr').length")
        self.assertLess(drawn, 40)
        # Nothing was fetched: the one file holds everything (the browser runs with no network).
        fetched = b.driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name).filter(n => !n.startsWith('data:'))")
        self.assertEqual(fetched, [])

    def test_million_row_list_scrolls_with_virtual_rows(self):
        b = self.browser
        b.open()
        b.el("cbt_YouHua").click()
        rows = b.driver.execute_async_script(
            "const done = arguments[0]; const grid = document.getElementById('Grid1_Youhuaxuanxiang').tBodies[0];"
            "const put = (r, c, t) => { const td = grid.rows[r].cells[c]; td.focus(); td.textContent = t; td.blur(); };"
            "put(0, 3, '2'); put(1, 3, '0.04d'); put(2, 2, '74'); put(2, 3, '1');"
            "document.getElementById('cbt_YHcompute').click();"
            "pilecalcPage.batchDone().then(() => done(pilecalcPage.session.listSize(0)));")
        self.assertGreaterEqual(rows, 1000000)
        for where in ("0.5", "1", "0"):
            state = b.driver.execute_script(
                "const box = document.getElementById('Grid2_box');"
                "box.scrollTop = (box.scrollHeight - box.clientHeight) * arguments[0];"
                "box.dispatchEvent(new Event('scroll'));"
                "const rows = [...document.querySelectorAll('#Grid2_Youhuajieguo tbody tr[data-row]')];"
                "return [document.querySelectorAll('#Grid2_Youhuajieguo tbody tr').length,"
                "        rows.map(r => Number(r.dataset.row)), rows.map(r => r.cells[0].textContent)];", where)
            elements, numbers, names = state
            self.assertLess(elements, 40)
            self.assertEqual(numbers, list(range(numbers[0], numbers[0] + len(numbers))))
            self.assertEqual(names[0], "ZH-%07d" % (numbers[0] + 1))
            if where == "1":
                self.assertEqual(numbers[-1], rows - 1)  # the last pile can be reached
            if where == "0":
                self.assertEqual(numbers[0], 0)


if __name__ == "__main__":
    BUILD_WEB = os.path.abspath(sys.argv[1])
    REFERENCE = os.path.abspath(sys.argv[2])
    program = unittest.main(argv=[sys.argv[0]] + sys.argv[3:], exit=False, verbosity=2)
    if FIGURES:
        print("Performance: " + json.dumps(FIGURES, ensure_ascii=False))
    sys.exit(0 if program.result.wasSuccessful() else 1)
