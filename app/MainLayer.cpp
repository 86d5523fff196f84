// SPDX-License-Identifier: GPL-3.0-or-later
// The compute operation of the main layer: read and check, compute, show, record.
#include "app/MainLayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <array>

#include "app/FontColour.h"
#include "app/RunState.h"
#include "engine/ResultDisplay.h"

namespace pilecalc::app {

namespace {

QString q(const std::u16string& s) { return QString::fromStdU16String(s); }

// Writes a text only when it differs: a batch run shows thousands of piles in a row.
void putText(QLineEdit* edit, const QString& text) {
    // Unchanged texts are not rewritten, so they emit no textChanged and cause no repaint.
    if (edit->text() != text) edit->setText(text);
}
void putText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

}  // namespace

char16_t decimalSeparator() {
    // Uses the first character of the locale's decimal point, falling back to '.' when it is
    // empty.
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? u'.' : point.front().unicode();
}

PrecisionMode MainLayer::precisionMode() const {
    const int index = popbox_jingdu->currentIndex();
    // Indices 0 to 4 are the five list entries in order. Any other index, such as −1 with nothing
    // selected, gives kStartPrecision.
    return static_cast<PrecisionMode>(index < 0 || index > 4 ? static_cast<int>(kStartPrecision) : index);
}

void MainLayer::cbt_computeClick() { runCompute(); }

bool MainLayer::runCompute() {
    PileInputTexts texts;
    texts.d = cbe_dd->currentText().toStdU16String();
    texts.hr = cbe_hr->currentText().toStdU16String();
    texts.frk = edt_frk->text().toStdU16String();
    texts.weathered = ckb_zhongfenghua->isChecked();
    // The reduction is read only while the weathering box is ticked.
    if (texts.weathered) texts.reduction = cbe_zhongfenghua->currentText().toStdU16String();
    texts.gammaCR = cbe_Gamacr->currentText().toStdU16String();

    const PileReading reading = readPileCase(texts, decimalSeparator());
    // The reading is applied before the outcome is tested, so checks that passed colour their
    // controls even when a later one fails.
    applyReading(reading);
    if (!reading.ok()) return false;

    const PileResult result = computePile(reading.pile);
    // A result outside the printable range is neither shown nor recorded, and computeFailed is
    // emitted.
    if (!isPrintable(result)) {
        reportFailure(QString::fromUtf16(messages::resultOutOfRange), nullptr);
        return false;
    }
    const PrecisionMode mode = precisionMode();
    showPileResult(result, mode);
    // Recording follows showing, so whoever hears of the record finds the outputs already on
    // screen.
    recordPile(reading.pile, result, mode);
    return true;
}

void MainLayer::showStatus(const QString& text, unsigned int argb) {
    // The logo strip gives way to the status line on the first message. The hidden checks avoid
    // repeated hide and show calls.
    if (!img_Logo->isHidden()) img_Logo->hide();
    if (lb_shuoming->isHidden()) lb_shuoming->show();
    setFontColour(lb_shuoming, argb);
    putText(lb_shuoming, text);
}

void MainLayer::reportFailure(const QString& message, QWidget* control) {
    showStatus(message, kRed);
    if (control) setFontColour(control, kRed);
    // Emitted after the red marks, so a run that stops on this signal leaves them visible.
    emit computeFailed();
}

// The window follows the checks one by one: every check that passed before a failure
// leaves its colour and status text, so a magenta frk survives a later failure.
void MainLayer::applyReading(const PileReading& reading) {
    if (reading.passedCheckOf(PileField::d)) {
        setFontColour(cbe_dd, kBlack);
        putText(lb_shuoming, QString());
    }
    if (reading.passedCheckOf(PileField::hr)) {
        setFontColour(cbe_hr, kBlack);
        putText(lb_shuoming, QString());
    }
    if (reading.passedCheckOf(PileField::frk)) {
        // The rock class is shown first in black, then replaced by the magenta hint when the
        // strength is low.
        showStatus(q(classifyRock(reading.pile.frk)), kBlack);
        setFontColour(edt_frk, kBlack);
        if (reading.lowStrengthHint) {
            showStatus(QString::fromUtf16(messages::lowStrengthHint), kMagenta);
            setFontColour(edt_frk, kMagenta);
        }
    }
    if (!reading.ok()) {
        QWidget* control = nullptr;
        // Maps the failing field to its control. PileField::None leaves the control null, so only
        // the status line turns red.
        switch (reading.failure->field) {
            case PileField::d:
                control = cbe_dd;
                break;
            case PileField::hr:
                control = cbe_hr;
                break;
            case PileField::frk:
                control = edt_frk;
                break;
            case PileField::reduction:
                control = cbe_zhongfenghua;
                break;
            case PileField::gammaCR:
                control = cbe_Gamacr;
                break;
            case PileField::None:
                break;
        }
        reportFailure(q(reading.failure->message), control);
        return;
    }
    // Reached only when every check passed; this γcR hint replaces any frk status.
    if (reading.gammaHint) {
        showStatus(QString::fromUtf16(messages::gammaHint), kMagenta);
        setFontColour(cbe_Gamacr, kMagenta);
    }
}

void MainLayer::showPileResult(const PileResult& result, PrecisionMode mode) {
    // Texts 0–5 fill the six output fields in this order; texts 6 and 7 go to the two share
    // labels.
    const std::array<ShownText, 8> texts = resultTexts(result, mode, decimalSeparator());
    QLineEdit* const fields[] = {edt_kesais, edt_kesaip, edt_Qrs, edt_Qrp, edt_Qrk, edt_ra};
    for (std::size_t i = 0; i < 6; ++i) putText(fields[i], q(texts[i].text));
    // With a reduction of 0 there is no share to show: the labels keep their plain captions.
    putText(lb_Qrs, q(texts[6].text));
    putText(lb_Qrp, q(texts[7].text));
}

// Toggles the precision list; a change of selection computes only while the list is shown.
void MainLayer::cbt_JingDuClick() { popbox_jingdu->setVisible(popbox_jingdu->isHidden()); }

void MainLayer::popbox_jingduChange() {
    // A change made while the list is hidden (by code) selects the mode for later only.
    if (popbox_jingdu->isHidden()) return;
    runCompute();
}

BatchSettings MainLayer::batchSettings() const {
    BatchSettings settings;
    settings.weathered = ckb_zhongfenghua->isChecked();
    // Unlike runCompute, the reduction text is taken even while the weathering box is clear.
    settings.reduction = cbe_zhongfenghua->currentText().toStdU16String();
    settings.gammaCR = cbe_Gamacr->currentText().toStdU16String();
    settings.mode = precisionMode();
    settings.decimalSeparator = decimalSeparator();
    return settings;
}

CombinationTexts MainLayer::combinationTexts() const {
    return {cbe_dd->currentText().toStdU16String(), cbe_hr->currentText().toStdU16String(),
            edt_frk->text().toStdU16String()};
}

bool MainLayer::computeCombination(const CombinationTexts& texts) {
    cbe_dd->setEditText(q(texts.d));
    cbe_hr->setEditText(q(texts.hr));
    edt_frk->setText(q(texts.frk));
    // Each changed text has already run its change reaction before the compute.
    return runCompute();  // what cbt_computeClick runs
}

// Only writes the inputs; nothing is computed here.
void MainLayer::takePile(const std::u16string& d, const std::u16string& hr, const std::u16string& frk, bool weathered,
                         const std::u16string& reduction) {
    cbe_dd->setEditText(q(d));
    cbe_hr->setEditText(q(hr));
    edt_frk->setText(q(frk));
    ckb_zhongfenghua->setChecked(weathered);
    cbe_zhongfenghua->setEditText(q(reduction));
}

void MainLayer::showStatusLine() {
    img_Logo->hide();
    lb_shuoming->show();
}

// The four buttons only emit their requests.
void MainLayer::cbt_ViewClick() { emit viewRequested(); }
void MainLayer::cbt_YouHuaClick() { emit optimisationRequested(); }
void MainLayer::cbt_tuichuClick() { emit exitRequested(); }
void MainLayer::cbt_CopyRightClick() { emit aboutRequested(); }

}  // namespace pilecalc::app
