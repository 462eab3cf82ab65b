// The main window's object search window and its departure point list. The link, connector and
// decision point windows the view asks for are registered in KOVAItemEditors.cpp. GUI thread only.
#include "ConnectorProperties.h"
#include "DecisionPointModify.h"
#include "GDeparturePoint.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "ItemSelected.h"
#include "KOVA.h"
#include "KovaWinGlobals.h"
#include "LinkModify.h"
#include "LinkProperties.h"

ItemSelected* KOVA::itemSelectedWindow()
{
    if (!gpItemSelected)
        gpItemSelected = new ItemSelected(this);
    return gpItemSelected;
}

void KOVA::doItemSelected(QList<QGraphicsItem*>& lItem)
{
    // Mode 0: a double click in the list shows the object's editor as the view would.
    itemSelectedWindow()->openWindow(lItem, 0);
}

void KOVA::doListDeparturePoint()
{
    if (!gpScene)
        return;
    QList<QGraphicsItem*> items;
    for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint))
        items.append(point);
    itemSelectedWindow()->openWindow(items, 1);
}
