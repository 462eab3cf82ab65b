// The store of a network's change log (table Logger): one row per operation (an open, a save,
// an upgrade), stamped with the running release and, for an operation a plug-in made, with the
// plug-in's name, version, id and file. LogStoreV5 serves databases of one network (schema
// versions up to 5), LogStoreV6 those of several (every row keyed by the store's network).
//
// Every call answers its failures with its value (StoreReply). The operation writer without a
// plug-in runs in its own transaction (joining a caller's open one); the others run inside the
// caller's.
// Threads: see RecordStore.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "Logger.h"
#include "RecordStore.h"

class KOVA_DB_EXPORT LogStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    // The entry as it stands (its id and release included): an upgrade's copy of the log.
    StoreReply<bool> logInfo(const Logger& entry)
    {
        return run([&] { return writeEntry(entry); });
    }
    // A new entry for the operation at operDate (the next id, the running release).
    StoreReply<bool> logInfo(const QString& operation, const QString& operDate)
    {
        return run([&] { return writeOperation(operation, operDate); });
    }
    // The same with the plug-in that made the operation.
    StoreReply<bool> logInfoWithPlugin(const QString& operation, const QString& operDate, const QString& pluginName,
                                       const QString& pluginVersion, const QString& pluginUuid,
                                       const QString& pluginFileName)
    {
        return run([&] {
            return writePluginOperation(operation, operDate,
                                        QStringList{pluginName, pluginVersion, pluginUuid, pluginFileName});
        });
    }
    // The entries in id order; none (and no failure) when the table cannot be read.
    StoreReply<QList<Logger>> selectLogger()
    {
        return run([&] { return readEntries(); });
    }

protected:
    virtual bool writeEntry(const Logger& entry) = 0;
    virtual bool writeOperation(const QString& operation, const QString& operDate) = 0;
    // plugin: name, version, id and file name of the plug-in.
    virtual bool writePluginOperation(const QString& operation, const QString& operDate, const QStringList& plugin) = 0;
    virtual QList<Logger> readEntries() = 0;
};
