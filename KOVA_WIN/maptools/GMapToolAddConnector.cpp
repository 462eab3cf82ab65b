/*
 * Turns a right drag between two links into a request for a new connector. The press looks up the
 * link under the cursor and starts the preview line, moves pull its free end along, and the
 * release looks up the second link, searches the scene for a connector of that pair and either
 * warns or opens the editor. mpFromLink carries the drag from press to release; while it is null,
 * a release opens nothing.
 */
#include "GMapToolAddConnector.h"

#include <QGraphicsItem>
#include <QMouseEvent>

#include "ConnectorEditor.h"
#include "EditorBoxes.h"
#include "GConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "NetItemType.h"
#include "ToolPreviewLine.h"

GMapToolAddConnector::GMapToolAddConnector()
    : mpPreview(std::make_unique<ToolPreviewLine>()), mpEditor(std::make_unique<ConnectorEditor>())
{}

GMapToolAddConnector::~GMapToolAddConnector() = default;

void GMapToolAddConnector::mousePressEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    QMutexLocker lock(&mPressMutex);
    const QPointF p = view()->mapToScene(event->pos());
    // A press off the links stores null here, which also drops a start link kept from an earlier
    // press.
    mpFromLink = gpScene->identifyGLink(p);
    if (!mpFromLink) {
        mpToLink = nullptr;
        return;
    }
    mAnchor = p;
    mpPreview->start(p);
}

void GMapToolAddConnector::mouseMoveEvent(QMouseEvent* event)
{
    if (event && view())
        mpPreview->moveEnd(view()->mapToScene(event->pos()));
}

void GMapToolAddConnector::mouseReleaseEvent(QMouseEvent* event)
{
    if (event && event->button() == Qt::RightButton && mpFromLink && view() && gpScene) {
        QMutexLocker lock(&mReleaseMutex);
        GLink* to = gpScene->identifyGLink(view()->mapToScene(event->pos()));
        if (to && to != mpFromLink) {
            mpToLink = to;
            // Only a connector in the same direction counts as existing.
            bool exists = false;
            for (QGraphicsItem* item : gpScene->items()) {
                if (item->type() != NetItemType::GConnectorType)
                    continue;
                const auto* connector = static_cast<GConnector*>(item);
                if (connector->fromGLink() == mpFromLink && connector->toGLink() == mpToLink) {
                    exists = true;
                    break;
                }
            }
            if (exists)
                EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("连接段已存在"));
            else
                mpEditor->openEditorWindow(mpFromLink, mpToLink);
        }
        mpFromLink = nullptr;
        mpToLink = nullptr;
    }
    // Stands outside the test above, so the line goes away on the release of any button, over a
    // link or not.
    mpPreview->hide();
}

void GMapToolAddConnector::deactivate()
{
    mpPreview->hide();
}
