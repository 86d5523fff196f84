// SPDX-License-Identifier: GPL-3.0-or-later
// The core as the browser page sees it (embind). Every figure, message and
// report line the page shows comes from here; the page only moves texts
// between its elements and these calls. Strings cross as UTF-8 (JavaScript
// strings on the page side) and are UTF-16 inside the core, as on the desktop.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/EditChecks.h"
#include "engine/NumberFormat.h"
#include "engine/NumberReading.h"
#include "engine/PileCase.h"
#include "engine/PileResult.h"
#include "optimisation/BatchRun.h"
#include "optimisation/ListFileLines.h"
#include "optimisation/OptimisationMessages.h"
#include "optimisation/OptimisationRange.h"
#include "optimisation/ResultFilter.h"
#include "optimisation/ResultList.h"
#include "optimisation/ResultSorting.h"
#include "project/Project.h"
#include "reports/PileReplay.h"
#include "reports/RunRecord.h"
#include "reports/SummaryTable.h"
#include "web/bindings/ResultBytes.h"
#include "web/bindings/Utf.h"

using emscripten::val;
using namespace pilecalc;
using pilecalc::web::fromUtf8;
using pilecalc::web::toUtf8;

namespace {

char16_t separatorOf(const std::string& sep) {
    const std::u16string s = fromUtf8(sep);
    return s.empty() ? u'.' : s.front();
}

PrecisionMode modeOf(int mode) {
    return static_cast<PrecisionMode>(mode < 0 || mode > 4 ? static_cast<int>(kStartPrecision) : mode);
}

const char* fieldName(PileField field) {
    switch (field) {
        case PileField::d:
            return "d";
        case PileField::hr:
            return "hr";
        case PileField::frk:
            return "frk";
        case PileField::reduction:
            return "reduction";
        case PileField::gammaCR:
            return "gammaCR";
        case PileField::None:
            break;
    }
    return "";
}

// The six inputs as the compute operation reads them: the reduction factor's text
// only while the box is ticked (a cleared box means the field is never read).
PileInputTexts inputsOf(const val& in) {
    PileInputTexts texts;
    texts.d = fromUtf8(in["d"].as<std::string>());
    texts.hr = fromUtf8(in["hr"].as<std::string>());
    texts.frk = fromUtf8(in["frk"].as<std::string>());
    texts.weathered = in["weathered"].as<bool>();
    if (texts.weathered) texts.reduction = fromUtf8(in["reduction"].as<std::string>());
    texts.gammaCR = fromUtf8(in["gammaCR"].as<std::string>());
    return texts;
}

// The six inputs exactly as typed (a project keeps the reduction text even while the
// box is clear).
PileInputTexts typedInputsOf(const val& in) {
    PileInputTexts texts;
    texts.d = fromUtf8(in["d"].as<std::string>());
    texts.hr = fromUtf8(in["hr"].as<std::string>());
    texts.frk = fromUtf8(in["frk"].as<std::string>());
    texts.weathered = in["weathered"].as<bool>();
    texts.reduction = fromUtf8(in["reduction"].as<std::string>());
    texts.gammaCR = fromUtf8(in["gammaCR"].as<std::string>());
    return texts;
}

val inputsObject(const PileInputTexts& texts) {
    val out = val::object();
    out.set("d", toUtf8(texts.d));
    out.set("hr", toUtf8(texts.hr));
    out.set("frk", toUtf8(texts.frk));
    out.set("weathered", texts.weathered);
    out.set("reduction", toUtf8(texts.reduction));
    out.set("gammaCR", toUtf8(texts.gammaCR));
    return out;
}

// A project pile as the page read it from a file: {name, inputs, precision, time}.
SavedPile savedPileOf(const val& in) {
    return SavedPile{typedInputsOf(in["inputs"]), modeOf(in["precision"].as<int>()),
                     fromUtf8(in["name"].as<std::string>()), fromUtf8(in["time"].as<std::string>())};
}

val stringArray(const std::vector<std::u16string>& texts) {
    val out = val::array();
    for (std::size_t i = 0; i < texts.size(); ++i) out.set(i, toUtf8(texts[i]));
    return out;
}

std::string joinLines(const Lines& lines) {
    std::u16string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) text += u'\n';
        text += lines[k];
    }
    return toUtf8(text);
}

