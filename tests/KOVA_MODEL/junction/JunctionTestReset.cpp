// Reset of the junction model's state between tests: junction items the model still knows are
// taken out of their scene and deleted, the tables emptied and the algorithm object dropped.
#include <QGraphicsScene>

#include "GJunction.h"
#include "JunctionAlgorithm.h"
#include "JunctionEvaluationRecords.h"
#include "JunctionRecords.h"
#include "KovaTestSupport.h"

namespace {
void resetJunctionModel()
{
    QList<GJunction*> items = gmJunctions.values();
    if (gpJunctionPreviewItem)
        items.append(gpJunctionPreviewItem);
    clearJunctionTables();
    for (GJunction* item : items) {
        if (item->scene())
            item->scene()->removeItem(item);
        delete item;
    }
    gpJunctionPreviewItem = nullptr;
    gpJunctionAlgorithm.reset();
    gSampleRecords.clear();
    glTtcEvents.clear();
    glPetEvents.clear();
    gCurrentSimuTimeMs = 0;
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Model, &resetJunctionModel);
} // namespace
