// Storage of the interaction parameters: one JSON document in the one row of the network
// database's table "InteractionConfig" (column "jsonData"). Stateless; GUI thread (gDB's).
#pragma once
#include <QJsonObject>
#include <QString>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT InteractionSqlOperate
{
public:
    // The stored document; an empty object when the database is closed, the table or its row is
    // missing, or the stored text is not a JSON object.
    QJsonObject readConfigJson();
    // Replaces the stored document in one transaction: on any failure the stored row stays as it
    // was. Refused (false, error set) when the database is closed or holds several networks, whose
    // files keep no model tables.
    bool writeConfigJson(const QJsonObject& document, QString* error = nullptr);

    static QString tableName() { return QStringLiteral("InteractionConfig"); }
};
