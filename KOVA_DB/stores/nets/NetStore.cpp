// What the network-row stores of both layouts share: the look-ups of the Net table, the update of
// a network's attributes and the single-network row writer.
#include "NetStore.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QSqlRecord>

#include "DBTools.h"
#include "DbFailureList.h"
#include "Net.h"

namespace {

// Value of a column of the current row by name, ignoring letter case; an invalid
// QVariant (reads as 0, false or "") when the row has no such column.
QVariant readNetsColumn(const QSqlQuery& query, const QString& column)
{
    // QSqlRecord compares field names without regard to case, which matters because servers may
    // report unquoted column names in lower case: "centerX" also finds "centerx".
    const int index = query.record().indexOf(column);
    return index < 0 ? QVariant() : query.value(index);
}

// The attributes of a Net row that both network look-ups take into gNet.
void readNetsCommonAttributes(const QSqlQuery& query, Net& net)
{
    // A column missing in an older table overwrites the attribute with an empty text or 0 rather
    // than leaving the previous network's value in place.
    net.mName = readNetsColumn(query, QStringLiteral("name")).toString();
    net.mSourceType = readNetsColumn(query, QStringLiteral("sourceType")).toString();
    net.mSourceUrl = readNetsColumn(query, QStringLiteral("sourceUrl")).toString();
    net.mOtherAttrsJson = readNetsColumn(query, QStringLiteral("otherAttrsJson")).toString();
    net.mBackgroundUrl = readNetsColumn(query, QStringLiteral("backgroundUrl")).toString();
    net.mCenterX = readNetsColumn(query, QStringLiteral("centerX")).toDouble();
    net.mCenterY = readNetsColumn(query, QStringLiteral("centerY")).toDouble();
}

} // namespace

// Turns the attributes into JSON text and leaves the row to writeNetRow, so that the layouts can
// share this entry point. Failures of the writer come back through run.
StoreReply<bool> NetStore::insertNet(const QString& name, QPointF center, const QString& sourceType,
                                     const QString& backgroundUrl, const QJsonObject& otherAttrs, bool ownTransaction)
{
    return run([&] {
        // The compact form has no line breaks or indentation; an object without members is stored
        // as {} and not as an empty text.
        const QString text = QString::fromUtf8(QJsonDocument(otherAttrs).toJson(QJsonDocument::Compact));
        return writeNetRow(name, center, sourceType, backgroundUrl, text, ownTransaction);
    });
}

// Takes the attributes from the global network, but the row's key is still the store's netId() and
// not gNet.mId.
StoreReply<bool> NetStore::insertNet(bool ownTransaction)
{
    return insertNet(gNet.netName(), QPointF(gNet.mCenterX, gNet.mCenterY), gNet.mSourceType, gNet.mBackgroundUrl,
                     gNet.otherAttrs(), ownTransaction);
}

long NetStore::readMaxNetId()
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // An aggregate delivers one row even for an empty table, so -1 stands for a query that failed.
    if (!query.exec(QStringLiteral("select max(NetId) from Net")) || !query.next())
        return -1;
    // With no networks stored the maximum is NULL and reads as 0, which keeps an empty table
    // distinct from the -1 of a failure.
    return static_cast<long>(query.value(0).toLongLong());
}

// Loads the store's network into the global gNet and returns its address, so the caller must not
// delete the result, and a later look-up changes the same object.
Net* NetStore::readNet()
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from Net where NetId = %1").arg(qlonglong(netId))) || !query.next())
        return nullptr;
    // gNet is touched only after a row was found: a failed look-up leaves the network loaded
    // before as it was.
    gNet.mId = netId;
    readNetsCommonAttributes(query, gNet);
    // A network file is named after its network: the file name up to its first dot.
    if (db.driverName() == QLatin1String("QSQLITE"))
        gNet.mName = QFileInfo(db.databaseName()).baseName();
    // Only the text T marks the default network; a table without the column gives an empty text
    // and so false.
    gNet.mIsDefault = readNetsColumn(query, QStringLiteral("isDefault")).toString() == QLatin1String("T");
    return &gNet;
}

bool NetStore::hasNet()
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    QSqlQuery query(db);
    // False covers a missing row and a failed query alike, so it does not prove that the network
    // is absent.
    return query.exec(QStringLiteral("select * from Net where NetId = %1").arg(qlonglong(netId))) && query.next();
}

// Fills the same global gNet as readNet, but takes the id from the row, keeps the stored name even
// for a file and leaves mIsDefault untouched.
Net* NetStore::readNetNamed(const QString& name)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    if (name.isEmpty()) {
        // Without a name the network with the smallest id is taken: of networks 4 and 2 it is 2.
        query.exec(QStringLiteral("select * from Net order by netId"));
    } else {
        query.prepare(QStringLiteral("select * from Net where name = :name"));
        // The name is bound and not put into the text, so a quote character in it cannot break the
        // statement.
        query.bindValue(QStringLiteral(":name"), name);
        query.exec();
    }
    // A query that failed is not active; testing this first covers both branches above, whose exec
    // results are not kept.
    if (!query.isActive() || !query.next())
        return nullptr;
    gNet.mId = static_cast<long>(readNetsColumn(query, QStringLiteral("NetId")).toLongLong());
    readNetsCommonAttributes(query, gNet);
    return &gNet;
}

