/*
 * Default answers that let NetworkWriter save without the layers above it.
 */
#include "NetworkWriteHooks.h"

#include "NetworkReader.h"

NetworkWriteHooks::~NetworkWriteHooks() = default;

bool NetworkWriteHooks::writesRunSettings()
{
    return false;
}

bool NetworkWriteHooks::writeRunSettings(QSqlDatabase&, long)
{
    // A false here would make writeRows roll back the whole save.
    return true;
}

bool NetworkWriteHooks::holdsPedestrianModelRows()
{
    // With false, carriedTables lists the pedestrian tables, so their rows are reinserted after
    // the delete.
    return false;
}

PedestrianModelRows NetworkWriteHooks::pedestrianModelRows()
{
    return PedestrianModelRows();
}

void NetworkWriteHooks::temporarySaved(QSqlDatabase&) {}

void NetworkWriteHooks::readSaved(QSqlDatabase& db, const QString& path)
{
    NetworkReader reader;
    reader.readPlainFile(db, path, -1);
}
