// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>
#include <utility>

namespace pilecalc::project {

namespace {

// q and u convert between the model's UTF-16 strings and Qt strings; every text field passes
// through them on writing and reading.
QString q(const std::u16string& s) { return QString::fromStdU16String(s); }
std::u16string u(const QString& s) { return s.toStdU16String(); }

// The keys here must match those readInputs asks for. writeProject uses this for the screen inputs
// and for each pile's inputs.
QJsonObject inputsObject(const PileInputTexts& in) {
    return QJsonObject{{"d", q(in.d)},
                       {"hr", q(in.hr)},
                       {"frk", q(in.frk)},
                       {"weathered", in.weathered},
                       {"reduction", q(in.reduction)},
                       {"gammaCR", q(in.gammaCR)}};
}

// ---- reading: the first fault found ends the reading with its reason ----

struct Fault {
    // Thrown by the readers below and caught only in parseProject, which turns the reason into
    // ProjectParse::error.
    QString reason;
};

// where is the dotted path of the field, such as "screen.inputs.d", so the message names the exact
// entry that failed.
QString missing(const QString& where) { return QStringLiteral("缺少“%1”项或其类型不符").arg(where); }

// An absent key reads as QJsonValue::Undefined, so a missing field and a mistyped one give the
// same message. With an empty where the key alone names the field (e.g. "fontSize"); otherwise
// where and key join with a dot (e.g. "info.date").
QJsonValue member(const QJsonObject& object, const char* key, const QString& where, QJsonValue::Type type) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.type() != type) throw Fault{missing(where.isEmpty() ? QLatin1String(key) : where + '.' + key)};
    return value;
}

std::u16string text(const QJsonObject& object, const char* key, const QString& where) {
    return u(member(object, key, where, QJsonValue::String).toString());
}

// Accepts only whole numbers within [low, high]. The range test is negated so that a NaN fails
// too. For 0..4, 2.5 passes the range test but floor gives 2, so it throws; 5 fails the range
// test.
int wholeNumber(const QJsonObject& object, const char* key, const QString& where, int low, int high) {
    const double v = member(object, key, where, QJsonValue::Double).toDouble();
    if (!(v >= low && v <= high) || std::floor(v) != v) {
        throw Fault{QStringLiteral("“%1”项的值 %2 不在 %3 到 %4 之间")
                        .arg(where.isEmpty() ? QLatin1String(key) : where + '.' + key)
                        .arg(v)
                        .arg(low)
                        .arg(high)};
    }
    // v is whole and within low..high here, so the cast loses nothing.
    return static_cast<int>(v);
}

// Every field is required, including reduction when weathered is false; whether reduction is read
// is decided later, at replay.
PileInputTexts readInputs(const QJsonObject& object, const QString& where) {
    PileInputTexts in;
    in.d = text(object, "d", where);
    in.hr = text(object, "hr", where);
    in.frk = text(object, "frk", where);
    in.weathered = member(object, "weathered", where, QJsonValue::Bool).toBool();
    in.reduction = text(object, "reduction", where);
    in.gammaCR = text(object, "gammaCR", where);
    return in;
}

