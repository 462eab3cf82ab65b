#include "NetFileStamp.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sys/stat.h>

namespace {

const void* engineHandle(QSqlDatabase& db)
{
    if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<void* const*>(handle.constData());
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
    stamp.mSize = qint64(status.st_size);
    stamp.mModifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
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
    if (mpConnection && engineHandle(db) == mpConnection) {
        const qint64 version = dataVersion(db);
        return version >= 0 && version != mDataVersion ? RowsChanged : Unchanged;
    }
    const qint64 modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return qint64(status.st_size) != mSize || modified != mModifiedNs ? RowsChanged : Unchanged;
}

NetFileStamp& NetFileStamp::ofOpenNetwork()
{
    static NetFileStamp stamp;
    return stamp;
}
