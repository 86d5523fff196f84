// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window as the browser page's tests see it: reads one command per
// line (JSON) from standard input, applies it to a real MainWindow (offscreen)
// through its named controls, and writes one JSON line per command. The page's
// tests send the same commands to the page and compare the answers.
//
//   {"op":"set","name":"cbe_dd","text":"1200"}     edit an input (its change reaction runs)
//   {"op":"check","name":"ckb_zhongfenghua","on":false}
//   {"op":"click","name":"cbt_compute"}            any button
//   {"op":"mode","index":0}                        choose in the precision list
//   {"op":"cell","row":0,"column":1,"text":"900"}  accept an edit in the ranges grid
//   {"op":"header","name":"Grid2_Youhuajieguo","column":1}
//   {"op":"dblclick","name":"Grid3_Youhuasaixuan","row":0}
//   {"op":"save","name":"cbt_Save"}                answers the written file's bytes in hex
//   {"op":"snapshot","memos":true,"lists":true}    answers the state of every named control
//                                                  (the two texts and the list rows when asked;
//                                                  "title":true adds the window title)
//   {"op":"openProject","file":"a.pilecalc","hex":"7b0a..."}  opens these bytes as a project file
//                                                  (a refusal's message names the file only;
//                                                  "padTo":N adds blanks up to N bytes)
//   {"op":"saveProject","file":"a.pilecalc"}       saves the project, answers the bytes in hex
//   {"op":"project"}                               answers the session as a project file, in hex
//   {"op":"info","info":{"name":"…",…}}            sets the project information
//   {"op":"font","size":15.5}                      sets the viewer's font size
//
// Arguments: [--comma] (a German locale: decimal comma).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/FontColour.h"
#include "app/FontTrackBar.h"
#include "app/MainWindow.h"
#include "platform/DocumentsFolder.h"
#include "project/ProjectFile.h"
#include "support/WindowControls.h"

using namespace pilecalc;

