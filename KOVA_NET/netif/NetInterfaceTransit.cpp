// Bus lines and bus stops through the network interface: the lists and finds, creating a line
// over a route of links and a stop on a lane, attaching stops to lines and removing both. Bus
// lines and stops are read by the driving threads during a run, so every change is refused then
// (log line, null or false). Removals go through the scene without an undo record.
#include "NetInterfaceBaseImpl.h"

#include <QCoreApplication>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IBusStationLine.h"
#include "ILane.h"
#include "ILink.h"
#include "Link.h"
#include "NetInterfaceLists.h"
#include "NetWords.h"
#include "RoutingTools.h"

namespace {

// The link items of the route: the first given link, then each further one reached over the
// shortest route from the route's last link (a repeat of the last link is dropped). The route
// ends where no route leads on. A fresh search instance, so no memo of an older network answers.
QList<GLink*> busRoute(const QList<GLink*>& given)
{
    QList<GLink*> route{given.first()};
    RoutingTools tools;
    for (int i = 1; i < given.size(); ++i) {
        GLink* next = given.at(i);
        if (next == route.last())
            continue;
        QList<OneRouting> found;
        tools.searchShortest(route.last(), next, found);
        if (found.isEmpty() || found.first().mlLink.isEmpty())
            break;
        QList<GLink*> links = found.first().mlLink;
        if (links.first() == route.last())
            links.removeFirst();
        route.append(links);
    }
    return route;
}

bool inBusLineList(GBusLine* line)
{
    return line && gpScene && gpScene->mlGBusLine.contains(line);
}

bool inBusStationList(GBusStation* station)
{
    return station && gpScene && gpScene->mlGBusStation.contains(station);
}

} // namespace

// --- Lists and finds ---

QList<IBusLine*> NetInterfaceBaseImpl::buslines()
{
    return gpScene ? netif::asInterfaces<IBusLine>(gpScene->mlGBusLine) : QList<IBusLine*>();
}

IBusLine* NetInterfaceBaseImpl::findBusline(long buslineId)
{
    if (!gpScene)
        return nullptr;
    return netif::firstWhere(gpScene->mlGBusLine, [buslineId](GBusLine* line) {
        return line->record() && line->record()->busLineID == buslineId;
    });
}

IBusLine* NetInterfaceBaseImpl::findBuslineByFirstLinkId(long linkId)
{
    if (!gpScene)
        return nullptr;
    return netif::firstWhere(gpScene->mlGBusLine, [linkId](GBusLine* line) {
        const BusLine* record = line->record();
        return record && !record->mlLink.isEmpty() && record->mlLink.first() &&
               record->mlLink.first()->linkID == linkId;
    });
}

QList<IBusStation*> NetInterfaceBaseImpl::busStations()
{
    return gpScene ? netif::asInterfaces<IBusStation>(gpScene->mlGBusStation) : QList<IBusStation*>();
}

IBusStation* NetInterfaceBaseImpl::findBusStation(long stationId)
{
    return gpScene ? gpScene->findGBusStationByID(stationId) : nullptr;
}

QList<IBusStationLine*> NetInterfaceBaseImpl::findBusStationLineByStationId(long stationId)
{
    QList<IBusStationLine*> result;
    if (!gpScene)
        return result;
    for (GBusLine* line : qAsConst(gpScene->mlGBusLine)) {
        if (!line->record())
            continue;
        for (BusStationLine* stop : qAsConst(line->record()->mlStationLine))
            if (stop && stop->busStationID == stationId)
                result.append(stop);
    }
    return result;
}

// --- Bus lines ---

IBusLine* NetInterfaceBaseImpl::createBusLine(QList<ILink*> lLink)
{
    if (refusedDuringRun("createBusLine"))
        return nullptr;
    if (!gpScene || lLink.isEmpty())
        return nullptr;
    QList<GLink*> given;
    for (ILink* link : qAsConst(lLink)) {
        GLink* item = GLink::iToGLink(link);
        if (!item || !item->mpLink)
            return nullptr;
        given.append(item);
    }
    const long id = nextId(QStringLiteral("BusLine"));
    if (id <= 0) {
        tellIdFailure(gNetWords[NetWord::NetInterfaceErrorTitle], gNetWords[NetWord::BusLineIdError]);
        return nullptr;
    }
    auto* record = new BusLine();
    record->busLineID = id;
    record->name = QString::number(id);
    auto* line = new GBusLine(record);
    record->mlLink.clear();
    for (GLink* link : busRoute(given))
        record->mlLink.append(link->mpLink);
    line->buildPath();
    line->setVisible(true);
    line->setSelected(true);
    gpScene->addItem(line);
    gpScene->mlGBusLine.append(line);
    repaintView();
    return line;
}