val bytesOf(const std::string& bytes) {
    val array = val::global("Uint8Array").new_(bytes.size());
    array.call<void>(
        "set", val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data()))));
    return array;
}

web::Encoding encodingOf(const std::string& name) { return name == "gbk" ? web::Encoding::Gbk : web::Encoding::Utf8; }

val editCheck(const EditCheck& check) {
    val out = val::object();
    out.set("tone", check.tone == CheckTone::Passed ? "passed" : check.tone == CheckTone::Failed ? "failed" : "hint");
    out.set("message", toUtf8(check.message));
    return out;
}

}  // namespace

// One pile through the checks and, when they pass, the computation and the display
// texts at the mode: what the compute operation shows before its record step.
val computePileTexts(const val& inputs, int mode, const std::string& sep) {
    const char16_t separator = separatorOf(sep);
    const PileReading reading = readPileCase(inputsOf(inputs), separator);
    val out = val::object();
    out.set("ok", reading.ok());
    out.set("readingOk", reading.ok());
    out.set("passedD", reading.passedCheckOf(PileField::d));
    out.set("passedHr", reading.passedCheckOf(PileField::hr));
    out.set("passedFrk", reading.passedCheckOf(PileField::frk));
    out.set("lowStrengthHint", reading.lowStrengthHint);
    out.set("gammaHint", reading.gammaHint);
    out.set("lowStrengthMessage", toUtf8(messages::lowStrengthHint));
    out.set("gammaMessage", toUtf8(messages::gammaHint));
    out.set("hardness", reading.passedCheckOf(PileField::frk) ? toUtf8(classifyRock(reading.pile.frk)) : "");
    out.set("failureField", reading.ok() ? "" : fieldName(reading.failure->field));
    out.set("failureMessage", reading.ok() ? "" : toUtf8(reading.failure->message));
    out.set("runAborted", toUtf8(optimisationMessages::runAborted));
    if (!reading.ok()) return out;
    const PileResult result = computePile(reading.pile);
    if (!isPrintable(result)) {
        // Figures that overflow are refused like a failed check that names no control,
        // after the hints of a reading that passed.
        out.set("ok", false);
        out.set("failureMessage", toUtf8(messages::resultOutOfRange));
        return out;
    }
    const PrecisionMode m = modeOf(mode);
    out.set("outputs",
            stringArray({FormatFixed(result.zetaS, 7, 4, separator), FormatFixed(result.zetaP, 7, 4, separator),
                         formatForce(result.Qcs, m, separator), formatForce(result.Qcp, m, separator),
                         formatForce(result.Qck, m, separator), formatForce(result.Qcd, m, separator)}));
    out.set("sideLabel", toUtf8(shareLabel(kSideShareCaption, result.sideShare, result.sharesDefined, m, separator)));
    out.set("endLabel", toUtf8(shareLabel(kEndShareCaption, result.endShare, result.sharesDefined, m, separator)));
    return out;
}

val checkDiameter(const std::string& text, const std::string& sep) {
    return editCheck(checkDiameterEdit(fromUtf8(text), separatorOf(sep)));
}
val checkStrength(const std::string& text, const std::string& sep) {
    return editCheck(checkStrengthEdit(fromUtf8(text), separatorOf(sep)));
}
val checkReduction(const std::string& text, const std::string& sep) {
    return editCheck(checkReductionEdit(fromUtf8(text), separatorOf(sep)));
}
val checkGamma(const std::string& text, const std::string& sep) {
    return editCheck(checkGammaEdit(fromUtf8(text), separatorOf(sep)));
}

std::string formatFixedText(double value, int precision, int decimals, const std::string& sep) {
    return toUtf8(FormatFixed(value, precision, decimals, separatorOf(sep)));
}
std::string formatGeneralText(double value, const std::string& sep) {
    return toUtf8(formatGeneral(value, separatorOf(sep)));
}
// A number as d, frk, the reduction and γcR are read (the period always): the value,
// or null when the text is not a number.
val readPeriodNumber(const std::string& text) {
    const std::optional<double> value = readPeriodDecimal(fromUtf8(text));
    return value ? val(*value) : val::null();
}

// Why pile `number` of a project file cannot be brought back as it stands (its name or
// its time text); empty when it can.
std::string savedPileFaultText(int number, const std::string& name, const std::string& time) {
    SavedPile pile;
    pile.name = fromUtf8(name);
    pile.time = fromUtf8(time);
    return toUtf8(savedPileFault(static_cast<std::size_t>(number < 0 ? 0 : number), pile));
}

