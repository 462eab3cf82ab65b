/*
 * Hands both ends of a writer's own transaction to WriterTransaction, with DbFailureList::add as
 * the failure callback.
 */
#include "DbTransaction.h"

#include "DbFailureList.h"
#include "WriterTransaction.h"

bool DbTransaction::beginOwn(QSqlDatabase& db)
{
    return WriterTransaction::begin(db, &DbFailureList::add);
}

bool DbTransaction::finishOwn(QSqlDatabase& db, bool ok)
{
    return WriterTransaction::finish(db, ok, &DbFailureList::add);
}
