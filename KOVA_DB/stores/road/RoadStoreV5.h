// The road store of single-network databases (schema versions up to 5): the network id does
// not filter their rows. Optional columns of the road tables are probed once per connection
// (RoadColumns); inside a network read on SQLite the readers fetch the rows of windows of
// consecutive ids (RoadWindowRows). Links read off gDB's thread without lane rows wait in
// PendingRoadLanes.
#pragma once
#include "RoadStore.h"

class KOVA_DB_EXPORT RoadStoreV5 : public RoadStore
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
};
