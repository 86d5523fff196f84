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

import jsonschema

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD_WEB = None
REFERENCE = None
TIME_LINE = "计算时间："
STORE_KEY = "pilecalc.work"
FIGURES = {}


def normalise(value):
    """The time of day differs between the two runs: every time line reads the same."""
    if isinstance(value, dict):
        out = {}
        for key, item in value.items():
            if key == "hex":
                out[key] = normalise_bytes(bytes.fromhex(item)).hex()
            elif key == "project" and item:
                out[key] = normalise_project(item)
            else:
                out[key] = normalise(item)
        return out
    if isinstance(value, list):
        return [normalise(v) for v in value]
    if isinstance(value, str):
        return re.sub(TIME_LINE + "[^\n]*", TIME_LINE + "T", value)
    return value


def normalise_project(hex_text):
    """A project file's record step times, which are the time of day when the two runs
    recorded the piles themselves; every other byte counts."""
    data = bytes.fromhex(hex_text)
    data = re.sub(rb'("(time|reportsTime)": ")[^"]+"', rb'\1T"', data)
    return data.hex()


def normalise_bytes(data):
    for encoding in ("utf-8", "gbk"):
        mark = TIME_LINE.encode(encoding)
        data = re.sub(re.escape(mark) + rb"[^\r\n]*", mark + b"T", data)
    return data


def desktop(commands, comma=False, gbk=False):
    # The window's recovery snapshots and recent files go to a folder of the run's own.
    data = tempfile.mkdtemp(prefix="pilecalc-data-")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LANG="zh_CN.GBK" if gbk else "C.UTF-8", XDG_DATA_HOME=data)
    env.pop("LC_ALL", None)
    env.pop("LC_CTYPE", None)
    args = [REFERENCE] + (["--comma"] if comma else [])
    out = subprocess.run(args, input="\n".join(json.dumps(c, ensure_ascii=False) for c in commands) + "\n",
                         capture_output=True, text=True, env=env, timeout=600, check=True).stdout
    answers = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
    assert len(answers) == len(commands), (len(answers), len(commands))
    return answers


DELETE = object()
SCHEMA = None
SAMPLE_INFO = {"name": "某港区5号泊位", "number": "GC-017", "designer": "某设计院", "stage": "施工图",
               "calculatedBy": "张三", "checkedBy": "李四", "approvedBy": "王五", "date": "2025-03-14"}


def sample_inputs(d, hr, frk, weathered=True, reduction="0.70", gamma="1.80"):
    return {"d": d, "hr": hr, "frk": frk, "weathered": weathered, "reduction": reduction, "gammaCR": gamma}


def sample_project():
    """A project as an engineer leaves it: numbered and named piles in all five modes
    (one named like a number it does not have), the last pile deleted, ranges edited."""
    piles = [("ZH1", sample_inputs("1000", "1.0d", "25"), 2, "2025/3/14 9:26:53"),
             ("承台2#-A", sample_inputs("1200", "1.5d", "30.5", False, "0.75"), 0, "2025/3/14 9:27:10"),
             ("ZH3", sample_inputs("1500", "2000", "8", gamma="1.75"), 1, "2025/3/14 9:28:02"),
             ("ZH7", sample_inputs("1800", "2.5d", "60", True, "0.80", "1.70"), 3, "2025/3/14 9:30:41"),
             ("ZH5", sample_inputs("2000", "3.0d", "45"), 4, "2025/3/14 9:31:15")]
    ranges = [["桩身直径 d(mm)", "1000", "2200", "400", "桩径取值范围"],
              ["嵌岩深度 hr(mm)", "1.0d", "3.0d", "0.5d", "也可直接输入数值(不可混用)"],
              ["岩石强度 frk(MPa)", "30.00", "50.00", "10.00", "岩石单轴抗压强度标准值应大于0"],
              ["", "", "", "", ""],
              ["筛选 Qcd(kN)", "12000", "15000", "", "输入0不起控制作用"]]
    return {"format": "pilecalc-project", "version": 1, "decimalSeparator": ".", "info": dict(SAMPLE_INFO),
            "screen": {"inputs": sample_inputs("1600", "2.0d", "35", False, "0.75", "1.75"), "precision": 1},
            "ranges": ranges, "listColumns": "expanded", "fontSize": 15.5,
            "piles": [{"name": n, "inputs": i, "precision": m, "time": t} for n, i, m, t in piles],
            "reportsTime": "2025/3/14 9:33:08"}