// How many piles a project file may hold, and the words that say so.
val projectPileLimit() {
    val out = val::object();
    out.set("count", static_cast<double>(project::kMaxPiles));
    out.set("message", toUtf8(project::kTooManyPiles));
    return out;
}

std::string shareCaption(bool side) { return toUtf8(side ? kSideShareCaption : kEndShareCaption); }
std::string resultHeader(int column) { return toUtf8(resultColumnHeader(column)); }

// The window's run: the record of computed piles with its two report texts, the
// optimisation run and its two lists, and the shared sort state.
class Session {
  public:
    // Records the pile the inputs give as the next pile number. The inputs have
    // just passed the compute operation; a pile they no longer give is not recorded.
    val record(const val& inputs, int mode, const std::string& time, const std::string& sep) {
        const char16_t separator = separatorOf(sep);
        const PileReading reading = readPileCase(inputsOf(inputs), separator);
        val out = val::object();
        out.set("ok", false);
        if (!reading.ok()) return out;
        const PileResult result = computePile(reading.pile);
        if (!isPrintable(result)) return out;
        // The reports repeat the reduction text as typed, whether the box is ticked or not.
        PileInputTexts typed = inputsOf(inputs);
        typed.reduction = fromUtf8(inputs["reduction"].as<std::string>());
        m_run.record({typed, reading.pile, result, modeOf(mode), fromUtf8(time)}, separator);
        out.set("ok", true);
        return state();
    }

    val deleteLast() {
        m_run.deleteLast();
        return state();
    }

    // A project's piles recorded again, each with its own mode, name and time (see
    // replaySavedPiles). Only when every pile passes does the record become the new one;
    // otherwise "error" names the pile and the check and the record stays as it was.
    val openPiles(const val& piles, const std::string& reportsTime, const std::string& sep) {
        std::vector<SavedPile> saved;
        const auto count = piles["length"].as<std::size_t>();
        saved.reserve(count);
        for (std::size_t k = 0; k < count; ++k) saved.push_back(savedPileOf(piles[k]));
        PileReplay replay = replaySavedPiles(saved, fromUtf8(reportsTime), separatorOf(sep));
        if (!replay.record) {
            val out = val::object();
            out.set("ok", false);
            out.set("error", toUtf8(replay.error));
            return out;
        }
        m_run = std::move(*replay.record);
        return state();
    }

    // The record's piles as a project keeps them, and the time of its last lines.
    val savedPiles() const {
        val out = val::array();
        std::size_t k = 0;
        for (const SavedPile& pile : savedPilesOf(m_run)) {
            val item = val::object();
            item.set("name", toUtf8(pile.name));
            item.set("inputs", inputsObject(pile.inputs));
            item.set("precision", static_cast<int>(pile.mode));
            item.set("time", toUtf8(pile.time));
            out.set(k++, item);
        }
        return out;
    }
    std::string reportsTime() const { return toUtf8(reportsTimeOf(m_run)); }

    void markSaved(int which) { m_run.markSaved(which == 1 ? ReportText::Book : ReportText::Table); }

    val state() const {
        val out = val::object();
        out.set("ok", true);
        out.set("pileCount", m_run.pileCount());
        out.set("unsaved", m_run.unsavedTexts());
        return out;
    }

    // 1 the calculation book, 2 the summary table; lines joined by "\n".
    std::string text(int which) const {
        return joinLines(m_run.lines(which == 1 ? ReportText::Book : ReportText::Table));
    }

    val reportBytes(int which, const std::string& encoding) const {
        return bytesOf(
            web::memoFileBytes(m_run.lines(which == 1 ? ReportText::Book : ReportText::Table), encodingOf(encoding)));
    }

