// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The results viewer (the design's JieGuo_DocLayer): the calculation book and the summary
// table of the run's record in two read-only memos, one shown at a time ("1"/"2"), their
// font size, delete-last, save, print and export. It follows the record through
// showRecorded; saving, printing and exporting go through the shell, which owns the
// permission request and the dialogs shared with the optimisation layer.
#include "app/PreparedMemoTexts.h"
#include "app/ScaledLayer.h"
#include "app/WindowState.h"
#include "reports/RunRecord.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace pilecalc::app {

struct RunState;

class ResultsViewer final : public ScaledLayer {
    Q_OBJECT
  public:
    ResultsViewer(RunState& state, QSize designSize, QWidget* parent);
    ~ResultsViewer() override;

    ViewerPage viewerPage() const { return m_page; }

    // ---- asked by the shell ----
    // The main layer recorded a pile: both memos show the record's lines again.
    void showRecorded(const LinesChanged& changed);
    // The viewer comes on screen: the memos lay their text out afresh.
    void refreshTexts();
    // Writes the text on screen to its result file; false when it was not written (the
    // reason has been shown, or the user stopped the save). Returns the path written.
    bool saveShownPage(QString* writtenPath);
    // Keys the shell passes on while this layer is shown: Esc steps back, Ctrl+S saves,
    // each exactly as a click and only while its button is there to be pressed.
    bool escapeKey();
    bool saveKey();
    // The font size of both texts, in points as the track bar gives it, and setting it.
    double memoFontSize() const;
    void setMemoFontSize(double points);
    // The record was replaced (a project opened): both memos, "x" and "保存" follow it.
    void showRecord();

  public slots:
    void cbt_ExitClick();
    void cbt_PageBookClick();
    void cbt_sanchuClick();
    void tcb_meoFontSizeChange();
    void cbt_SaveClick();
    void cbt_PrintClick();
    void cbt_ExportClick();

  signals:
    void backRequested();    // "返回"
    void saveRequested();    // "保存": the shell asks for the permission first
    void printRequested();   // "打印"
    void exportRequested();  // "导出"
    void pileDeleted();      // "x" took the last pile out of the record
    void fontSizeChanged();

  private:
    void build();
    void wire();
    // The viewer's page, its caption and "保存" for the unsaved state of that page.
    void showPage(ViewerPage page);
    // Fills both memos from the record when a whole new record is waiting for them.
    void catchUpMemos();

    RunState& m_state;
    ViewerPage m_page = ViewerPage::Book;
    bool m_memosBehind = false;    // the memos still show an earlier record (see showRecord)
    PreparedMemoTexts m_prepared;  // a large record's texts, made ready while the viewer is hidden

    QLabel* lb_jisuanjieguo = nullptr;
    QPushButton* cbt_PageBook = nullptr;
    QPlainTextEdit* meo_jisuanjieguo_Doc = nullptr;
    QPlainTextEdit* meo_jisuanjieguo_Xls = nullptr;
    QPushButton* cbt_sanchu = nullptr;
    QPushButton* cbt_Exit = nullptr;
    QPushButton* cbt_Save = nullptr;
    QSlider* tcb_meoFontSize = nullptr;
    QPushButton* cbt_Print = nullptr;
    QPushButton* cbt_Export = nullptr;
};

}  // namespace pilecalc::app
