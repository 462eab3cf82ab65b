// Statement helper of the built-in models' tables: one statement with its values bound in order,
// a failure recorded in the database layer's failure list (which fails a network save). Thread of
// the connection's owner.
#pragma once
#include <QString>
#include <QVariantList>

#include "KovaModelGlobal.h"

class QSqlDatabase;

namespace modelsql {

// True when the statement ran.
KOVA_MODEL_EXPORT bool runBound(QSqlDatabase& db, const QString& statement, const QVariantList& values = {});

} // namespace modelsql
