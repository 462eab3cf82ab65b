// What a network file was when this process last read or wrote it, for the save to notice
// another program's change before it overwrites it: the file at the path (device and inode: a
// file replaced by a rename is another file), and the data version the open connection sees
// (SQLite counts every commit of any other connection, another process's included, and none of
// the connection's own: the editors' own writes between open and save are no change). When this
// process opens the connection again, the stamp moves to the new one (reopening). Plain value; the
// open network's stamp is taken by each read and each save of it.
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
    // What became of the file since the stamp was taken; Unchanged for an empty stamp. A
    // connection opened again since cannot compare versions: only the file at the path is
    // compared then (this process's own writes change size and time too).
    Change changeSince(QSqlDatabase& db, const QString& path) const;
    bool isEmpty() const { return mPath.isEmpty(); }
    QString path() const { return mPath; }

    // This process opens db on the stamped file again: the stamp moves to the new connection and
    // keeps a change another program made before (compared on the old connection first).
    // reopen opens db and answers whether it did.
    template <typename Reopen> static bool reopening(QSqlDatabase& db, const QString& path, Reopen reopen)
    {
        NetFileStamp& stamp = ofOpenNetwork();
        const bool stamped = !stamp.isEmpty() && stamp.mPath == path;
        const Change before = stamped ? stamp.changeSince(db, path) : Unchanged;
        const bool opened = reopen();
        if (stamped && opened) {
            stamp = take(db, path);
            stamp.mEarlierChange = before;
        }
        return opened;
    }

    // The stamp of the open network (gDB's file).
    static NetFileStamp& ofOpenNetwork();

private:
    QString mPath;
    quint64 mDevice = 0;
    quint64 mInode = 0;
    const void* mpConnection = nullptr; // the engine handle the version was read on
    qint64 mDataVersion = -1;
    Change mEarlierChange = Unchanged; // found before the connection was opened again
};
