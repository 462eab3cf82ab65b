// The main window's slots that open the link modification and property windows, the connector
// property window, the decision point route editor and the object search window. Each window is
// made at its first opening and kept until the window releases its editors (KOVAShutdown.cpp).
// GUI thread only.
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

void KOVA::doLinkModify(GLink* pItem)
{
    if (!pItem)
        return;
    if (!mpLinkModify)
        mpLinkModify = new LinkModify(this);
    mpLinkModify->openWindow(pItem);
}

void KOVA::doLinkProperties(GLink* pItem)
{
    if (!pItem)
        return;
    if (!mpLinkProperties)
        mpLinkProperties = new LinkProperties();
    mpLinkProperties->display(pItem->mpLink);
}

void KOVA::doConnectorProperties(GConnector* pItem)
{
    if (!pItem)
        return;
    if (!mpConnectorProperties)
        mpConnectorProperties = new ConnectorProperties();
    mpConnectorProperties->display(pItem);
}

void KOVA::doDecisionPointModifyOpen(GDecisionPoint* pItem)
{
    if (!pItem)
        return;
    if (!mpDecisionPointModify)
        mpDecisionPointModify = new DecisionPointModify();
    mpDecisionPointModify->openWindow(pItem);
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