// Gives copies and leaves gNet alone. A failed query yields the same empty list as a table without
// networks.
QList<Net> NetStore::readNets()
{
    QSqlDatabase& db = connection();
    QList<Net> nets;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from Net order by NetId")))
        return nets;
    while (query.next()) {
        Net net;
        // Only the id, the name and the other attributes are filled in; the rest of each Net stays
        // as its constructor left it.
        net.mId = static_cast<long>(readNetsColumn(query, QStringLiteral("NetId")).toLongLong());
        net.mName = readNetsColumn(query, QStringLiteral("name")).toString();
        net.mOtherAttrsJson = readNetsColumn(query, QStringLiteral("otherAttrsJson")).toString();
        nets.append(net);
    }
    return nets;
}

// Updates the row of the store's network. Unlike writeNetRow it makes no check for another network
// of the same name.
bool NetStore::writeNetAttributes(const QString& name, QPointF center, const QString& sourceType,
                                  const QString& backgroundUrl, const QJsonObject& otherAttrs, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    // The centre columns are named only where the table has them, since an unknown column would
    // fail the whole update.
    const bool withCenter = DBTools::tableHasField(db, QStringLiteral("Net"), QStringLiteral("centerX"));
    QSqlQuery query(db);
    if (withCenter) {
        query.prepare(QStringLiteral("update Net set name = :name, centerX = :centerX, centerY = :centerY, "
                                     "sourceType = :sourceType, backgroundUrl = :backgroundUrl, "
                                     "otherAttrsJson = :otherAttrsJson where NetId = %1")
                          .arg(qlonglong(netId)));
        query.bindValue(QStringLiteral(":centerX"), center.x());
        query.bindValue(QStringLiteral(":centerY"), center.y());
    } else {
        query.prepare(QStringLiteral("update Net set name = :name, sourceType = :sourceType, "
                                     "backgroundUrl = :backgroundUrl, otherAttrsJson = :otherAttrsJson "
                                     "where NetId = %1")
                          .arg(qlonglong(netId)));
    }
    // These four placeholders occur in both forms of the statement; the centre is bound in its own
    // branch above. An empty name is stored as the same default that writeNetRow uses.
    query.bindValue(QStringLiteral(":name"), name.isEmpty() ? QStringLiteral("KOVARI") : name);
    query.bindValue(QStringLiteral(":sourceType"), sourceType);
    query.bindValue(QStringLiteral(":backgroundUrl"), backgroundUrl);
    query.bindValue(QStringLiteral(":otherAttrsJson"),
                    QString::fromUtf8(QJsonDocument(otherAttrs).toJson(QJsonDocument::Compact)));
    query.exec();
    // A failed update is not committed.
    const bool ok = DbFailureList::validateQuery(query);
    return ownTransaction ? commitOrRollback(ok) : ok;
}

// Inserts the store's network in three steps: refuse a name already taken, find out which optional
// columns the table has, then build and run the matching insert. It takes the other attributes as
// finished JSON text, which insertNet prepares.
bool NetStore::writeNetRow(const QString& name, QPointF center, const QString& sourceType, const QString& backgroundUrl,
                           const QString& otherAttrs, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    // The name as it will be stored, so that an empty name cannot add a second "KOVARI".
    const QString storedName = name.isEmpty() ? QStringLiteral("KOVARI") : name;
    {
        QSqlQuery existing(db);
        existing.prepare(QStringLiteral("select NetId from Net where name = :name"));
        existing.bindValue(QStringLiteral(":name"), storedName);
        existing.exec();
        // A failed look-up cannot rule out a duplicate: nothing is written.
        if (!DbFailureList::validateQuery(existing) || existing.next())
            return false;
    }

    // Begun only after the name check, so the returns above have no transaction to end.
    if (ownTransaction && !beginWriterTransaction())
        return false;
    const bool withCenter = DBTools::tableHasField(db, QStringLiteral("Net"), QStringLiteral("centerX"));
    // A multi-network Net table requires the default mark; these forms never write a
    // default network.
    const bool withDefaultMark = DBTools::tableHasField(db, QStringLiteral("Net"), QStringLiteral("isDefault"));
    QSqlQuery query(db);
    // The markers pair up: %1 and %3 add the centre to columns and values, %2 and %4 the default
    // mark. The centre pieces end in a comma because sourceType follows, the mark pieces start
    // with one because they come last. With the mark alone the columns read NetId, name,
    // sourceType, backgroundUrl, otherAttrsJson, isDefault.
    query.prepare(QStringLiteral("insert into Net(NetId, name, %1sourceType, backgroundUrl, otherAttrsJson%2) "
                                 "values(:NetId, :name, %3:sourceType, :backgroundUrl, :otherAttrsJson%4)")
                      .arg(withCenter ? QStringLiteral("centerX, centerY, ") : QString(),
                           withDefaultMark ? QStringLiteral(", isDefault") : QString(),
                           withCenter ? QStringLiteral(":centerX, :centerY, ") : QString(),
                           withDefaultMark ? QStringLiteral(", :isDefault") : QString()));
    // The conditions must match those that built the text, so that each optional placeholder gets
    // its value and no absent one is bound.
    if (withCenter) {
        query.bindValue(QStringLiteral(":centerX"), center.x());
        query.bindValue(QStringLiteral(":centerY"), center.y());
    }
    if (withDefaultMark)
        query.bindValue(QStringLiteral(":isDefault"), QStringLiteral("F"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":name"), storedName);
    query.bindValue(QStringLiteral(":sourceType"), sourceType);
    query.bindValue(QStringLiteral(":backgroundUrl"), backgroundUrl);
    query.bindValue(QStringLiteral(":otherAttrsJson"), otherAttrs);
    query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    // With a transaction of its own the outcome decides how that ends; otherwise false tells the
    // caller, whose transaction it is.
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}
