// The store of the network rows (the Net table): the store's own network's row, and the
// look-ups over every network of the database. The same statements serve every layout except
// the writers of the open network's row: NetStoreV5 serves databases of one network (schema
// versions up to 5), NetStoreV6 those of several.
//
// Every call answers its failures with its value (StoreReply). Readers record no failed select:
// it reads as no row.
// Threads: see RecordStore; the readers that fill gNet run on gNet's thread (the GUI thread).
#pragma once
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

#include "RecordStore.h"

class Net;

class KOVA_DB_EXPORT NetStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    // Largest network id of the database; 0 for an empty Net table, -1 when the select gives no
    // row.
    StoreReply<long> selectMaxNetId()
    {
        return run([&] { return readMaxNetId(); });
    }
    // Fills gNet from the store's network's row and returns it; null (gNet unchanged) without a
    // row. On an SQLite file the name is the file name up to its first dot.
    StoreReply<Net*> selectNetById()
    {
        return run([&] { return readNet(); });
    }
    // True when the store's network's row exists.
    StoreReply<bool> selectNetId()
    {
        return run([&] { return hasNet(); });
    }
    // Fills gNet from the first row of that name (the name bound as a value), or from the row
    // with the smallest id for an empty name; null without a row.
    StoreReply<Net*> selectNetIdByName(const QString& name)
    {
        return run([&] { return readNetNamed(name); });
    }
    // One record (id, name, other attributes) per network, in id order.
    StoreReply<QList<Net>> selectNets()
    {
        return run([&] { return readNets(); });
    }
    // Rewrites the store's network's attributes (the centre only where the table has the
    // columns; an empty name is stored as "KOVARI").
    StoreReply<bool> updateNet(const QString& name, QPointF center, const QString& sourceType,
                               const QString& backgroundUrl, const QJsonObject& otherAttrs, bool ownTransaction)
    {
        return run(
            [&] { return writeNetAttributes(name, center, sourceType, backgroundUrl, otherAttrs, ownTransaction); });
    }
    // Writes gNet's attributes into the store's network's row; does nothing (true) below schema 6.
    StoreReply<bool> updateNet(bool ownTransaction)
    {
        return run([&] { return writeOpenNet(ownTransaction); });
    }
    // The store's network's row (an empty name is stored as "KOVARI"). The text form is the
    // layout's own; the object form writes the attributes as compact JSON and runs the
    // single-network statement on every schema (a multi-network table gets the default mark
    // "F"); the last form writes gNet through the object form. The single-network statement
    // refuses a name that the Net table holds already (false, nothing written).
    StoreReply<bool> insertNet(const QString& name, QPointF center, const QString& sourceType,
                               const QString& backgroundUrl, const QString& otherAttrs, bool ownTransaction)
    {
        return run([&] { return writeNet(name, center, sourceType, backgroundUrl, otherAttrs, ownTransaction); });
    }
    StoreReply<bool> insertNet(const QString& name, QPointF center, const QString& sourceType,
                               const QString& backgroundUrl, const QJsonObject& otherAttrs, bool ownTransaction);
    StoreReply<bool> insertNet(bool ownTransaction);

protected:
    virtual bool writeNet(const QString& name, QPointF center, const QString& sourceType, const QString& backgroundUrl,
                          const QString& otherAttrs, bool ownTransaction) = 0;
    virtual bool writeOpenNet(bool ownTransaction) = 0;
    // The Net row of the single-network layout (no hand-over): nothing is written when a
    // network of that name exists or the look-up fails.
    bool writeNetRow(const QString& name, QPointF center, const QString& sourceType, const QString& backgroundUrl,
                     const QString& otherAttrs, bool ownTransaction);

private:
    long readMaxNetId();
    Net* readNet();
    bool hasNet();
    Net* readNetNamed(const QString& name);
    QList<Net> readNets();
    bool writeNetAttributes(const QString& name, QPointF center, const QString& sourceType,
                            const QString& backgroundUrl, const QJsonObject& otherAttrs, bool ownTransaction);
};