def kept(answers):
    """What a project keeps of a snapshot and the project answer: not the outputs on screen
    nor the status line, which a reopened session shows afresh."""
    snapshot, project = answers[1], answers[2]
    keys = ("cbe_dd", "cbe_hr", "edt_frk", "ckb_zhongfenghua", "cbe_zhongfenghua", "cbe_Gamacr", "popbox_jingdu",
            "cbt_sanchu", "cbt_Save", "meo_jisuanjieguo_Doc", "meo_jisuanjieguo_Xls", "Grid1_descriptionHidden",
            "cbt_zhangkai", "title")
    out = {key: snapshot.get(key) for key in keys}
    out["columns"] = snapshot["Grid2_Youhuajieguo"]["hiddenColumns"]
    out["project"] = project["project"]
    return out


def project_hex(data):
    return json.dumps(data, ensure_ascii=False, indent=2).encode("utf-8").hex()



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

    def open(self, query="", fresh=True, before_scripts=()):
        """Opens the page; fresh: without the work a previous page kept in the browser's
        storage. before_scripts run in the page before its own (stubs)."""
        scripts = list(before_scripts)
        if fresh:
            scripts.insert(0, "try { for (const key of Object.keys(localStorage)) if (key.startsWith('%s'))"
                              " localStorage.removeItem(key); } catch (e) {}" % STORE_KEY)
        added = [self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": s})["identifier"]
                 for s in scripts]
        try:
            start = time.monotonic()
            self.driver.get(self.url + query)
            self.wait_ready(start)
        finally:
            for identifier in added:
                self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": identifier})

    def reload(self):
        """The tab closed and opened again: the page starts anew from the same file."""
        start = time.monotonic()
        self.driver.get("about:blank")
        self.driver.get(self.url)
        self.wait_ready(start)

    def wait_ready(self, start):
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

    # ---- projects ---------------------------------------------------------------------------
    def test_desktop_project_opens_in_page_with_the_same_lines_and_state(self):
        # A project the desktop wrote: named and numbered piles in every mode, a pile deleted
        # last (the time lines keep its time), edited ranges, the information, a font size.
        data = sample_project()
        saved = desktop([{"op": "openProject", "file": "样例.pilecalc", "hex": project_hex(data)},
                         {"op": "saveProject", "file": "样例.pilecalc"}])
        self.assertTrue(saved[0]["opened"], saved[0])
        written = saved[1]["project"]
        commands = [{"op": "openProject", "file": "港区工程.pilecalc", "hex": written},
                    {"op": "snapshot", "memos": True, "title": True}, {"op": "project"},
                    {"op": "click", "name": "cbt_View"}, {"op": "snapshot", "memos": True},
                    {"op": "click", "name": "cbt_PageBook"}, {"op": "snapshot", "memos": True},
                    {"op": "click", "name": "cbt_sanchu"}, {"op": "snapshot", "memos": True, "title": True},
                    {"op": "project"}, {"op": "saveProject", "file": "港区工程.pilecalc"}]
        got = self.compare(commands)
        self.assertTrue(got[0]["opened"])
        # The page writes the file the desktop wrote, byte for byte.
        self.assertEqual(got[2]["project"], written)
        self.assertEqual(got[-1]["project"], got[-2]["project"])
        book = got[4]["meo_jisuanjieguo_Doc"]["text"]
        table = got[6]["meo_jisuanjieguo_Xls"]["text"]
        for name in ("承台2#-A", "ZH7", "ZH3"):
            self.assertIn(name, table)
        self.assertIn("1.基桩编号: 承台2#-A", book)
        self.assertTrue(book.endswith(TIME_LINE + data["reportsTime"]), book[-60:])
        self.assertEqual(got[1]["title"], "港区工程.pilecalc - 嵌岩桩承载力计算 (JTS167-4-2012)")
        self.assertEqual(got[8]["title"], "港区工程.pilecalc* - 嵌岩桩承载力计算 (JTS167-4-2012)")
        reread = json.loads(bytes.fromhex(got[2]["project"]))
        self.assertEqual(reread["piles"], data["piles"])
        for key in ("screen", "ranges", "info", "fontSize", "listColumns", "reportsTime"):
            self.assertEqual(reread[key], data[key], key)
        b = self.browser
        self.assertAlmostEqual(float(b.el("meo_jisuanjieguo_Doc").value_of_css_property("font-size")[:-2]),
                               data["fontSize"] * 96 / 72, places=3)

    def test_page_project_is_read_by_the_desktop_with_the_same_lines(self):
        rng = random.Random(23)
        commands = pile_commands(rng, 40) + [
            {"op": "click", "name": "cbt_View"}, {"op": "click", "name": "cbt_sanchu"},
            {"op": "click", "name": "cbt_sanchu"}, {"op": "click", "name": "cbt_Exit"},
            {"op": "set", "name": "cbe_dd", "text": "1350"}, {"op": "mode", "index": 3},
            {"op": "click", "name": "cbt_YouHua"}, {"op": "cell", "row": 0, "column": 2, "text": "2400"},
            {"op": "cell", "row": 4, "column": 1, "text": "9000"}, {"op": "click", "name": "cbt_zhangkai"},
            {"op": "click", "name": "cbt_YHfanhui"}, {"op": "font", "size": 17.25},
            {"op": "info", "info": dict(SAMPLE_INFO, name="页面工程", date="")}]
        b = self.browser
        b.open()
        # Every record step a second apart, so the deleted pile's time is its own.
        b.driver.execute_script("let n = 0; window.pilecalcClock = () => `2026/1/1 ${8 + Math.floor(n / 3600)}:"
                                "${Math.floor(n / 60) % 60}:${String(n++ % 60).padStart(2, '0')}`;")
        got = b.run(commands + [{"op": "saveProject", "file": "页面工程.pilecalc"},
                                {"op": "click", "name": "cbt_View"}, {"op": "snapshot", "memos": True}])
        saved = got[-3]
        self.assertEqual(saved["file"], "页面工程.pilecalc")
        data = json.loads(bytes.fromhex(saved["project"]))
        jsonschema.validate(data, SCHEMA)
        self.assertGreater(len(data["piles"]), 10)
        self.assertNotEqual(data["reportsTime"], data["piles"][-1]["time"])  # the deleted pile's time
        want = desktop([{"op": "openProject", "file": "页面工程.pilecalc", "hex": saved["project"]},
                        {"op": "click", "name": "cbt_View"}, {"op": "snapshot", "memos": True}, {"op": "project"}])
        self.assertTrue(want[0]["opened"], want[0])
        self.assertEqual(want[3]["project"], saved["project"])  # the desktop writes it back unchanged
        for memo in ("meo_jisuanjieguo_Doc", "meo_jisuanjieguo_Xls"):
            self.assertEqual(want[2][memo]["text"], got[-1][memo]["text"])
        self.assertEqual(data["ranges"][0][2], "2400")
        self.assertEqual((data["listColumns"], data["fontSize"], data["info"]["name"]), ("expanded", 17.25, "页面工程"))
        self.assertEqual((data["screen"]["inputs"]["d"], data["screen"]["precision"]), ("1350", 3))

    def test_bad_project_files_are_refused_and_change_nothing(self):
        good = sample_project()
        text = json.dumps(good, ensure_ascii=False, indent=4).encode("utf-8")

        def edited(change):
            data = json.loads(text)
            change(data)
            return json.dumps(data, ensure_ascii=False).encode("utf-8")

        def set_path(data, path, value):
            *head, last = path
            for key in head:
                data = data[key]
            if value is DELETE:
                del data[last]
            else:
                data[last] = value

        def change(path, value):
            return edited(lambda d: set_path(d, path, value))

        rows = [
            ("truncated", text[:len(text) // 2], "文件不完整或已损坏（第 "),
            ("cut after a number", b'{"version": 1', "文件不完整或已损坏（第 14 个字节处：invalid termination by number）"),
            ("two commas", b'{"format": "pilecalc-project",, "version": 1}',
             "文件不完整或已损坏（第 32 个字节处：unterminated object）"),
            ("no colon", b'{"format" "x"}', "文件不完整或已损坏（第 12 个字节处：missing name separator）"),
            ("array without comma", b'[1 2]', "文件不完整或已损坏（第 5 个字节处：missing value separator）"),
            ("bad word", b'{"a": nul, "b": 1}', "文件不完整或已损坏（第 11 个字节处：illegal value）"),
            ("bad escape", b'{"a": "\\u12G4"}', "文件不完整或已损坏（第 12 个字节处：invalid escape sequence）"),
            ("bad UTF-8", b'{"a": "\xe6\xa1"}', "文件不完整或已损坏（第 8 个字节处：invalid UTF8 string）"),
            ("unterminated string", b'{"a": "abc', "文件不完整或已损坏（第 12 个字节处：unterminated string）"),
            ("comma then brace", b'{"a": 1, }', "文件不完整或已损坏（第 11 个字节处：object is missing after a comma）"),
            ("garbage at the end", text + b"x", "文件不完整或已损坏（第 %d 个字节处：garbage at the end of the document）"
             % (len(text) + 1)),
            ("bare number", b"12", "文件不完整或已损坏（第 2 个字节处：illegal value）"),
            ("empty", b"", "文件不完整或已损坏（第 1 个字节处：illegal value）"),
            ("an array", b"[1, 2]", "不是嵌岩桩工程文件"),
            ("another format", change(["format"], "pilecalc-schedule"), "不是嵌岩桩工程文件"),
            ("newer version", change(["version"], 2),
             "文件由较新版本的程序保存（格式版本 2），本程序只能打开版本 1 的工程文件"),
            ("version in text", change(["version"], "1"), "工程文件的版本号无效"),
            ("version 1.5", change(["version"], 1.5), "工程文件的版本号无效"),
            ("version 0", change(["version"], 0), "工程文件的版本号无效"),
            ("separator", change(["decimalSeparator"], ";"), "小数点“;”不是“.”或“,”"),
            ("info missing", change(["info"], DELETE), "缺少“info”项或其类型不符"),
            ("info field", change(["info", "checkedBy"], 3), "缺少“info.checkedBy”项或其类型不符"),
            ("bad date", change(["info", "date"], "2025-02-30"), "日期“2025-02-30”不是 yyyy-MM-dd 形式的日期"),
            ("screen input", change(["screen", "inputs", "weathered"], "true"),
             "缺少“screen.inputs.weathered”项或其类型不符"),
            ("screen precision", change(["screen", "precision"], 7), "“screen.precision”项的值 7 不在 0 到 4 之间"),
            ("ranges rows", change(["ranges"], good["ranges"][:4]), "“ranges”项不是 5 行"),
            ("ranges cells", change(["ranges", 2], ["a", "b"]), "“ranges”第 3 行不是 5 个单元格"),
            ("ranges number", change(["ranges", 1, 3], 500), "“ranges”第 2 行第 4 格不是文字"),
            ("list columns", change(["listColumns"], "wide"), "“listColumns”项的值“wide”无效"),
            ("font size", change(["fontSize"], 30.5), "字体大小 30.5 不在 4 到 24 之间"),
            ("font size text", change(["fontSize"], "12"), "缺少“fontSize”项或其类型不符"),
            ("pile not an object", change(["piles", 1], []), "缺少“piles[1]”项或其类型不符"),
            ("pile input missing", change(["piles", 2, "inputs", "d"], DELETE), "缺少“piles[2].inputs.d”项或其类型不符"),
            ("pile precision", change(["piles", 0, "precision"], 2.5), "“piles[0].precision”项的值 2.5 不在 0 到 4 之间"),
            ("pile name empty", change(["piles", 1, "name"], ""), "第 2 根桩的桩号无效：桩号不能为空"),
            ("pile name line", change(["piles", 1, "name"], "A\nB"), "第 2 根桩的桩号无效：桩号不能含有换行、制表符或控制字符"),
            ("pile name long", change(["piles", 1, "name"], "桩" * 33), "第 2 根桩的桩号无效：桩号不能超过 32 个字符"),
            ("pile time line", change(["piles", 3, "time"], "2025/3/14\n9:00"), "第 4 根桩的计算时间含有换行"),
            ("reports time line", change(["reportsTime"], "a\rb"), "“reportsTime”含有换行"),
            ("pile failing", change(["piles", 2, "inputs", "d"], "abc"), "第 3 根桩（ZH3）：桩身直径数据有错"),
            ("named pile failing", change(["piles", 1, "inputs", "frk"], "0"), "第 2 根桩（承台2#-A）：岩石单轴抗压强度有错"),
            ("depth failing", change(["piles", 4, "inputs", "hr"], "1,5d"), "第 5 根桩（ZH5）：嵌岩深度数据有错"),
            ("more piles than a project holds", edited(lambda d: d.update(piles=d["piles"][:1] * 50001)),
             "文件中有 50001 根桩，工程最多 50000 根桩"),
            ("over 100 MB", text, "文件大于 100 MB"),
        ]
        setup = [{"op": "set", "name": "cbe_dd", "text": "1200"}, {"op": "click", "name": "cbt_compute"},
                 {"op": "set", "name": "cbe_hr", "text": "2.5d"}, {"op": "click", "name": "cbt_compute"},
                 {"op": "click", "name": "cbt_YouHua"}, {"op": "cell", "row": 1, "column": 2, "text": "2.5d"},
                 {"op": "click", "name": "cbt_YHfanhui"}, {"op": "info", "info": SAMPLE_INFO},
                 {"op": "click", "name": "cbt_View"}, {"op": "click", "name": "cbt_Exit"}]
        before = [{"op": "snapshot", "memos": True, "title": True}, {"op": "project"}]
        commands = setup + before
        for label, data, _ in rows:
            open_cmd = {"op": "openProject", "file": "坏文件.pilecalc", "hex": data.hex()}
            if label == "over 100 MB":
                open_cmd["padTo"] = 100 * 1024 * 1024 + 1
            commands += [open_cmd] + before
        got = self.compare(commands)
        reference = got[len(setup):len(setup) + 2]
        for k, (label, _, reason) in enumerate(rows):
            at = len(setup) + 2 + 3 * k
            with self.subTest(row=label):
                self.assertFalse(got[at]["opened"])
                message = got[at]["dialogs"][0]
                self.assertTrue(message.startswith("无法打开工程文件“坏文件.pilecalc”：" + reason), message)
                self.assertEqual(got[at + 1:at + 3], reference)  # the page exactly as it was

    def test_odd_but_sound_files_open_alike(self):
        # What the desktop's reader accepts, the page accepts: a byte-order mark, a raw tab
        # in a text, escaped characters, keys it does not know, a repeated key.
        good = sample_project()
        text = json.dumps(good, ensure_ascii=False, indent=1).encode("utf-8")
        tabbed = text.replace(b'"number": "GC-017"', b'"number": "GC\t017"')
        escaped = text.replace(b'"stage": "\xe6\x96\xbd\xe5\xb7\xa5\xe5\x9b\xbe"', b'"stage": "\\u65bd\\u5de5\\q\\/"')
        extra = text.replace(b'"fontSize"', b'"later": {"x": [1, 2.5e3, null]}, "fontSize": 9, "fontSize"')
        rows = [b"\xef\xbb\xbf" + text, tabbed, escaped, extra]
        commands = []
        for data in rows:
            commands += [{"op": "openProject", "file": "样例.pilecalc", "hex": data.hex()},
                         {"op": "snapshot", "memos": True}, {"op": "project"}]
        got = self.compare(commands)
        for k in range(len(rows)):
            self.assertTrue(got[3 * k]["opened"], got[3 * k])
        self.assertIn("GC\t017", json.loads(bytes.fromhex(got[5]["project"]))["info"]["number"])
        self.assertEqual(json.loads(bytes.fromhex(got[8]["project"]))["info"]["stage"], "施工q/")

    def test_a_dropped_project_file_opens(self):
        b = self.browser
        b.open()
        data = json.dumps(sample_project(), ensure_ascii=False).encode("utf-8")
        answer = b.driver.execute_async_script("""
            const bytes = new Uint8Array(arguments[0]);
            const done = arguments[arguments.length - 1];
            const drop = (name) => {
              const transfer = new DataTransfer();
              transfer.items.add(new File([bytes], name));
              document.getElementById('cbe_dd').dispatchEvent(
                new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
            };
            drop('notes.txt');
            const before = [pilecalcPage.session.state().pileCount, document.title];
            drop('样例.pilecalc');
            pilecalcPage.openDone().then((ok) => done([before, ok, pilecalcPage.session.state().pileCount]));
        """, list(data))
        self.assertEqual(answer, [[0, "嵌岩桩承载力计算 (JTS167-4-2012)"], True, 5])
        self.assertEqual(b.driver.title, "样例.pilecalc - 嵌岩桩承载力计算 (JTS167-4-2012)")

    def test_work_survives_a_reload(self):
        b = self.browser
        b.open()
        b.run([{"op": "set", "name": "cbe_dd", "text": "1200"}, {"op": "click", "name": "cbt_compute"},
               {"op": "set", "name": "cbe_hr", "text": "2.0d"}, {"op": "mode", "index": 0},
               {"op": "click", "name": "cbt_compute"}, {"op": "set", "name": "edt_frk", "text": "33"},
               {"op": "click", "name": "cbt_compute"},
               {"op": "click", "name": "cbt_View"}, {"op": "click", "name": "cbt_sanchu"},
               {"op": "font", "size": 14.5}, {"op": "click", "name": "cbt_Exit"},
               {"op": "click", "name": "cbt_YouHua"}, {"op": "cell", "row": 2, "column": 3, "text": "5.00"},
               {"op": "click", "name": "cbt_YHfanhui"}, {"op": "info", "info": SAMPLE_INFO},
               {"op": "set", "name": "cbe_Gamacr", "text": "1.75"}])
        # Within 2 s of the last change the work is in the browser's storage.
        time.sleep(2)
        stored = b.driver.execute_script("return localStorage.getItem(arguments[0])", STORE_KEY)
        self.assertIsNotNone(stored)
        look = [{"op": "click", "name": "cbt_View"}, {"op": "snapshot", "memos": True, "title": True},
                {"op": "project"}, {"op": "click", "name": "cbt_Exit"}]
        was = b.run(look)
        b.reload()
        now = b.run(look)
        self.assertEqual(kept(now), kept(was))
        data = json.loads(bytes.fromhex(now[2]["project"]))
        self.assertEqual((len(data["piles"]), data["ranges"][2][3], data["fontSize"]), (2, "5.00", 14.5))
        self.assertEqual(data["screen"]["inputs"]["gammaCR"], "1.75")
        # A saved project comes back under its name, and with its unsaved changes marked.
        b.run([{"op": "saveProject", "file": "丙.pilecalc"}, {"op": "set", "name": "cbe_dd", "text": "1400"}])
        b.driver.execute_script("pilecalcPage.storeNow()")
        was = b.run(look)
        self.assertEqual(was[1]["title"], "丙.pilecalc* - 嵌岩桩承载力计算 (JTS167-4-2012)")
        b.reload()
        now = b.run(look + [{"op": "set", "name": "cbe_dd", "text": "1200"}, {"op": "snapshot", "title": True}])
        self.assertEqual(kept(now), kept(was))
        self.assertEqual(now[5]["title"], "丙.pilecalc - 嵌岩桩承载力计算 (JTS167-4-2012)")  # back as saved
        # "新建工程" asks first; "不保存" starts afresh and leaves nothing stored.
        b.run([{"op": "set", "name": "cbe_dd", "text": "1500"}])
        b.el("cbt_GongCheng").click()
        b.el("act_NewProject").click()
        self.assertEqual(b.el("dlg_SaveChanges_text").text, "工程“丙.pilecalc”有未保存的修改，是否保存？")
        b.el("dlg_SaveChanges_cancel").click()
        self.assertEqual(b.driver.execute_script("return pilecalcPage.session.state().pileCount"), 2)
        b.el("cbt_GongCheng").click()
        b.el("act_NewProject").click()
        b.el("dlg_SaveChanges_discard").click()
        fresh = b.run(look)
        self.assertEqual(fresh[1]["title"], "嵌岩桩承载力计算 (JTS167-4-2012)")
        self.assertEqual(json.loads(bytes.fromhex(fresh[2]["project"]))["piles"], [])
        self.assertIsNone(b.driver.execute_script("return localStorage.getItem(arguments[0])", STORE_KEY))

    def test_full_or_disabled_storage_leaves_the_page_working(self):
        stubs = {
            "full": "Storage.prototype.setItem = function () {"
                    " throw new DOMException('full', 'QuotaExceededError'); };",
            "disabled": "Object.defineProperty(window, 'localStorage', { get() {"
                        " throw new DOMException('denied', 'SecurityError'); } });",
        }
        catch_errors = "window.pageErrors = []; addEventListener('error', (e) => pageErrors.push(String(e.message)));"
        commands = [{"op": "set", "name": "cbe_dd", "text": "1200"}, {"op": "click", "name": "cbt_compute"},
                    {"op": "set", "name": "cbe_dd", "text": "1300"}, {"op": "click", "name": "cbt_compute"},
                    {"op": "click", "name": "cbt_View"}, {"op": "click", "name": "cbt_sanchu"},
                    {"op": "click", "name": "cbt_Exit"}, {"op": "click", "name": "cbt_YouHua"},
                    {"op": "cell", "row": 0, "column": 1, "text": "900"}, {"op": "click", "name": "cbt_YHfanhui"},
                    {"op": "set", "name": "cbe_dd", "text": "1000"}, {"op": "click", "name": "cbt_compute"},
                    {"op": "click", "name": "cbt_View"}, {"op": "snapshot", "memos": True}]
        want = desktop(commands)
        for label, stub in stubs.items():
            with self.subTest(storage=label):
                b = self.browser
                b.open(before_scripts=[catch_errors, stub])
                got = b.run(commands)
                time.sleep(1.2)
                b.driver.execute_script("pilecalcPage.storeNow()")
                self.assertEqual(normalise(got[-1]), normalise(want[-1]))
                self.assertFalse(b.driver.execute_script("return pilecalcPage.project.storageWorks"))
                self.assertEqual(b.driver.execute_script("return window.pageErrors"), [])
                self.assertTrue(b.el("dlg_message").get_attribute("hidden"))
                # Saving a project still works: it is a download.
                saved = b.run([{"op": "saveProject", "file": "丁.pilecalc"}])[0]
                self.assertEqual(len(json.loads(bytes.fromhex(saved["project"]))["piles"]), 2)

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

    def test_large_project_opens_and_is_kept(self):
        rng = random.Random(24)
        data = sample_project()
        data["piles"] = [{"name": "ZH%d" % (k + 1),
                          "inputs": sample_inputs(str(rng.randrange(800, 2600)), "%.1fd" % rng.uniform(1, 4),
                                                  "%.2f" % rng.uniform(10, 60)),
                          "precision": rng.randrange(5), "time": "2025/3/14 %d:%02d:%02d" % (9 + k // 3600,
                                                                                           k // 60 % 60, k % 60)}
                         for k in range(10000)]
        data["reportsTime"] = data["piles"][-1]["time"]
        b = self.browser
        b.open()
        figures = b.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const bytes = new TextEncoder().encode(arguments[0]);
            const input = document.getElementById('fil_OpenProject');
            const transfer = new DataTransfer();
            transfer.items.add(new File([bytes], 'big.pilecalc'));
            input.files = transfer.files;
            const t0 = performance.now();
            input.dispatchEvent(new Event('change'));
            pilecalcPage.openDone().then((ok) => {
              const t1 = performance.now();
              const d = document.getElementById('cbe_dd');
              d.value = '1234';
              d.dispatchEvent(new Event('input'));
              const t2 = performance.now();
              pilecalcPage.storeNow();
              const t3 = performance.now();
              done({ok, open: t1 - t0, store: t3 - t2, piles: pilecalcPage.session.state().pileCount,
                    kept: (localStorage.getItem('pilecalc.work') || '').length});
            });
        """, json.dumps(data, ensure_ascii=False, indent=4))
        FIGURES.update({"open a 10,000-pile project (ms)": figures["open"],
                        "keep a 10,000-pile project in the storage (ms)": figures["store"]})
        self.assertTrue(figures["ok"])
        self.assertEqual(figures["piles"], 10000)
        self.assertGreater(figures["kept"], 3000000)
        self.assertLess(figures["open"], 3000)
        self.assertLess(figures["store"], 1000)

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
    with open(os.path.join(HERE, "..", "..", "docs", "project.schema.json"), encoding="utf-8") as f:
        SCHEMA = json.load(f)
    REFERENCE = os.path.abspath(sys.argv[2])
    program = unittest.main(argv=[sys.argv[0]] + sys.argv[3:], exit=False, verbosity=2)
    if FIGURES:
        print("Performance: " + json.dumps(FIGURES, ensure_ascii=False))
    sys.exit(0 if program.result.wasSuccessful() else 1)
