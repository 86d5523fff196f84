// SPDX-License-Identifier: GPL-3.0-or-later
// What the user does with a result list: filter it by Qcd, sort it by a header click,
// and save the list on screen as a table file.
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "app/BackgroundSave.h"
#include "app/FontColour.h"
#include "app/OptimisationLayer.h"
#include "app/OptimisationViews.h"
#include "app/RangesGridDelegate.h"
#include "app/RunState.h"
#include "documents/ResultFile.h"
#include "optimisation/ListFileLines.h"
#include "optimisation/OptimisationMessages.h"
#include "optimisation/ResultFilter.h"
#include "optimisation/ResultSorting.h"
#include "platform/Clock.h"
#include "platform/ErrorReport.h"
#include "reports/SummaryTable.h"

namespace pilecalc::app {

namespace {

void showInfo(QLabel* label, const std::u16string& text) {
    app::setFontColour(label, app::kBlack);
    label->setText(qs(text));
}

}  // namespace

void OptimisationLayer::cbt_YHsaixuanClick() {
    // Both bounds convert before anything changes: a bad bound leaves the lists as they are.
    const FilterReading bounds =
        readFilterBounds(app::rangesCellText(Grid1_Youhuaxuanxiang, 4, 1).toStdU16String(),
                         app::rangesCellText(Grid1_Youhuaxuanxiang, 4, 2).toStdU16String(), decimalSeparator());
    if (!bounds.ok()) app::throwConversionError(*bounds.error);

    app::ResultListModel& filtered = resultModel(Grid3_Youhuasaixuan);
    filtered.clear();
    Grid3_Youhuasaixuan->show();
    Grid2_Youhuajieguo->hide();
    updateListActions();
    lb_YHxingxi->clear();
    // Always from the whole raw list, in its present order, even while it is hidden.
    m_filterBounds = bounds.bounds;
    filtered.setList(resultModel(Grid2_Youhuajieguo).list().filtered(bounds.bounds));

    if (filtered.list().empty()) {
        showInfo(lb_YHxingxi, optimisationMessages::filterEmpty);
        cbt_YHsave->setEnabled(false);
    } else {
        showInfo(lb_YHxingxi, filterDoneMessage(filtered.list().size()));
        cbt_YHsave->setEnabled(true);
    }
    cbt_YHsaixuan->setEnabled(false);
    m_state.sort = {};
    filtered.setHeader(resultColumn::d, qs(diameterHeader(SortOrder::None)));
    filtered.setHeader(resultColumn::Qcd, qs(QcdHeader(SortOrder::None)));
}

// column is the clicked column's own position, wherever the user has dragged it.
void OptimisationLayer::resultHeaderClick(QTableView* list, int column) {
    app::ResultListModel& model = resultModel(list);
    HeaderClickOutcome outcome;
    model.reorder([&](ResultList& rows) { outcome = clickResultHeader(rows, column, m_state.sort); });
    showInfo(lb_YHxingxi, outcome.message);
    if (outcome.reordered) {
        cbt_YHsave->setEnabled(true);
        model.setHeader(resultColumn::d, qs(outcome.dHeader));
        model.setHeader(resultColumn::Qcd, qs(outcome.QcdHeader));
    }
    if (outcome.selectFirstRow) list->setCurrentIndex(model.index(0, column));
}

void OptimisationLayer::Grid2_YouhuajieguoHeaderClick(int column) { resultHeaderClick(Grid2_Youhuajieguo, column); }

void OptimisationLayer::Grid3_YouhuasaixuanHeaderClick(int column) { resultHeaderClick(Grid3_Youhuasaixuan, column); }

void OptimisationLayer::updateListActions() {
    const bool listShown = shownList() != nullptr;
    cbt_YHexport->setEnabled(listShown);
    cbt_YHchart->setEnabled(listShown);
}

void OptimisationLayer::cbt_YHsaveClick() { emit saveRequested(); }

void OptimisationLayer::cbt_YHexportClick() {
    if (shownList()) emit exportRequested();
}

const ResultList* OptimisationLayer::shownList(std::u16string* titleWord) const {
    struct Shown {
        QTableView* list;
        std::u16string_view titleWord;
    };
    const Shown lists[] = {{Grid2_Youhuajieguo, u"嵌岩桩优化计算原始结果"},
                           {Grid3_Youhuasaixuan, u"嵌岩桩优化计算筛选结果"}};
    for (const Shown& shown : lists) {
        const ResultList& rows = resultModel(shown.list).list();
        if (shown.list->isHidden() || rows.empty()) continue;
        if (titleWord) *titleWord = std::u16string(shown.titleWord);
        return &rows;
    }
    return nullptr;
}

void OptimisationLayer::showRunAborted() {
    app::setFontColour(lb_YHxingxi, app::kRed);
    lb_YHxingxi->setText(QString::fromUtf16(optimisationMessages::runAborted));
}

bool OptimisationLayer::saveShownList(QString* writtenPath) {
    struct Target {
        QTableView* list;
        QString fileName;
        std::u16string_view titleWord;
    };
    const Target targets[] = {
        {Grid2_Youhuajieguo, QStringLiteral("嵌岩桩优化计算原始结果(依据JTS167-4-2012)_表格.txt"),
         u"嵌岩桩优化计算原始结果"},
        {Grid3_Youhuasaixuan, QStringLiteral("嵌岩桩优化计算筛选结果(依据JTS167-4-2012)_表格.txt"),
         u"嵌岩桩优化计算筛选结果"},
    };
    for (const Target& target : targets) {
        const ResultList& rows = resultModel(target.list).list();
        if (target.list->isHidden() || rows.empty()) continue;

        // Rows are numbered 1..N in the order on screen; a million-row list streams to disk.
        const ResultListLines lines(rows, target.titleWord,
                                    SummaryFooter(platform::timeText(m_state.clock(), QLocale()).toStdU16String()));
        const auto outcome = app::runSave(*window(), lb_YHxingxi, [&](documents::SaveControl& control) {
            return documents::streamResultFile(target.fileName, documents::ResultFileKind::OptimisationTable, lines,
                                               &control);
        });
        if (!outcome.ok) {
            // Nothing was written over the old file; the button stays as it was. A save
            // the user stopped needs no message.
            if (!outcome.stopped) platform::showErrorReport(window(), outcome.error);
            return false;
        }
        cbt_YHsave->setEnabled(false);
        if (writtenPath) *writtenPath = outcome.path;
        return true;
    }
    return false;
}

}  // namespace pilecalc::app
