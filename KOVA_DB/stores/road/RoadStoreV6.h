// The road store of multi-network databases (schema 6 and later): every row keyed by its
// network, the rows of a table written in multi-row statements (one call of a save writes
// every link of the network), and the readers' rows fetched in windows of consecutive ids
// (DbReadAhead). Links read off gDB's thread without lane rows wait in PendingRoadLanes.
#pragma once
#include "RoadStore.h"

class Lane;
class QJsonObject;
class QVariant;

class KOVA_DB_EXPORT RoadStoreV6 : public RoadStore
{
public:
    using RoadStore::RoadStore;

protected:
    bool writeLinks(const QList<Link*>& links, bool ownTransaction) override;
    bool writeConnectors(const QList<Connector*>& connectors, bool ownTransaction) override;
    bool writeConnectorAreas(const QList<ConnectorArea*>& areas, bool ownTransaction) override;
    bool writeGuideArrow(GuideArrow* arrow, bool ownTransaction) override;
    Link* readLink(long linkId) override;
    bool appendLinkIds(QList<long>& ids) override;
    bool appendLinkTypes(QList<LinkType>& types) override;
    Connector* readConnector(long connectorId) override;
    bool appendConnectorIds(QList<long>& ids) override;
    ConnectorArea* readConnectorArea(long areaId) override;
    bool appendConnectorAreaIds(QList<long>& ids) override;
    GuideArrow* readGuideArrow(long arrowId) override;
    bool appendGuideArrowIds(QList<long>& ids) override;

private:
    // JSON columns: compact JSON, UTF-8 bytes under QSQLITE, a text string otherwise.
    static QVariant jsonColumnValue(const QSqlDatabase& db, const QJsonObject& object);
    // The object of a JSON column value; empty for NULL, empty or unparsable text.
    static QJsonObject jsonFromColumn(const QVariant& value);
    // Records that the reader found no row for the id a list named (a row that vanished under
    // the reader).
    static void recordMissingRow(const char* reader, long netId, long id);

    bool writeLinkRows(const QList<Link*>& links);
    bool insertLaneRestrictions(const QList<Lane*>& lanes);
    bool writeConnectorRows(const QList<Connector*>& connectors);

    // Rows of links (connectors) of consecutive ids.
    struct LinkWindow;
    struct ConnectorWindow;
    // Fetch the rows of at most size records from fromId on into window; false (recorded)
    // when a statement failed.
    static bool loadLinkWindow(QSqlDatabase& db, long netId, qint64 fromId, int size, LinkWindow& window);
    static bool loadConnectorWindow(QSqlDatabase& db, long netId, qint64 fromId, int size, ConnectorWindow& window);
    static void setLaneRestrictions(const LinkWindow& window, const QList<Lane*>& lanes);
};
