/*
 * Stores one failure's statement, insert id and error text unchanged.
 */
#include "CallDbResult.h"

CallDbResult::CallDbResult(const QString& statement, int insertId, const QString& errorText)
    : statement(statement), insertId(insertId), errorText(errorText)
{}
