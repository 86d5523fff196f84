// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ResultFiles.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <mutex>

#include "documents/Utf8Text.h"
#include "documents/XlsxWorkbook.h"
#include "platform/DurableFile.h"
#include "platform/NativePath.h"
#include "schedule/CsvReading.h"

namespace pilecalc::cli {
namespace {

// Builds the one message form used for every failed write: path and reason.
std::u16string failedWrite(const QString& path, const QString& reason) {
    return (QStringLiteral("无法写入“%1”：%2").arg(path, reason)).toStdU16String();
}

// An empty std::string from writeWorkbook means success.
std::u16string writeWorkbookFile(const QString& path, const SheetTable& table) {
    const std::string error = documents::writeWorkbook(platform::nativePath(path), table);
    return error.empty() ? std::u16string() : failedWrite(path, QString::fromStdString(error));
}

// Progress reported through a wrapper of the table's rows. The workbook writer makes
// rows on several threads at once: the count is kept under a lock.
SheetTable withProgress(SheetTable table, const RowProgress& progress) {
    // Without a callback the table is returned untouched, with no wrapper cost.
    if (!progress) return table;
    struct Count {
        std::mutex lock;
        std::size_t rows = 0;
    };
    // The count sits behind a shared_ptr because the wrapper, and any copy of it, may outlive this
    // call. All copies share one count.
    auto count = std::make_shared<Count>();
    // The original row generator is captured by value; the wrapper calls it, then counts.
    auto rows = table.row;
    const std::size_t total = table.rowCount;
    table.row = [rows, progress, total, count](std::size_t row, std::vector<SheetCell>& cells) {
        rows(row, cells);
        const std::lock_guard<std::mutex> hold(count->lock);
        // Incremented under the lock, so each call reports a distinct count. Because rows can
        // finish out of order, the number is rows done so far, not the row's index.
        progress(++count->rows, total);
    };
    return table;
}

std::u16string writeCsv(const QString& path, const schedule::ScheduleResults& results, const RowProgress& progress) {
    platform::DurableFile file;
    if (!file.open(path)) return failedWrite(path, file.errorString());
    // The UTF-8 byte-order mark, for the reason given in the header.
    std::string buffer = "\xEF\xBB\xBF";
    documents::appendUtf8(buffer, schedule::csvRecord(schedule::resultHeaders(*results.schedule)));
    buffer += "\r\n";
    // Output is flushed in 1 MiB chunks, so a 100,000-row file never sits whole in memory.
    constexpr std::size_t kChunk = 1 << 20;
    const std::size_t total = results.outcomes.size();
    for (std::size_t row = 0; row < total; ++row) {
        documents::appendUtf8(buffer, schedule::csvRecord(schedule::resultRowTexts(results, row)));
        buffer += "\r\n";
        if (buffer.size() >= kChunk) {
            if (!file.write(buffer.data(), buffer.size())) return failedWrite(path, file.errorString());
            buffer.clear();
        }
        if (progress) progress(row + 1, total);
    }
    // The rest of the buffer is written, then commit moves the file into place. A failure at any
    // step returns before the commit.
    if (!file.write(buffer.data(), buffer.size()) || !file.commit()) return failedWrite(path, file.errorString());
    return {};
}

bool hasSuffix(const QString& path, const char* suffix) {
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Dispatches on the extension alone. A path ending in neither xlsx nor csv gets an error text and
// no file.
std::u16string writeResultsFile(const QString& path, const schedule::ScheduleResults& results,
                                const RowProgress& progress) {
    if (hasSuffix(path, "xlsx"))
        return writeWorkbookFile(path, withProgress(schedule::resultsSheet(results), progress));
    if (hasSuffix(path, "csv")) return writeCsv(path, results, progress);
    return failedWrite(path, QStringLiteral("结果文件应为 .xlsx 或 .csv"));
}

// The template goes through the same workbook writer, with the same error text.
std::u16string writeScheduleTemplate(const QString& path) { return writeWorkbookFile(path, schedule::templateSheet()); }

}  // namespace pilecalc::cli
