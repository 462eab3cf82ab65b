// The change log of multi-network databases: the rows and their ids are the store's network's.
#pragma once
#include "LogStore.h"

class KOVA_DB_EXPORT LogStoreV6 : public LogStore
{
public:
    using LogStore::LogStore;

protected:
    bool writeEntry(const Logger& entry) override;
    bool writeOperation(const QString& operation, const QString& operDate) override;
    bool writePluginOperation(const QString& operation, const QString& operDate, const QStringList& plugin) override;
    QList<Logger> readEntries() override;

private:
    // A new entry with the next id of the network; plugin empty for an operation of no plug-in.
    bool insertNewEntry(const QString& operation, const QString& operDate, const QStringList& plugin);
};
