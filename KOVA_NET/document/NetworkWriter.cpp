#include "NetworkWriter.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>
#include <vector>

#include "CallDbResult.h"
#include "Connector.h"
#include "ConnectorArea.h"
#include "CustomerGraphicsObject.h"
#include "CustomerNet.h"
#include "DBTools.h"
#include "DbConnectionLoss.h"
#include "DbFailureList.h"
#include "DbFailureLog.h"
#include "DbIdentifier.h"
#include "DbSchemaProbe.h"
#include "DbWholeTransaction.h"
#include "DictionaryStore.h"
#include "GBackgroundMap.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdTable.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "LayerManager.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetFileSafety.h"
#include "NetFileStamp.h"
#include "NetItemType.h"
#include "NetStore.h"
#include "NetworkDatabase.h"
#include "NetworkFile.h"
#include "NetworkLayout.h"
#include "NetworkSettings.h"
#include "NetworkStores.h"
#include "RemovalStore.h"
#include "SettingsStore.h"
#include "SpecialWords.h"

namespace {

const QString kSaveAsConnection = QStringLiteral("kova_save_as_copy");

// Rows of the tables a save keeps (carriedTables), read inside the save's
// transaction before the network's rows are removed and written back after.
struct CarriedRows
{
    QString table;
    bool byNetwork = false;
    QList<QSqlRecord> rows;
};

bool readCarriedRows(QSqlDatabase& db, long netId, const QStringList& tables, QList<CarriedRows>& out)
{
    bool ok = true;
    for (const QString& table : tables) {
        // The driver's catalogue answers on every driver; a statement on SQLite's own catalogue
        // would fail on a server and abort the save's transaction there.
        if (!DbSchemaProbe::tableExists(db, table))
            continue;
        CarriedRows carried;
        carried.table = table;
        carried.byNetwork = NetworkLayout::holdsSeveralNetworks(db) &&
                            NetworkLayout::tableHasColumn(db, table, QStringLiteral("netId"));
        QSqlQuery query(db);
        query.prepare(carried.byNetwork ? QStringLiteral("select * from %1 where netId = ?").arg(table)
                                        : QStringLiteral("select * from %1").arg(table));
        if (carried.byNetwork)
            query.addBindValue(qlonglong(netId));
        if (!query.exec()) {
            ok = DbFailureList::validateQuery(query) && false;
            continue;
        }
        while (query.next())
            carried.rows.append(query.record());
        out.append(carried);
    }
    return ok;
}

bool writeCarriedRows(QSqlDatabase& db, const QList<CarriedRows>& carried)
{
    for (const CarriedRows& table : carried) {
        for (const QSqlRecord& row : table.rows) {
            QStringList columns;
            QStringList marks;
            for (int i = 0; i < row.count(); ++i) {
                if (!DbIdentifier::isPlain(row.fieldName(i)))
                    return false;
                columns << row.fieldName(i);
                marks << QStringLiteral("?");
            }
            QSqlQuery query(db);
            query.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                              .arg(table.table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
            for (int i = 0; i < row.count(); ++i)
                query.addBindValue(row.value(i));
            if (!query.exec()) {
                DbFailureList::validateQuery(query);
                return false;
            }
        }
    }
    return true;
}

} // namespace

NetworkWriter::NetworkWriter(NetworkDocumentObserver* observer, NetworkWriteHooks* hooks)
    : mpObserver(observer), mpHooks(hooks ? hooks : &mOwnHooks), mFile(NetworkFile::ofOpenNetwork())
{}

// Tables whose rows this build does not write from the open network (the pedestrian paths; the
// pedestrian settings when no pedestrian model took them at the load; the layers when no layer
// manager exists): a save keeps their stored rows instead of deleting them with the network.
QStringList NetworkWriter::carriedTables()
{
    // The pedestrian model's rows are written from its manager when it took them at the load (paths
    // with their middle points, start-point and decision-point configurations, travel detectors,
    // model parameters); otherwise (no model then or now) the stored rows stay as they are, so that
    // they are never lost by a save without the model. The areas, crosswalk lights, path points,
    // types, compositions and the layers are written from the scene and the network's tables.
    // Zones are not here: they load as items and every save writes them from the items. Parents
    // come before their children (the order the rows are written back in).
    QStringList tables;
    if (!mpHooks->holdsPedestrianModelRows())
        tables << QStringLiteral("PedestrianPathMiddlePoint") << QStringLiteral("PedestrianPath")
               << QStringLiteral("PedestrianPathStartPointConfigInfo")
               << QStringLiteral("PedestrianDecisionPointConfigInfo") << QStringLiteral("PedestrianTravelDetector")
               << QStringLiteral("PedestrianModelParam");
    // Layers are written from the layer manager; without one (a save with no main window) the
    // stored layers stay as they are.
    if (!gpLayerManager)
        tables << QStringLiteral("LayerInfo");
    return tables;
}

void NetworkWriter::notify(NetworkNotice::Kind kind, const QString& title, const QString& text,
                           QMessageBox::StandardButtons buttons, bool overMainWindow)
{
    NetworkDocumentObserver::tell(mpObserver, kind, title, text, buttons, overMainWindow);
}

void NetworkWriter::setTitle(const QString& title)
{
    if (mpObserver)
        mpObserver->progressTitle(title);
}

void NetworkWriter::setRange(int minimum, int maximum)
{
    // A new stage: the count of the one before would stand above the emptied bar.
    if (mpObserver) {
        mpObserver->progressMessage(QString());
        mpObserver->progressRange(minimum, maximum);
    }
}

void NetworkWriter::setValue(int value)
{
    if (mpObserver)
        mpObserver->progressValue(value);
}

void NetworkWriter::setMessage(const QString& text)
{
    if (mpObserver)
        mpObserver->progressMessage(text);
}

void NetworkWriter::letPaint(bool force)
{
    if (mpObserver)
        mpObserver->progressTurn(force);
}

void NetworkWriter::writeVersionCopy()
{
    // The schema-6 version copy: a complete copy of the network under the next free id.
    if (!gpScene || gpScene->mlGLink.isEmpty() || gDB.driverName() != QLatin1String("QSQLITE") ||
        mFile.schemaVersion() < 6)
        return;
    QSqlQuery query(gDB);
    long id = 1;
    if (query.exec(QStringLiteral("select max(NetId) from Net")) && query.next())
        id = query.value(0).toLongLong() + 1;
    query.finish();
    WriteFailures gathered(mFailures);
    if (writeRows(gDB, id))
        return;
    // The network itself is saved: what failed is the copy (rolled back whole, its network row
    // with it), and the user is told that, not that the save failed.
    const QList<CallDbResult> failures = gathered.now();
    QStringList texts;
    for (const CallDbResult& failure : failures)
        texts << failure.errorText;
    logFailures(gDB, failures);
    notify(NetworkNotice::Warning, QStringLiteral("提示信息"),
           QStringLiteral("路网已保存，但未能写入路网的版本副本：\r\n%1").arg(texts.join(QStringLiteral("\r\n"))),
           QMessageBox::Yes, false);
}

namespace {

// The models and plug-ins write their rows into the network's database, gDB. While a network is
// written into another database (a Save As's copy, a server's export) that database stands in
// for it, so their rows go there with the network's, in its transaction, and the open file keeps
// its own.
class WrittenDatabaseAsNetworks
{
public:
    explicit WrittenDatabaseAsNetworks(const QSqlDatabase& written) : mOpen(gDB)
    {
        if (written.connectionName() != gDB.connectionName())
            gDB = written;
    }
    ~WrittenDatabaseAsNetworks() { gDB = mOpen; }
    WrittenDatabaseAsNetworks(const WrittenDatabaseAsNetworks&) = delete;
    WrittenDatabaseAsNetworks& operator=(const WrittenDatabaseAsNetworks&) = delete;

private:
    const QSqlDatabase mOpen;
};

} // namespace

bool NetworkWriter::writeRows(QSqlDatabase& db, long netId)
{
    const WrittenDatabaseAsNetworks networks(db);
    // 1-2. One transaction for the whole network, committed whole or not at all: the first
    // failed statement ends the write, and a transaction the database ended by itself (SQLite
    // after a full disk) lets no later statement commit on its own.
    DbFailureList::clear(); // under its lock: the statement watchdog may be recording
    DbWholeTransaction transaction(db);
    if (!transaction.began())
        return false;
    bool ok = DbFailureList::validateDatabase(db);
    NetFileSafety::killPoint(NetFileSafety::TransactionOpen);
    auto going = [&transaction](bool stepOk) { return stepOk && transaction.intact(); };

    // A network the database does not hold gets its row and default rows first, inside the same
    // transaction: a save that fails (a version copy among them) leaves no empty network behind.
    // A file of one network read without its row (the open writes nothing) gets the row alone,
    // written by its columns' names as the file's generation of the table has them; its other
    // tables are not keyed by network and are written whole.
    NetworkStores stores(db, netId);
    if (ok && !stores.netStore().selectNetId().recorded()) {
        const QJsonValue language =
            gpKovaInterface ? gpKovaInterface->config().value(QStringLiteral("__language")) : QJsonValue();
        const bool notZh = !language.isUndefined() && language.toString() != QLatin1String("zh_CN");
        gSpecialWords.setLangIsNotZh(notZh);
        if (stores.multiNet())
            ok = going(stores.dictionaryStore().initDictionary(notZh).recorded());
        else
            ok = going(stores.netStore()
                           .insertNet(gNet.netName(), QPointF(gNet.mCenterX, gNet.mCenterY), gNet.mSourceType,
                                      gNet.mBackgroundUrl, gNet.otherAttrs(), false)
                           .recorded());
    }

    // The rows this build does not load are kept as stored.
    QList<CarriedRows> carried;
    ok = going(ok && readCarriedRows(db, netId, carriedTables(), carried));

    // 3. The old rows go.
    setTitle(QStringLiteral("预处理数据......"));
    setMessage(QString());
    setRange(1, 1000);
    for (int i = 1; i < 100; ++i) {
        if (i == 10)
            ok = going(ok && stores.removalStore().removeNetData(false, NetworkDatabase::netRowOwners()).recorded());
        setValue(i);
        letPaint();
    }
    NetFileSafety::killPoint(NetFileSafety::RowsRemoved);
    ok = going(ok && writeCarriedRows(db, carried));

    // 4. Network row, configuration, display and run settings.
    SettingsStore& settings = stores.settingsStore();
    if (ok && stores.netStore().updateNet(false).recorded() && settings.saveConfiguration(false).recorded()) {
        const NetDisplayConfig& display = NetworkSettings::ofOpenNetwork().display;
        const QPointF background = gpScene && gpScene->mpBackgroundMap ? gpScene->mpBackgroundMap->pos() : QPointF();
        const QPointF centre = gpView ? gpView->mapToScene(gpView->viewport()->rect().center()) : display.centerPos;
        const double scale = gpView ? gpView->scaleValue() : display.scale;
        ok = going(settings.saveNetDisplayConfig(display, background, centre, scale, false).recorded() &&
                   (!mpHooks->writesRunSettings() || mpHooks->writeRunSettings(db, netId)));
    } else {
        ok = false;
    }

    // 5-6. Reconstructions are written without the lanes they borrow; every element kind.
    QList<GReconstruction*> reverted;
    if (gpScene)
        for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
            if (item->type() == NetItemType::GReconstructionType)
                if (auto* reconstruction = dynamic_cast<GReconstruction*>(item)) {
                    reconstruction->revert(false);
                    reverted.append(reconstruction);
                }
    ok = going(writeElementSteps(stores, ok));
    if (ok)
        for (GReconstruction* reconstruction : qAsConst(reverted))
            ok = reconstruction->borrowLanes(false) && ok;
    // The plug-in deleted its rows with the network's (step 3); it writes them back with them, in
    // the same transaction, and a failure it records fails the save as its deletion's does.
    if (ok)
        if (CustomerNet* plugin = NetworkDatabase::netRowOwners().plugin) {
            QList<CallDbResult> theirs;
            {
                DbFailureList::Diversion diversion(theirs);
                plugin->insertCustomerData();
            }
            for (const CallDbResult& failure : qAsConst(theirs))
                DbFailureList::add(failure);
            ok = going(theirs.isEmpty());
        }
    NetFileSafety::killPoint(NetFileSafety::RowsWritten);

    // 7. Ids, commit and the check after it.
    if (going(ok && stores.idTable().writeBack(false).recorded())) {
        if (transaction.commit()) {
            NetFileSafety::killPoint(NetFileSafety::Committed);
            return DbFailureList::validateDatabase(db);
        }
        // Never "failed" without a word: a server lost during the commit may have stored it.
        DbConnectionLoss::recordCommitFailure(db);
        if (db.lastError().isValid())
            transaction.rollback();
        return false;
    }
    transaction.rollback();
    return false;
}

bool NetworkWriter::write(QSqlDatabase& db, long netId, bool closeOnly)
{
    WriteFailures gathered(mFailures);
    if (!writeRows(db, netId)) {
        const QList<CallDbResult> failures = gathered.now();
        reportErrors(failures);
        logFailures(db, failures);
        // A connection the server or the statement watchdog broke serves no further statement:
        // closed, the next Save connects afresh (the network is still in memory).
        if (DbConnectionLoss::isLost(db.driver()))
            db.close();
        return false;
    }
    // What the next save compares the file with (this write is no other program's change).
    if (db.connectionName() == gDB.connectionName())
        NetFileStamp::ofOpenNetwork() = NetFileStamp::take(db, db.databaseName());
    if (!db.isOpen() || closeOnly)
        return true;
    if (db.databaseName().endsWith(QLatin1String("tmp")))
        mpHooks->temporarySaved(db);
    return true;
}

bool NetworkWriter::writeAs(QSqlDatabase& db, long netId, const QString& path, const QDateTime& logTime)
{
    WriteFailures gathered(mFailures);
    if (!db.isOpen() || path.isEmpty()) {
        notify(NetworkNotice::Critical, QStringLiteral("提示信息"), QStringLiteral("另存文件失败"));
        return false;
    }
    const QString target = NetFileSafety::uniqueCopyPath(NetFileSafety::normalisedNetPath(path));
    // The network is written into a whole copy of the open file beside the target; the open
    // file itself is never touched, and the target appears only complete.
    const QString work = NetFileSafety::workCopyPath(target);
    // Work copies a killed Save As into this folder left behind go first.
    NetFileSafety::removeStaleWorkCopies(QFileInfo(target).absolutePath());
    QFile::remove(work);
    QFile source(db.databaseName());
    bool ok = QFileInfo(target).fileName().toUtf8().size() <= 255 && source.copy(work);
    if (!ok) {
        const QString cause = QFileInfo(target).fileName().toUtf8().size() > 255
                                  ? QStringLiteral("文件名过长（%1 字节，最多 255 字节）")
                                        .arg(QFileInfo(target).fileName().toUtf8().size())
                                  : source.errorString();
        DbFailureList::add(CallDbResult(
            QString(), -1, QStringLiteral("copy of %1 to %2 failed: %3").arg(db.databaseName(), target, cause)));
    }
    NetFileSafety::killPoint(NetFileSafety::SaveAsCopyMade);
    // A file whose header is still scrambled gives a copy made plain: the new file is written as
    // plain as a Save makes the file it writes.
    if (ok && !NetFileSafety::headerIsPlain(work))
        ok = NetFileSafety::toggleHeaderSafely(db, work, 0);
    if (ok) {
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kSaveAsConnection);
        copy.setDatabaseName(work);
        ok = copy.open() &&
             (!logTime.isValid() || NetworkDatabase::writeLogRow(copy, netId, QStringLiteral("log"), logTime, true)) &&
             writeRows(copy, netId);
        copy.close();
        copy = QSqlDatabase();
        QSqlDatabase::removeDatabase(kSaveAsConnection);
    }
    if (!ok) {
        QFile::remove(work);
        const QList<CallDbResult> failures = gathered.now();
        reportErrors(failures);
        logFailures(db, failures);
        return false;
    }
    NetFileSafety::setNormalPermissions(work);
    NetFileSafety::syncFile(work);
    NetFileSafety::killPoint(NetFileSafety::SaveAsCopyWritten);
    if (!QFileInfo::exists(target) && NetFileSafety::replaceFile(work, target)) {
        NetFileSafety::killPoint(NetFileSafety::SaveAsRenamed);
        mpHooks->readSaved(db, target);
    } else {
        QFile::remove(work);
        if (QFileInfo::exists(target))
            notify(NetworkNotice::Warning, QStringLiteral("提示信息"), QStringLiteral("不可覆盖原有文件"));
        else
            notify(NetworkNotice::Critical, QStringLiteral("提示信息"), QStringLiteral("另存文件失败"));
        return false; // nothing was saved anywhere: no success is reported
    }
    return true;
}