    // Reads the ranges grid and prepares a run. Refusals come back at once:
    // "negative" (red status text), "notANumber" (the toolkit's error report),
    // "limit" (too many combinations, red status text).
    val startBatch(const val& cells, const val& settingsIn) {
        m_batch.reset();
        m_lists[0] = ResultList();
        m_lists[1] = ResultList();
        BatchSettings settings;
        settings.weathered = settingsIn["weathered"].as<bool>();
        settings.reduction = fromUtf8(settingsIn["reduction"].as<std::string>());
        settings.gammaCR = fromUtf8(settingsIn["gammaCR"].as<std::string>());
        settings.mode = modeOf(settingsIn["mode"].as<int>());
        settings.decimalSeparator = separatorOf(settingsIn["sep"].as<std::string>());
        RangeCellTexts texts;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                texts[row][column] = fromUtf8(cells[row * 3 + column].as<std::string>());
            }
        }
        val out = val::object();
        const RangeReading reading = readRanges(texts, settings.decimalSeparator);
        if (!reading.ok()) {
            out.set("refused", reading.stop->kind == RangeStopKind::Negative ? "negative" : "notANumber");
            out.set("message", toUtf8(reading.stop->message));
            return out;
        }
        if (exceedsCombinationLimit(reading.ranges)) {
            out.set("refused", "limit");
            out.set("message",
                    toUtf8(combinationLimitMessage(combinationCount(reading.ranges), settings.decimalSeparator)));
            return out;
        }
        m_separator = settings.decimalSeparator;
        m_batch = std::make_unique<BatchRun>(reading.ranges, settings);
        out.set("refused", "");
        out.set("total", static_cast<double>(m_batch->total()));
        return out;
    }

    // Computes for about budgetMs; true when the run is over.
    bool stepBatch(double budgetMs) {
        if (!m_batch) return true;
        m_batch->runFor(std::chrono::microseconds(static_cast<long long>(budgetMs * 1000.0)));
        return m_batch->done();
    }

    double batchPercent() const { return m_batch ? m_batch->percentDone() : 0.0; }
    std::string runningText() const { return toUtf8(runningMessage(batchPercent())); }

    // Ends the run (completed, stopped by a rejected pile, or cancelled by the user)
    // and hands its rows to the raw list. The outcome tells the page which
    // combinations to replay through its compute handler so the main layer ends as
    // computing them one by one would leave it.
    val finishBatch(const val& before) {
        val out = val::object();
        if (!m_batch) return out;
        BatchRun& run = *m_batch;
        const bool cancelled = !run.done();
        const std::optional<BatchStop>& stop = run.stop();
        std::optional<std::uint64_t> last;
        if (stop) {
            last = stop->combination;
        } else if (run.rowsProduced() > 0) {
            last = run.rowsProduced() - 1;
        }
        val replay = val::array();
        bool textsChanged = false;
        if (last) {
            const CombinationTexts was{fromUtf8(before["d"].as<std::string>()),
                                       fromUtf8(before["hr"].as<std::string>()),
                                       fromUtf8(before["frk"].as<std::string>())};
            textsChanged = run.combinationTexts(0) != was || run.inputTextsChangedUpTo(*last);
            std::size_t n = 0;
            for (std::uint64_t k = *last >= 1 ? *last - 1 : 0; k <= *last; ++k) {
                const CombinationTexts texts = run.combinationTexts(k);
                val item = val::object();
                item.set("d", toUtf8(texts.d));
                item.set("hr", toUtf8(texts.hr));
                item.set("frk", toUtf8(texts.frk));
                replay.set(n++, item);
            }
        }
        const std::uint64_t rows = run.rowsProduced();
        out.set("replay", replay);
        out.set("textsChanged", textsChanged);
        out.set("stopped", stop.has_value());
        out.set("cancelled", cancelled);
        out.set("rows", static_cast<double>(rows));
        out.set("percent", run.percentDone());
        if (cancelled) {
            out.set("message", toUtf8(batchCancelledMessage(rows, m_separator)));
        } else if (rows == 0) {
            out.set("message", toUtf8(optimisationMessages::noRows));
        } else {
            out.set("message", toUtf8(batchDoneMessage(rows, m_separator)));
        }
        m_lists[0] = run.takeRows();
        m_batch.reset();
        if (!stop) m_sort = {};
        return out;
    }

    // Converts both bounds first; a failure changes nothing ("error" is the
    // toolkit's conversion message). Otherwise the filtered list is made afresh
    // from the whole raw list in its present order.
    val filter(const std::string& minimum, const std::string& maximum, const std::string& sep) {
        val out = val::object();
        const FilterReading bounds = readFilterBounds(fromUtf8(minimum), fromUtf8(maximum), separatorOf(sep));
        if (!bounds.ok()) {
            out.set("error", toUtf8(*bounds.error));
            return out;
        }
        m_lists[1] = m_lists[0].filtered(bounds.bounds);
        m_sort = {};
        out.set("error", "");
        out.set("rows", static_cast<double>(m_lists[1].size()));
        out.set("message", toUtf8(m_lists[1].empty() ? std::u16string(optimisationMessages::filterEmpty)
                                                     : filterDoneMessage(m_lists[1].size())));
        out.set("dHeader", toUtf8(diameterHeader(SortOrder::None)));
        out.set("QcdHeader", toUtf8(QcdHeader(SortOrder::None)));
        return out;
    }

    // which: 0 the raw list, 1 the filtered list; column as created.
    val headerClick(int which, int column) {
        const HeaderClickOutcome outcome = clickResultHeader(list(which), column, m_sort);
        val out = val::object();
        out.set("message", toUtf8(outcome.message));
        out.set("reordered", outcome.reordered);
        out.set("selectFirstRow", outcome.selectFirstRow);
        out.set("dHeader", toUtf8(outcome.dHeader));
        out.set("QcdHeader", toUtf8(outcome.QcdHeader));
        return out;
    }

    double listSize(int which) { return static_cast<double>(list(which).size()); }

    // Rows first .. first + count - 1 (clipped), each its 17 cell texts: the
    // page builds only the rows on screen from these.
    val listRows(int which, double first, double count) {
        const ResultList& rows = list(which);
        val out = val::array();
        const auto begin = static_cast<std::size_t>(first < 0 ? 0 : first);
        const std::size_t end = std::min(rows.size(), begin + static_cast<std::size_t>(count < 0 ? 0 : count));
        for (std::size_t r = begin; r < end; ++r) {
            val cells = val::array();
            const auto texts = rows.cells(r);
            for (int c = 0; c < kResultColumns; ++c) cells.set(c, toUtf8(texts[static_cast<std::size_t>(c)]));
            out.set(r - begin, cells);
        }
        return out;
    }

    // The list file in its present order, its footer's time line made from time.
    val listBytes(int which, const std::string& time, const std::string& encoding) {
        const ResultListLines lines(list(which),
                                    which == 0 ? std::u16string_view(u"嵌岩桩优化计算原始结果")
                                               : std::u16string_view(u"嵌岩桩优化计算筛选结果"),
                                    SummaryFooter(fromUtf8(time)));
        return bytesOf(web::listFileBytes(lines, encodingOf(encoding)));
    }

  private:
    ResultList& list(int which) { return m_lists[which == 1 ? 1 : 0]; }

    RunRecord m_run;
    std::unique_ptr<BatchRun> m_batch;
    std::array<ResultList, 2> m_lists;
    SortState m_sort;
    char16_t m_separator = u'.';
};

