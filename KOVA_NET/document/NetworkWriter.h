// The network writer: writes the whole network held in memory (scene items, the global record
// tables, plug-in and model items) into a network database as ONE transaction: the network's
// stored rows are removed and every element kind is inserted again in a fixed order, each writer
// joining the transaction; the first failure skips every later write, everything is rolled back
// and the failed statements are named. A process killed at any moment leaves the committed
// network of before or the new one, never part of it. Save As writes into a whole copy of the
// file beside the target and renames it into place; the file that was open is never written by a
// Save As. It tells an observer its progress and its notices (it shows no box) and asks the
// layers above through its hooks (NetworkWriteHooks).
//
// Owned by its caller (the save's progress view, a headless program). GUI thread only; a write
// does not return to the event loop (the observer may let a view paint in short turns). What a
// write records (its statements, the plug-in's and the models' writes, the statement watchdog)
// is the writer's list of that write (failures()), which its notices and the log file name.
#pragma once
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "CallDbResult.h"
#include "DbFailureList.h"
#include "KovaNetGlobal.h"
#include "NetworkDocumentObserver.h"
#include "NetworkWriteHooks.h"

class NetworkFile;
class NetworkStores;
class PedestrianStore;

class KOVA_NET_EXPORT NetworkWriter
{
public:
    // Without an observer nothing is shown; without hooks the writer's own serve. Both stay the
    // caller's.
    explicit NetworkWriter(NetworkDocumentObserver* observer = nullptr, NetworkWriteHooks* hooks = nullptr);

    // The whole network into db under netId in one transaction. closeOnly: nothing is asked for a
    // temporary network afterwards. True when the network was written.
    bool write(QSqlDatabase& db, long netId, bool closeOnly);
    // Save As: the network is written into a copy of db's file beside the target, with the save's
    // log row stamped logTime when it is valid, and the copy is renamed to the target (a free
    // "-副本" name when the target exists) and read. The file of db is only read.
    bool writeAs(QSqlDatabase& db, long netId, const QString& path, const QDateTime& logTime = QDateTime());
    // Writes the network into db as a new network (the next free network id).
    bool writeToDatabase(QSqlDatabase& db);
    // The schema-6 version copy of the open network (gDB) after a save: a complete copy of the
    // network under the next free id; a failure is a notice, the network itself is saved.
    void writeVersionCopy();
    // Notices of the failed statements the layer holds (those of the last write, see
    // DbFailureList) and what became of the stored network.
    void reportErrors();
    // The failures of this writer's last write (write, writeAs, writeToDatabase or the version
    // copy), oldest first; empty after a write without any.
    const QList<CallDbResult>& failures() const { return mFailures; }
    // The advice after a failed write: the stored network is the last saved one (a full disk
    // named as such), or, when a lost server may have committed it, that reading it again tells.
    static QString failureAdvice(bool diskFull, bool outcomeUnknown);

private:
    // Steps 1 to 7 of a write: the transaction with every element kind; true when committed.
    bool writeRows(QSqlDatabase& db, long netId);
    bool writeElementSteps(NetworkStores& stores, bool ok);
    // The tables whose stored rows a write keeps (see the .cpp).
    QStringList carriedTables();
    bool insertPedestrianModelRows(PedestrianStore& store);
    bool insertPedestrianModelSettings(PedestrianStore& store);
    void notify(NetworkNotice::Kind kind, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok, bool overMainWindow = true);
    void setTitle(const QString& title);
    void setRange(int minimum, int maximum);
    void setValue(int value);
    void setMessage(const QString& text);
    void letPaint(bool force = false);
    void reportErrors(const QList<CallDbResult>& failures);
    // Writes the failures to the network's log file.
    static void logFailures(const QSqlDatabase& db, const QList<CallDbResult>& failures);

    // What one write records, gathered into the writer's list (see DbFailureList::Collection).
    class WriteFailures
    {
    public:
        explicit WriteFailures(QList<CallDbResult>& into) : mInto(into) {}
        ~WriteFailures() { mInto = mCollection.failures(); }
        QList<CallDbResult> now() const { return mCollection.failures(); }

    private:
        DbFailureList::Collection mCollection;
        QList<CallDbResult>& mInto;
    };

    NetworkDocumentObserver* mpObserver = nullptr;
    NetworkWriteHooks mOwnHooks;
    NetworkWriteHooks* mpHooks = nullptr;
    QList<CallDbResult> mFailures;
    // The database the open network lives in (the process's one, gDB's).
    NetworkFile& mFile;
};
