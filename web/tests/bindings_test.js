// SPDX-License-Identifier: GPL-3.0-or-later
// The core's browser bindings under Node.js against the desktop: random piles and
// random batches (with sorts, filters and saves) go through the WebAssembly core and
// through the desktop window (DesktopReference, the same core sources compiled
// natively); every text, message and saved byte must be equal, the time of day aside.
//
// Usage: node bindings_test.js PILECALC_CORE_JS DESKTOP_REFERENCE
"use strict";

const assert = require("assert");
const { spawnSync } = require("child_process");

const [coreFile, reference] = process.argv.slice(2);
const TIME = "计算时间：";

// A small seeded generator, so a failure can be replayed.
function generator(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    pick: (items) => items[Math.floor(next() * items.length)],
    uniform: (low, high) => low + (high - low) * next(),
  };
}

function desktop(commands, env = {}) {
  const run = spawnSync(reference, [], {
    input: commands.map((c) => JSON.stringify(c)).join("\n") + "\n",
    env: { ...process.env, QT_QPA_PLATFORM: "offscreen", LANG: "C.UTF-8", LC_ALL: "", ...env },
    maxBuffer: 1 << 30,
    encoding: "utf8",
  });
  assert.strictEqual(run.status, 0, run.stderr);
  const answers = run.stdout.split("\n").filter((l) => l.startsWith("{")).map((l) => JSON.parse(l));
  assert.strictEqual(answers.length, commands.length);
  return answers;
}

const timeless = (text) => text.replace(new RegExp(`${TIME}[^\n]*`, "g"), `${TIME}T`);
function timelessBytes(bytes) {
  // The time line is the book's last line and the lists' last line: cut from its label on.
  const buffer = Buffer.from(bytes);
  const at = buffer.lastIndexOf(Buffer.from(TIME, "utf8"));
  return at < 0 ? buffer.toString("hex") : buffer.subarray(0, at).toString("hex");
}

function randomPile(rng) {
  const number = (low, high, decimals) => rng.uniform(low, high).toFixed(decimals);
  const d = rng.next() < 0.9 ? number(600, 2600, rng.pick([0, 0, 1])) : rng.pick(["0", "", "-1000", "1000 ", "1,000", "abc", "1e3"]);
  let hr;
  const r = rng.next();
  if (r < 0.45) hr = `${number(0.8, 7, 1)}d`;
  else if (r < 0.9) hr = number(500, 12000, rng.pick([0, 0, 1]));
  else hr = rng.pick(["0d", "0", "d", "1.5D", "abc", "-1d", "1.5d2", " 2000 "]);
  const frk = rng.next() < 0.9 ? number(0.5, 120, rng.pick([0, 1, 2])) : rng.pick(["0", "9.9", "10", "-3", "x", ""]);
  return {
    d, hr, frk,
    reduction: rng.pick(["0.70", "0.75", "0.80", "0", "1", "1.01", "", "abc"]),
    gammaCR: rng.pick(["1.70", "1.75", "1.80", "1.6", "1", "1.699", "2.5", "", "x"]),
    weathered: rng.next() < 0.8,
    mode: Math.floor(rng.next() * 5),
  };
}

