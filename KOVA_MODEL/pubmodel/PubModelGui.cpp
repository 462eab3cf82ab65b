/*
 * Joins the active models' actions into one list; answering false keeps the walk going to the last
 * model.
 */
#include "PubModelGui.h"

#include "ActiveParts.h"

using namespace pubmodel;
using T = ModelTypes;

PubModelGui::~PubModelGui() = default;

QList<QAction*> PubModelGui::actions()
{
    QList<QAction*> all;
    forEachPart<IModelGui>(ModelHook::actions, [&](IModelGui* gui) {
        all.append(gui->actions());
        return false;
    });
    return all;
}
