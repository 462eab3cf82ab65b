// What a network file was when this process last read or wrote it, for the save to notice
// another program's change before it overwrites it: the file at the path (device and inode: a
// file replaced by a rename is another file), and the data version the open connection sees
// (SQLite counts every commit of any other connection, another process's included, and none of
// the connection's own: the editors' own writes between open and save are no change). A
// connection opened again in between cannot compare versions; then size and modification time
// stand in. Plain value; the open network's stamp is taken by each read and each save of it.
// GUI thread only (gDB's thread).
#pragma once
#include <QSqlDatabase>
#include <QString>

#include "KovaNetGlobal.h"

class KOVA_NET_EXPORT NetFileStamp
{
public:
    enum Change
    {
        Unchanged,
        RowsChanged, // another connection committed changes to the file
        Replaced,    // another file is at the path now
        Gone,        // nothing is at the path
    };

    // The stamp of db's file at path now; an empty one (nothing to compare) for a server or
    // no file.
    static NetFileStamp take(QSqlDatabase& db, const QString& path);
    // What became of the file since the stamp was taken; Unchanged for an empty stamp.
    Change changeSince(QSqlDatabase& db, const QString& path) const;
    bool isEmpty() const { return mPath.isEmpty(); }

    // The stamp of the open network (gDB's file).
    static NetFileStamp& ofOpenNetwork();

private:
    QString mPath;
    quint64 mDevice = 0;
    quint64 mInode = 0;
    qint64 mSize = -1;
    qint64 mModifiedNs = -1;
    const void* mpConnection = nullptr; // the engine handle the version was read on
    qint64 mDataVersion = -1;
};