EMSCRIPTEN_BINDINGS(pilecalc) {
    emscripten::function("computePileTexts", &computePileTexts);
    emscripten::function("checkDiameter", &checkDiameter);
    emscripten::function("checkStrength", &checkStrength);
    emscripten::function("checkReduction", &checkReduction);
    emscripten::function("checkGamma", &checkGamma);
    emscripten::function("formatFixed", &formatFixedText);
    emscripten::function("formatGeneral", &formatGeneralText);
    emscripten::function("readPeriodNumber", &readPeriodNumber);
    emscripten::function("savedPileFault", &savedPileFaultText);
    emscripten::function("projectPileLimit", &projectPileLimit);
    emscripten::function("shareCaption", &shareCaption);
    emscripten::function("resultHeader", &resultHeader);
    emscripten::class_<Session>("Session")
        .constructor<>()
        .function("record", &Session::record)
        .function("deleteLast", &Session::deleteLast)
        .function("openPiles", &Session::openPiles)
        .function("savedPiles", &Session::savedPiles)
        .function("reportsTime", &Session::reportsTime)
        .function("markSaved", &Session::markSaved)
        .function("state", &Session::state)
        .function("text", &Session::text)
        .function("reportBytes", &Session::reportBytes)
        .function("startBatch", &Session::startBatch)
        .function("stepBatch", &Session::stepBatch)
        .function("batchPercent", &Session::batchPercent)
        .function("runningText", &Session::runningText)
        .function("finishBatch", &Session::finishBatch)
        .function("filter", &Session::filter)
        .function("headerClick", &Session::headerClick)
        .function("listSize", &Session::listSize)
        .function("listRows", &Session::listRows)
        .function("listBytes", &Session::listBytes);
}
