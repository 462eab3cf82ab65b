// The change log of single-network databases (schema versions up to 5).
#pragma once
#include "LogStore.h"

class KOVA_DB_EXPORT LogStoreV5 : public LogStore
{
public:
    using LogStore::LogStore;

protected:
    bool writeEntry(const Logger& entry) override;
    bool writeOperation(const QString& operation, const QString& operDate) override;
    bool writePluginOperation(const QString& operation, const QString& operDate, const QStringList& plugin) override;
    QList<Logger> readEntries() override;

private:
    // The next log id (largest plus one, 1 for an empty table); false when the select fails.
    bool nextLogId(int& logId);
};
