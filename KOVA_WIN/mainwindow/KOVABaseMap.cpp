// The base map of the main window: a picture loaded from a file or removed (buttons of the
// network configuration dialog), the stitched map and the new scale that the online-map import
// delivers, and the switch between the online-map page and the network view. The picture lives
// in the scene's base-map item; its encoded bytes are the network configuration's
// backgroundMap, stored with the network. GUI thread only.
#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsItemGroup>
#include <QSet>
#include <QTabWidget>
#include <QWriteLocker>

#include <cmath>

#include "Configuration.h"
#include "CopyTools.h"
#include "GBackgroundMap.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IGraphicsRegionItem.h"
#include "KOVA.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "Net.h"
#include "PedestrianModel.h"
#include "PedestriansManager.h"
#include "SimuInterface.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsTrafficLightItem.h"

KOVA::BackgroundBusy::BackgroundBusy() : mbPrevious(gNet.backgroundMapBusy())
{
    gNet.setBackgroundMapBusy(true);
}

KOVA::BackgroundBusy::~BackgroundBusy()
{
    gNet.setBackgroundMapBusy(mbPrevious);
}

void KOVA::storeBackgroundMap(const std::function<void()>& more)
{
    GBackgroundMap* map = gpScene ? gpScene->mpBackgroundMap : nullptr;
    Configuration* config = gNet.config();
    if (!map || !config)
        return;
    QWriteLocker lock(&map->mPixmapLock);
    // An empty picture encodes to nothing.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    map->pixmap().save(&buffer, "JPEG");
    config->backgroundMap = bytes;
    map->setVisible(config->showBackgroundMap);
    if (more)
        more();
}

void KOVA::rescaleNetwork(double ratio)
{
    if (!gpScene)
        return;
    BulkEditScope bulkEdit; // the view's flag: moved vertices do not re-fit their links
    CopyTools tools;
    const QList<GLink*> links = gpScene->mlGLink;
    const QList<GConnector*> connectors = CopyTools::connectorsOfLinks(links);
    for (GLink* link : links)
        tools.zoomGLink(link, ratio);
    const QSet<GLink*> zoomed(links.begin(), links.end());
    for (GConnector* connector : connectors) {
        if (zoomed.contains(connector->fromGLink()) && zoomed.contains(connector->toGLink()))
            tools.zoomGConnector(connector, ratio);
        else
            // With no moved link given, its stored lane-connector curves are dropped and it is
            // recomputed between its links' ends.
            tools.moveOrRefitConnector(connector, QSet<GLink*>(), QPointF());
    }
    const QSet<GConnector*> rescaled(connectors.begin(), connectors.end());
    for (GConnectorArea* area : QList<GConnectorArea*>(gpScene->mlGConnectorArea)) {
        if (CopyTools::holdsAny(area, rescaled))
            area->zoomPolygon(ratio);
    }
    for (IGraphicsRegionItem* region : gpScene->getAllPedestrianRegions())
        region->onSceneScaleChanged(ratio);
    for (TGraphicsPedestrianPathStartPoint* point :
         QList<TGraphicsPedestrianPathStartPoint*>(gpScene->mlPathStartPoint))
        point->onSceneScaleChanged(ratio);
    for (TGraphicsPedestrianDecisionPoint* point :
         QList<TGraphicsPedestrianDecisionPoint*>(gpScene->mlPedestrianDecisionPoint))
        point->onSceneScaleChanged(ratio);
    for (TGraphicsPedestrianPathEndPoint* point : QList<TGraphicsPedestrianPathEndPoint*>(gpScene->mlPathEndPoint))
        point->onSceneScaleChanged(ratio);
    for (TGraphicsTrafficLightItem* light : QList<TGraphicsTrafficLightItem*>(gpScene->mlCrossWalkTrafficLight))
        light->onSceneScaleChanged(ratio);
    // The paths and their middle points follow the scale with the manager.
    if (PedestriansManager* manager = PedestrianModel::activeManager())
        manager->onSceneScaleChanged(ratio);
}

void KOVA::selectBackgroundMap()
{
    QString filter = QStringLiteral("选择图片文件 (*.jpg)");
    const QString path = KovaDialogService::instance()->getOpenFileName(
        this, QStringLiteral("打开文件"), QCoreApplication::applicationDirPath(),
        QStringLiteral("选择图片文件 (*.jpg);;选择图片文件 (*.png);;选择图片文件 (*.bmp);;选择图片文件 (*.svg)"),
        &filter);
    if (path.isEmpty())
        return;
    QPixmap picture(path);
    if (picture.isNull()) {
        // A name whose extension does not match the contents: the data decides the format.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !picture.loadFromData(file.readAll()))
            return;
    }
    if (GBackgroundMap* map = gpScene ? gpScene->mpBackgroundMap : nullptr) {
        QWriteLocker lock(&map->mPixmapLock);
        map->setPixmap(picture);
    }
}

void KOVA::removeBackgroup()
{
    if (Configuration* config = gNet.config())
        config->backgroundMap.clear();
    if (GBackgroundMap* map = gpScene ? gpScene->mpBackgroundMap : nullptr) {
        QWriteLocker lock(&map->mPixmapLock);
        map->setPixmap(QPixmap());
    }
}

void KOVA::doSetOsmBaseMap(QPixmap pixMap)
{
    if (GBackgroundMap* map = gpScene ? gpScene->mpBackgroundMap : nullptr) {
        QWriteLocker lock(&map->mPixmapLock);
        map->setPixmap(pixMap);
    }
    BackgroundBusy busy;
    storeBackgroundMap();
}

void KOVA::doSendKovaLonLat(double lon1, double lat1, double lon2, double lat2, int parseLevel, bool bCreateBaseMap,
                            QString tilePath, QString baseMapPath, double newScale)
{
    {
        BackgroundBusy busy;
        Configuration* config = gNet.config();
        if (config && std::fabs(newScale - config->scale) > 1e-5 && newScale > 0 && config->scale > 0) {
            const double ratio = newScale / config->scale;
            config->scale = newScale;
            rescaleNetwork(ratio);
            if (gpScene)
                gpScene->setSceneRectByConfig();
        }
        nullGMapTool();
    }
    emit forPythonOsmInfo(lon1, lat1, lon2, lat2, parseLevel, bCreateBaseMap, tilePath, baseMapPath);
}

void KOVA::showOsmInline(bool bShow)
{
    ui.actionRun->setEnabled(!bShow);
    if (mpTabWidget) {
        // The online-map page (tab 0) or the network view (tab 1).
        QWidget* page = bShow ? mpOnlineMapContainer : static_cast<QWidget*>(mpView);
        const int index = page ? mpTabWidget->indexOf(page) : -1;
        if (index >= 0)
            mpTabWidget->setCurrentIndex(index);
    }
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (simu && simu->isRunning())
        ui.actionRun->setEnabled(false);
}
