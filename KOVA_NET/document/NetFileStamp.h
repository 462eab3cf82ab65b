// What a network file was when this process last read or wrote it, for the save to notice
// another program's change before it overwrites it: the file at the path (device and inode: a
// file replaced by a rename is another file), and the data version the open connection sees
// (SQLite counts every commit of any other connection, another process's included, and none of
// the connection's own: the editors' own writes between open and save are no change). A copy
// written over the file in place (cp keeps the inode) whose change counter (header bytes 24-27)
// equals the one the connection last saw moves no data version: the file's size and modification
// time, with that counter unchanged, tell it (every commit, this process's own too, moves the
// counter; content written over without one did not come from us), and the file counts as
// replaced: the connection's cache trusts that counter, so the save opens the file afresh. When this
// process opens the connection again, the stamp moves to the new one (reopening). Plain value; the
// open network's stamp is taken by each read and each save of it.
// GUI thread only (gDB's thread).
#pragma once
#include <QByteArray>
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
        Replaced,    // another file is at the path now, or another file's content written over it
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
    // Size, modification time (ns) and change counter (raw header bytes 24-27) at the stamp.
    qint64 mSize = -1;
    qint64 mModifiedNs = -1;
    QByteArray mChangeCounter;
    Change mEarlierChange = Unchanged; // found before the connection was opened again
};
