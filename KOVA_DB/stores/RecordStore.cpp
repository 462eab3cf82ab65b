/*
 * Gives the stores their transaction, id list and statement helpers by forwarding to shared static
 * functions with the store's connection. DbFailureList::add is passed along as the place for
 * failures, so inside run() they land in the reply being gathered. A begin must be matched by a
 * finish of the same family, writer or own.
 */
#include "RecordStore.h"

#include <QSqlQuery>

#include "DbReadSnapshot.h"
#include "DbTransaction.h"
#include "IdListReader.h"
#include "WriterTransaction.h"

RecordStore::RecordStore(QSqlDatabase& db, long netId, int schema) : mpDb(&db), mNetId(netId), mSchema(schema) {}

RecordStore::~RecordStore() = default;

bool RecordStore::readInSnapshot() const
{
    return DbReadSnapshot::active(*mpDb);
}

bool RecordStore::beginWriterTransaction() const
{
    return WriterTransaction::begin(*mpDb, &DbFailureList::add);
}

// The connection check runs only after finish answered true.
bool RecordStore::finishWriterTransaction(bool ok) const
{
    // A partial record is never committed (nor kept in a caller's transaction it joined).
    return WriterTransaction::finish(*mpDb, ok, &DbFailureList::add) && DbFailureList::validateDatabase(*mpDb);
}

bool RecordStore::commitOrRollback(bool ok) const
{
    return WriterTransaction::finish(*mpDb, ok, &DbFailureList::add);
}

bool RecordStore::beginOwnTransaction() const
{
    return DbTransaction::beginOwn(*mpDb);
}

bool RecordStore::finishOwnTransaction(bool ok) const
{
    return DbTransaction::finishOwn(*mpDb, ok);
}

bool RecordStore::appendNetIds(const char* table, const char* idColumn, QList<long>& ids) const
{
    return IdListReader::appendOfNetwork(*mpDb, mNetId, table, idColumn, ids, &DbFailureList::add);
}

bool RecordStore::execChecked(const QString& statement) const
{
    QSqlQuery query(*mpDb);
    // The result of exec is not tested here because validateQuery judges the executed query.
    query.exec(statement);
    return DbFailureList::validateQuery(query);
}
