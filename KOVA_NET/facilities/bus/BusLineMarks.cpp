// The road items' side of bus lines, bus stations and reduced-speed areas: which bus lines pass a
// link or a connector, the bus-line colours of the lanes, and the re-fitting of the stations and
// areas that stand on a link.
#include "BusLineMarks.h"

#include <QAction>

#include "BusLine.h"
#include "BusStation.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "ILaneObject.h"
#include "ISection.h"
#include "ItemHooks.h"
#include "Lane.h"
#include "Link.h"
#include "NetItemType.h"
#include "ReduceSpeedArea.h"
#include "SpecialWords.h"

namespace BusLineMarks {

bool busLineViewOn()
{
    GuiInterface* gui = gpView ? gpView->app() : nullptr;
    if (!gui)
        return false;
    if (QAction* tool = gui->actionBusLine(); tool && tool->isChecked())
        return true;
    QAction* all = gui->actionSelectAllGBusLine();
    // The null test matters: a missing action would otherwise equal a null actionTriggered() and
    // switch the view on.
    return all && gui->actionTriggered() == all;
}

GBusLine* currentBusLine()
{
    QGraphicsItem* item = ItemHooks::viewCurrentItem();
    // The type is compared first because static_cast checks nothing at run time.
    return item && item->type() == NetItemType::GBusLineType ? static_cast<GBusLine*>(item) : nullptr;
}

} // namespace BusLineMarks

// --- Links ---

void GLink::withGBusLine()
{
    QList<GBusLine*> found;
    bool first = false;
    if (gpScene) {
        for (GBusLine* line : qAsConst(gpScene->mlGBusLine)) {
            // The conditional gives a temporary list, which the const reference keeps alive for
            // the loop; a line without a record counts as an empty route.
            const QList<Link*>& route = line->record() ? line->record()->mlLink : QList<Link*>();
            for (int i = 0; i < route.size(); ++i) {
                if (route.at(i) && route.at(i)->linkID == id()) {
                    if (!found.contains(line))
                        found.append(line);
                    if (i == 0)
                        first = true;
                    // One hit is enough for a line. If the route visits this link again, the later
                    // places are not looked at, and only a hit at index 0 makes the link a first
                    // one.
                    break;
                }
            }
        }
    }
    // GConnector::withGBusLine() reads this list from both of its end links, so the links have to
    // be brought up to date before their connectors.
    mlWithGBusLine = found;
    mbFirstOfBusLine = first;
}

QList<GBusLine*> GLink::withGBusLines(bool& first, bool& anySelected)
{
    first = false;
    anySelected = false;
    QList<GBusLine*> found;
    if (!gpScene)
        return found;
    for (GBusLine* line : qAsConst(gpScene->mlGBusLine)) {
        // Here the link is matched by pointer in the line's path, not by id in its record, and
        // nothing is stored in the link. Passing this test also means the path is not empty, which
        // first() below needs.
        if (!line->pathLinks().contains(this))
            continue;
        found.append(line);
        if (line->pathLinks().first() == this)
            first = true;
        if (line->isSelected())
            anySelected = true;
    }
    return found;
}

QList<GBusLine*> GLink::withGBusLines()
{
    bool first = false;
    bool anySelected = false;
    return withGBusLines(first, anySelected);
}

void GLink::takeBusLines(const QList<GBusLine*>& lines)
{
    // An empty list leaves the stored lines as they were, while the selected flag is worked out
    // anew in either case. A caller that must know whether a line passes now has to look at its
    // own list.
    if (!lines.isEmpty())
        mlWithGBusLine = lines;
    mbOnSelectedBusLine = false;
    for (GBusLine* line : lines)
        if (ItemHooks::selectedOrCurrent(line))
            mbOnSelectedBusLine = true;
}

void GLink::adjustBusStation()
{
    if (!gpScene)
        return;
    for (GBusStation* station : gpScene->mlGBusStation)
        if (station->gLink() == this)
            station->adjust();
}

void GLink::adjustReduceSpeedArea()
{
    if (!gpScene)
        return;
    for (GReduceSpeedArea* area : gpScene->mlGReduceSpeedArea) {
        // Areas whose lane object gives no lane are passed over, so this reaches the areas on the
        // link's lanes.
        GLane* lane = area->laneObject() ? GLane::iToGLane(area->laneObject()->castToLane()) : nullptr;
        if (lane && lane->gLink() == this)
            area->adjust();
    }
}

void GLink::updateReduceSpeedAreaLaneObjects()
{
    if (!gpScene)
        return;
    for (GReduceSpeedArea* area : gpScene->mlGReduceSpeedArea) {
        ILaneObject* object = area->laneObject();
        ISection* section = object ? object->section() : nullptr;
        if (!section || section->id() != id())
            continue;
        ILane* lane = object->castToLane();
        // The number is read from the lane object the area still holds, so that object must be
        // alive when this runs. With three lanes, number 2 is bound to the lane at index 2, while
        // number 3 leaves the area's lane object unchanged.
        if (lane && lane->number() >= 0 && lane->number() < mlGLane.size())
            area->setLaneObject(mlGLane.at(lane->number()));
    }
}