namespace {

// Only the low 24 bits of the colour are kept, written as six lowercase hex digits with zero
// padding, so 0x12AB gives "#0012ab".
QString colourName(const QWidget* control) {
    return QStringLiteral("#%1").arg(app::fontColour(control) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// isHidden reports the widget's own hidden flag, so it still means something when the offscreen
// window is never shown. isEnabled is false also when a parent is disabled.
QJsonObject controlState(const QWidget* control) {
    QJsonObject state;
    state[QStringLiteral("hidden")] = control->isHidden();
    state[QStringLiteral("disabled")] = !control->isEnabled();
    return state;
}

// The caller supplies the text because combo boxes, line edits and labels each read it
// differently.
QJsonObject inputState(const QWidget* control, const QString& text) {
    QJsonObject state = controlState(control);
    state[QStringLiteral("text")] = text;
    state[QStringLiteral("color")] = colourName(control);
    return state;
}

// Headers and hidden flags come one per model column. When asked, the rows follow as the display
// text of every cell. currentRow is -1 when the view has no current index.
QJsonObject listState(const QTableView* view, bool withRows) {
    QJsonObject state = controlState(view);
    const QAbstractItemModel* model = view->model();
    QJsonArray headers;
    QJsonArray hiddenColumns;
    for (int c = 0; c < model->columnCount(); ++c) {
        headers.append(model->headerData(c, Qt::Horizontal).toString());
        hiddenColumns.append(view->isColumnHidden(c));
    }
    if (withRows) {
        QJsonArray rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QJsonArray cells;
            for (int c = 0; c < model->columnCount(); ++c) cells.append(model->index(r, c).data().toString());
            rows.append(cells);
        }
        state[QStringLiteral("rows")] = rows;
    }
    state[QStringLiteral("headers")] = headers;
    state[QStringLiteral("hiddenColumns")] = hiddenColumns;
    const QModelIndex current = view->currentIndex();
    state[QStringLiteral("currentRow")] = current.isValid() ? current.row() : -1;
    return state;
}

// Each visible message box among the top-level widgets gives its text and is closed with done(0).
// Pending events are then processed so that whatever follows the closing runs before the answer is
// written.
QStringList takeDialogs() {
    QStringList texts;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (box && box->isVisible()) {
            texts << box->text();
            box->done(0);
        }
    }
    QApplication::processEvents();
    return texts;
}

// "memos" and "lists" ask for the two report texts and every row of both lists.
QJsonObject snapshot(const MainWindow& w, const QJsonObject& cmd) {
    // Most keys are the controls' object names. Read-only outputs and labels are given as bare
    // strings rather than state objects.
    const auto& c = ui(w);
    QJsonObject s;
    s[QStringLiteral("cbe_dd")] = inputState(c.cbe_dd, c.cbe_dd->currentText());
    s[QStringLiteral("cbe_hr")] = inputState(c.cbe_hr, c.cbe_hr->currentText());
    s[QStringLiteral("edt_frk")] = inputState(c.edt_frk, c.edt_frk->text());
    QJsonObject box = controlState(c.ckb_zhongfenghua);
    box[QStringLiteral("checked")] = c.ckb_zhongfenghua->isChecked();
    s[QStringLiteral("ckb_zhongfenghua")] = box;
    s[QStringLiteral("cbe_zhongfenghua")] = inputState(c.cbe_zhongfenghua, c.cbe_zhongfenghua->currentText());
    s[QStringLiteral("cbe_Gamacr")] = inputState(c.cbe_Gamacr, c.cbe_Gamacr->currentText());
    for (const QLineEdit* out : {c.edt_kesais, c.edt_kesaip, c.edt_Qrs, c.edt_Qrp, c.edt_Qrk, c.edt_ra}) {
        s[out->objectName()] = out->text();
    }
    for (const QLabel* label : {c.lb_Qrs, c.lb_Qrp}) s[label->objectName()] = label->text();
    s[QStringLiteral("lb_shuoming")] = inputState(c.lb_shuoming, c.lb_shuoming->text());
    s[QStringLiteral("lb_YHxingxi")] = inputState(c.lb_YHxingxi, c.lb_YHxingxi->text());
    s[QStringLiteral("img_Logo")] = controlState(c.img_Logo);
    QJsonObject precision = controlState(c.popbox_jingdu);
    precision[QStringLiteral("index")] = c.popbox_jingdu->currentIndex();
    s[QStringLiteral("popbox_jingdu")] = precision;
    for (const QPushButton* button : {c.cbt_compute, c.cbt_View, c.cbt_Save, c.cbt_sanchu, c.cbt_PageBook,
                                      c.cbt_YHcompute, c.cbt_YHsaixuan, c.cbt_YHsave, c.cbt_zhangkai}) {
        QJsonObject state = controlState(button);
        state[QStringLiteral("text")] = button->text();
        s[button->objectName()] = state;
    }
    for (const QWidget* layer :
         {static_cast<const QWidget*>(c.MainFormLayer), static_cast<const QWidget*>(c.YouHuaFormLayer),
          static_cast<const QWidget*>(c.JieGuo_DocLayer)}) {
        s[layer->objectName()] = controlState(layer);
    }
    if (cmd[QStringLiteral("memos")].toBool()) {
        for (const QPlainTextEdit* memo : {c.meo_jisuanjieguo_Doc, c.meo_jisuanjieguo_Xls}) {
            QJsonObject state = controlState(memo);
            state[QStringLiteral("text")] = memo->toPlainText();
            s[memo->objectName()] = state;
        }
    }
    const bool lists = cmd[QStringLiteral("lists")].toBool();
    s[QStringLiteral("Grid2_Youhuajieguo")] = listState(c.Grid2_Youhuajieguo, lists);
    s[QStringLiteral("Grid3_Youhuasaixuan")] = listState(c.Grid3_Youhuasaixuan, lists);
    // Only the hidden flag of the options grid's column 4 is reported, not its contents.
    s[QStringLiteral("Grid1_descriptionHidden")] = c.Grid1_Youhuaxuanxiang->isColumnHidden(4);
    if (cmd[QStringLiteral("title")].toBool()) s[QStringLiteral("title")] = w.windowTitle();
    return s;
}

// The result is an empty string when the file cannot be opened. Otherwise it is the whole file as
// lowercase hex.
QString hexOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll().toHex());
}

}  // namespace

