// SPDX-License-Identifier: GPL-3.0-or-later
// The record step: every pile computed on the main layer goes into the summary table
// and the calculation book under the next pile number.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <utility>

#include "app/MainLayer.h"
#include "app/RunState.h"
#include "platform/Clock.h"
#include "reports/RunRecord.h"

namespace pilecalc::app {

void MainLayer::recordPile(const PileCase& pile, const PileResult& result, PrecisionMode mode) {
    if (m_state.optimisationMode != OptimisationMode::Off) return;  // optimisation piles leave no trace
    RecordedPile recorded{{cbe_dd->currentText().toStdU16String(), cbe_hr->currentText().toStdU16String(),
                           edt_frk->text().toStdU16String(), cbe_zhongfenghua->currentText().toStdU16String(),
                           cbe_Gamacr->currentText().toStdU16String(), ckb_zhongfenghua->isChecked()},
                          pile,
                          result,
                          mode,
                          // One reading of the clock: the table's and the book's time lines always agree.
                          platform::timeText(m_state.clock(), QLocale()).toStdU16String()};
    const LinesChanged changed = m_state.record.record(std::move(recorded), decimalSeparator());
    emit pileRecorded(changed);
    showViewButton();
}

void MainLayer::recordPiles(std::vector<RecordedPile> piles) {
    if (piles.empty()) return;
    for (RecordedPile& pile : piles) m_state.record.record(std::move(pile), decimalSeparator());
    showViewButton();
}

void MainLayer::showViewButton() {
    cbt_View->show();
    cbt_compute->hide();
    popbox_jingdu->hide();
}

}  // namespace pilecalc::app