bool NetworkWriter::writeToDatabase(QSqlDatabase& db)
{
    QSqlQuery query(db);
    long id = 1;
    if (query.exec(QStringLiteral("select max(NetId) from Net")) && query.next())
        id = query.value(0).toLongLong() + 1;
    query.finish();
    const bool ok = write(db, id, true);
    if (ok && db.driverName() == QLatin1String("QPSQL"))
        IdTable(db).restartSequences(QString()).recorded();
    return ok;
}

void NetworkWriter::reportErrors()
{
    reportErrors(DbFailureList::snapshot());
}

void NetworkWriter::logFailures(const QSqlDatabase& db, const QList<CallDbResult>& failures)
{
    DbFailureLog::write(db, failures, NetworkDatabase::configuredName());
}

void NetworkWriter::reportErrors(const QList<CallDbResult>& failures)
{
    QStringList texts;
    bool diskFull = false;
    bool outcomeUnknown = false;
    for (const CallDbResult& failure : failures) {
        texts << failure.errorText;
        diskFull = diskFull || failure.errorText.contains(QLatin1String("database or disk is full")) ||
                   failure.errorText.contains(QLatin1String("No space left on device"));
        outcomeUnknown = outcomeUnknown || failure.errorText == DbConnectionLoss::unknownCommitOutcomeText();
    }
    notify(NetworkNotice::Critical, QStringLiteral("错误信息"), texts.join(QStringLiteral("\r\n")), QMessageBox::Yes,
           false);
    notify(NetworkNotice::Information, QStringLiteral("提示信息"), failureAdvice(diskFull, outcomeUnknown),
           QMessageBox::Yes, false);
}

QString NetworkWriter::failureAdvice(bool diskFull, bool outcomeUnknown)
{
    if (gDB.isOpen() && gDB.databaseName().endsWith(QLatin1String("tmp")))
        return QStringLiteral("数据存在一致性错误！");
    // A server lost during the commit may have stored the network or not: only reading it again
    // tells.
    if (outcomeUnknown)
        return QStringLiteral("在保存数据过程中发生错误，可重新打开文件，恢复上次保存的数据！");
    // Every other failure rolled the write back as a whole: the stored network is the one of the
    // last save.
    const QString unchanged = QStringLiteral("路网文件中的数据未作任何改动，仍是上次保存的路网。");
    if (diskFull)
        return QStringLiteral("磁盘空间已满，未能保存！") + unchanged;
    return QStringLiteral("在保存数据过程中发生错误，未能保存！") + unchanged;
}