bool NetInterfaceBaseImpl::removeBusLine(IBusLine* pBusLine)
{
    if (refusedDuringRun("removeBusLine"))
        return false;
    GBusLine* line = GBusLine::iToBusLine(pBusLine);
    if (!inBusLineList(line))
        return false;
    gpScene->removeGBusLine(line, nullptr, false);
    gpScene->markBusLineRoads();
    return true;
}

// --- Bus stops ---

IBusStation* NetInterfaceBaseImpl::createBusStation(ILane* pLane, double length, double dist, QString name,
                                                    UnitOfMeasure unit)
{
    if (refusedDuringRun("createBusStation"))
        return nullptr;
    ILink* link = pLane ? pLane->link() : nullptr;
    GLink* linkItem = GLink::iToGLink(link);
    if (!gpScene || !linkItem || !linkItem->mpLink)
        return nullptr;
    length *= inputFactor(unit);
    dist *= inputFactor(unit);
    // A stop of no length or before the lane's start is refused before an id is spent on it.
    if (!(length > 0) || !(dist >= 0))
        return nullptr;
    const long id = nextId(QStringLiteral("BusStation"));
    if (id <= 0)
        return nullptr;
    // The id stays taken when the lane has no point there, as for the other creations.
    QPointF centre;
    if (!pLane->getPointByDist(dist + length / 2, centre, Default))
        return nullptr;
    auto* record = new BusStation(linkItem->mpLink, pLane->number() + 1);
    record->busStationID = id;
    record->name = name.isEmpty() ? QString::number(id) : name;
    record->x = centre.x();
    record->y = centre.y();
    record->length = length;
    auto* station = new GBusStation(record);
    station->setDistToStart(dist, Default);
    station->setVisible(true);
    station->setSelected(true);
    // A placed stop is a child of its link item and is in the scene with it already.
    if (!station->scene())
        gpScene->addItem(station);
    gpScene->mlGBusStation.append(station);
    repaintView();
    return station;
}

bool NetInterfaceBaseImpl::removeBusStation(IBusStation* pStation)
{
    if (refusedDuringRun("removeBusStation"))
        return false;
    GBusStation* station = GBusStation::iToGBusStation(pStation);
    if (!inBusStationList(station))
        return false;
    gpScene->removeGBusStation(station, nullptr, false);
    return true;
}

// --- Stops of a line ---

bool NetInterfaceBaseImpl::addBusStationToLine(IBusLine* pBusLine, IBusStation* pStation)
{
    if (refusedDuringRun("addBusStationToLine"))
        return false;
    GBusLine* line = GBusLine::iToBusLine(pBusLine);
    GBusStation* station = GBusStation::iToGBusStation(pStation);
    if (!inBusLineList(line) || !line->record() || !inBusStationList(station) || !station->link())
        return false;
    const long linkId = station->link()->id();
    bool onRoute = false;
    for (ILink* link : line->links())
        onRoute = onRoute || (link && link->id() == linkId);
    if (!onRoute)
        return false;
    const long id = nextId(QStringLiteral("BusStationLine"));
    if (id <= 0)
        return false;
    auto* stop = new BusStationLine();
    stop->stationLineID = id;
    stop->busLineID = line->id();
    stop->busStationID = station->id();
    stop->linkID = linkId;
    line->record()->mlStationLine.append(stop);
    line->sortGBusStation();
    // The stop list is rebuilt from the record, in driving order.
    line->listGBusStation();
    return true;
}

bool NetInterfaceBaseImpl::removeBusStationFromLine(IBusLine* pBusLine, IBusStation* pStation)
{
    if (refusedDuringRun("removeBusStationFromLine"))
        return false;
    GBusLine* line = GBusLine::iToBusLine(pBusLine);
    GBusStation* station = GBusStation::iToGBusStation(pStation);
    if (!line || !station || !line->record() || !line->gBusStations().contains(station))
        return false;
    const long stationId = station->id();
    BusLine* record = line->record();
    for (BusStationLine* stop : QList<BusStationLine*>(record->mlStationLine)) {
        if (!stop || stop->busStationID != stationId)
            continue;
        record->mlStationLine.removeAll(stop);
        // Nothing else holds a stop taken out here (no undo record, no run).
        delete stop;
    }
    line->listGBusStation();
    return true;
}
