// SPDX-License-Identifier: GPL-3.0-or-later
// The results viewer: the calculation book and the summary table, their font size,
// delete-last and the way back to the main layer.
#include "app/ResultsViewer.h"

#include <QLabel>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextDocument>
#include <optional>

#include "app/BackgroundSave.h"
#include "app/ControlKit.h"
#include "app/FontColour.h"
#include "app/FontTrackBar.h"
#include "app/MemoFont.h"
#include "app/MemoSync.h"
#include "app/RunState.h"
#include "documents/LineStream.h"
#include "documents/ResultFile.h"
#include "platform/ErrorReport.h"
#include "reports/RunRecord.h"

namespace pilecalc::app {

namespace {

QString text(const char16_t* t) { return QString::fromUtf16(t); }

// Records of this many lines (the book and the table together, about 300 piles) and more
// have their texts built on a worker while the viewer is hidden; smaller ones are filled
// when it is shown, in less time than a worker's start would save.
constexpr std::size_t kPreparedFromLines = 20000;

// A document built elsewhere becomes the memo's, in the memo's font. The memo owns it
// from now on; the one it replaces goes (the memo's first one is freed by the memo).
void installDocument(QPlainTextEdit* memo, QTextDocument* document) {
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setDefaultFont(memo->font());
    QTextDocument* previous = memo->document();
    const bool previousIsOurs = previous->parent() == memo;
    document->setParent(memo);
    memo->setDocument(document);
    if (previousIsOurs) delete previous;
}

const QString kBookFile = QStringLiteral("嵌岩桩计算书(依据JTS167-4-2012)_文本.txt");
const QString kTableFile = QStringLiteral("嵌岩桩计算书(依据JTS167-4-2012)_表格.txt");

QPlainTextEdit* makeMemo(ScaledLayer* layer, const char* name) {
    auto* memo = new QPlainTextEdit(layer);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);  // the report columns must stay in line
    memo->setFont(memoFont(12));
    layer->place(memo, QRect(4, 72, 322, 534));
    return memo;
}

}  // namespace

ResultsViewer::ResultsViewer(RunState& state, QSize designSize, QWidget* parent)
    : ScaledLayer(QStringLiteral("JieGuo_DocLayer"), designSize, parent), m_state(state) {
    build();
    wire();
}

ResultsViewer::~ResultsViewer() { cutConnectionsFromChildren(); }

void ResultsViewer::build() {
    ScaledLayer* L = this;
    lb_jisuanjieguo = makeLabel(L, L, "lb_jisuanjieguo", QRect(68, 24, 192, 33), text(u"计算结果"));
    lb_jisuanjieguo->setAlignment(Qt::AlignCenter);
    setFontSize(lb_jisuanjieguo, 24);
    setFontColour(lb_jisuanjieguo, kBlue);
    cbt_PageBook = makeButton(L, L, "cbt_PageBook", QRect(296, 6, 21, 21), "1", text(u"切换计算书"));
    setCornerRadius(L, cbt_PageBook, 3);
    meo_jisuanjieguo_Doc = makeMemo(L, "meo_jisuanjieguo_Doc");
    meo_jisuanjieguo_Xls = makeMemo(L, "meo_jisuanjieguo_Xls");
    meo_jisuanjieguo_Xls->hide();
    cbt_sanchu = makeButton(L, L, "cbt_sanchu", QRect(304, 610, 16, 16), "x", text(u"删除最末数据"));
    setCornerRadius(L, cbt_sanchu, 3);
    cbt_sanchu->setEnabled(false);
    cbt_Exit = makeButton(L, L, "cbt_Exit", QRect(40, 617, 89, 33), text(u"返回"));
    cbt_Save = makeButton(L, L, "cbt_Save", QRect(192, 617, 89, 33), text(u"保存"));
    tcb_meoFontSize = new FontTrackBar(L);
    tcb_meoFontSize->setObjectName(QStringLiteral("tcb_meoFontSize"));
    tcb_meoFontSize->setRange(4, 24);
    tcb_meoFontSize->setValue(12);
    tcb_meoFontSize->setTracking(true);
    tcb_meoFontSize->setToolTip(text(u"调整字体大小"));
    L->place(tcb_meoFontSize, QRect(40, 656, 241, 32));
    cbt_Print = makeButton(L, L, "cbt_Print", QRect(6, 34, 56, 30), text(u"打印"));
    cbt_Export = makeButton(L, L, "cbt_Export", QRect(268, 34, 56, 30), text(u"导出"));
}

