// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ResultFile.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "documents/ResultEncoding.h"
#include "platform/DocumentsFolder.h"
#include "platform/DurableFile.h"
#include "platform/TextEncoding.h"

namespace pilecalc::documents {

using platform::DurableFile;
using platform::FolderLookup;
using platform::prepareDocumentsFolder;
using platform::systemCodeset;
namespace {

// Ends every line of an optimisation file, the last one included; memo lines are joined with a
// literal CR LF instead.
const QByteArray kLineEnd("\r\n");

// Big enough to keep system calls rare, small enough to stream any list.
constexpr qsizetype kChunkBytes = 256 * 1024;

SaveOutcome failed(const QString& path, const QString& reason) { return failedSave(path, reason); }

// Collects bytes and hands them to the file in large pieces; the first failed write
// is kept and ends the save.
class BlockWriter {
  public:
    // Room a little past the threshold, because add() flushes only once the block has reached
    // kChunkBytes, so the last piece added may run past it.
    explicit BlockWriter(DurableFile& file) : m_file(file) { m_block.reserve(kChunkBytes + 1024); }
    bool add(const QByteArray& bytes) {
        m_block += bytes;
        // Bytes are only collected until the block holds at least kChunkBytes (256 KiB), then the
        // whole block goes out in one write; a single piece larger than that is written whole in
        // that same write.
        return m_block.size() < kChunkBytes || flush();
    }
    bool flush() {
        // The block is cleared whether or not the write succeeded, so bytes of a failed write are
        // dropped and only the false result tells the caller to stop.
        const bool ok = m_file.write(m_block.constData(), static_cast<std::size_t>(m_block.size()));
        m_block.clear();
        return ok;
    }

