// The network rows of multi-network databases.
#include "NetStoreV6.h"

#include <QSqlError>
#include <QSqlQuery>

#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DbSchemaProbe.h"
#include "Net.h"

// Writes a network's row in databases that hold several networks, either inserting it or updating
// it. The virtual hooks pass their arguments, or the fields of gNet, to the two V6 writers, which
// take the row's key from netId(). Both writers run one prepared statement and hand its outcome to
// finishNetTransaction, which settles the transaction and the answer.
bool NetStoreV6::writeNet(const QString& name, QPointF center, const QString& sourceType, const QString& backgroundUrl,
                          const QString& otherAttrs, bool ownTransaction)
{
    // This form carries no default mark, so the row is stored as not default.
    return writeNetRowV6(name, center, sourceType, backgroundUrl, otherAttrs, false, ownTransaction);
}

bool NetStoreV6::writeOpenNet(bool ownTransaction)
{
    // The first four arguments are all strings, so the compiler would not notice a swap; keep them
    // in the callee's order. The row is chosen by netId(), not by a field of gNet.
    return writeNetAttributesV6(gNet.mName, gNet.mSourceUrl, gNet.mSourceType, gNet.mBackgroundUrl, gNet.mCenterX,
                                gNet.mCenterY, gNet.mCaption, gNet.mOtherAttrsJson, gNet.mIsDefault, ownTransaction);
}

bool NetStoreV6::finishNetTransaction(bool ok, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // A transaction joined under a savepoint is left for the caller to commit.
    if (ownTransaction)
        return finishOwnTransaction(ok);
    // Here even a statement that succeeded answers false if the connection reports an error; the
    // open transaction is neither committed nor rolled back.
    const QSqlError error = db.lastError();
    if (error.isValid()) {
        DbFailureList::add(CallDbResult(QString(), 0, error.text()));
        return false;
    }
    return ok;
}

bool NetStoreV6::writeNetRowV6(QString name, QPointF center, QString sourceType, QString backgroundUrl,
                               QString otherAttrs, bool isDefault, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    {
        // The block ends this select before the transaction and the insert start. An existing row
        // returns before anything is begun, so there is nothing to roll back.
        QSqlQuery existing(db);
        existing.exec(QStringLiteral("select NetId from Net where NetId = %1").arg(qlonglong(netId)));
        if (existing.next())
            return false;
    }
    if (ownTransaction && !beginOwnTransaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into Net(NetId, name, centerX, centerY, sourceType, backgroundUrl, "
                                 "otherAttrsJson, isDefault) values(:NetId, :name, :centerX, :centerY, :sourceType, "
                                 ":backgroundUrl, :otherAttrsJson, :isDefault)"));
    // QVariant has no constructor for long, so the id is widened to qlonglong.
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":name"), name.isEmpty() ? QStringLiteral("KOVARI") : name);
    query.bindValue(QStringLiteral(":centerX"), center.x());
    query.bindValue(QStringLiteral(":centerY"), center.y());
    query.bindValue(QStringLiteral(":sourceType"), sourceType);
    query.bindValue(QStringLiteral(":backgroundUrl"), backgroundUrl);
    query.bindValue(QStringLiteral(":otherAttrsJson"), otherAttrs);
    query.bindValue(QStringLiteral(":isDefault"), DBTools_V6::flagText(isDefault));
    query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    return finishNetTransaction(ok, ownTransaction);
}

// Updates only: when the network has no row, none is created.
bool NetStoreV6::writeNetAttributesV6(QString name, QString sourceUrl, QString sourceType, QString backgroundUrl,
                                      double centerX, double centerY, QString caption, QString otherAttrs,
                                      bool isDefault, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    const bool hasCaption = DbSchemaProbe::tableHasColumn(db, QStringLiteral("Net"), QStringLiteral("caption"));
    QSqlQuery query(db);
    // With a caption column, %1 becomes "caption = :caption, " with its own trailing comma;
    // without one it is empty and centerY is followed directly by otherAttrsJson.
    query.prepare(QStringLiteral("update Net set name = :name, sourceUrl = :sourceUrl, sourceType = :sourceType, "
                                 "backgroundUrl = :backgroundUrl, centerX = :centerX, centerY = :centerY, %1"
                                 "otherAttrsJson = :otherAttrsJson, isDefault = :isDefault where NetId = %2")
                      .arg(hasCaption ? QStringLiteral("caption = :caption, ") : QString())
                      .arg(qlonglong(netId)));
    query.bindValue(QStringLiteral(":name"), name.isEmpty() ? QStringLiteral("KOVARI") : name);
    query.bindValue(QStringLiteral(":sourceUrl"), sourceUrl);
    query.bindValue(QStringLiteral(":sourceType"), sourceType);
    query.bindValue(QStringLiteral(":backgroundUrl"), backgroundUrl);
    query.bindValue(QStringLiteral(":centerX"), centerX);
    query.bindValue(QStringLiteral(":centerY"), centerY);
    // Bound under the same condition that put the placeholder into the statement, so the two must
    // change together.
    if (hasCaption)
        query.bindValue(QStringLiteral(":caption"), caption);
    query.bindValue(QStringLiteral(":otherAttrsJson"), otherAttrs);
    query.bindValue(QStringLiteral(":isDefault"), DBTools_V6::flagText(isDefault));
    // Begun only after the column probe and the preparation, so the transaction spans just the
    // update.
    if (ownTransaction && !beginOwnTransaction())
        return false;
    query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    return finishNetTransaction(ok, ownTransaction);
}
