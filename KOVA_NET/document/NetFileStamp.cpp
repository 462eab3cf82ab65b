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
        return version >= 0 && version != mDataVersion ? RowsChanged : Unchanged;
    }
    return Unchanged;
}

NetFileStamp& NetFileStamp::ofOpenNetwork()
{
    static NetFileStamp stamp;
    return stamp;
}