// Each control runs its handler guarded: an error is shown by the error report and the
// window stays usable.
void ResultsViewer::wire() {
    const auto guarded = [this](void (ResultsViewer::*handler)()) {
        return [this, handler] { platform::runGuarded(window(), [&] { (this->*handler)(); }); };
    };
    const auto click = &QPushButton::clicked;
    connect(cbt_Exit, click, this, guarded(&ResultsViewer::cbt_ExitClick));
    connect(cbt_PageBook, click, this, guarded(&ResultsViewer::cbt_PageBookClick));
    connect(cbt_sanchu, click, this, guarded(&ResultsViewer::cbt_sanchuClick));
    connect(cbt_Save, click, this, guarded(&ResultsViewer::cbt_SaveClick));
    connect(cbt_Print, click, this, guarded(&ResultsViewer::cbt_PrintClick));
    connect(cbt_Export, click, this, guarded(&ResultsViewer::cbt_ExportClick));
    connect(tcb_meoFontSize, &QSlider::valueChanged, this, guarded(&ResultsViewer::tcb_meoFontSizeChange));
    if (auto* track = qobject_cast<FontTrackBar*>(tcb_meoFontSize)) {
        connect(track, &FontTrackBar::exactValueChanged, this, guarded(&ResultsViewer::tcb_meoFontSizeChange));
    }
}

void ResultsViewer::showRecorded(const LinesChanged& changed) {
    const RunRecord& record = m_state.record;
    m_prepared.noteChange(changed);
    // Memos still to be filled from a whole record get the new pile with the rest.
    if (!m_memosBehind) {
        showLines(meo_jisuanjieguo_Xls, record.tableLines(), changed.tableKept);
        moveCaretHome(meo_jisuanjieguo_Xls);
        showLines(meo_jisuanjieguo_Doc, record.bookLines(), changed.bookKept);
        if (record.pileCount() >= 2) moveCaretHome(meo_jisuanjieguo_Doc);
    }
    cbt_Save->setEnabled(true);
    cbt_sanchu->setEnabled(true);
}

void ResultsViewer::refreshTexts() {
    catchUpMemos();
    // Setting each text to a new size and back makes it lay out afresh.
    for (QPlainTextEdit* memo : {meo_jisuanjieguo_Xls, meo_jisuanjieguo_Doc}) {
        const double size = memo->font().pointSizeF();
        setFontSize(memo, size + 2);
        setFontSize(memo, size);
    }
}

void ResultsViewer::cbt_ExitClick() { emit backRequested(); }

void ResultsViewer::cbt_PageBookClick() { showPage(m_page == ViewerPage::Book ? ViewerPage::Table : ViewerPage::Book); }

// "保存" follows the page now shown: it is offered exactly when that text is unsaved.
void ResultsViewer::showPage(ViewerPage page) {
    m_page = page;
    const bool book = page == ViewerPage::Book;
    meo_jisuanjieguo_Doc->setVisible(book);
    meo_jisuanjieguo_Xls->setVisible(!book);
    cbt_Save->setEnabled(m_state.record.isUnsaved(book ? ReportText::Book : ReportText::Table));
    cbt_PageBook->setText(book ? QStringLiteral("1") : QStringLiteral("2"));
}

void ResultsViewer::tcb_meoFontSizeChange() {
    // The track bar is continuous: its exact value may lie between whole points.
    const auto* track = qobject_cast<const FontTrackBar*>(tcb_meoFontSize);
    const double points = track ? track->exactValue() : tcb_meoFontSize->value();
    const double size = points * scale();
    setFontSize(meo_jisuanjieguo_Xls, size);
    setFontSize(meo_jisuanjieguo_Doc, size);
    emit fontSizeChanged();
}

double ResultsViewer::memoFontSize() const {
    const auto* track = qobject_cast<const FontTrackBar*>(tcb_meoFontSize);
    return track ? track->exactValue() : tcb_meoFontSize->value();
}

void ResultsViewer::setMemoFontSize(double points) {
    if (auto* track = qobject_cast<FontTrackBar*>(tcb_meoFontSize)) {
        track->setExactValue(points);
    } else {
        tcb_meoFontSize->setValue(static_cast<int>(points));
    }
}

