// Settings scenarios shared by the SQLite and the PostgreSQL tests of the multi-network
// layer. Each expects a database made by dbv6test::createV6Tables with networks 1 and 2.
#pragma once
#include <QSqlDatabase>

namespace dbv6cases {

void runSettingsRoundTrip(QSqlDatabase& db);
void laneChangeSets(QSqlDatabase& db);
void carFollowing(QSqlDatabase& db);
void sceneConfiguration(QSqlDatabase& db);

} // namespace dbv6cases
