// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition of the calculator: the window's three layers and its about box
// as one page. Every element carries its design name as id; the core (WebAssembly,
// the same engine/reports/optimisation sources as the desktop) gives every figure,
// message and report line, and this script only moves texts between the elements
// and the core, as the desktop window does with its controls.
//
//   input events -> change reactions (checks by the core) -> status line, colours
//   "计算" -> core.computePileTexts -> outputs, status -> session.record (book, table)
//   "★" layer: ranges grid -> session.startBatch/stepBatch/finishBatch -> virtual list
"use strict";

(function () {
  const RED = "#ff0000";
  const MAGENTA = "#ff00ff";
  const BLACK = "#000000";
  const ROW_HEIGHT = 26; // design units of a result list row

  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);
  // The browser's language decides the decimal separator (a period is always read too),
  // as the system locale does on the desktop; ?lang= picks another for a test.
  const lang = params.get("lang") || navigator.language || "zh-CN";
  const sep = (1.5).toLocaleString(lang).charAt(1) || ".";

  let core = null;
  let session = null;
  const state = {
    optimisationMode: 0,
    viewerPage: 1, // 1 the calculation book, 2 the summary table
    memosStale: true,
    batchRunning: false,
    stopRequested: false,
    folded: true,
  };

  // ---- the design scaled to the viewport ----------------------------------------------
  function fit() {
    const view = $("viewport");
    const scale = Math.min(view.clientWidth / 330, view.clientHeight / 692);
    const win = $("MainWindow");
    win.style.transform = `scale(${scale})`;
    win.style.left = `${Math.max(0, (view.clientWidth - 330 * scale) / 2)}px`;
    win.style.top = `${Math.max(0, (view.clientHeight - 692 * scale) / 2)}px`;
    const about = $("AboutWindow");
    const aboutScale = Math.min(scale, window.innerWidth / 270, window.innerHeight / 340);
    about.style.transform = `scale(${aboutScale})`;
    about.style.left = `${(window.innerWidth - 260 * aboutScale) / 2}px`;
    about.style.top = `${(window.innerHeight - 330 * aboutScale) / 2}px`;
    refreshList(0);
    refreshList(1);
  }

  // ---- small helpers ------------------------------------------------------------------
  function show(el, on) { el.hidden = !on; }
  function setColour(el, colour) { el.style.color = colour; }
  function timeText() {
    if (window.pilecalcClock) return window.pilecalcClock();
    const now = new Date();
    return `${now.toLocaleDateString(lang)} ${now.toLocaleTimeString(lang)}`;
  }
  // The desktop's error report ends a message with a period.
  function showError(message) {
    showMessage(message && message.charCodeAt(message.length - 1) > 46 ? `${message}.` : message);
  }
  function showMessage(text) {
    $("dlg_text").textContent = text;
    show($("dlg_message"), true);
    $("dlg_ok").focus();
  }

  // Writes an input's text as another part of the window does (the batch run, the
  // pick-back): the change reaction runs only when the text really changes.
  function putInput(el, text) {
    if (el.value === text) return;
    el.value = text;
    reactions[el.id]();
    projectChanged();
  }
  function putChecked(on) {
    const box = $("ckb_zhongfenghua");
    if (box.checked === on) return;
    box.checked = on;
    reactions.ckb_zhongfenghua();
    projectChanged();
  }

  // ---- main layer ---------------------------------------------------------------------
  const OUTPUTS = ["edt_kesais", "edt_kesaip", "edt_Qrs", "edt_Qrp", "edt_Qrk", "edt_ra"];
  const CONTROL_OF_FIELD = { d: "cbe_dd", hr: "cbe_hr", frk: "edt_frk", reduction: "cbe_zhongfenghua", gammaCR: "cbe_Gamacr" };

  function inputs() {
    return {
      d: $("cbe_dd").value,
      hr: $("cbe_hr").value,
      frk: $("edt_frk").value,
      weathered: $("ckb_zhongfenghua").checked,
      reduction: $("cbe_zhongfenghua").value,
      gammaCR: $("cbe_Gamacr").value,
    };
  }
  function precisionMode() { return $("popbox_jingdu").selectedIndex; }

  function showStatus(text, colour) {
    show($("img_Logo"), false);
    show($("lb_shuoming"), true);
    setColour($("lb_shuoming"), colour);
    $("lb_shuoming").textContent = text;
  }
  function reportFailure(message, control) {
    showStatus(message, RED);
    if (control) setColour(control, RED);
    setColour($("lb_YHxingxi"), RED);
    $("lb_YHxingxi").textContent = core.runAbortedMessage;
  }
  // The checks colour the inputs one by one: what passed before a failure stays coloured.
  function applyReading(r) {
    if (r.passedD) { setColour($("cbe_dd"), BLACK); $("lb_shuoming").textContent = ""; }
    if (r.passedHr) { setColour($("cbe_hr"), BLACK); $("lb_shuoming").textContent = ""; }
    if (r.passedFrk) {
      showStatus(r.hardness, BLACK);
      setColour($("edt_frk"), BLACK);
      if (r.lowStrengthHint) {
        showStatus(r.lowStrengthMessage, MAGENTA);
        setColour($("edt_frk"), MAGENTA);
      }
    }
    if (!r.readingOk) {
      const id = CONTROL_OF_FIELD[r.failureField];
      reportFailure(r.failureMessage, id ? $(id) : null);
      return;
    }
    if (r.gammaHint) {
      showStatus(r.gammaMessage, MAGENTA);
      setColour($("cbe_Gamacr"), MAGENTA);
    }
  }

  function runCompute() {
    const r = core.computePileTexts(inputs(), precisionMode(), sep);
    applyReading(r);
    if (!r.readingOk) return false;
    if (!r.ok) {
      reportFailure(r.failureMessage, null);
      return false;
    }
    OUTPUTS.forEach((id, k) => { $(id).value = r.outputs[k]; });
    $("lb_Qrs").textContent = r.sideLabel;
    $("lb_Qrp").textContent = r.endLabel;
    recordPile();
    return true;
  }

  function recordPile() {
    if (state.optimisationMode !== 0) return; // optimisation piles leave no trace
    session.record(inputs(), precisionMode(), timeText(), sep);
    state.memosStale = true;
    if (!$("JieGuo_DocLayer").hidden) refreshMemos();
    show($("cbt_View"), true);
    show($("cbt_compute"), false);
    $("cbt_Save").disabled = false;
    show($("popbox_jingdu"), false);
    $("cbt_sanchu").disabled = false;
    recordChanged();
    projectChanged();
  }

  function blankOutputs(coefficients, forces, designValue) {
    if (coefficients) { $("edt_kesais").value = ""; $("edt_kesaip").value = ""; }
    if (forces) { $("edt_Qrs").value = ""; $("edt_Qrp").value = ""; $("edt_Qrk").value = ""; }
    if (designValue) $("edt_ra").value = "";
  }
  function resetShareLabels() {
    $("lb_Qrs").textContent = core.sideCaption;
    $("lb_Qrp").textContent = core.endCaption;
  }
  function bringBackCompute() {
    $("cbt_compute").disabled = false;
    show($("cbt_compute"), true);
    show($("cbt_View"), false);
  }
  function markChecked(control, check) {
    if (check.tone === "passed") {
      $("lb_shuoming").textContent = ""; // shown or hidden as it was
      setColour(control, BLACK);
    } else {
      showStatus(check.message, check.tone === "failed" ? RED : MAGENTA);
      setColour(control, check.tone === "failed" ? RED : MAGENTA);
    }
  }

  const reactions = {
    cbe_dd() {
      blankOutputs(true, true, true); resetShareLabels(); bringBackCompute();
      markChecked($("cbe_dd"), core.checkDiameter($("cbe_dd").value, sep));
    },
    cbe_hr() { // the depth is checked by the next computation, which knows d
      blankOutputs(true, true, true); resetShareLabels(); bringBackCompute();
    },
    edt_frk() { // frk changes no coefficient
      blankOutputs(false, true, true); resetShareLabels(); bringBackCompute();
      markChecked($("edt_frk"), core.checkStrength($("edt_frk").value, sep));
    },
    ckb_zhongfenghua() {
      blankOutputs(true, true, true); resetShareLabels(); bringBackCompute();
      $("cbe_zhongfenghua").disabled = !$("ckb_zhongfenghua").checked;
    },
    cbe_zhongfenghua() {
      blankOutputs(true, true, true); resetShareLabels(); bringBackCompute();
      markChecked($("cbe_zhongfenghua"), core.checkReduction($("cbe_zhongfenghua").value, sep));
    },
    cbe_Gamacr() { // γcR divides only Qcd
      blankOutputs(false, false, true); bringBackCompute();
      markChecked($("cbe_Gamacr"), core.checkGamma($("cbe_Gamacr").value, sep));
    },
  };

  // ---- results viewer ---------------------------------------------------------------
  function applyFontSize() {
    const size = `${$("tcb_meoFontSize").value}pt`;
    $("meo_jisuanjieguo_Xls").style.fontSize = size;
    $("meo_jisuanjieguo_Doc").style.fontSize = size;
  }
  function refreshMemos() {
    $("meo_jisuanjieguo_Doc").value = session.text(1);
    $("meo_jisuanjieguo_Xls").value = session.text(2);
    for (const id of ["meo_jisuanjieguo_Doc", "meo_jisuanjieguo_Xls"]) {
      $(id).scrollTop = 0;
      $(id).setSelectionRange(0, 0);
    }
    state.memosStale = false;
  }
  function showViewerPage(page) {
    state.viewerPage = page;
    const book = page === 1;
    show($("meo_jisuanjieguo_Doc"), book);
    show($("meo_jisuanjieguo_Xls"), !book);
    $("cbt_Save").disabled = !(session.state().unsaved & page);
    $("cbt_PageBook").textContent = book ? "1" : "2";
  }
  function deleteLast() {
    const onlyPile = session.state().pileCount <= 1;
    session.deleteLast();
    recordChanged();
    projectChanged();
    if (onlyPile) {
      $("meo_jisuanjieguo_Doc").value = "";
      $("meo_jisuanjieguo_Xls").value = "";
      state.memosStale = false;
      $("cbt_Save").disabled = true;
      $("cbt_sanchu").disabled = true;
      return;
    }
    // Both texts now differ from any file saved before: "保存" offers them again.
    $("cbt_Save").disabled = false;
    refreshMemos();
  }

  function download(bytes, fileName) {
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const a = document.createElement("a");
    a.href = url;
    a.download = fileName;
    state.lastDownloadName = fileName;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }
  const FILES = {
    1: "嵌岩桩计算书(依据JTS167-4-2012)_文本.txt",
    2: "嵌岩桩计算书(依据JTS167-4-2012)_表格.txt",
    raw: "嵌岩桩优化计算原始结果(依据JTS167-4-2012)_表格.txt",
    filtered: "嵌岩桩优化计算筛选结果(依据JTS167-4-2012)_表格.txt",
  };
  function encoding() {
    return (state.optimisationMode ? $("popbox_YHbianma") : $("popbox_bianma")).value;
  }
  // The browser grants the download at once, as the desktop's permission service does.
  function saveResultFiles() {
    if (state.optimisationMode) {
      saveOptimisationList();
      return;
    }
    const page = state.viewerPage;
    download(session.reportBytes(page, encoding()), FILES[page]);
    session.markSaved(page);
    $("cbt_Save").disabled = true;
  }

  // Print: the text on screen on a fixed character grid (an ideograph two columns), as
  // large as lets its widest line fit the page; the book portrait, the table landscape.
  function displayWidth(line) {
    let width = 0;
    for (let i = 0; i < line.length; ++i) {
      const c = line.charCodeAt(i);
      width += c >= 0x1000 && c <= 0x9fa5 ? 2 : 1;
    }
    return width;
  }
  function printPage() {
    const book = state.viewerPage === 1;
    if (state.memosStale) refreshMemos();
    const text = (book ? $("meo_jisuanjieguo_Doc") : $("meo_jisuanjieguo_Xls")).value;
    const widest = Math.max(1, ...text.split("\n").map(displayWidth));
    const usable = book ? 186 : 273; // mm inside 12 mm margins of A4
    const size = Math.min(12 * 0.3528, (usable / widest) * 2); // mm: an ideograph is 1 em
    $("printpage").textContent = `@page { size: A4 ${book ? "portrait" : "landscape"}; margin: 12mm; }`;
    $("printout").style.fontSize = `${Math.floor(size * 1000) / 1000}mm`;
    $("printout").textContent = text;
    window.print();
  }

  // ---- optimisation layer -------------------------------------------------------------
  const RANGES = [
    ["桩身直径 d(mm)", "1000", "2000", "500", "桩径取值范围"],
    ["嵌岩深度 hr(mm)", "1.0d", "3.0d", "1.0d", "也可直接输入数值(不可混用)"],
    ["岩石强度 frk(MPa)", "30.00", "50.00", "10.00", "岩石单轴抗压强度标准值应大于0"],
    ["", "", "", "", ""],
    ["筛选 Qcd(kN)", "10000", "15000", "", "输入0不起控制作用"],
  ];
  const isRangeCell = (column, row) => row >= 0 && row <= 2 && column >= 1 && column <= 3;
  const isFilterCell = (column, row) => row === 4 && (column === 1 || column === 2);
  function rangesCell(row, column) { return $("Grid1_Youhuaxuanxiang").tBodies[0].rows[row].cells[column]; }

  function createRangesGrid() {
    const body = $("Grid1_Youhuaxuanxiang").tBodies[0];
    RANGES.forEach((texts, row) => {
      const tr = body.insertRow();
      texts.forEach((text, column) => {
        const td = tr.insertCell();
        td.className = `c${column}`;
        td.textContent = text;
        if (isRangeCell(column, row) || isFilterCell(column, row)) {
          td.contentEditable = "true";
          td.spellcheck = false;
          let before = text;
          let cancelled = false;
          td.addEventListener("focus", () => {
            before = td.textContent;
            cancelled = false;
            const range = document.createRange();
            range.selectNodeContents(td);
            getSelection().removeAllRanges();
            getSelection().addRange(range);
          });
          td.addEventListener("keydown", (e) => {
            if (e.key === "Enter") { e.preventDefault(); td.blur(); }
            if (e.key === "Escape") { e.preventDefault(); cancelled = true; td.textContent = before; td.blur(); }
          });
          // The cell keeps one line of plain text.
          td.addEventListener("input", () => {
            if (td.childNodes.length !== 1 || td.firstChild.nodeType !== Node.TEXT_NODE) {
              td.textContent = td.textContent.replace(/[\r\n]/g, "");
            }
          });
          td.addEventListener("blur", () => { if (!cancelled) rangesEditingDone(column, row); });
        }
      });
    });
  }
  function rangesEditingDone(column, row) {
    if (isRangeCell(column, row)) $("cbt_YHcompute").disabled = false;
    else if (isFilterCell(column, row)) $("cbt_YHsaixuan").disabled = false;
    projectChanged();
  }

  // The two result lists: only the rows in view exist as elements.
  const LISTS = [
    { table: "Grid2_Youhuajieguo", box: "Grid2_box", prefix: "Grid2", selected: -1, size: 0 },
    { table: "Grid3_Youhuasaixuan", box: "Grid3_box", prefix: "Grid3", selected: -1, size: 0 },
  ];
  const COLUMN_NAMES = [
    "01_Str_YHzhuangbianhao", "02_Str_YHzhuangD", "03_Str_YHRa", "04_Str_YHzhuangHr", "05_Str_YHfrk",
    "06_Str_YHzfh", "07_Str_YHzhejianxs", "08_Str_YHsjb", "09_Str_YHkesais", "10_Str_YHQrs", "11_Str_YHQrsper",
    "12_Str_YHkesaip", "13_Str_YHQrp", "14_Str_YHQrpper", "15_Str_YHQrk", "16_Str_YHGamacr", "17_Str_YHBeizhu",
  ];
  const columnWidth = (c) => (c === 2 ? 80 : c === 16 ? 120 : 70);
  function columnClass(c) { return `c${c}${c > 2 ? " fold" : ""}`; }

  function createResultLists() {
    LISTS.forEach((list, which) => {
      const table = $(list.table);
      const head = table.tHead.rows[0];
      let width = 0;
      for (let c = 0; c < 17; ++c) {
        const th = document.createElement("th");
        const name = which === 1 && c === 15 ? "16_Str_YHgamacr" : COLUMN_NAMES[c];
        th.id = `${list.prefix}_${name}`;
        th.className = columnClass(c);
        th.style.width = `${columnWidth(c)}px`;
        th.textContent = core.resultHeader(c);
        th.addEventListener("click", () => headerClick(which, c));
        head.appendChild(th);
        width += columnWidth(c);
      }
      table.dataset.fullWidth = width;
      $(list.box).addEventListener("scroll", () => renderRows(which));
      table.tBodies[0].addEventListener("click", (e) => {
        const tr = e.target.closest("tr[data-row]");
        if (!tr) return;
        list.selected = Number(tr.dataset.row);
        // The rows stay in place (a double click needs both clicks on the same row).
        for (const row of table.tBodies[0].rows) row.classList.toggle("selected", row === tr);
      });
      table.tBodies[0].addEventListener("dblclick", (e) => {
        const tr = e.target.closest("tr[data-row]");
        if (tr && !state.batchRunning) pickBack(which, Number(tr.dataset.row));
      });
    });
    applyColumnToggle();
  }

  // A list of a million rows would be taller than a browser draws: beyond this the
  // scroll position is mapped onto the rows proportionally.
  const MAX_SCROLL_HEIGHT = 8000000;
  function renderRows(which) {
    const list = LISTS[which];
    const table = $(list.table);
    const box = $(list.box);
    const body = table.tBodies[0];
    const n = list.size;
    const viewRows = Math.ceil(box.clientHeight / ROW_HEIGHT) + 2;
    const full = n * ROW_HEIGHT;
    const compressed = full > MAX_SCROLL_HEIGHT;
    const height = Math.min(full, MAX_SCROLL_HEIGHT);
    let first = Math.floor(box.scrollTop / ROW_HEIGHT);
    if (compressed) {
      // The whole scroll range spans the rows: at its end the last rows are in view
      // (the header row above them takes one row's height).
      const inView = Math.max(1, Math.floor(box.clientHeight / ROW_HEIGHT) - 1);
      const fraction = box.scrollTop / Math.max(1, height + ROW_HEIGHT - box.clientHeight);
      first = Math.round(Math.min(1, fraction) * Math.max(0, n - inView));
    }
    first = Math.max(0, Math.min(first, Math.max(0, n - 1)));
    const count = Math.min(viewRows, n - first);
    const rows = count > 0 ? session.listRows(which, first, count) : [];
    const frag = document.createDocumentFragment();
    const top = compressed ? Math.max(0, Math.min(box.scrollTop, height - count * ROW_HEIGHT)) : first * ROW_HEIGHT;
    const spacer = (h) => {
      const tr = document.createElement("tr");
      tr.className = "spacer";
      const td = document.createElement("td");
      td.colSpan = 17;
      td.style.height = `${h}px`;
      tr.appendChild(td);
      return tr;
    };
    if (top > 0) frag.appendChild(spacer(top));
    rows.forEach((cells, k) => {
      const tr = document.createElement("tr");
      tr.dataset.row = first + k;
      if (first + k === list.selected) tr.className = "selected";
      cells.forEach((text, c) => {
        const td = document.createElement("td");
        td.className = columnClass(c);
        td.textContent = text;
        tr.appendChild(td);
      });
      frag.appendChild(tr);
    });
    const rest = height - top - count * ROW_HEIGHT;
    if (rest > 0) frag.appendChild(spacer(rest));
    body.replaceChildren(frag);
  }
  function refreshList(which) {
    if (!session) return;
    LISTS[which].size = session.listSize(which);
    renderRows(which);
  }
  function resetList(which) {
    LISTS[which].selected = -1;
    $(LISTS[which].box).scrollTop = 0;
    refreshList(which);
  }
  function showList(which, on) {
    show($(LISTS[which].table), on);
    show($(LISTS[which].box), on);
  }
  function setKeyHeaders(which, dHeader, QcdHeader) {
    const head = $(LISTS[which].table).tHead.rows[0];
    head.cells[1].textContent = dHeader;
    head.cells[2].textContent = QcdHeader;
  }
  function showInfo(text) {
    setColour($("lb_YHxingxi"), BLACK);
    $("lb_YHxingxi").textContent = text;
  }

  function batchSettings() {
    return {
      weathered: $("ckb_zhongfenghua").checked,
      reduction: $("cbe_zhongfenghua").value,
      gammaCR: $("cbe_Gamacr").value,
      mode: precisionMode(),
      sep,
    };
  }

  // While a run computes, "计算" reads "停止" and every other control of the layer rests.
  const RUN_LOCKED = ["Grid1_Youhuaxuanxiang", "cbt_zhangkai", "cbt_YHsaixuan", "cbt_YHsave", "cbt_YHfanhui"];
  function lockLayer() {
    const saved = { compute: $("cbt_YHcompute").disabled, text: $("cbt_YHcompute").textContent, others: {} };
    for (const id of RUN_LOCKED) {
      const el = $(id);
      if (id === "Grid1_Youhuaxuanxiang") {
        saved.others[id] = el.style.pointerEvents;
        el.style.pointerEvents = "none";
      } else {
        saved.others[id] = el.disabled;
        el.disabled = true;
      }
    }
    $("cbt_YHcompute").textContent = "停止";
    $("cbt_YHcompute").disabled = false;
    show($("lb_huzhu"), false);
    show($("pb_YH_jingdu"), true);
    setColour($("lb_YHxingxi"), BLACK);
    state.batchRunning = true;
    return saved;
  }
  function unlockLayer(saved) {
    state.batchRunning = false;
    $("cbt_YHcompute").textContent = saved.text;
    $("cbt_YHcompute").disabled = saved.compute;
    for (const id of RUN_LOCKED) {
      if (id === "Grid1_Youhuaxuanxiang") $(id).style.pointerEvents = saved.others[id];
      else $(id).disabled = saved.others[id];
    }
    show($("pb_YH_jingdu"), false);
    show($("lb_huzhu"), true);
  }

  const QUIET_RUN_MS = 150;
  const SLICE_MS = 30;
  const PROGRESS_EVERY_MS = 250;

  // Returns a promise that settles when the run is over (tests wait for it).
  function batchRun() {
    if (state.batchRunning) {
      state.stopRequested = true;
      return Promise.resolve();
    }
    showList(0, true);
    showList(1, false);
    $("lb_YHxingxi").textContent = "";
    state.optimisationMode = 1;
    const cells = [];
    for (let row = 0; row < 3; ++row) for (let column = 1; column <= 3; ++column) cells.push(rangesCell(row, column).textContent);
    const start = session.startBatch(cells, batchSettings());
    resetList(0);
    resetList(1);
    if (start.refused === "notANumber") {
      showError(start.message);
      return Promise.resolve();
    }
    if (start.refused) {
      setColour($("lb_YHxingxi"), RED);
      $("lb_YHxingxi").textContent = start.message;
      return Promise.resolve();
    }
    show($("img_Logo"), false);
    show($("lb_shuoming"), true);
    $("pb_YH_jingdu").value = 0;
    const before = { d: $("cbe_dd").value, hr: $("cbe_hr").value, frk: $("edt_frk").value };
    if (session.stepBatch(QUIET_RUN_MS)) {
      finishBatch(before);
      return Promise.resolve();
    }
    state.stopRequested = false;
    const saved = lockLayer();
    let shown = -Infinity;
    return new Promise((resolve) => {
      const slice = () => {
        const now = performance.now();
        if (now - shown >= PROGRESS_EVERY_MS) {
          $("lb_YHxingxi").textContent = session.runningText();
          $("pb_YH_jingdu").value = Math.trunc(session.batchPercent());
          shown = now;
        }
        const done = state.stopRequested || session.stepBatch(SLICE_MS);
        if (!done) {
          setTimeout(slice, 0);
          return;
        }
        state.stopRequested = false;
        unlockLayer(saved);
        finishBatch(before);
        resolve();
      };
      setTimeout(slice, 0);
    });
  }

  // The main layer ends as computing the combinations one by one leaves it: the last
  // two (or the rejected one and its predecessor) go through the compute handler.
  function finishBatch(before) {
    const f = session.finishBatch(before);
    for (const texts of f.replay) {
      putInput($("cbe_dd"), texts.d);
      putInput($("cbe_hr"), texts.hr);
      putInput($("edt_frk"), texts.frk);
      runCompute();
    }
    if (f.textsChanged) bringBackCompute();
    resetList(0);
    if (f.stopped) {
      $("pb_YH_jingdu").value = Math.trunc(f.percent);
      return;
    }
    $("pb_YH_jingdu").value = 0;
    setColour($("lb_YHxingxi"), BLACK);
    $("lb_YHxingxi").textContent = f.message;
    if (f.cancelled) {
      $("cbt_YHsaixuan").disabled = !(f.rows > 0);
      $("cbt_YHsave").disabled = !(f.rows > 0);
    } else if (f.rows === 0) {
      $("cbt_YHcompute").disabled = true;
    } else {
      $("cbt_YHcompute").disabled = true;
      $("cbt_YHsaixuan").disabled = false;
      $("cbt_YHsave").disabled = false;
    }
    for (const which of [0, 1]) setKeyHeaders(which, core.resultHeader(1), core.resultHeader(2));
  }

  function filterRun() {
    const f = session.filter(rangesCell(4, 1).textContent, rangesCell(4, 2).textContent, sep);
    if (f.error) {
      showError(f.error);
      return;
    }
    showList(1, true);
    showList(0, false);
    $("lb_YHxingxi").textContent = "";
    resetList(1);
    showInfo(f.message);
    $("cbt_YHsave").disabled = f.rows === 0;
    $("cbt_YHsaixuan").disabled = true;
    setKeyHeaders(1, f.dHeader, f.QcdHeader);
  }

  function headerClick(which, column) {
    if (state.batchRunning) return;
    const o = session.headerClick(which, column);
    showInfo(o.message);
    if (o.reordered) {
      $("cbt_YHsave").disabled = false;
      setKeyHeaders(which, o.dHeader, o.QcdHeader);
    }
    if (o.selectFirstRow) {
      LISTS[which].selected = 0;
      $(LISTS[which].box).scrollTop = 0;
    }
    refreshList(which);
  }

  // A listed pile's inputs go back into the main layer in the order d, hr, frk, box,
  // reduction; each write that changes a value runs that input's change reaction.
  function pickBack(which, row) {
    if (row < 0 || row >= LISTS[which].size) return;
    const cells = session.listRows(which, row, 1)[0];
    putInput($("cbe_dd"), cells[1]);
    putInput($("cbe_hr"), cells[3]);
    putInput($("edt_frk"), cells[4]);
    putChecked(cells[5] === "是");
    putInput($("cbe_zhongfenghua"), cells[6]);
    leaveOptimisation();
  }

  function applyColumnToggle() {
    $("Grid1_Youhuaxuanxiang").classList.toggle("nodescription", Boolean(state.descriptionHidden));
    for (const list of LISTS) {
      const table = $(list.table);
      table.classList.toggle("folded", state.folded);
      let width = 0;
      for (let c = 0; c < 17; ++c) if (!state.folded || c <= 2) width += columnWidth(c);
      table.style.width = `${width}px`;
    }
  }
  function columnToggle() {
    state.folded = !state.folded;
    state.descriptionHidden = state.folded;
    applyColumnToggle();
    $("cbt_zhangkai").textContent = state.folded ? "展开" : "折叠";
    projectChanged();
  }

  function saveOptimisationList() {
    const targets = [
      { which: 0, file: FILES.raw },
      { which: 1, file: FILES.filtered },
    ];
    for (const t of targets) {
      if ($(LISTS[t.which].table).hidden || LISTS[t.which].size === 0) continue;
      download(session.listBytes(t.which, timeText(), encoding()), t.file);
      $("cbt_YHsave").disabled = true;
      return;
    }
  }

  // ---- layers ---------------------------------------------------------------------------
  function enterOptimisation() {
    show($("MainFormLayer"), false);
    show($("YouHuaFormLayer"), true);
    state.optimisationMode = 1;
    refreshList(0);
    refreshList(1);
  }
  function leaveOptimisation() {
    show($("MainFormLayer"), true);
    show($("YouHuaFormLayer"), false);
    state.optimisationMode = 0;
  }
  function openViewer() {
    show($("MainFormLayer"), false);
    show($("JieGuo_DocLayer"), true);
    if (state.memosStale) refreshMemos();
  }
  function closeViewer() {
    show($("MainFormLayer"), true);
    show($("JieGuo_DocLayer"), false);
  }
  function leave() {
    if (session.state().unsaved !== 0 && !window.confirm("计算结果尚未保存，确定退出吗？")) return;
    state.leaving = true;
    window.close();
    // A tab the script did not open stays: the page then rests blank, as after an exit.
    setTimeout(() => { document.body.replaceChildren(); }, 100);
  }

  // ---- projects ---------------------------------------------------------------------------
  // A project is the session as the desktop keeps it in a .pilecalc file: the piles as
  // typed (the core records them again on opening), the inputs on screen and their
  // precision, the ranges grid, the column toggle, the viewer's font size and the
  // project's information. The page opens such a file chosen by the user, downloads it on
  // save, and keeps the session in the browser's storage so a closed tab loses nothing.
  const ProjectFile = window.pilecalcProjectFile;
  const BASE_TITLE = document.title;
  const UNTITLED = "未命名工程";
  const STORE_KEY = "pilecalc.work";
  // The storage is written within 2 s of a change: a second lets a burst of edits settle.
  const STORE_DELAY_MS = 1000;
  const INFO_FIELDS = [
    ["name", "edt_GongChengMingCheng"], ["number", "edt_GongChengBianHao"], ["designer", "edt_SheJiDanWei"],
    ["stage", "edt_SheJiJieDuan"], ["calculatedBy", "edt_JiSuan"], ["checkedBy", "edt_JiaoHe"],
    ["approvedBy", "edt_ShenHe"],
  ];
  const project = {
    fileName: "", // the project's file: the one opened or last saved; empty for one never saved
    saved: "", // the session as its file holds it (or as the page started, for one never saved)
    startProject: null,
    info: { name: "", number: "", designer: "", stage: "", calculatedBy: "", checkedBy: "", approvedBy: "", date: "" },
    pileSep: sep, // the separator the recorded piles were typed with
    storeTimer: 0,
    stored: null, // what the storage holds now, as written
    storageWorks: true,
    lastOpen: null,
    questionOpen: false,
    // The record's piles as a project keeps them, taken from the core once per change of
    // the record (a keystroke must not copy ten thousand piles).
    recordVersion: 0,
    piles: { version: -1, piles: [], reportsTime: "" },
  };
  function recordChanged() { project.recordVersion += 1; }
  function savedPiles() {
    if (project.piles.version !== project.recordVersion) {
      const count = session.state().pileCount;
      project.piles = {
        version: project.recordVersion,
        piles: count ? session.savedPiles() : [],
        reportsTime: session.reportsTime(),
      };
    }
    return project.piles;
  }

  function currentProject() {
    const record = savedPiles();
    const ranges = [];
    for (let r = 0; r < 5; ++r) {
      const row = [];
      for (let c = 0; c < 5; ++c) row.push(rangesCell(r, c).textContent);
      ranges.push(row);
    }
    return {
      // Piles typed under another separator keep theirs: their texts read only with it.
      decimalSeparator: record.piles.length ? project.pileSep : sep,
      info: { ...project.info },
      screen: { inputs: inputs(), precision: precisionMode() },
      ranges,
      listColumns: state.folded ? "folded" : "expanded",
      fontSize: Number($("tcb_meoFontSize").value),
      piles: record.piles,
      reportsTime: record.reportsTime,
    };
  }
  function projectModified() { return JSON.stringify(currentProject()) !== project.saved; }

  function updateTitle() {
    document.title = project.fileName
      ? `${project.fileName}${projectModified() ? "*" : ""} - ${BASE_TITLE}` : BASE_TITLE;
  }
  let titlePending = false;
  function projectChanged() {
    if (!session) return;
    if (!titlePending) {
      titlePending = true;
      setTimeout(() => { titlePending = false; updateTitle(); }, 0);
    }
    if (!project.storeTimer) project.storeTimer = setTimeout(storeNow, STORE_DELAY_MS);
  }

  // ---- the browser's storage ----
  // The session goes into the storage as a project file with its file name (STORE_KEY),
  // whether it has unsaved changes (".state") and the saved state it is compared with
  // (".saved"); plain texts, so a large project is not escaped once more. A session as
  // the page starts it leaves nothing there. Storage that is full, disabled or refused
  // costs the keeping, never the page.
  const STATE_KEY = `${STORE_KEY}.state`;
  const SAVED_KEY = `${STORE_KEY}.saved`;
  function storeNow() {
    clearTimeout(project.storeTimer);
    project.storeTimer = 0;
    if (!session) return;
    const current = currentProject();
    const text = JSON.stringify(current);
    const modified = text !== project.saved;
    const keep = Boolean(project.fileName) || text !== JSON.stringify(project.startProject);
    const file = keep ? ProjectFile.projectText({ ...current, recovery: { projectPath: project.fileName } }) : null;
    const stored = project.stored || {};
    if (file === stored.file && modified === stored.modified && (!modified || project.saved === stored.saved)) return;
    try {
      const storage = window.localStorage;
      if (!keep) {
        for (const key of [STORE_KEY, STATE_KEY, SAVED_KEY]) storage.removeItem(key);
      } else {
        let saved = modified ? project.saved : null;
        if (saved === null) {
          storage.removeItem(SAVED_KEY);
        } else if (saved !== stored.saved) {
          try {
            storage.setItem(SAVED_KEY, saved);
          } catch (full) {
            // Without the saved copy the session still comes back, marked unsaved.
            storage.removeItem(SAVED_KEY);
            saved = null;
          }
        }
        storage.setItem(STATE_KEY, JSON.stringify({ modified, withSaved: saved !== null }));
        storage.setItem(STORE_KEY, file);
      }
      project.stored = keep ? { file, modified, saved: modified ? project.saved : null } : null;
      project.storageWorks = true;
    } catch (e) {
      project.stored = null;
      project.storageWorks = false;
    }
  }

  // The session kept by a tab that was closed comes back as it was.
  function restoreWork() {
    let file = null;
    let workState = null;
    let saved = null;
    try {
      const storage = window.localStorage;
      file = storage.getItem(STORE_KEY);
      workState = JSON.parse(storage.getItem(STATE_KEY) || "null");
      saved = storage.getItem(SAVED_KEY);
    } catch (e) {
      project.storageWorks = false;
      return;
    }
    if (!file) return;
    try {
      const read = ProjectFile.readProject(new TextEncoder().encode(file), core);
      if (!read.project || applyProject(read.project)) return;
      project.fileName = read.project.recovery ? read.project.recovery.projectPath : "";
      const modified = !workState || workState.modified !== false;
      // Unsaved with no saved copy (the storage was full): unsaved until the next save.
      project.saved = modified ? (workState && workState.withSaved && saved !== null ? saved : "")
        : JSON.stringify(currentProject());
      project.stored = { file, modified, saved: modified ? project.saved : null };
      updateTitle();
    } catch (e) {
      // Kept work the page cannot read is left alone; the page starts afresh.
    }
  }

  // ---- applying a project ----
  // The main layer's inputs as a project sets them: each write that changes a value runs
  // that input's change reaction; the precision is only selected for the next computation.
  function setInputs(texts, mode) {
    putInput($("cbe_dd"), texts.d);
    putInput($("cbe_hr"), texts.hr);
    putInput($("edt_frk"), texts.frk);
    putChecked(texts.weathered);
    putInput($("cbe_zhongfenghua"), texts.reduction);
    putInput($("cbe_Gamacr"), texts.gammaCR);
    if (precisionMode() !== mode) {
      $("popbox_jingdu").selectedIndex = mode;
      projectChanged();
    }
  }
  // Texts written into an editable cell count as accepted edits, as typed ones do.
  function setRangesCells(cells) {
    for (let r = 0; r < 5; ++r) {
      for (let c = 0; c < 5; ++c) {
        const td = rangesCell(r, c);
        if (td.textContent === cells[r][c]) continue;
        td.textContent = cells[r][c];
        if (isRangeCell(c, r) || isFilterCell(c, r)) rangesEditingDone(c, r);
      }
    }
  }
  // The record as a whole is new: the texts are filled when the viewer next shows them.
  function showRecord() {
    const s = session.state();
    state.memosStale = true;
    if (!$("JieGuo_DocLayer").hidden) refreshMemos();
    $("cbt_sanchu").disabled = s.pileCount === 0;
    $("cbt_Save").disabled = !(s.unsaved & state.viewerPage);
  }

  // Records the project's piles again through the core and, only when every pile passes,
  // puts the project on the page. Returns the reason a pile fails, or "".
  function applyProject(p) {
    const replay = session.openPiles(p.piles, p.reportsTime, p.decimalSeparator);
    if (!replay.ok) return replay.error;
    recordChanged();
    setInputs(p.screen.inputs, p.screen.precision);
    setRangesCells(p.ranges);
    if ((p.listColumns === "expanded") === state.folded) columnToggle();
    $("tcb_meoFontSize").value = p.fontSize;
    applyFontSize();
    showRecord();
    project.info = { ...p.info };
    project.pileSep = p.piles.length ? p.decimalSeparator : sep;
    projectChanged();
    return "";
  }

  // Everything is read and computed before the page changes at all.
  async function openProjectFile(file) {
    const refuse = (reason) => showMessage(`无法打开工程文件“${file.name}”：${reason}`);
    if (file.size > ProjectFile.MAX_BYTES) {
      refuse("文件大于 100 MB");
      return false;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (e) {
      refuse(`无法读取文件（${e.message || e}）`);
      return false;
    }
    const read = ProjectFile.readProject(bytes, core);
    if (!read.project) {
      refuse(read.error);
      return false;
    }
    const error = applyProject(read.project);
    if (error) {
      refuse(error);
      return false;
    }
    project.fileName = file.name;
    project.saved = JSON.stringify(currentProject());
    updateTitle();
    storeNow();
    return true;
  }

  function suggestedFileName() { return `${project.info.name || UNTITLED}.pilecalc`; }
  // A browser saves by downloading: the file goes where the browser puts downloads.
  function saveProjectAs(fileName) {
    const current = currentProject();
    download(ProjectFile.writeProject(current), fileName);
    project.fileName = fileName;
    project.saved = JSON.stringify(current);
    updateTitle();
    storeNow();
  }
  function saveProject() { saveProjectAs(project.fileName || suggestedFileName()); }

  function newProject() {
    applyProject({ ...project.startProject, piles: [], reportsTime: "" });
    project.fileName = "";
    project.saved = JSON.stringify(currentProject());
    updateTitle();
    storeNow();
  }

  // "保存/不保存/取消" before work is left: "保存" downloads the project first.
  function keepOrDiscardChanges(proceed) {
    if (project.questionOpen) return;
    const untitled = !project.fileName;
    if (!projectModified() || (untitled && session.state().pileCount === 0)) {
      proceed();
      return;
    }
    project.questionOpen = true;
    $("dlg_SaveChanges_text").textContent = `工程“${untitled ? UNTITLED : project.fileName}”有未保存的修改，是否保存？`;
    show($("dlg_SaveChanges"), true);
    $("dlg_SaveChanges_save").focus();
    project.answer = (answer) => {
      project.questionOpen = false;
      show($("dlg_SaveChanges"), false);
      if (answer === 2) return;
      if (answer === 0) saveProject();
      proceed();
    };
  }

  function openProjectInfo() {
    for (const [key, id] of INFO_FIELDS) $(id).value = project.info[key];
    const dated = /^[0-9]{4}-[0-9]{2}-[0-9]{2}$/.test(project.info.date);
    $("ckb_RiQi").checked = dated;
    const today = new Date();
    const pad = (n) => String(n).padStart(2, "0");
    $("dte_RiQi").value = dated ? project.info.date
      : `${today.getFullYear()}-${pad(today.getMonth() + 1)}-${pad(today.getDate())}`;
    $("dte_RiQi").disabled = !dated;
    show($("ProjectInfoDialog"), true);
    $("edt_GongChengMingCheng").focus();
  }
  function acceptProjectInfo() {
    const info = {};
    for (const [key, id] of INFO_FIELDS) info[key] = $(id).value;
    info.date = $("ckb_RiQi").checked && /^[0-9]{4}-[0-9]{2}-[0-9]{2}$/.test($("dte_RiQi").value) ? $("dte_RiQi").value : "";
    show($("ProjectInfoDialog"), false);
    if (JSON.stringify(info) === JSON.stringify(project.info)) return;
    project.info = info;
    projectChanged();
  }

  // The dialog or menu of the projects now open, or null.
  function popupOpen() {
    for (const id of ["dlg_SaveChanges", "ProjectInfoDialog", "menu_GongCheng", "dlg_message"]) {
      if (!$(id).hidden) return id;
    }
    return null;
  }

  function setUpProjects() {
    const menu = $("menu_GongCheng");
    $("cbt_GongCheng").addEventListener("click", () => show(menu, menu.hidden));
    document.addEventListener("mousedown", (e) => {
      if (!menu.hidden && !menu.contains(e.target) && e.target.id !== "cbt_GongCheng") show(menu, false);
    });
    const action = (id, run) => $(id).addEventListener("click", () => { show(menu, false); run(); });
    action("act_NewProject", () => keepOrDiscardChanges(newProject));
    action("act_OpenProject", () => keepOrDiscardChanges(() => {
      $("fil_OpenProject").value = "";
      $("fil_OpenProject").click();
    }));
    action("act_SaveProject", saveProject);
    action("act_SaveProjectAs", () => saveProjectAs(suggestedFileName()));
    action("act_ProjectInfo", openProjectInfo);
    $("fil_OpenProject").addEventListener("change", () => {
      const file = $("fil_OpenProject").files[0];
      if (file) project.lastOpen = openProjectFile(file);
    });
    ["dlg_SaveChanges_save", "dlg_SaveChanges_discard", "dlg_SaveChanges_cancel"].forEach((id, answer) => {
      $(id).addEventListener("click", () => { if (project.answer) project.answer(answer); });
    });
    $("ckb_RiQi").addEventListener("change", () => { $("dte_RiQi").disabled = !$("ckb_RiQi").checked; });
    $("ProjectInfoDialog").addEventListener("submit", (e) => {
      e.preventDefault();
      acceptProjectInfo();
    });
    $("cbt_QuXiao").addEventListener("click", () => show($("ProjectInfoDialog"), false));
    // A project file dropped on the page opens as one chosen in the file dialog.
    const isProjectDrop = (e) => e.dataTransfer && [...e.dataTransfer.items].some((item) => item.kind === "file");
    document.addEventListener("dragover", (e) => { if (isProjectDrop(e)) e.preventDefault(); });
    document.addEventListener("drop", (e) => {
      const files = e.dataTransfer ? [...e.dataTransfer.files] : [];
      if (files.length === 0) return;
      e.preventDefault();
      if (files.length !== 1 || !/\.pilecalc$/i.test(files[0].name) || $("MainFormLayer").hidden ||
          popupOpen() !== null) return;
      keepOrDiscardChanges(() => { project.lastOpen = openProjectFile(files[0]); });
    });
    // Leaving the page writes at once what the timer would have written a moment later.
    window.addEventListener("pagehide", storeNow);
    document.addEventListener("visibilitychange", () => { if (document.hidden) storeNow(); });
  }

  // ---- about box ------------------------------------------------------------------------
  const ABOUT = {
    website: "https://example.org/pilecalc",
    mail: "pilecalc@example.org",
    organisation: "https://example.org",
    update: "https://example.org/pilecalc/update.zip",
    organisationText: "(嵌岩桩计算程序开发组)",
  };
  function openAddress(address) { window.open(address, "_blank", "noopener"); }
  function setUpAbout() {
    const about = $("AboutWindow");
    $("cbt_close").addEventListener("click", () => show(about, false));
    $("lb_wangzhi").addEventListener("click", () => openAddress(ABOUT.website));
    $("lb_lianxiUr").addEventListener("click", () => openAddress(`mailto:${ABOUT.mail}`));
    $("lb_danwei").addEventListener("click", () => openAddress(ABOUT.organisation));
    $("cbt_update").addEventListener("click", () => openAddress(ABOUT.update));
    for (const id of ["lb_wangzhi", "lb_lianxiUr", "lb_danwei"]) {
      const label = $(id);
      label.addEventListener("mousemove", () => {
        label.classList.add("hot");
        if (id === "lb_danwei") label.textContent = ABOUT.organisation;
      });
      label.addEventListener("mouseleave", () => {
        label.classList.remove("hot");
        if (id === "lb_danwei") label.textContent = ABOUT.organisationText;
      });
    }
    // A popup: Esc, "关闭" or a click outside closes (hides) it.
    document.addEventListener("mousedown", (e) => {
      if (!about.hidden && !about.contains(e.target) && e.target.id !== "cbt_CopyRight") show(about, false);
    });
  }

  // ---- wiring ---------------------------------------------------------------------------
  function wire() {
    // A button "is there" when its layer is shown and it is shown and enabled in it.
    const pressable = (button, layer) => !$(layer).hidden && !$(button).hidden && !$(button).disabled;
    for (const id of Object.keys(reactions)) {
      $(id).addEventListener(id === "ckb_zhongfenghua" ? "change" : "input", () => {
        reactions[id]();
        projectChanged();
      });
    }
    // Return in an input computes while "计算" is shown.
    for (const id of ["cbe_dd", "cbe_hr", "edt_frk", "ckb_zhongfenghua", "cbe_zhongfenghua", "cbe_Gamacr"]) {
      $(id).addEventListener("keydown", (e) => {
        if (e.key === "Enter" && pressable("cbt_compute", "MainFormLayer")) {
          e.preventDefault();
          $("cbt_compute").click();
        }
      });
    }
    $("cbt_compute").addEventListener("click", runCompute);
    $("cbt_JingDu").addEventListener("click", () => show($("popbox_jingdu"), $("popbox_jingdu").hidden));
    $("popbox_jingdu").addEventListener("change", () => {
      projectChanged();
      if ($("popbox_jingdu").hidden) return; // chosen while hidden: for later runs only
      runCompute();
    });
    $("cbt_View").addEventListener("click", openViewer);
    $("cbt_YouHua").addEventListener("click", enterOptimisation);
    $("cbt_tuichu").addEventListener("click", leave);
    $("cbt_CopyRight").addEventListener("click", () => show($("AboutWindow"), true));

    $("cbt_Exit").addEventListener("click", closeViewer);
    $("cbt_PageBook").addEventListener("click", () => showViewerPage(state.viewerPage === 1 ? 2 : 1));
    $("cbt_sanchu").addEventListener("click", deleteLast);
    $("cbt_Save").addEventListener("click", saveResultFiles);
    $("cbt_Print").addEventListener("click", printPage);
    $("tcb_meoFontSize").addEventListener("input", () => {
      applyFontSize();
      projectChanged();
    });
    for (const id of ["popbox_bianma", "popbox_YHbianma"]) {
      $(id).addEventListener("change", () => {
        $("popbox_bianma").value = $(id).value;
        $("popbox_YHbianma").value = $(id).value;
      });
    }

    $("cbt_YHcompute").addEventListener("click", () => { state.lastBatch = batchRun(); });
    $("cbt_YHsaixuan").addEventListener("click", filterRun);
    $("cbt_YHsave").addEventListener("click", saveResultFiles);
    $("cbt_YHfanhui").addEventListener("click", leaveOptimisation);
    $("cbt_zhangkai").addEventListener("click", columnToggle);

    $("dlg_ok").addEventListener("click", () => show($("dlg_message"), false));
    // Esc steps back out of the optimisation layer (or stops its run) and the viewer;
    // Ctrl+S saves where a save button is there to be pressed. An open range cell keeps
    // its own Esc, which cancels the edit.
    document.addEventListener("keydown", (e) => {
      if (e.key === "Escape" && !e.defaultPrevented) {
        if (!$("dlg_message").hidden) { show($("dlg_message"), false); return; }
        if (!$("dlg_SaveChanges").hidden) { $("dlg_SaveChanges_cancel").click(); return; }
        if (!$("ProjectInfoDialog").hidden) { $("cbt_QuXiao").click(); return; }
        if (!$("menu_GongCheng").hidden) { show($("menu_GongCheng"), false); return; }
        if (!$("AboutWindow").hidden) { show($("AboutWindow"), false); return; }
        if (!$("YouHuaFormLayer").hidden) {
          if (state.batchRunning) state.stopRequested = true;
          else if (pressable("cbt_YHfanhui", "YouHuaFormLayer")) $("cbt_YHfanhui").click();
          return;
        }
        if (pressable("cbt_Exit", "JieGuo_DocLayer")) $("cbt_Exit").click();
      }
      if ((e.key === "s" || e.key === "S") && (e.ctrlKey || e.metaKey) && !e.altKey) {
        e.preventDefault();
        if (!$("MainFormLayer").hidden && popupOpen() === null) {
          $(e.shiftKey ? "act_SaveProjectAs" : "act_SaveProject").click();
          return;
        }
        if (pressable("cbt_Save", "JieGuo_DocLayer")) $("cbt_Save").click();
        if (pressable("cbt_YHsave", "YouHuaFormLayer")) $("cbt_YHsave").click();
      }
      // Ctrl+O opens a project from the main layer (the browser keeps Ctrl+N for itself).
      if ((e.key === "o" || e.key === "O") && (e.ctrlKey || e.metaKey) && !e.altKey && !e.shiftKey &&
          !$("MainFormLayer").hidden && popupOpen() === null) {
        e.preventDefault();
        $("act_OpenProject").click();
      }
    });
    // Closing the tab with piles not saved: the browser asks first.
    window.addEventListener("beforeunload", (e) => {
      if (session && session.state().unsaved !== 0 && !state.leaving) {
        e.preventDefault();
        e.returnValue = "";
      }
    });
    setUpAbout();
    setUpProjects();
    window.addEventListener("resize", fit);
  }

  // ---- start-up -------------------------------------------------------------------------
  // The page paints first; the core (kept as text in the page) is compiled after that.
  function loadCore() {
    const source = $("core").textContent;
    // eslint-disable-next-line no-new-func
    const create = new Function(`${source}\nreturn createPilecalcCore;`)();
    return create();
  }

  function start(module) {
    core = module;
    core.runAbortedMessage = module.computePileTexts(
      { d: "", hr: "", frk: "", reduction: "", gammaCR: "", weathered: false }, 2, sep).runAborted;
    core.sideCaption = module.shareCaption(true);
    core.endCaption = module.shareCaption(false);
    session = new module.Session();
    createRangesGrid();
    createResultLists();
    wire();
    fit();
    project.startProject = currentProject();
    project.saved = JSON.stringify(project.startProject);
    restoreWork();
    document.documentElement.dataset.ready = "1";
  }

  // Served over http the page installs as an app and works offline: its service worker
  // keeps this one file. Opened from disk it needs none.
  function registerServiceWorker() {
    if (!/^https?:$/.test(location.protocol)) return;
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "pilecalc.webmanifest";
    document.head.appendChild(manifest);
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
  }

  fit();
  requestAnimationFrame(() => setTimeout(() => {
    loadCore().then(start).catch((e) => showMessage(String(e)));
    registerServiceWorker();
  }, 0));

  // What the page's tests read and wait for.
  window.pilecalcPage = {
    state,
    sep,
    lists: LISTS,
    get session() { return session; },
    batchDone: () => (state.lastBatch || Promise.resolve()),
    project,
    currentProject: () => currentProject(),
    projectModified: () => projectModified(),
    openDone: () => (project.lastOpen || Promise.resolve()),
    storeNow: () => storeNow(),
  };
})();
