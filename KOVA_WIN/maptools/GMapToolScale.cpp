#include "GMapToolScale.h"

#include <QGraphicsItem>
#include <QMouseEvent>
#include <QSet>

#include "Configuration.h"
#include "CopyTools.h"
#include "CustomInputDialog.h"
#include "CustomerGraphicsObject.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "Link.h"
#include "Net.h"
#include "NetItemType.h"
#include "ToolPreviewLine.h"
#include "Vertex.h"

GMapToolScale::GMapToolScale() = default;

GMapToolScale::~GMapToolScale() = default;

void GMapToolScale::dropPreview()
{
    mpPreview.reset();
}

void GMapToolScale::mousePressEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view())
        return;
    mAnchor = view()->mapToScene(event->pos());
    mpPreview = std::make_unique<ToolPreviewLine>();
    mpPreview->start(mAnchor);
}

void GMapToolScale::mouseMoveEvent(QMouseEvent* event)
{
    if (event && mpPreview && view())
        mpPreview->moveEnd(view()->mapToScene(event->pos()));
}

void GMapToolScale::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || !mpPreview || !view())
        return;
    if (event->button() != Qt::RightButton) {
        dropPreview();
        return;
    }
    const QPointF end = view()->mapToScene(event->pos());
    mpPreview->moveEnd(end);
    const double pixels = gGeometryTools.distanceTwoPoint(mAnchor, end);
    const double measured = pixels * gNet.config()->scale;
    if (measured < 1) {
        dropPreview();
        return;
    }
    CustomInputDialog* dialog = CustomInputDialog::numberInstance();
    dialog->setWindowTitle(tr("比例尺设置"));
    dialog->setPromptAndValue(tr("实际距离（m）："), measured);
    if (dialog->exec() == QDialog::Accepted)
        applyScale(pixels, dialog->value());
    dropPreview();
}

void GMapToolScale::applyScale(double pixels, double metres)
{
    if (!gpScene || pixels <= 0 || metres <= 0)
        return;
    QList<GReconstruction*> reconstructions;
    for (CustomerGraphicsObject* item : gpScene->mlCustomerItem)
        if (item && item->type() == NetItemType::GReconstructionType)
            reconstructions.append(static_cast<GReconstruction*>(item));
    for (GReconstruction* r : reconstructions)
        r->revert(false);

    const double oldScale = gNet.config()->scale;
    const double newScale = metres / pixels;
    gNet.config()->scale = newScale;
    gpScene->setSceneRectByConfig();
    // Heights are held in pixels: a height keeps its metres when it is scaled by old / new.
    const double heightFactor = oldScale / newScale;
    // Links first, then every connector once, then the junction areas once: the areas keep their
    // members and ids and are only refitted to the rebuilt connectors (regrouping every connector
    // link by link made each area anew, with a new id, and tested outlines twice a connector).
    const QList<GLink*> links = gpScene->mlGLink;
    for (GLink* link : links) {
        const QList<Vertex*>& vertices = link->mpLink->mlVertex;
        for (int i = 0; i < vertices.size(); ++i) {
            vertices.at(i)->z *= heightFactor;
            if (i < link->mlGVertex.size())
                link->mlGVertex.at(i)->setZValue(vertices.at(i)->z);
        }
        link->buildSelf();
        link->adjust();
    }
    QList<GConnectorArea*> areas;
    QSet<GConnectorArea*> refitted;
    QList<GConnector*> withoutArea;
    const QSet<GConnectorArea*> listed(gpScene->mlGConnectorArea.cbegin(), gpScene->mlGConnectorArea.cend());
    for (GConnector* connector : CopyTools::connectorsOfLinks(links)) {
        connector->buildGLaneConnectors();
        connector->adjust();
        GConnectorArea* area = connector->mpGConnectorArea;
        if (!listed.contains(area))
            withoutArea.append(connector);
        else if (!refitted.contains(area)) {
            refitted.insert(area);
            areas.append(area);
        }
    }
    for (GConnectorArea* area : areas) {
        area->unitGConnectors();
        area->adjust();
    }
    // The lane connectors were made anew: lamps and detectors on them follow to the new ones.
    for (int kind : {int(NetItemType::GSignalLampType), int(NetItemType::GVehicleDrivInfoCollecterType),
                     int(NetItemType::GVehicleQueueCounterType), int(NetItemType::GVehicleTravelDetectorType)})
        gpScene->removeAndAdjustItemByGLaneConnector(kind);
    // A connector left with no area (or one the scene has dropped) finds or makes its area.
    for (GConnector* connector : withoutArea) {
        connector->mpGConnectorArea = nullptr;
        if (connector->fromGLink())
            connector->fromGLink()->adjustToConnectorArea(false);
    }
    for (GReconstruction* r : reconstructions)
        r->borrowLanes(true);
}