function checkPiles(core, count) {
  const rng = generator(7);
  const session = new core.Session();
  const commands = [];
  const expected = [];
  for (let k = 0; k < count; ++k) {
    const p = randomPile(rng);
    commands.push(
      { op: "set", name: "cbe_dd", text: p.d }, { op: "set", name: "cbe_hr", text: p.hr },
      { op: "set", name: "edt_frk", text: p.frk }, { op: "check", on: p.weathered },
      { op: "set", name: "cbe_zhongfenghua", text: p.reduction }, { op: "set", name: "cbe_Gamacr", text: p.gammaCR },
      { op: "mode", index: p.mode }, { op: "click", name: "cbt_compute" }, { op: "snapshot" });
    const r = core.computePileTexts(p, p.mode, ".");
    if (r.ok) session.record(p, p.mode, "T", ".");
    expected.push({ p, r });
    if (rng.next() < 0.05) {
      commands.push({ op: "click", name: "cbt_View" }, { op: "click", name: "cbt_sanchu" }, { op: "click", name: "cbt_Exit" });
      session.deleteLast();
    }
  }
  commands.push({ op: "click", name: "cbt_View" }, { op: "snapshot", memos: true }, { op: "save", name: "cbt_Save" },
    { op: "click", name: "cbt_PageBook" }, { op: "save", name: "cbt_Save" });
  const answers = desktop(commands);
  const snapshots = answers.filter((a, i) => commands[i].op === "snapshot");
  let computed = 0;
  expected.forEach(({ p, r }, k) => {
    const s = snapshots[k];
    const where = `pile ${k} ${JSON.stringify(p)}`;
    if (r.ok) {
      ++computed;
      assert.deepStrictEqual(["edt_kesais", "edt_kesaip", "edt_Qrs", "edt_Qrp", "edt_Qrk", "edt_ra"].map((n) => s[n]), r.outputs, where);
      assert.strictEqual(s.lb_Qrs, r.sideLabel, where);
      assert.strictEqual(s.lb_Qrp, r.endLabel, where);
      const status = r.gammaHint ? r.gammaMessage : r.lowStrengthHint ? r.lowStrengthMessage : r.hardness;
      assert.strictEqual(s.lb_shuoming.text, status, where);
    } else {
      assert.strictEqual(s.lb_shuoming.text, r.failureMessage, where);
    }
  });
  const memos = snapshots[snapshots.length - 1];
  assert.strictEqual(timeless(memos.meo_jisuanjieguo_Doc.text), timeless(session.text(1)));
  assert.strictEqual(timeless(memos.meo_jisuanjieguo_Xls.text), timeless(session.text(2)));
  const saves = answers.filter((a, i) => commands[i].op === "save");
  assert.strictEqual(timelessBytes(Buffer.from(saves[0].hex, "hex")), timelessBytes(session.reportBytes(1, "utf8")));
  assert.strictEqual(timelessBytes(Buffer.from(saves[1].hex, "hex")), timelessBytes(session.reportBytes(2, "utf8")));
  assert.ok(computed > count / 4, `only ${computed} piles computed`);
  return computed;
}

function randomBatch(rng) {
  const range = (low, high, steps, fmt) => {
    const a = rng.uniform(low, high);
    return [fmt(a), fmt(a + rng.uniform(-0.2, 1) * (high - low)), fmt(rng.pick(steps))];
  };
  const int = (v) => String(Math.round(v));
  const cells = [
    range(800, 1600, [0, 100, 150, 300, 500, -50], int),
    rng.next() < 0.5 ? range(1, 2.5, [0, 0.35, 0.5, 1], (v) => `${v.toFixed(1)}d`) : range(1600, 3500, [0, 250, 500], int),
    range(5, 60, [0, 5, 10, 12.5], (v) => v.toFixed(2)),
  ];
  const r = rng.next();
  if (r < 0.06) cells[Math.floor(rng.next() * 3)][0] = "-100";
  else if (r < 0.1) cells[Math.floor(rng.next() * 3)][1] = "abc";
  else if (r < 0.13) cells[2] = ["0", "10", "10"];
  return { cells, mode: Math.floor(rng.next() * 5), weathered: rng.next() < 0.7, gammaCR: rng.pick(["1.80", "1.6", "1.75"]) };
}

