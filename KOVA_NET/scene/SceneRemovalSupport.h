// The undo part of the scene's removal protocol, shared by the removal files of the scene
// (defined in GraphicsSceneRemoval.cpp). Internal to the library.
#pragma once
#include <QList>

#include "NetWords.h"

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

} // namespace scene_removal
