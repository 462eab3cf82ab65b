// The undo part of the scene's removal protocol (defined in GraphicsSceneRemoval.cpp) and the
// moves back out of the removal lists, shared by the scene's removal and restore files.
// Internal to the library.
#pragma once
#include <QList>
#include <QVector>

#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "NetWords.h"
#include "ScriptObjectsGone.h"

class GraphicsScene;
class OneOper;

namespace scene_removal {

// The operation a removal records into: the given one, or a new one (on gpScene's list, the
// scene's own without a global scene) when none is given and record is set; else null.
OneOper* openOperation(GraphicsScene* scene, OneOper* operation, bool record, NetWord::Id text);

// One "removed" entry (type code, record id) in the operation; nothing without one.
void noteRemoved(OneOper* operation, int type, long id);

template <typename Item> void appendOnce(QList<Item*>& list, Item* item)
{
    if (item && !list.contains(item))
        list.append(item);
}

// Puts the item into the removal list of its kind once and tells the script layer that it left
// the network (a Python object around it stops working; an undo hands out a new one).
template <typename Item> void retire(QList<Item*>& removed, Item* item)
{
    appendOnce(removed, item);
    script_objects::leftNetwork(item);
}

} // namespace scene_removal

class GLane;
class GLink;
class GLaneConnector;
class ILaneObject;

namespace scene_restore {

// The lane (lane connector) item behind the lane object when the scene knows it, live or
// removed; null otherwise (defined in GraphicsSceneRestore.cpp; compared by address, so an
// object a rebuild freed is never read).
GLane* knownLane(const GraphicsScene* scene, const ILaneObject* object);
GLaneConnector* knownLaneConnector(const GraphicsScene* scene, const ILaneObject* object);
// knownLaneConnector of each object, in the objects' order (null for a null object).
QVector<GLaneConnector*> knownLaneConnectors(const GraphicsScene* scene, const QVector<const ILaneObject*>& objects);
// The first lane of the link with that serial number, or null.
GLane* laneBySerial(const GLink* link, int serial);
// The first lane connector now on the same connector as `old` that joins lanes of the same
// serial numbers, or null.
GLaneConnector* matchingLaneConnector(const GLaneConnector* old);

// The first item of the removal list (oldest first, or newest first) that matches.
template <typename Item, typename Match> Item* findRemoved(const QList<Item*>& removed, bool newestFirst, Match match)
{
    const int n = removed.size();
    for (int k = 0; k < n; ++k) {
        Item* item = removed.at(newestFirst ? n - 1 - k : k);
        if (item && match(item))
            return item;
    }
    return nullptr;
}

// Moves the item from the removal list to the live list, back into the toolkit scene, shown.
template <typename Item> Item* bringBack(GraphicsScene* scene, QList<Item*>& removed, QList<Item*>& live, Item* item)
{
    if (!item)
        return nullptr;
    removed.removeAll(item);
    live.append(item);
    if (!item->scene())
        scene->addItem(item);
    item->setVisible(true);
    return item;
}

// Updates the toolkit scene over the view's scene rectangle (nothing without a view).
inline void refresh(GraphicsScene* scene)
{
    if (gpView)
        scene->update(gpView->sceneRect());
}

} // namespace scene_restore