// Fields are read in a fixed order and the first fault throws, so the message names the first bad
// field in that order. Keys it never asks for are ignored.
Project readBody(const QJsonObject& root, SnapshotExtras& extras) {
    Project p;
    const QString sep = member(root, "decimalSeparator", {}, QJsonValue::String).toString();
    if (sep != QLatin1String(".") && sep != QLatin1String(",")) {
        throw Fault{QStringLiteral("小数点“%1”不是“.”或“,”").arg(sep)};
    }
    // sep is exactly "." or "," here, so front() is its only code unit.
    p.decimalSeparator = sep.front().unicode();

    const QJsonObject info = member(root, "info", {}, QJsonValue::Object).toObject();
    const QString i = QStringLiteral("info");
    p.info = ProjectInfo{text(info, "name", i),       text(info, "number", i),       text(info, "designer", i),
                         text(info, "stage", i),      text(info, "calculatedBy", i), text(info, "checkedBy", i),
                         text(info, "approvedBy", i), text(info, "date", i)};

    // An empty date means none was given. Otherwise Qt's ISO date parse must succeed, which
    // rejects a well-formed text naming a day that does not exist.
    if (!p.info.date.empty() && !QDate::fromString(q(p.info.date), Qt::ISODate).isValid()) {
        throw Fault{QStringLiteral("日期“%1”不是 yyyy-MM-dd 形式的日期").arg(q(p.info.date))};
    }

    const QJsonObject screen = member(root, "screen", {}, QJsonValue::Object).toObject();
    const QString s = QStringLiteral("screen");
    p.screenInputs = readInputs(member(screen, "inputs", s, QJsonValue::Object).toObject(), s + ".inputs");
    // The 0..4 bound keeps the cast inside PrecisionMode's values; each pile's precision is
    // checked the same way.
    p.screenMode = static_cast<PrecisionMode>(wholeNumber(screen, "precision", s, 0, 4));

    const QJsonArray ranges = member(root, "ranges", {}, QJsonValue::Array).toArray();
    // The grid must have exactly five rows of five text cells. Row and cell numbers in the
    // messages count from 1.
    if (ranges.size() != kRangesRows) throw Fault{QStringLiteral("“ranges”项不是 5 行")};
    for (int r = 0; r < kRangesRows; ++r) {
        const QJsonArray row = ranges.at(r).toArray();
        if (!ranges.at(r).isArray() || row.size() != kRangesColumns) {
            throw Fault{QStringLiteral("“ranges”第 %1 行不是 5 个单元格").arg(r + 1)};
        }
        for (int c = 0; c < kRangesColumns; ++c) {
            if (!row.at(c).isString())
                throw Fault{QStringLiteral("“ranges”第 %1 行第 %2 格不是文字").arg(r + 1).arg(c + 1)};
            p.ranges[r][c] = u(row.at(c).toString());
        }
    }

    const QString columns = member(root, "listColumns", {}, QJsonValue::String).toString();
    if (columns != QLatin1String("folded") && columns != QLatin1String("expanded")) {
        throw Fault{QStringLiteral("“listColumns”项的值“%1”无效").arg(columns)};
    }
    // Only the two spellings are accepted; any other value throws rather than falling back to
    // folded.
    p.listColumnsExpanded = columns == QLatin1String("expanded");

    p.fontSize = member(root, "fontSize", {}, QJsonValue::Double).toDouble();
    // The negated test also rejects NaN. The bounds are the viewer's track bar limits,
    // kMinFontSize and kMaxFontSize.
    if (!(p.fontSize >= kMinFontSize && p.fontSize <= kMaxFontSize)) {
        throw Fault{QStringLiteral("字体大小 %1 不在 4 到 24 之间").arg(p.fontSize)};
    }

    const QJsonArray piles = member(root, "piles", {}, QJsonValue::Array).toArray();
    // Checked before reserve, so a huge array cannot make the allocation exceed kMaxPiles entries.
    if (static_cast<std::size_t>(piles.size()) > kMaxPiles) {
        throw Fault{QStringLiteral("文件中有 %1 根桩，%2").arg(piles.size()).arg(QString::fromUtf16(kTooManyPiles))};
    }
    p.piles.reserve(static_cast<std::size_t>(piles.size()));
    for (qsizetype k = 0; k < piles.size(); ++k) {
        // The path in messages counts from zero (piles[0]), while savedPileFault gets k + 1, so
        // its messages count from one.
        const QString where = QStringLiteral("piles[%1]").arg(k);
        if (!piles.at(k).isObject()) throw Fault{missing(where)};
        const QJsonObject pile = piles.at(k).toObject();
        ProjectPile saved;
        saved.inputs = readInputs(member(pile, "inputs", where, QJsonValue::Object).toObject(), where + ".inputs");
        saved.mode = static_cast<PrecisionMode>(wholeNumber(pile, "precision", where, 0, 4));
        saved.name = text(pile, "name", where);
        saved.time = text(pile, "time", where);
        // Refuses an empty or unprintable name, or a time with a line break, because both become
        // report lines.
        const std::u16string fault = savedPileFault(static_cast<std::size_t>(k) + 1, saved);
        if (!fault.empty()) throw Fault{q(fault)};
        p.piles.push_back(std::move(saved));
    }

    p.reportsTime = text(root, "reportsTime", {});
    // reportsTime becomes a book line after the time label, so a line break would split that line.
    for (const char16_t c : p.reportsTime) {
        if (c == u'\n' || c == u'\r') throw Fault{QStringLiteral("“reportsTime”含有换行")};
    }

    // recovery is optional: when it is absent, extras.projectPath stays empty. When it is present,
    // it must still be an object with a text projectPath.
    if (root.contains(QLatin1String("recovery"))) {
        const QJsonObject recovery = member(root, "recovery", {}, QJsonValue::Object).toObject();
        extras.projectPath = member(recovery, "projectPath", QStringLiteral("recovery"), QJsonValue::String).toString();
    }
    return p;
}

}  // namespace