void GLink::refitBusStationsAndAreas(bool adjustToo)
{
    if (!gpScene)
        return;
    // A bulk edit holds back adjust() for the areas alone; their ends are still recalculated, and
    // the stations below are adjusted regardless.
    const bool bulkEdit = gpView && gpView->mbBulkEdit;
    for (GReduceSpeedArea* area : gpScene->mlGReduceSpeedArea) {
        // The record must be on a link before its roadID is compared, so a record on a connector
        // with the same number is not taken for this link's.
        if (!area->record() || !area->record()->isOnLink() || area->record()->roadID != id())
            continue;
        area->calcTeminalVertex();
        if (adjustToo && !bulkEdit)
            area->adjust();
    }
    for (GBusStation* station : gpScene->mlGBusStation) {
        if (!station->record() || !station->record()->mpLink || station->record()->mpLink->linkID != id())
            continue;
        // The ends are recalculated before adjust(), so that the item is adjusted to the new
        // position.
        station->calcTeminalVertex();
        if (adjustToo)
            station->adjust();
    }
}

// --- Connectors ---

void GConnector::withGBusLine()
{
    GLink* from = fromGLink();
    GLink* to = toGLink();
    bool shared = false;
    if (from && to)
        for (GBusLine* a : from->mlWithGBusLine)
            for (GBusLine* b : to->mlWithGBusLine)
                if (a->id() == b->id())
                    shared = true;
    // shared can become true only when both end links exist, so from and to may be used without a
    // test after this block.
    if (!shared) {
        for (GLaneConnector* glc : gLaneConnectors()) {
            glc->setIsBusLine(false);
            glc->setBusLineSelected(false);
        }
        return;
    }
    // The line has to be selected and its route has to hold the given link record, compared by
    // pointer.
    auto holds = [](GBusLine* line, Link* record) {
        return line->isSelected() && line->record() && line->record()->mlLink.contains(record);
    };
    bool selectedPasses = false;
    for (GBusLine* line : from->mlWithGBusLine)
        selectedPasses = selectedPasses || holds(line, to->mpLink);
    // The stored lists of the two links can differ, so a selected line missing from the first list
    // is looked for in the second, against the opposite link.
    if (!selectedPasses)
        for (GBusLine* line : to->mlWithGBusLine)
            selectedPasses = selectedPasses || holds(line, from->mpLink);
    QList<GLaneConnector*> targets;
    const QString busOnly = gSpecialWords.getWord(QStringLiteral("公交专用道"));
    if (gpScene)
        for (GLane* lane : from->mlGLane)
            if (lane->laneRecord() && lane->laneRecord()->actionType == busOnly)
                targets += gpScene->findGLaneConnectorByFromGLaneAndToGLink(lane, to);
    // If one of three lanes is bus-only, just the lane connectors leaving that lane towards the
    // next link are marked. Without such a lane, or if it has no lane connector to that link, all
    // of the connector's are marked.
    if (targets.isEmpty())
        targets = gLaneConnectors();
    for (GLaneConnector* glc : targets) {
        if (selectedPasses) {
            glc->setBusLineSelected(true);
        } else {
            glc->setIsBusLine(true);
            glc->setBusLineSelected(false);
        }
    }
}

// --- Lanes ---

bool GLane::chooseBusLineColours(QBrush& brush, QPen& pen)
{
    GLink* link = mpGLink;
    // False leaves brush and pen untouched for the caller to choose; a routing mark on the link
    // takes precedence over bus lines.
    if (!link || link->mbOnSelectedRouting || link->mbRoutingSelected)
        return false;
    bool noBusLine = false;
    if (BusLineMarks::busLineViewOn()) {
        const QList<GBusLine*> lines = link->withGBusLines();
        link->takeBusLines(lines);
        // Taken from the fresh list, because takeBusLines() keeps the old stored lines when the
        // list is empty.
        noBusLine = lines.isEmpty();
    } else if (GBusLine* current = BusLineMarks::currentBusLine()) {
        // Outside the bus-line view only the current line counts, and only while it is selected.
        // Choosing a colour thus rewrites the link's stored lines, which
        // GConnector::withGBusLine() also reads.
        link->mbOnSelectedBusLine = false;
        link->mlWithGBusLine.clear();
        for (GBusLine* line : link->withGBusLines()) {
            if (line->id() == current->id() && line->isSelected()) {
                link->mbOnSelectedBusLine = true;
                link->mlWithGBusLine.append(line);
            }
        }
        noBusLine = link->mlWithGBusLine.isEmpty();
    } else {
        return false;
    }
    const QColor navy(0, 0, 128);
    if (link->mbOnSelectedBusLine) {
        // Width 0 makes a cosmetic pen, which Qt draws one pixel wide at any zoom.
        pen = QPen(navy, 0);
        brush = QBrush(QColor(255, 235, 205));
    } else if (noBusLine) {
        pen = QPen(Qt::NoPen);
        brush = QBrush(Qt::black);
    } else {
        pen = QPen(navy, 0);
        brush = QBrush(Qt::gray);
    }
    return true;
}