  private:
    DurableFile& m_file;
    QByteArray m_block;
};

// Writes the file through a temporary file and one rename. produce() gets
// the writer and returns false (leaving a reason, or none for a failed write)
// to cancel.
SaveOutcome writeSafely(const ResultFileTarget& target, const QString& fileName,
                        const std::function<bool(BlockWriter&, QString&)>& produce) {
    // A bad folder or a name taken by a folder fails here, before any temporary file exists.
    const SaveOutcome checked = checkResultFileTarget(target, fileName);
    if (!checked.ok) return checked;
    const QString path = checked.path;

    DurableFile file;
    if (!file.open(path)) return failed(path, QStringLiteral("无法创建文件（%1）").arg(file.errorString()));
    BlockWriter writer(file);
    QString reason;
    bool produced = false;
    try {
        // The last, partly filled block is written only when produce() succeeded; an exception
        // from produce() is caught below so the temporary file is still discarded.
        produced = produce(writer, reason) && writer.flush();
    } catch (const std::exception& e) {
        reason = QStringLiteral("生成内容时出错（%1）").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reason = QStringLiteral("生成内容时出错");
    }
    if (!produced) {
        // An empty reason means a write failed, so the file's own error text is reported; the two
        // producers in this file never set a reason.
        if (reason.isEmpty()) reason = QStringLiteral("写入失败（%1）").arg(file.errorString());
        file.discard();  // the temporary file is removed, the old file stays
        return failed(path, reason);
    }
    // Only commit() puts the new file in place of the old one; before it, every failure leaves the
    // earlier file untouched.
    if (!file.commit()) return failed(path, QStringLiteral("写入失败（%1）").arg(file.errorString()));
    SaveOutcome saved;
    saved.ok = true;
    saved.path = path;
    return saved;
}

}  // namespace

SaveOutcome failedSave(const QString& path, const QString& reason) {
    SaveOutcome outcome;
    outcome.path = path;
    outcome.error = QStringLiteral("无法保存文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
    return outcome;
}

SaveOutcome checkResultFileTarget(const ResultFileTarget& target, const QString& fileName) {
    // An empty folder would turn the joined path into one starting at the file system root.
    if (target.folder.isEmpty()) {
        // Without a documents folder the path would start at the file system
        // root; nothing is written there.
        return failed(fileName, QStringLiteral("无法确定文档文件夹"));
    }
    const QString path = resultFilePath(target.folder, fileName);
    const QFileInfo folder(target.folder);
    if (!folder.exists())
        return failed(path, QStringLiteral("文件夹“%1”不存在").arg(QDir::toNativeSeparators(target.folder)));
    if (!folder.isDir())
        return failed(path, QStringLiteral("“%1”不是文件夹").arg(QDir::toNativeSeparators(target.folder)));
    // A folder already at the target path could not be replaced by the file, so the save is
    // refused.
    if (QFileInfo(path).isDir()) return failed(path, QStringLiteral("已有同名的文件夹"));
    SaveOutcome ready;
    ready.ok = true;
    ready.path = path;
    return ready;
}

SaveOutcome defaultTargetFor(const QString& fileName, ResultFileTarget& target) {
    const FolderLookup folder = prepareDocumentsFolder();
    if (!folder.ok()) return failed(fileName, folder.problem);
    // The target is filled in only when the documents folder lookup succeeds.
    target = {folder.path, systemCodeset()};
    SaveOutcome ready;
    ready.ok = true;
    return ready;
}

// The lookup's problem is not reported here; a failed lookup's path goes into the target as it is,
// and checkResultFileTarget rejects it if it is empty.
ResultFileTarget defaultResultFileTarget() { return {prepareDocumentsFolder().path, systemCodeset()}; }

QString resultFilePath(const QString& folder, const QString& fileName) {
    const QChar separator = QDir::separator();
    // A trailing native separator or '/' is kept as it is. For example, "C:/docs/" and "a.txt"
    // give "C:/docs/a.txt" and not a doubled separator.
    if (folder.endsWith(separator) || folder.endsWith(u'/')) return folder + fileName;
    return folder + separator + fileName;
}

SaveOutcome saveMemoFile(const QString& fileName, const std::vector<std::u16string>& lines) {
    ResultFileTarget target;
    const SaveOutcome ready = defaultTargetFor(fileName, target);
    return ready.ok ? saveMemoFile(target, fileName, lines) : ready;
}

SaveOutcome saveMemoFile(const ResultFileTarget& target, const QString& fileName,
                         const std::vector<std::u16string>& lines) {
    const ResultEncoder encoder(target.codeset, ResultFileKind::Memo);
    return writeSafely(target, fileName, [&](BlockWriter& out, QString&) {
        QString text;
        // The memo is built as one string, CR LF only between lines, and encoded in one call after
        // the prefix, so the whole text is held in memory.
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (k > 0) text += QLatin1String("\r\n");
            text += QString::fromStdU16String(lines[k]);
        }
        return out.add(encoder.prefix()) && out.add(encoder.encode(text));
    });
}

SaveOutcome saveOptimisationFile(const QString& fileName, std::size_t lineCount,
                                 const std::function<std::u16string(std::size_t)>& lineAt) {
    ResultFileTarget target;
    const SaveOutcome ready = defaultTargetFor(fileName, target);
    return ready.ok ? saveOptimisationFile(target, fileName, lineCount, lineAt) : ready;
}

SaveOutcome saveOptimisationFile(const ResultFileTarget& target, const QString& fileName, std::size_t lineCount,
                                 const std::function<std::u16string(std::size_t)>& lineAt) {
    const ResultEncoder encoder(target.codeset, ResultFileKind::OptimisationTable);
    return writeSafely(target, fileName, [&](BlockWriter& out, QString&) {
        // ResultEncoder gives no prefix for this kind, so this adds nothing; each line is then
        // encoded on its own and followed by CR LF.
        if (!out.add(encoder.prefix())) return false;
        for (std::size_t k = 0; k < lineCount; ++k) {
            if (!out.add(encoder.encode(QString::fromStdU16String(lineAt(k))))) return false;
            if (!out.add(kLineEnd)) return false;
        }
        return true;
    });
}

}  // namespace pilecalc::documents
