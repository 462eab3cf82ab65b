// The layers of a multi-network database.
#include "DBTools_V6.h"

#include <QSqlError>
#include <QSqlQuery>

#include "DbFailureList.h"
#include "DbRowValue.h"
#include "IdListReader.h"