// A whole record (10,000 piles are 600,000 lines) takes the memos a few seconds to lay
// out: they are filled when the viewer next comes on screen, not while a project opens.
void ResultsViewer::showRecord() {
    const RunRecord& record = m_state.record;
    m_memosBehind = true;
    if (isVisible()) {
        m_prepared.drop();
        catchUpMemos();
    } else if (record.bookLines().size() + record.tableLines().size() >= kPreparedFromLines) {
        m_prepared.start(record.bookLines(), record.tableLines());
    } else {
        m_prepared.drop();
    }
    cbt_sanchu->setEnabled(record.pileCount() > 0);
    cbt_Save->setEnabled(record.isUnsaved(m_page == ViewerPage::Book ? ReportText::Book : ReportText::Table));
}

void ResultsViewer::catchUpMemos() {
    if (!m_memosBehind) return;
    m_memosBehind = false;
    const RunRecord& record = m_state.record;
    if (const std::optional<PreparedMemoTexts::Documents> prepared = m_prepared.take()) {
        // The documents built on the worker take the memos' place; the piles recorded
        // since they were started are written behind the lines that still hold.
        installDocument(meo_jisuanjieguo_Xls, prepared->table);
        installDocument(meo_jisuanjieguo_Doc, prepared->book);
        showLines(meo_jisuanjieguo_Xls, record.tableLines(), prepared->kept.tableKept);
        moveCaretHome(meo_jisuanjieguo_Xls);
        showLines(meo_jisuanjieguo_Doc, record.bookLines(), prepared->kept.bookKept);
        moveCaretHome(meo_jisuanjieguo_Doc);
        return;
    }
    for (QPlainTextEdit* memo : {meo_jisuanjieguo_Xls, meo_jisuanjieguo_Doc}) {
        moveCaretHome(memo);
        memo->clear();
    }
    showLines(meo_jisuanjieguo_Xls, record.tableLines(), 0);
    moveCaretHome(meo_jisuanjieguo_Xls);
    showLines(meo_jisuanjieguo_Doc, record.bookLines(), 0);
    moveCaretHome(meo_jisuanjieguo_Doc);
}

void ResultsViewer::cbt_sanchuClick() {
    catchUpMemos();
    RunRecord& record = m_state.record;
    const bool onlyPile = record.pileCount() <= 1;
    const LinesChanged kept = record.deleteLast();
    emit pileDeleted();
    if (onlyPile) {
        for (QPlainTextEdit* memo : {meo_jisuanjieguo_Xls, meo_jisuanjieguo_Doc}) {
            moveCaretHome(memo);
            memo->clear();
        }
        cbt_Save->setEnabled(false);
        cbt_sanchu->setEnabled(false);
        return;
    }
    // Both texts on screen now differ from any file saved before: the record marks
    // them unsaved, and "保存" offers the corrected text again.
    cbt_Save->setEnabled(true);
    showLines(meo_jisuanjieguo_Xls, record.tableLines(), kept.tableKept);
    moveCaretHome(meo_jisuanjieguo_Xls);
    showLines(meo_jisuanjieguo_Doc, record.bookLines(), kept.bookKept);
    moveCaretHome(meo_jisuanjieguo_Doc);
}

namespace {
bool pressable(const QPushButton* button) { return !button->isHidden() && button->isEnabled(); }
}  // namespace

bool ResultsViewer::escapeKey() {
    if (isHidden() || !pressable(cbt_Exit)) return false;
    cbt_Exit->click();
    return true;
}

bool ResultsViewer::saveKey() {
    if (isHidden() || !pressable(cbt_Save)) return false;
    cbt_Save->click();
    return true;
}

void ResultsViewer::cbt_SaveClick() { emit saveRequested(); }
void ResultsViewer::cbt_PrintClick() { emit printRequested(); }
void ResultsViewer::cbt_ExportClick() { emit exportRequested(); }

bool ResultsViewer::saveShownPage(QString* writtenPath) {
    // The viewer's page decides which text is written.
    const bool book = m_page == ViewerPage::Book;
    const ReportText text = book ? ReportText::Book : ReportText::Table;
    const documents::LinesSource lines(m_state.record.lines(text));
    const auto outcome = runSave(*window(), nullptr, [&](documents::SaveControl& control) {
        return documents::streamResultFile(book ? kBookFile : kTableFile, documents::ResultFileKind::Memo, lines,
                                           &control);
    });
    if (!outcome.ok) {
        // The text stays unsaved: the state and "保存" are left as they were. A save the
        // user stopped needs no message.
        if (!outcome.stopped) platform::showErrorReport(window(), outcome.error);
        return false;
    }
    m_state.record.markSaved(text);
    cbt_Save->setEnabled(false);
    if (writtenPath) *writtenPath = outcome.path;
    return true;
}

}  // namespace pilecalc::app
