// What the signal stores of both layouts share: the main lines, stored with the same statements
// on every schema version.
#include "SignalStore.h"

#include <QSqlQuery>

#include "DbFailureList.h"
#include "DbRowValue.h"
#include "DbSchemaProbe.h"
#include "IdListReader.h"
#include "SignalRowBinder.h"
#include "TrafficLightMainline.h"

namespace {

// The value of a column of the current row by name (letter case ignored); a missing
// column or NULL reads as 0 or "".
QVariant signalColumn(const QSqlQuery& query, const char* column)
{
    return DbRowValue::column(query, QString::fromLatin1(column));
}

// Appends the values of the first column of a select over table (see IdListReader::append).
bool appendMainlineIdList(QSqlDatabase& db, const QString& table, const QString& statement, QList<long>& ids)
{
    return IdListReader::appendChecked(db, -1, table, statement, ids, &DbFailureList::add);
}

} // namespace

QString SignalStore::mainlineNetFilter()
{
    QSqlDatabase& db = connection();
    if (schema() < 6 || !DbSchemaProbe::tableHasColumn(db, QStringLiteral("SignalMainLine"), QStringLiteral("netId")))
        return QString();
    return QStringLiteral("netId = %1").arg(static_cast<qlonglong>(netId()));
}

bool SignalStore::writeMainline(TrafficLightMainline* mainline, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (!mainline)
        return true;
    // A multi-network database keys its main lines by network; a schema-5 file has no
    // such column.
    const bool hasNetColumn =
        DbSchemaProbe::tableHasColumn(db, QStringLiteral("SignalMainLine"), QStringLiteral("netId"));
    if (ownTransaction && !beginWriterTransaction())
        return false;
    bool ok = false;
    {
        QSqlQuery query(db);
        if (hasNetColumn) {
            query.prepare(QStringLiteral("insert into SignalMainLine(SignalMainLineId, name, Mainlines, netId) "
                                         "values(:SignalMainLineId, :name, :Mainlines, :netId)"));
            query.bindValue(QStringLiteral(":netId"), static_cast<qlonglong>(netId()));
        } else {
            query.prepare(QStringLiteral("insert into SignalMainLine(SignalMainLineId, name, Mainlines) "
                                         "values(:SignalMainLineId, :name, :Mainlines)"));
        }
        query.bindValue(QStringLiteral(":SignalMainLineId"), mainline->id);
        query.bindValue(QStringLiteral(":name"), SignalRowBinder::nameValue(mainline->name));
        // Text on every driver.
        query.bindValue(QStringLiteral(":Mainlines"), mainline->mainlinesToJson());
        query.exec();
        ok = DbFailureList::validateQuery(query);
    }
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

bool SignalStore::appendMainlineIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    const QString filter = mainlineNetFilter();
    return appendMainlineIdList(
        db, QStringLiteral("SignalMainLine"),
        QStringLiteral("select SignalMainLineId from SignalMainLine%1 order by SignalMainLineId")
            .arg(filter.isEmpty() ? QString() : QStringLiteral(" where ") + filter),
        ids);
}

TrafficLightMainline* SignalStore::readMainline(long mainlineId)
{
    QSqlDatabase& db = connection();
    auto* mainline = new TrafficLightMainline;
    const QString filter = mainlineNetFilter();
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from SignalMainLine where SignalMainLineId = %1%2")
                   .arg(static_cast<qlonglong>(mainlineId))
                   .arg(filter.isEmpty() ? QString() : QStringLiteral(" and ") + filter));
    if (!query.next())
        return mainline;
    mainline->id = signalColumn(query, "SignalMainLineId").toInt();
    mainline->name = signalColumn(query, "name").toString();
    if (mainline->name.isNull())
        mainline->name = QStringLiteral("");
    mainline->mainlinesFromJson(signalColumn(query, "Mainlines").toString());
    return mainline;
}
