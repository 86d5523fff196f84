// SPDX-License-Identifier: GPL-3.0-or-later
// Applies the desktop reference's commands (DesktopReference.cpp) to the page as a
// user's actions on its elements, and reads the page back in the reference's snapshot
// shape. Loaded into the page by the tests; window.pageDriver.run(commands) answers
// one object per command.
(function () {
  const $ = (id) => document.getElementById(id);
  const page = window.pilecalcPage;
  let downloads = [];

  // Every download's bytes, as the browser would write them.
  const realCreate = URL.createObjectURL;
  URL.createObjectURL = function (blob) {
    if (blob instanceof Blob) downloads.push(blob);
    return realCreate.call(URL, blob);
  };
  async function hexOf(blob) {
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let hex = "";
    for (const b of bytes) hex += b.toString(16).padStart(2, "0");
    return hex;
  }

  // Like the desktop's setEditText: writing the text a field already holds is no change.
  function type(el, text) {
    if (el.value === text) return;
    el.value = text;
    el.dispatchEvent(new Event("input", { bubbles: true }));
  }
  function colour(el) {
    const m = getComputedStyle(el).color.match(/\d+/g).map(Number);
    return `#${m.slice(0, 3).map((v) => v.toString(16).padStart(2, "0")).join("")}`;
  }
  function control(el) { return { hidden: el.hidden, disabled: Boolean(el.disabled) }; }
  function input(el, text) { return { ...control(el), text, color: colour(el) }; }
  const LIST = { Grid2_Youhuajieguo: 0, Grid3_Youhuasaixuan: 1 };

  function rowElement(which, row) {
    const table = $(which === 0 ? "Grid2_Youhuajieguo" : "Grid3_Youhuasaixuan");
    const box = $(which === 0 ? "Grid2_box" : "Grid3_box");
    box.scrollTop = row * 26;
    box.dispatchEvent(new Event("scroll"));
    return table.querySelector(`tr[data-row="${row}"]`);
  }

  function listState(name, withRows) {
    const table = $(name);
    const which = LIST[name];
    const heads = [...table.tHead.rows[0].cells];
    const size = page.session.listSize(which);
    const state = {
      ...control(table),
      headers: heads.map((th) => th.textContent),
      hiddenColumns: heads.map((th) => getComputedStyle(th).display === "none"),
      currentRow: page.lists[which].selected,
    };
    if (withRows) state.rows = size ? page.session.listRows(which, 0, size) : [];
    // The rows drawn on screen are the list's own (only those in view exist).
    const drawn = [...table.tBodies[0].rows].filter((tr) => tr.dataset.row !== undefined);
    for (const tr of drawn) {
      const cells = [...tr.cells].map((td) => td.textContent);
      const want = page.session.listRows(which, Number(tr.dataset.row), 1)[0];
      if (JSON.stringify(cells) !== JSON.stringify(want)) state.drawnRowMismatch = Number(tr.dataset.row);
    }
    return state;
  }

  function snapshot(cmd) {
    const s = {};
    for (const id of ["cbe_dd", "cbe_hr", "edt_frk", "cbe_zhongfenghua", "cbe_Gamacr"]) s[id] = input($(id), $(id).value);
    s.ckb_zhongfenghua = { ...control($("ckb_zhongfenghua")), checked: $("ckb_zhongfenghua").checked };
    for (const id of ["edt_kesais", "edt_kesaip", "edt_Qrs", "edt_Qrp", "edt_Qrk", "edt_ra"]) s[id] = $(id).value;
    s.lb_Qrs = $("lb_Qrs").textContent;
    s.lb_Qrp = $("lb_Qrp").textContent;
    s.lb_shuoming = input($("lb_shuoming"), $("lb_shuoming").textContent);
    s.lb_YHxingxi = input($("lb_YHxingxi"), $("lb_YHxingxi").textContent);
    s.img_Logo = control($("img_Logo"));
    s.popbox_jingdu = { ...control($("popbox_jingdu")), index: $("popbox_jingdu").selectedIndex };
    for (const id of ["cbt_compute", "cbt_View", "cbt_Save", "cbt_sanchu", "cbt_PageBook", "cbt_YHcompute",
      "cbt_YHsaixuan", "cbt_YHsave", "cbt_zhangkai"]) {
      s[id] = { ...control($(id)), text: $(id).textContent };
    }
    for (const id of ["MainFormLayer", "YouHuaFormLayer", "JieGuo_DocLayer"]) s[id] = control($(id));
    if (cmd.memos) {
      for (const id of ["meo_jisuanjieguo_Doc", "meo_jisuanjieguo_Xls"]) s[id] = { ...control($(id)), text: $(id).value };
    }
    s.Grid2_Youhuajieguo = listState("Grid2_Youhuajieguo", cmd.lists);
    s.Grid3_Youhuasaixuan = listState("Grid3_Youhuasaixuan", cmd.lists);
    s.Grid1_descriptionHidden = getComputedStyle($("Grid1_05_Str_YHshuoming")).display === "none";
    if (cmd.title) s.title = document.title;
    return s;
  }

  async function apply(cmd) {
    let answer = {};
    switch (cmd.op) {
      case "set":
        type($(cmd.name), cmd.text);
        break;
      case "check":
        if ($("ckb_zhongfenghua").checked !== cmd.on) $("ckb_zhongfenghua").click();
        break;
      case "click":
        $(cmd.name).click();
        if (cmd.name === "cbt_YHcompute") await page.batchDone();
        break;
      case "mode": {
        const box = $("popbox_jingdu");
        if (box.selectedIndex !== cmd.index) {
          box.selectedIndex = cmd.index;
          box.dispatchEvent(new Event("change", { bubbles: true }));
        }
        break;
      }
      case "cell": {
        const td = $("Grid1_Youhuaxuanxiang").tBodies[0].rows[cmd.row].cells[cmd.column];
        td.focus();
        td.textContent = cmd.text;
        td.blur();
        break;
      }
      case "header": {
        const th = $(cmd.name).tHead.rows[0].cells[cmd.column];
        th.click();
        break;
      }
      case "dblclick": {
        const which = LIST[cmd.name];
        const tr = rowElement(which, cmd.row);
        if (tr) tr.cells[0].dispatchEvent(new MouseEvent("dblclick", { bubbles: true }));
        break;
      }
      case "save": {
        downloads = [];
        $(cmd.name).click();
        const blob = downloads[downloads.length - 1];
        answer = { file: blob ? page.state.lastDownloadName : "", hex: blob ? await hexOf(blob) : "" };
        break;
      }
      case "encoding":
        $("popbox_bianma").value = cmd.value;
        $("popbox_YHbianma").value = cmd.value;
        break;
      case "snapshot":
        await new Promise((resolve) => setTimeout(resolve, 0)); // the title follows a change on the next turn
        answer = snapshot(cmd);
        break;
      case "openProject": {
        // The file as the user would choose it in the file dialog.
        const hex = cmd.hex.match(/../g) || [];
        const bytes = new Uint8Array(hex.map((h) => parseInt(h, 16)));
        const pad = new Uint8Array(Math.max(0, (cmd.padTo || 0) - bytes.length)).fill(0x20);
        const file = new File([bytes, pad], cmd.file);
        const input = $("fil_OpenProject");
        const transfer = new DataTransfer();
        transfer.items.add(file);
        input.files = transfer.files;
        input.dispatchEvent(new Event("change"));
        answer = { opened: await page.openDone() };
        break;
      }
      case "saveProject": {
        downloads = [];
        page.project.fileName = cmd.file; // the name the desktop's dialog would have been given
        $("act_SaveProject").click();
        const blob = downloads[downloads.length - 1];
        answer = { saved: Boolean(blob), file: page.state.lastDownloadName, project: blob ? await hexOf(blob) : "" };
        break;
      }
      case "project":
        answer = { project: await hexOf(new Blob([window.pilecalcProjectFile.writeProject(page.currentProject())])) };
        break;
      case "info": {
        $("cbt_GongCheng").click();
        $("act_ProjectInfo").click();
        const ids = { name: "edt_GongChengMingCheng", number: "edt_GongChengBianHao", designer: "edt_SheJiDanWei",
          stage: "edt_SheJiJieDuan", calculatedBy: "edt_JiSuan", checkedBy: "edt_JiaoHe", approvedBy: "edt_ShenHe" };
        for (const [key, id] of Object.entries(ids)) $(id).value = cmd.info[key];
        $("ckb_RiQi").checked = cmd.info.date !== "";
        $("ckb_RiQi").dispatchEvent(new Event("change"));
        if (cmd.info.date) $("dte_RiQi").value = cmd.info.date;
        $("cbt_QueDing").click();
        break;
      }
      case "font": {
        const track = $("tcb_meoFontSize");
        track.value = cmd.size;
        track.dispatchEvent(new Event("input"));
        break;
      }
      default:
        throw new Error(`unknown command ${cmd.op}`);
    }
    const dialog = $("dlg_message");
    if (!dialog.hidden) {
      answer.dialogs = [$("dlg_text").textContent];
      $("dlg_ok").click();
    }
    return answer;
  }

  window.pageDriver = {
    async run(commands) {
      const out = [];
      for (const cmd of commands) out.push(await apply(cmd));
      return out;
    },
  };
})();