function checkBatches(core, count) {
  const rng = generator(11);
  let rows = 0;
  for (let k = 0; k < count; ++k) {
    const b = randomBatch(rng);
    const session = new core.Session();
    const commands = [{ op: "check", on: b.weathered }, { op: "set", name: "cbe_Gamacr", text: b.gammaCR },
      { op: "mode", index: b.mode }, { op: "click", name: "cbt_YouHua" }];
    b.cells.forEach((texts, row) => texts.forEach((text, c) => commands.push({ op: "cell", row, column: c + 1, text })));
    commands.push({ op: "click", name: "cbt_YHcompute" }, { op: "snapshot", lists: true });
    const actions = [];
    for (let n = 0; n < 4; ++n) {
      if (rng.next() < 0.6) {
        const column = rng.pick([0, 1, 1, 2, 2]);
        actions.push({ kind: "sort", column });
      } else {
        actions.push({ kind: "filter", low: rng.pick(["0", "10000", "15000", "-5", "12000"]), high: rng.pick(["0", "20000", "11000"]) });
      }
    }
    let shown = 0;
    for (const a of actions) {
      if (a.kind === "sort") {
        commands.push({ op: "header", name: shown ? "Grid3_Youhuasaixuan" : "Grid2_Youhuajieguo", column: a.column });
      } else {
        commands.push({ op: "cell", row: 4, column: 1, text: a.low }, { op: "cell", row: 4, column: 2, text: a.high },
          { op: "click", name: "cbt_YHsaixuan" });
        shown = 1;
      }
      commands.push({ op: "snapshot", lists: true }, { op: "save", name: "cbt_YHsave" });
    }
    const answers = desktop(commands);
    const snaps = answers.filter((a, i) => commands[i].op === "snapshot");
    const saves = answers.filter((a, i) => commands[i].op === "save");
    const where = `batch ${k} ${JSON.stringify(b)}`;

    // The run itself.
    const start = session.startBatch(b.cells.flat(), { weathered: b.weathered, reduction: "0.70", gammaCR: b.gammaCR, mode: b.mode, sep: "." });
    let message = start.message;
    if (!start.refused) {
      while (!session.stepBatch(1000));
      const f = session.finishBatch({ d: "1000", hr: "1.0d", frk: "25" });
      message = f.stopped ? snaps[0].lb_YHxingxi.text : f.message; // a stop shows the compute handler's message
      if (f.stopped) assert.strictEqual(message, "运行中止，主界面可查看中止位置、原因", where);
    }
    if (start.refused !== "notANumber") assert.strictEqual(snaps[0].lb_YHxingxi.text, message, where);
    const list = (which) => session.listRows(which, 0, session.listSize(which));
    assert.deepStrictEqual(snaps[0].Grid2_Youhuajieguo.rows, list(0), where);
    rows += session.listSize(0);

    // Sorts, filters and saves.
    let which = 0;
    actions.forEach((a, n) => {
      const s = snaps[n + 1];
      if (a.kind === "sort") {
        const o = session.headerClick(which, a.column);
        assert.strictEqual(s.lb_YHxingxi.text, o.message, `${where} action ${n}`);
        if (o.reordered) {
          const name = which ? "Grid3_Youhuasaixuan" : "Grid2_Youhuajieguo";
          assert.deepStrictEqual(s[name].headers.slice(1, 3), [o.dHeader, o.QcdHeader], `${where} action ${n}`);
        }
      } else {
        const f = session.filter(a.low, a.high, ".");
        which = 1;
        assert.strictEqual(s.lb_YHxingxi.text, f.message, `${where} action ${n}`);
      }
      assert.deepStrictEqual(s.Grid2_Youhuajieguo.rows, list(0), `${where} action ${n}`);
      assert.deepStrictEqual(s.Grid3_Youhuasaixuan.rows, list(1), `${where} action ${n}`);
      if (saves[n].hex) {
        const bytes = session.listBytes(s.Grid2_Youhuajieguo.hidden ? 1 : 0, "T", "utf8");
        assert.strictEqual(timelessBytes(Buffer.from(saves[n].hex, "hex")), timelessBytes(bytes), `${where} save ${n}`);
      }
    });
    session.delete();
  }
  return rows;
}

