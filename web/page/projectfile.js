// SPDX-License-Identifier: GPL-3.0-or-later
// The project file (.pilecalc) in the browser: the same UTF-8 JSON, checked field by field
// with the same reasons, and written byte for byte as the desktop writes it (keys sorted,
// four-space indent, numbers in their shortest form). No page elements here: the page
// and the tests under Node.js use it alike. The piles themselves are checked and
// recorded by the core (savedPileFault, Session.openPiles), never here.
//
// The bytes are parsed by hand rather than by JSON.parse because the desktop's reader
// accepts a little more (raw control characters in strings, any escaped character) and
// names the byte where a damaged file goes wrong; a file must open, or be refused with
// the same words, in both editions.
"use strict";

(function (root) {
  const FORMAT = "pilecalc-project";
  const VERSION = 1;
  const MAX_BYTES = 100 * 1024 * 1024;

  // ---- reading the JSON ---------------------------------------------------------------
  const PARSE_ERRORS = {
    unterminatedObject: "unterminated object",
    missingNameSeparator: "missing name separator",
    unterminatedArray: "unterminated array",
    missingValueSeparator: "missing value separator",
    illegalValue: "illegal value",
    terminationByNumber: "invalid termination by number",
    illegalNumber: "illegal number",
    illegalEscape: "invalid escape sequence",
    illegalUtf8: "invalid UTF8 string",
    unterminatedString: "unterminated string",
    missingObject: "object is missing after a comma",
    deepNesting: "too deeply nested document",
    garbageAtEnd: "garbage at the end of the document",
  };
  const NESTING_LIMIT = 1024;
  const UTF8 = new TextDecoder("utf-8");

  class ParseFault {
    constructor(kind, offset) {
      this.kind = kind;
      this.offset = offset;
    }
  }

  // Parses the bytes of a JSON document whose top is an object or an array. Returns
  // { value } or { error, offset } (offset: the byte where reading stopped, from 0).
  function parseJson(bytes) {
    const end = bytes.length;
    let at = 0;
    let depth = 0;
    const fail = (kind) => { throw new ParseFault(kind, at); };
    const isSpace = (b) => b === 0x20 || b === 0x09 || b === 0x0a || b === 0x0d;
    function eatSpace() {
      while (at < end && isSpace(bytes[at])) ++at;
      return at < end;
    }
    // The next structural character (consumed), or 0 for anything else (consumed too).
    function nextToken() {
      if (!eatSpace()) return 0;
      const token = bytes[at++];
      return "[{:,]}\"".includes(String.fromCharCode(token)) ? token : 0;
    }
    // One UTF-8 sequence from `at`: its code point, or -1 when it is not well formed.
    function utf8Char() {
      const b = bytes[at];
      if (b < 0x80) { ++at; return b; }
      let need;
      let cp;
      let min;
      if (b >= 0xc2 && b <= 0xdf) { need = 1; cp = b & 0x1f; min = 0x80; }
      else if (b >= 0xe0 && b <= 0xef) { need = 2; cp = b & 0x0f; min = 0x800; }
      else if (b >= 0xf0 && b <= 0xf4) { need = 3; cp = b & 0x07; min = 0x10000; }
      else return -1;
      for (let k = 1; k <= need; ++k) {
        const c = bytes[at + k];
        if (c === undefined || (c & 0xc0) !== 0x80) return -1;
        cp = (cp << 6) | (c & 0x3f);
      }
      if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return -1;
      at += need + 1;
      return cp;
    }
    function parseString() {
      const start = at;
      let plain = true;
      while (at < end) {
        if (bytes[at] === 0x22) break;
        if (bytes[at] === 0x5c) { plain = false; break; }
        if (utf8Char() < 0) fail("illegalUtf8");
      }
      if (plain) {
        ++at;
        if (at >= end) fail("unterminatedString");
        return UTF8.decode(bytes.subarray(start, at - 1));
      }
      at = start;
      let text = "";
      while (at < end) {
        const b = bytes[at];
        if (b === 0x22) break;
        if (b === 0x5c) {
          ++at;
          if (at >= end) fail("illegalEscape");
          const e = bytes[at++];
          const simple = { 0x22: "\"", 0x5c: "\\", 0x2f: "/", 0x62: "\b", 0x66: "\f", 0x6e: "\n", 0x72: "\r", 0x74: "\t" };
          if (e === 0x75) {
            if (at > end - 4) fail("illegalEscape");
            let unit = 0;
            for (let k = 0; k < 4; ++k) {
              const h = String.fromCharCode(bytes[at]);
              if (!/[0-9a-fA-F]/.test(h)) fail("illegalEscape");
              unit = unit * 16 + parseInt(h, 16);
              ++at;
            }
            text += String.fromCharCode(unit);
          } else if (simple[e] !== undefined) {
            text += simple[e];
          } else {
            // Any other escaped character stands for itself.
            text += String.fromCharCode(e);
          }
        } else {
          const cp = utf8Char();
          if (cp < 0) fail("illegalUtf8");
          text += String.fromCodePoint(cp);
        }
      }
      ++at;
      if (at >= end) fail("unterminatedString");
      return text;
    }
    function parseNumber() {
      const start = at;
      const digit = () => at < end && bytes[at] >= 0x30 && bytes[at] <= 0x39;
      if (at < end && bytes[at] === 0x2d) ++at;
      if (at < end && bytes[at] === 0x30) ++at;
      else while (digit()) ++at;
      if (at < end && bytes[at] === 0x2e) { ++at; while (digit()) ++at; }
      if (at < end && (bytes[at] === 0x65 || bytes[at] === 0x45)) {
        ++at;
        if (at < end && (bytes[at] === 0x2d || bytes[at] === 0x2b)) ++at;
        while (digit()) ++at;
      }
      if (at >= end) fail("terminationByNumber");
      const text = String.fromCharCode(...bytes.subarray(start, at));
      // What the scan took must still be a number: a digit before the exponent, digits after it.
      const value = /^-?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/.test(text) ? Number(text) : NaN;
      if (!Number.isFinite(value)) fail("illegalNumber");
      return value;
    }
    function parseValue() {
      const b = bytes[at++];
      const word = (rest, value) => {
        if (end - at < rest.length + 1) fail("illegalValue");
        for (const ch of rest) if (bytes[at++] !== ch.charCodeAt(0)) fail("illegalValue");
        return value;
      };
      switch (b) {
        case 0x6e: return word("ull", null);
        case 0x74: return word("rue", true);
        case 0x66: return word("alse", false);
        case 0x22: return parseString();
        case 0x5b: return parseArray();
        case 0x7b: return parseObject();
        case 0x2c: fail("illegalValue"); break;
        case 0x5d: case 0x7d: fail("missingObject"); break;
        default:
          --at;
          return parseNumber();
      }
      return undefined;
    }
    function parseObject() {
      if (++depth > NESTING_LIMIT) fail("deepNesting");
      const object = Object.create(null);
      let token = nextToken();
      while (token === 0x22) {
        const key = parseString();
        if (nextToken() !== 0x3a) fail("missingNameSeparator");
        if (!eatSpace()) fail("unterminatedObject");
        object[key] = parseValue(); // a repeated key: the last one counts
        token = nextToken();
        if (token !== 0x2c) break;
        token = nextToken();
        if (token === 0x7d) fail("missingObject");
      }
      if (token !== 0x7d) fail("unterminatedObject");
      --depth;
      return object;
    }
    function parseArray() {
      if (++depth > NESTING_LIMIT) fail("deepNesting");
      const array = [];
      if (!eatSpace()) fail("unterminatedArray");
      if (bytes[at] === 0x5d) {
        nextToken();
      } else {
        for (;;) {
          if (!eatSpace()) fail("unterminatedArray");
          array.push(parseValue());
          const token = nextToken();
          if (token === 0x5d) break;
          if (token !== 0x2c) fail(eatSpace() ? "missingValueSeparator" : "unterminatedArray");
        }
      }
      --depth;
      return array;
    }
    try {
      if (end - at > 3 && bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) at = 3;
      const token = nextToken();
      let value;
      if (token === 0x5b) value = parseArray();
      else if (token === 0x7b) value = parseObject();
      else fail("illegalValue");
      eatSpace();
      if (at < end) fail("garbageAtEnd");
      return { value };
    } catch (e) {
      if (!(e instanceof ParseFault)) throw e;
      return { error: PARSE_ERRORS[e.kind], offset: e.offset };
    }
  }

  // ---- numbers in messages --------------------------------------------------------------
  // A number as the desktop's messages write it: six significant digits, no trailing zeros,
  // an exponent of at least two digits.
  function messageNumber(v) {
    if (Number.isNaN(v)) return "nan";
    if (!Number.isFinite(v)) return v < 0 ? "-inf" : "inf";
    if (v === 0) return Object.is(v, -0) ? "-0" : "0";
    const [mantissa, power] = v.toExponential(5).split("e");
    const exponent = Number(power);
    const trim = (t) => (t.includes(".") ? t.replace(/\.?0+$/, "") : t);
    if (exponent < -4 || exponent >= 6) {
      return `${trim(mantissa)}e${exponent < 0 ? "-" : "+"}${String(Math.abs(exponent)).padStart(2, "0")}`;
    }
    return trim(v.toFixed(5 - exponent));
  }

  // ---- checking the project -------------------------------------------------------------
  class Fault {
    constructor(reason) { this.reason = reason; }
  }
  const typeOf = (v) => {
    if (v === undefined) return "undefined";
    if (v === null) return "null";
    if (Array.isArray(v)) return "array";
    if (typeof v === "number") return "number";
    if (typeof v === "string") return "string";
    if (typeof v === "boolean") return "boolean";
    return "object";
  };
  const missing = (where) => `缺少“${where}”项或其类型不符`;
  const path = (where, key) => (where ? `${where}.${key}` : key);
  function member(object, key, where, type) {
    const value = object[key];
    if (typeOf(value) !== type) throw new Fault(missing(path(where, key)));
    return value;
  }
  const text = (object, key, where) => member(object, key, where, "string");
  function wholeNumber(object, key, where, low, high) {
    const v = member(object, key, where, "number");
    if (!(v >= low && v <= high) || Math.floor(v) !== v) {
      throw new Fault(`“${path(where, key)}”项的值 ${messageNumber(v)} 不在 ${low} 到 ${high} 之间`);
    }
    return v;
  }
  function readInputs(object, where) {
    return {
      d: text(object, "d", where),
      hr: text(object, "hr", where),
      frk: text(object, "frk", where),
      weathered: member(object, "weathered", where, "boolean"),
      reduction: text(object, "reduction", where),
      gammaCR: text(object, "gammaCR", where),
    };
  }
  // A date as the desktop reads it: four digits, a punctuation mark, two digits, another
  // mark, two digits (a digit may not follow), and a real day of the calendar.
  function isDate(t) {
    if (t.length < 10 || !/^\p{P}$/u.test(t[4]) || !/^\p{P}$/u.test(t[7])) return false;
    if (t.length > 10 && /^\p{Nd}$/u.test(t[10])) return false;
    const part = (s) => (/^[0-9]+$/.test(s) ? Number(s) : NaN);
    const year = part(t.slice(0, 4));
    const month = part(t.slice(5, 7));
    const day = part(t.slice(8, 10));
    if (!(year > 0 && year <= 9999) || !(month >= 1 && month <= 12) || !(day >= 1)) return false;
    const leap = (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
    const days = [31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1];
    return day <= days;
  }
  const hasLineBreak = (s) => /[\r\n]/.test(s);

  function readBody(root, core) {
    const p = {};
    const sep = member(root, "decimalSeparator", "", "string");
    if (sep !== "." && sep !== ",") throw new Fault(`小数点“${sep}”不是“.”或“,”`);
    p.decimalSeparator = sep;

    const info = member(root, "info", "", "object");
    p.info = {};
    for (const key of ["name", "number", "designer", "stage", "calculatedBy", "checkedBy", "approvedBy", "date"]) {
      p.info[key] = text(info, key, "info");
    }
    if (p.info.date !== "" && !isDate(p.info.date)) {
      throw new Fault(`日期“${p.info.date}”不是 yyyy-MM-dd 形式的日期`);
    }

    const screen = member(root, "screen", "", "object");
    p.screen = {
      inputs: readInputs(member(screen, "inputs", "screen", "object"), "screen.inputs"),
      precision: wholeNumber(screen, "precision", "screen", 0, 4),
    };

    const ranges = member(root, "ranges", "", "array");
    if (ranges.length !== 5) throw new Fault("“ranges”项不是 5 行");
    p.ranges = ranges.map((row, r) => {
      if (!Array.isArray(row) || row.length !== 5) throw new Fault(`“ranges”第 ${r + 1} 行不是 5 个单元格`);
      return row.map((cell, c) => {
        if (typeof cell !== "string") throw new Fault(`“ranges”第 ${r + 1} 行第 ${c + 1} 格不是文字`);
        return cell;
      });
    });

    const columns = member(root, "listColumns", "", "string");
    if (columns !== "folded" && columns !== "expanded") throw new Fault(`“listColumns”项的值“${columns}”无效`);
    p.listColumns = columns;

    p.fontSize = member(root, "fontSize", "", "number");
    if (!(p.fontSize >= 4 && p.fontSize <= 24)) throw new Fault(`字体大小 ${messageNumber(p.fontSize)} 不在 4 到 24 之间`);

    const piles = member(root, "piles", "", "array");
    const limit = core.projectPileLimit();
    if (piles.length > limit.count) throw new Fault(`文件中有 ${piles.length} 根桩，${limit.message}`);
    p.piles = piles.map((pile, k) => {
      const where = `piles[${k}]`;
      if (typeOf(pile) !== "object") throw new Fault(missing(where));
      const saved = {
        inputs: readInputs(member(pile, "inputs", where, "object"), `${where}.inputs`),
        precision: wholeNumber(pile, "precision", where, 0, 4),
        name: text(pile, "name", where),
        time: text(pile, "time", where),
      };
      const fault = core.savedPileFault(k + 1, saved.name, saved.time);
      if (fault) throw new Fault(fault);
      return saved;
    });

    p.reportsTime = text(root, "reportsTime", "");
    if (hasLineBreak(p.reportsTime)) throw new Fault("“reportsTime”含有换行");

    if ("recovery" in root) {
      const recovery = member(root, "recovery", "", "object");
      p.recovery = { projectPath: text(recovery, "projectPath", "recovery") };
    }
    return p;
  }

  // Reads and checks the bytes of a project file; the piles are not computed here.
  // Returns { project } or { error } (the reason, as the desktop words it).
  function readProject(bytes, core) {
    if (bytes.length > MAX_BYTES) return { error: "文件大于 100 MB" };
    const parsed = parseJson(bytes);
    if (parsed.error) return { error: `文件不完整或已损坏（第 ${parsed.offset + 1} 个字节处：${parsed.error}）` };
    const root = parsed.value;
    if (typeOf(root) !== "object" || root.format !== FORMAT) return { error: "不是嵌岩桩工程文件" };
    const version = root.version;
    if (typeof version !== "number" || Math.floor(version) !== version || version < 1) {
      return { error: "工程文件的版本号无效" };
    }
    if (version > VERSION) {
      return { error: `文件由较新版本的程序保存（格式版本 ${messageNumber(version)}），本程序只能打开版本 ${VERSION} 的工程文件` };
    }
    try {
      return { project: readBody(root, core) };
    } catch (e) {
      if (!(e instanceof Fault)) throw e;
      return { error: e.reason };
    }
  }

  // ---- writing ----------------------------------------------------------------------------
  const HEX = "0123456789abcdef";
  function jsonString(s) {
    let out = "\"";
    for (let i = 0; i < s.length; ++i) {
      const u = s.charCodeAt(i);
      if (u < 0x20 || u === 0x22 || u === 0x5c) {
        const named = { 0x22: "\\\"", 0x5c: "\\\\", 0x08: "\\b", 0x0c: "\\f", 0x0a: "\\n", 0x0d: "\\r", 0x09: "\\t" }[u];
        out += named || `\\u00${HEX[u >> 4]}${HEX[u & 15]}`;
      } else if (u >= 0xd800 && u <= 0xdbff && i + 1 < s.length && s.charCodeAt(i + 1) >= 0xdc00 &&
                 s.charCodeAt(i + 1) <= 0xdfff) {
        out += s[i] + s[i + 1];
        ++i;
      } else if (u >= 0xd800 && u <= 0xdfff) {
        // A lone surrogate has no UTF-8: it is kept as an escape.
        out += `\\u${u.toString(16).padStart(4, "0")}`;
      } else {
        out += s[i];
      }
    }
    return `${out}"`;
  }
  function jsonValue(value, indent) {
    const pad = " ".repeat(4 * indent);
    const inner = " ".repeat(4 * (indent + 1));
    if (typeof value === "string") return jsonString(value);
    if (typeof value === "boolean") return value ? "true" : "false";
    if (typeof value === "number") return Number.isFinite(value) ? shortestNumber(value) : "null";
    if (Array.isArray(value)) {
      const items = value.map((v) => inner + jsonValue(v, indent + 1));
      return `[\n${items.length ? `${items.join(",\n")}\n` : ""}${pad}]`;
    }
    const keys = Object.keys(value).sort();
    const items = keys.map((k) => `${inner}${jsonString(k)}: ${jsonValue(value[k], indent + 1)}`);
    return `{\n${items.length ? `${items.join(",\n")}\n` : ""}${pad}}`;
  }
  // The shortest text that reads back as the same number, exponent with two digits at least.
  function shortestNumber(v) {
    if (Number.isInteger(v) && Math.abs(v) < 2 ** 53) return String(v);
    const t = String(v);
    const m = t.match(/^(-?[0-9.]+)e([-+])([0-9]+)$/);
    return m ? `${m[1]}e${m[2]}${m[3].padStart(2, "0")}` : t;
  }

  // The project as the file holds it (see readProject for the fields); recovery only
  // for a snapshot. projectText gives the text, writeProject its UTF-8 bytes.
  function projectText(p) {
    const root = {
      format: FORMAT,
      version: VERSION,
      decimalSeparator: p.decimalSeparator,
      info: p.info,
      screen: p.screen,
      ranges: p.ranges,
      listColumns: p.listColumns,
      fontSize: p.fontSize,
      piles: p.piles,
      reportsTime: p.reportsTime,
    };
    if (p.recovery) root.recovery = p.recovery;
    return `${jsonValue(root, 0)}\n`;
  }
  function writeProject(p) { return new TextEncoder().encode(projectText(p)); }

  root.pilecalcProjectFile = { parseJson, readProject, projectText, writeProject, messageNumber, MAX_BYTES };
})(typeof window !== "undefined" ? window : globalThis);
