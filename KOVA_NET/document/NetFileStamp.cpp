#include "NetFileStamp.h"

#include <QFile>
#include <QSqlQuery>
#include <QVariant>

#include <sys/stat.h>

#include "DbEngineHandle.h"

namespace {

const void* engineHandle(QSqlDatabase& db)
{
    return DbEngineHandle::of(db);
}

qint64 dataVersion(QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// The change counter of an SQLite file: the four bytes at offset 24 of its header, as stored
// (empty when the file is shorter).
QByteArray changeCounter(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return QByteArray();
    const QByteArray bytes = file.read(4);
    return bytes.size() == 4 ? bytes : QByteArray();
}

qint64 modifiedNs(const struct stat& status)
{
    return qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec);
}

} // namespace

NetFileStamp NetFileStamp::take(QSqlDatabase& db, const QString& path)
{
    NetFileStamp stamp;
    struct stat status;
    if (path.isEmpty() || !engineHandle(db) || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return stamp;
    stamp.mPath = path;
    stamp.mDevice = quint64(status.st_dev);
    stamp.mInode = quint64(status.st_ino);
    stamp.mpConnection = engineHandle(db);
    stamp.mDataVersion = dataVersion(db);
    stamp.mSize = qint64(status.st_size);
    stamp.mModifiedNs = modifiedNs(status);
    stamp.mChangeCounter = changeCounter(path);
    return stamp;
}

NetFileStamp::Change NetFileStamp::changeSince(QSqlDatabase& db, const QString& path) const
{
    if (isEmpty())
        return Unchanged;
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return Gone;
    if (path != mPath || quint64(status.st_dev) != mDevice || quint64(status.st_ino) != mInode)
        return Replaced;
    if (mEarlierChange != Unchanged)
        return mEarlierChange;
    if (mpConnection && engineHandle(db) == mpConnection) {
        const qint64 version = dataVersion(db);
        if (version >= 0 && version != mDataVersion)
            return RowsChanged;
    }
    // Written over in place with the counter as it was: no commit of ours did that. The
    // connection's cache cannot tell the new content either (it trusts that counter), so it is
    // another file, as one renamed over the path: the save opens it afresh.
    const bool rewritten = qint64(status.st_size) != mSize || modifiedNs(status) != mModifiedNs;
    if (rewritten && !mChangeCounter.isEmpty() && changeCounter(path) == mChangeCounter)
        return Replaced;
    return Unchanged;
}

NetFileStamp& NetFileStamp::ofOpenNetwork()
{
    static NetFileStamp stamp;
    return stamp;
}