// FormatFixed from first principles: the exact binary value in decimal (BigInt),
// rounded half to even to 18 significant digits, then half away from zero at the
// D-th decimal or the P-th significant digit, whichever comes first.
function formatFixedOracle(v, P, D) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, v);
  const bits = view.getBigUint64(0);
  let E = Number((bits >> 52n) & 0x7ffn);
  let M = bits & ((1n << 52n) - 1n);
  if (E === 0) E = 1; else M |= 1n << 52n;
  E -= 1075;
  let digits = E >= 0 ? M << BigInt(E) : M * 5n ** BigInt(-E);
  let pow10 = E >= 0 ? 0 : E;
  const length = digits.toString().length;
  if (length > 18) {
    const div = 10n ** BigInt(length - 18);
    let q = digits / div;
    const r = digits % div;
    if (r * 2n > div || (r * 2n === div && (q & 1n))) q += 1n;
    digits = q;
    pow10 += length - 18;
  }
  const before = digits.toString().length + pow10; // digits before the decimal point
  const unit = Math.max(-D, before - P);
  let R;
  if (unit <= pow10) {
    R = digits * 10n ** BigInt(pow10 - unit);
  } else {
    const div = 10n ** BigInt(unit - pow10);
    R = digits / div + ((digits % div) * 2n >= div ? 1n : 0n);
  }
  let out = (R * 10n ** BigInt(unit + D)).toString().padStart(D + 1, "0");
  if (D > 0) out = `${out.slice(0, -D)}.${out.slice(-D)}`;
  return { text: out, before };
}

function checkNumbers(core) {
  const rng = generator(3);
  // Reading: every text the checks accept, against JavaScript's own correctly rounded reading.
  for (let k = 0; k < 20000; ++k) {
    const digits = (n) => Array.from({ length: n }, () => Math.floor(rng.next() * 10)).join("");
    let text = digits(1 + Math.floor(rng.next() * (rng.next() < 0.3 ? 25 : 8)));
    if (rng.next() < 0.7) text += `.${digits(Math.floor(rng.next() * (rng.next() < 0.3 ? 25 : 6)))}`;
    if (rng.next() < 0.3) text += `e${rng.pick(["", "-", "+"])}${Math.floor(rng.next() * (rng.next() < 0.2 ? 400 : 30))}`;
    if (rng.next() < 0.2) text = `-${text}`;
    const want = Number(text);
    const got = core.readPeriodNumber(text);
    if (Number.isFinite(want)) assert.ok(Object.is(got, want), `reading ${text}: ${got} != ${want}`);
    else assert.strictEqual(got, null, `reading ${text}`);
  }
  // Formatting: random values and exact halves at many places.
  for (let k = 0; k < 20000; ++k) {
    const P = rng.pick([5, 6, 7, 10]);
    const D = Math.floor(rng.next() * 5);
    let v = rng.uniform(0, 10) * 10 ** Math.floor(rng.uniform(-5, 7));
    if (rng.next() < 0.3) v = (Math.floor(rng.uniform(0, 1e6)) + 0.5) / 10 ** D; // a half at the last decimal
    if (!(v > 0)) continue;
    const want = formatFixedOracle(v, P, D);
    if (want.before >= P) continue; // the scientific form
    assert.strictEqual(core.formatFixed(v, P, D, "."), want.text, `formatFixed(${v}, ${P}, ${D})`);
  }
}

function checkNumberFormats(core) {
  // The fallback conversions under Emscripten against values whose texts are known:
  // halves rounded away from zero on the exact binary value, 18 digits, scientific form.
  const cases = [
    [12.125, 7, 2, "12.13"], [184725.63, 7, 2, "184725.60"], [0.049, 7, 4, "0.0490"], [2.675, 7, 2, "2.67"],
    [1e7, 7, 0, "1E7"], [-0.5, 7, 0, "-1"], [1234567.5, 7, 0, "1234568"], [0.1 + 0.2, 10, 9, "0.300000000"],
  ];
  for (const [v, p, d, want] of cases) {
    const got = core.formatFixed(v, p, d, ".");
    if (want.includes("E")) assert.ok(/E/.test(got), `${v}: ${got}`);
    else assert.strictEqual(got, want, `formatFixed(${v}, ${p}, ${d})`);
  }
  assert.strictEqual(core.formatGeneral(100 / 27, "."), "3.7037037037037");
  assert.strictEqual(core.formatGeneral(2.5, ","), "2,5");
}

require(require("path").resolve(coreFile))().then((core) => {
  checkNumberFormats(core);
  checkNumbers(core);
  const piles = checkPiles(core, 1000);
  const rows = checkBatches(core, 50);
  console.log(`bindings: 1000 random piles (${piles} computed) and 50 random batches (${rows} rows) equal the desktop`);
}).catch((e) => {
  console.error(e);
  process.exit(1);
});
