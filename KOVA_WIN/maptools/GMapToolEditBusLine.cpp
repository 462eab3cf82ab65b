/*
 * Builds and extends bus lines from mouse clicks on links. A left press sets the current line and
 * loads its links into mlLink; a right release on a link then either starts a line there or adds
 * the shortest path to it. mlLink is the working list, and the line's record is rewritten from it
 * after each extension. Both handlers hold mLock while they change this state, and new or changed
 * lines go on the scene's undo list.
 */
#include "GMapToolEditBusLine.h"

#include <QMouseEvent>

#include "BusLine.h"
#include "DBTools.h"
#include "EditorBoxes.h"
#include "GBusLine.h"
#include "GConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "Link.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "OneRouting.h"

GMapToolEditBusLine* gpGMapToolEditBusLine = nullptr;

GMapToolEditBusLine::GMapToolEditBusLine() = default;

// The global pointer is cleared only if it names this tool, so that another instance stays
// published.
GMapToolEditBusLine::~GMapToolEditBusLine()
{
    if (gpGMapToolEditBusLine == this)
        gpGMapToolEditBusLine = nullptr;
}

// Called for the effect on each link and connector, not for the result: they look up again which
// bus lines pass them.
void GMapToolEditBusLine::refreshMarks()
{
    if (!gpScene)
        return;
    for (GLink* link : gpScene->mlGLink)
        link->withGBusLine();
    for (GConnector* connector : gpScene->mlGConnector)
        connector->withGBusLine();
}

// All bus lines are shown selected while the tool starts, and no line is current until a left
// press picks one.
void GMapToolEditBusLine::activate()
{
    if (gpScene) {
        gpScene->clearSelection();
        for (GBusLine* line : gpScene->mlGBusLine)
            line->setSelected(true);
    }
    mlLink.clear();
    mpCurrentLine = nullptr;
    refreshMarks();
    GMapTool::activate();
}

void GMapToolEditBusLine::deactivate()
{
    if (gpScene)
        for (GBusLine* line : gpScene->mlGBusLine)
            line->setSelected(false);
    mlLink.clear();
    mpCurrentLine = nullptr;
    GMapTool::deactivate();
}

void GMapToolEditBusLine::mousePressEvent(QMouseEvent* event)
{
    if (!event || !view() || !gpScene)
        return;
    QWriteLocker lock(&mLock);
    mPressPoint = view()->mapToScene(event->pos());
    // Any button clears the selection, but only the left one can change the current line; a right
    // press leaves it to be extended on release.
    gpScene->clearSelection();
    if (event->button() != Qt::LeftButton)
        return;
    GBusLine* line = gpScene->identifyGBusLine(mPressPoint);
    // A press on the line that is already current keeps its working list; a press on empty ground
    // drops the line, so the next right click starts a new one.
    if (line != mpCurrentLine) {
        mpCurrentLine = line;
        mlLink.clear();
        if (line) {
            line->setSelected(true);
            // Empty entries and links the scene does not find are left out of the working list.
            for (const Link* record : line->record()->mlLink)
                if (GLink* link = record ? gpScene->findGLinkByLinkID(record->linkID) : nullptr)
                    mlLink.append(link);
            mbNewLine = false;
        } else {
            mbNewLine = true;
        }
    }
    // Needed again for an unchanged line, since its selection was cleared above.
    if (mpCurrentLine)
        mpCurrentLine->setSelected(true);
    view()->mpCurrentItem = mpCurrentLine;
}

void GMapToolEditBusLine::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    {
        QWriteLocker lock(&mLock);
        GLink* link = gpScene->identifyGLink(view()->mapToScene(event->pos()));
        if (!link)
            return;
        // A link that is already in the list adds nothing.
        if (!mlLink.contains(link)) {
            if (mpCurrentLine) {
                BusLine* record = mpCurrentLine->record();
                auto* entry = new ModifiedItem(NetItemType::GBusLineType, record->busLineID, ModifiedItem::Modified);
                // Copied before the record changes, so that undo has the former links.
                entry->setSavedCopy(new BusLine(*record));
                gpScene->mlOneOper.append(new OneOper(tr("公交线路编辑"), entry));
                QList<OneRouting> path;
                if (!mlLink.isEmpty())
                    GRouting::calcuShortestRouting(mlLink.last(), link, path);
                if (!path.isEmpty()) {
                    QList<GLink*> links = path.first().mlLink;
                    // The path can begin with the link the line already ends on, which must not
                    // appear twice: with A, B in the list and a path B, C, D, only C and D are
                    // added. A path exists only if mlLink was not empty, so last() is valid here.
                    if (!links.isEmpty() && links.first() == mlLink.last())
                        links.removeFirst();
                    mlLink.append(links);
                }
                record->mlLink.clear();
                for (GLink* each : mlLink)
                    record->mlLink.append(each->mpLink);
                mpCurrentLine->buildPath(nullptr);
                gpScene->removeItem(mpCurrentLine);
                gpScene->addItem(mpCurrentLine);
                refreshMarks();
                gpScene->update(view()->sceneRect());
            } else {
                // Without a current line the clicked link becomes the first and only link of a new
                // one.
                mlLink = {link};
                long id = 0;
                if (!IdAllocator::current().next(QStringLiteral("BusLine"), id) || id <= 0) {
                    EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取公交线路ID时发生错误！"));
                    return;
                }
                auto* record = new BusLine();
                record->busLineID = id;
                record->name = QString::number(id);
                record->mlLink.append(link->mpLink);
                auto* line = new GBusLine(record, nullptr);
                mpCurrentLine = line;
                line->buildPath(nullptr);
                line->setVisible(true);
                line->setSelected(true);
                gpScene->addItem(line);
                gpScene->mlGBusLine.append(line);
                gpScene->update(view()->sceneRect());
                gpScene->mlOneOper.append(new OneOper(
                    tr("公交线路编辑"), new ModifiedItem(NetItemType::GBusLineType, id, ModifiedItem::Added)));
            }
        }
    }
    // Sent after the lock is released: the lock is not recursive, so a directly connected slot
    // that led back into these handlers would block. While the line is new, later right clicks on
    // links send the signal again.
    if (mbNewLine && mpCurrentLine)
        emit signalNewBusLine(mpCurrentLine);
}
