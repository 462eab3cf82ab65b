/*
 * Reads the global view pointer on each call and gives a neutral answer while there is no view.
 */
#include "ItemHooks.h"

#include "GraphicsView.h"

namespace ItemHooks {
double zoomFactor()
{
    return gpView ? gpView->scaleValue() : 1.0;
}

QGraphicsItem* viewCurrentItem()
{
    return gpView ? gpView->mpCurrentItem : nullptr;
}
} // namespace ItemHooks