int main(int argc, char** argv) {
    // This has to be set before QApplication is constructed, because the platform plugin is chosen
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bool comma = application.arguments().contains(QStringLiteral("--comma"));
    // With --comma every default-locale number uses a decimal comma, so both sides can be compared
    // under that locale too.
    QLocale::setDefault(comma ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
    // The temporary folder stands in for the documents folder before the window is built, so saved
    // files land there. It is deleted when main returns.
    QTemporaryDir documents;
    platform::setDocumentsFolderForTesting(documents.path());
    MainWindow w;
    const auto& c = ui(w);

    std::string line;
    // Input is read until end of input. A line that is not a JSON object yields an empty command,
    // which matches no op and answers {} plus any open dialogs.
    while (std::getline(std::cin, line)) {
        const QJsonObject cmd = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        const QString op = cmd[QStringLiteral("op")].toString();
        const QString name = cmd[QStringLiteral("name")].toString();
        QJsonObject answer;
        if (op == QLatin1String("set")) {
            const QString text = cmd[QStringLiteral("text")].toString();
            // A combo box of that name is tried first, then a line edit. A name matching neither
            // changes nothing.
            if (auto* combo = w.findChild<QComboBox*>(name)) {
                combo->setEditText(text);
            } else if (auto* edit = w.findChild<QLineEdit*>(name)) {
                edit->setText(text);
            }
        } else if (op == QLatin1String("check")) {
            // The name is ignored here, and the only check box driven is ckb_zhongfenghua.
            c.ckb_zhongfenghua->setChecked(cmd[QStringLiteral("on")].toBool());
        } else if (op == QLatin1String("click")) {
            if (auto* button = w.findChild<QPushButton*>(name)) button->click();
        } else if (op == QLatin1String("mode")) {
            c.popbox_jingdu->setCurrentIndex(cmd[QStringLiteral("index")].toInt());
        } else if (op == QLatin1String("cell")) {
            // The name is ignored here as well, and only the ranges grid is edited. The text goes
            // to the item already at that row and column.
            c.Grid1_Youhuaxuanxiang->item(cmd[QStringLiteral("row")].toInt(), cmd[QStringLiteral("column")].toInt())
                ->setText(cmd[QStringLiteral("text")].toString());
        } else if (op == QLatin1String("header")) {
            const int column = cmd[QStringLiteral("column")].toInt();
            // Any name other than Grid2_Youhuajieguo is sent to Grid3_Youhuasaixuan.
            if (name == QLatin1String("Grid2_Youhuajieguo")) {
                w.Grid2_YouhuajieguoHeaderClick(column);
            } else {
                w.Grid3_YouhuasaixuanHeaderClick(column);
            }
        } else if (op == QLatin1String("dblclick")) {
            const int row = cmd[QStringLiteral("row")].toInt();
            if (name == QLatin1String("Grid2_Youhuajieguo")) {
                // The handler gets column 0 and the requested row.
                w.Grid2_YouhuajieguoCellDblClick(0, row);
            } else {
                w.Grid3_YouhuasaixuanCellDblClick(0, row);
            }
        } else if (op == QLatin1String("save")) {
            // The folder is emptied first, so the file found afterwards was written by this click.
            // When nothing was written, both file and hex are empty strings.
            QDir folder(documents.path());
            for (const QString& file : folder.entryList(QDir::Files)) folder.remove(file);
            if (auto* button = w.findChild<QPushButton*>(name)) button->click();
            QApplication::processEvents();
            const QStringList files = folder.entryList(QDir::Files);
            answer[QStringLiteral("file")] = files.isEmpty() ? QString() : files.front();
            answer[QStringLiteral("hex")] = files.isEmpty() ? QString() : hexOfFile(folder.filePath(files.front()));
        } else if (op == QLatin1String("snapshot")) {
            QApplication::processEvents();  // the title follows a change on the next turn
            answer = snapshot(w, cmd);
        } else if (op == QLatin1String("openProject")) {
            const QString file = cmd[QStringLiteral("file")].toString();
            const QString path = QDir(documents.path()).filePath(file);
            QFile out(path);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                // Hex digits that are not valid are handled by QByteArray::fromHex. The decoded
                // bytes are written exactly, truncating any earlier file of that name.
                const QByteArray bytes = QByteArray::fromHex(cmd[QStringLiteral("hex")].toString().toLatin1());
                out.write(bytes);
                // "padTo": blanks after the bytes up to that size (a file over the limit).
                const auto padTo = static_cast<qint64>(cmd[QStringLiteral("padTo")].toDouble());
                if (padTo > bytes.size()) out.write(QByteArray(padTo - bytes.size(), ' '));
                out.close();
            }
            // The window opens the path even when writing the file failed.
            answer[QStringLiteral("opened")] = w.openProjectFile(path);
            QApplication::processEvents();
            QStringList dialogs = takeDialogs();
            // The temporary path is swapped for the bare file name so the messages do not depend
            // on the temporary folder. The boxes are already closed here, so the collection after
            // the branch only sees boxes raised later, and such a list replaces this one.
            for (QString& text : dialogs) text.replace(QDir::toNativeSeparators(path), file);
            if (!dialogs.isEmpty()) answer[QStringLiteral("dialogs")] = QJsonArray::fromStringList(dialogs);
        } else if (op == QLatin1String("saveProject")) {
            const QString file = cmd[QStringLiteral("file")].toString();
            const QString path = QDir(documents.path()).filePath(file);
            // The hex is read back from disk after the save. It is empty when the file cannot be
            // read.
            answer[QStringLiteral("saved")] = w.saveProjectTo(path);
            answer[QStringLiteral("file")] = file;
            answer[QStringLiteral("project")] = hexOfFile(path);
        } else if (op == QLatin1String("project")) {
            // The session is serialised in memory, and no file is written.
            answer[QStringLiteral("project")] = QString::fromLatin1(project::writeProject(w.currentProject()).toHex());
        } else if (op == QLatin1String("info")) {
            const QJsonObject in = cmd[QStringLiteral("info")].toObject();
            // A missing key gives an empty string for that field.
            const auto field = [&in](const char* key) { return in[QLatin1String(key)].toString().toStdU16String(); };
            w.setProjectInfo(project::ProjectInfo{field("name"), field("number"), field("designer"), field("stage"),
                                                  field("calculatedBy"), field("checkedBy"), field("approvedBy"),
                                                  field("date")});
        } else if (op == QLatin1String("font")) {
            // The size is applied only when the control really is a FontTrackBar. Fractional sizes
            // such as 15.5 are passed through as they are.
            if (auto* track = qobject_cast<app::FontTrackBar*>(c.tcb_meoFontSize)) {
                track->setExactValue(cmd[QStringLiteral("size")].toDouble());
            }
        }
        // Every command, even an unknown one, ends by running queued events and collecting
        // dialogs. That way the reactions it caused are finished before its answer line is
        // written.
        QApplication::processEvents();
        const QStringList dialogs = takeDialogs();
        if (!dialogs.isEmpty()) answer[QStringLiteral("dialogs")] = QJsonArray::fromStringList(dialogs);
        // Exactly one compact JSON line is written per input line, which is {} when there is
        // nothing to report.
        std::cout << QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString() << '\n';
    }
    std::cout.flush();
    return 0;
}