// Keys and encodings here are the inverse of readBody, so a change on one side needs the same
// change on the other. A recovery block is written only when extras is non-null.
QByteArray writeProject(const Project& project, const SnapshotExtras* extras) {
    QJsonObject root;
    root.insert("format", QLatin1String(kFormatName));
    root.insert("version", kFormatVersion);
    // The separator is a single UTF-16 unit written as a one-character string, which readBody
    // requires to be "." or ",".
    root.insert("decimalSeparator", QString(QChar(project.decimalSeparator)));
    const ProjectInfo& i = project.info;
    root.insert("info", QJsonObject{{"name", q(i.name)},
                                    {"number", q(i.number)},
                                    {"designer", q(i.designer)},
                                    {"stage", q(i.stage)},
                                    {"calculatedBy", q(i.calculatedBy)},
                                    {"checkedBy", q(i.checkedBy)},
                                    {"approvedBy", q(i.approvedBy)},
                                    {"date", q(i.date)}});
    root.insert("screen", QJsonObject{{"inputs", inputsObject(project.screenInputs)},
                                      {"precision", static_cast<int>(project.screenMode)}});
    QJsonArray ranges;
    for (const auto& row : project.ranges) {
        QJsonArray cells;
        for (const auto& cell : row) cells.append(q(cell));
        ranges.append(cells);
    }
    root.insert("ranges", ranges);
    // The flag is written as a word, not as a JSON bool, and readBody checks it by that word.
    root.insert("listColumns", QLatin1String(project.listColumnsExpanded ? "expanded" : "folded"));
    root.insert("fontSize", project.fontSize);
    QJsonArray piles;
    for (const ProjectPile& pile : project.piles) {
        piles.append(QJsonObject{{"name", q(pile.name)},
                                 {"inputs", inputsObject(pile.inputs)},
                                 {"precision", static_cast<int>(pile.mode)},
                                 {"time", q(pile.time)}});
    }
    root.insert("piles", piles);
    root.insert("reportsTime", q(project.reportsTime));
    if (extras) root.insert("recovery", QJsonObject{{"projectPath", extras->projectPath}});
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ProjectParse parseProject(const QByteArray& bytes) {
    ProjectParse parse;
    // The same limit as readProjectFile, applied here to bytes from any source, not only files.
    if (bytes.size() > kMaxFileBytes) {
        parse.error = QStringLiteral("文件大于 100 MB");
        return parse;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        parse.error =
            QStringLiteral("文件不完整或已损坏（第 %1 个字节处：%2）").arg(error.offset + 1).arg(error.errorString());
        return parse;
    }
    // For a JSON array, object() gives an empty object, whose format reads as empty. A wrong kind
    // of document and a wrong format name therefore give one message.
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QLatin1String("format")).toString() != QLatin1String(kFormatName)) {
        parse.error = QStringLiteral("不是嵌岩桩工程文件");
        return parse;
    }
    const QJsonValue version = root.value(QLatin1String("version"));
    const double v = version.toDouble(-1);
    if (!version.isDouble() || std::floor(v) != v || v < 1) {
        parse.error = QStringLiteral("工程文件的版本号无效");
        return parse;
    }
    if (v > kFormatVersion) {
        parse.error = QStringLiteral("文件由较新版本的程序保存（格式版本 %1），本程序只能打开版本 %2 的工程文件")
                          .arg(v)
                          .arg(kFormatVersion);
        return parse;
    }
    // Only Fault is caught; whenever error is set here, project stays empty.
    try {
        parse.project = readBody(root, parse.extras);
    } catch (const Fault& fault) {
        parse.error = fault.reason;
    }
    return parse;
}

ProjectParse readProjectFile(const QString& path) {
    ProjectParse parse;
    const QFileInfo info(path);
    // The checks run from cheapest to dearest: existence, being a regular file (a folder fails),
    // size from metadata, then the read itself.
    if (!info.exists()) {
        parse.error = QStringLiteral("文件不存在");
        return parse;
    }
    if (!info.isFile()) {
        parse.error = QStringLiteral("不是文件");
        return parse;
    }
    if (info.size() > kMaxFileBytes) {
        parse.error = QStringLiteral("文件大于 100 MB");
        return parse;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        parse.error = QStringLiteral("无法读取文件（%1）").arg(file.errorString());
        return parse;
    }
    // Read no more than the limit even if the file grew after the size was taken.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    // A read error discards whatever was read instead of parsing partial bytes.
    if (file.error() != QFileDevice::NoError) {
        parse.error = QStringLiteral("无法读取文件（%1）").arg(file.errorString());
        return parse;
    }
    // A file that grew past the limit yields kMaxFileBytes + 1 bytes, which parseProject's size
    // test refuses.
    return parseProject(bytes);
}

}  // namespace pilecalc::project
