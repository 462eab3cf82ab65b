/*
 * Writes UTF-8 text through a QSaveFile, so the target path is replaced only when commit()
 * succeeds. The order is open(), text into the stream, then commit(); the two "together" calls do
 * this for a set of files. A file's failures go through fail(), which keeps the reason, logs it
 * and hands it to the thread's innermost FailureRecord, while folder problems are only logged.
 */
#include "ResultTextFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>

#include "KovaCsv.h"

namespace {

// Why a write of the file failed. A write cut short by a full disk leaves the device without a
// text (the system call wrote part and said nothing), which Qt gives as an unknown error: the
// folder's free space then names the cause.
QString writeFailureReason(const QSaveFile& file, const QString& path)
{
    const QString reason = file.errorString();
    // Both spellings are compared because an installed translator changes the text Qt returns.
    const bool told = !reason.isEmpty() && reason != QCoreApplication::translate("QIODevice", "Unknown error") &&
                      reason != QLatin1String("Unknown error");
    if (told)
        return reason;
    QStorageInfo storage(QFileInfo(path).absolutePath());
    storage.refresh();
    // With 1000 bytes free the disk counts as full; with 5000 the answer is the partial write
    // below.
    if (storage.isValid() && storage.bytesAvailable() < 4096)
        return QStringLiteral("磁盘空间已满 (%1)").arg(QString::fromLocal8Bit(std::strerror(ENOSPC)));
    return QStringLiteral("写入未完成 (只写入了一部分)");
}

} // namespace

ResultTextFile::ResultTextFile(const QString& path) : mPath(path), mFile(path)
{
    mStream.setCodec("UTF-8");
    mStream.setGenerateByteOrderMark(false);
}

ResultTextFile::~ResultTextFile()
{
    // A file never committed leaves the target alone (QSaveFile drops the temporary file).
    if (mbOpen && !mbCommitted)
        mFile.cancelWriting();
}

bool ResultTextFile::open()
{
    if (mbOpen)
        return true;
    if (!mFile.open(QIODevice::WriteOnly | QIODevice::Text)) {
        fail(QStringLiteral("cannot open"), mFile.errorString());
        return false;
    }
    mStream.setDevice(&mFile);
    mbOpen = true;
    return true;
}

bool ResultTextFile::commit()
{
    if (!mbOpen) {
        // A failed open() has already reported its reason, so only a file that was never opened
        // adds a failure here.
        if (mError.isEmpty())
            fail(QStringLiteral("not written"), QStringLiteral("the file was not opened"));
        return false;
    }
    mStream.flush();
    mbCommitted = true;
    // The device's buffer is written here, so that a failed write keeps its reason (the commit's
    // close would drop it).
    if (mStream.status() != QTextStream::Ok || !mFile.flush()) {
        // The reason must be read before cancelWriting(), which puts its own error text on the
        // device.
        fail(QStringLiteral("cannot write"), writeFailureReason(mFile, mPath));
        mFile.cancelWriting();
        return false;
    }
    if (!mFile.commit()) {
        fail(QStringLiteral("cannot finish"), writeFailureReason(mFile, mPath));
        return false;
    }
    return true;
}

bool ResultTextFile::openTogether(std::initializer_list<ResultTextFile*> files)
{
    bool all = true;
    // open() stands left of && so that every file is tried, and reports its own failure, even
    // after an earlier one failed.
    for (ResultTextFile* file : files)
        all = file->open() && all;
    if (all)
        return true;
    for (ResultTextFile* file : files) {
        if (!file->mbOpen)
            continue;
        file->mFile.cancelWriting();
        // A later commit() then returns false, and stays silent because fail() has set mError.
        file->mbOpen = false;
        file->fail(QStringLiteral("not written"), QStringLiteral("another file written with it could not be opened"));
    }
    return false;
}

bool ResultTextFile::commitTogether(std::initializer_list<ResultTextFile*> files)
{
    bool all = true;
    // Not all or nothing: if the second of three fails, the first and third are still replaced and
    // the result is false.
    for (ResultTextFile* file : files)
        all = file->commit() && all;
    return all;
}

bool ResultTextFile::isUsableFolder(const QString& folder)
{
    if (folder.trimmed().isEmpty()) {
        qWarning().noquote() << "no result folder given: nothing written";
        return false;
    }
    // Made absolute and cleaned first, so that a path such as "/tmp/.." is also recognised as the
    // root.
    if (QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) == QDir::rootPath()) {
        qWarning().noquote() << "result folder" << folder << "is the filesystem root: nothing written";
        return false;
    }
    return true;
}

bool ResultTextFile::makeFolder(const QString& folder)
{
    if (!isUsableFolder(folder))
        return false;
    if (QDir().mkpath(folder))
        return true;
    qWarning().noquote() << "result folder" << folder << "cannot be created";
    return false;
}

namespace {

// Top of a per-thread stack of records linked through mpOuter. Records must be destroyed on their
// own thread in reverse order of creation, or this would point at a dead one.
thread_local ResultTextFile::FailureRecord* tRecord = nullptr;

} // namespace

ResultTextFile::FailureRecord::FailureRecord() : mpOuter(tRecord)
{
    tRecord = this;
}

ResultTextFile::FailureRecord::~FailureRecord()
{
    tRecord = mpOuter;
}

void ResultTextFile::fail(const QString& what, const QString& reason)
{
    mError = reason;
    qWarning().noquote() << "result file" << mPath << what << ":" << reason;
    recordFailure(mPath, reason);
}

void ResultTextFile::recordFailure(const QString& path, const QString& reason)
{
    // Only the innermost record receives the entry; outer ones do not, and without a record it is
    // dropped.
    if (tRecord)
        tRecord->mFailures << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString ResultTextFile::csvField(const QString& text)
{
    return KovaCsv::field(text);
}
