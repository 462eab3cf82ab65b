/*
 * Lets the user draw junctions on the map with a right-button drag, change their links and
 * connectors, and open them in the editor. mpJunction is the junction in work, and it ties the
 * steps together: the mouse and key handlers set it, the editor's signals then store, update or
 * cancel that junction, and each of these ends by clearing it. A drawn junction enters gmJunctions
 * only once the database has taken it, so membership there tells a stored junction from a new one.
 */
#include "GMapToolEditJunctionArea.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtDebug>

#include "GConnector.h"
#include "GJunction.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "JunctionAlgorithm.h"
#include "JunctionEditor.h"
#include "JunctionRealTimeChartWidget.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "NetItemType.h"

GMapToolEditJunctionArea::GMapToolEditJunctionArea(bool) : mpEditor(new JunctionEditor())
{
    initConnections();
}

GMapToolEditJunctionArea::~GMapToolEditJunctionArea()
{
    delete mpEditor;
}

int GMapToolEditJunctionArea::type()
{
    return NetItemType::GJunctionType;
}

void GMapToolEditJunctionArea::activate()
{
    dealActive(true);
}

void GMapToolEditJunctionArea::deactivate()
{
    dealActive(false);
}

void GMapToolEditJunctionArea::dealActive(bool active)
{
    if (!gpScene)
        return;
    // The type test is what permits the cast to GJunction below. Turns are refreshed only on
    // activation, while the repaint is needed both ways.
    for (QGraphicsItem* item : gpScene->items()) {
        if (item->type() != type())
            continue;
        item->setFlag(QGraphicsItem::ItemIsMovable, false);
        if (active)
            static_cast<GJunction*>(item)->refreshTurns();
        item->update(); // the rectangle and the name show only while the tool is active
    }
}

void GMapToolEditJunctionArea::initConnections()
{
    // Without a view at construction this connection is not made; the editor's signals are
    // connected regardless.
    if (GraphicsView* v = view())
        connect(v, &GraphicsView::forCustomerObjectEditor, this, [this](CustomerGraphicsObject* object) {
            if (object && object->type() == NetItemType::GJunctionType) {
                // Set before the editor opens, because the slots for its signals act on mpJunction
                // and do nothing, or only clear it, when it is null.
                mpJunction = static_cast<GJunction*>(object);
                mpEditor->editJunction(mpJunction, false);
            }
        });
    connect(mpEditor, &JunctionEditor::sendInsertJunction, this, &GMapToolEditJunctionArea::onInsert);
    connect(mpEditor, &JunctionEditor::sendUpdateJunction, this, &GMapToolEditJunctionArea::onUpdate);
    if (!connect(mpEditor, &JunctionEditor::sendCancle, this, &GMapToolEditJunctionArea::onCancel))
        qDebug() << "Connection failed";
}

// The mouse and key handlers start with this test, so they ignore input while the action is
// unchecked or a junction simulation is active.
bool GMapToolEditJunctionArea::usable() const
{
    return mpAction && mpAction->isChecked() && !junctionSimulationActive();
}

QPointF GMapToolEditJunctionArea::scenePos(QMouseEvent* event) const
{
    GraphicsView* v = view();
    return v ? v->mapToScene(event->pos()) : QPointF(event->pos());
}

QList<GJunction*> GMapToolEditJunctionArea::selectedJunctions() const
{
    QList<GJunction*> junctions;
    if (!gpScene)
        return junctions;
    for (QGraphicsItem* item : gpScene->selectedItems())
        if (item->type() == NetItemType::GJunctionType && static_cast<GJunction*>(item)->junctionData)
            junctions.append(static_cast<GJunction*>(item));
    return junctions;
}

void GMapToolEditJunctionArea::mousePressEvent(QMouseEvent* event)
{
    // A junction already in work blocks a new drawing, so its pointer is not overwritten.
    if (!usable() || mpJunction || event->button() != Qt::RightButton || !gpScene)
        return;
    // One above the highest stored id; gaps are not filled, so 1, 2 and 5 give 6.
    const int id = gmJunctions.isEmpty() ? 1 : gmJunctions.lastKey() + 1;
    mpJunction = new GJunction(id);
    // Both corners start equal, which is how the release handler recognises a click without a
    // drag.
    mpJunction->mFromPoint = mpJunction->mToPoint = scenePos(event);
    mpJunction->update();
    gpScene->addItem(mpJunction);
}

void GMapToolEditJunctionArea::mouseMoveEvent(QMouseEvent* event)
{
    // Compares the whole set of held buttons: the rectangle stretches only while the right button
    // alone is down.
    if (!usable() || !mpJunction || event->buttons() != Qt::RightButton)
        return;
    mpJunction->mToPoint = scenePos(event);
    mpJunction->update();
}

// Takes the junction in work off the scene and deletes it. Pointers to it held elsewhere must be
// dropped before this call.
void GMapToolEditJunctionArea::discardJunction()
{
    if (!mpJunction)
        return;
    if (mpJunction->scene())
        mpJunction->scene()->removeItem(mpJunction);
    // Ids come from gmJunctions, so the next drawing gets this unstored id again; its sections
    // must not linger under it. A stored junction's sections are kept.
    if (!gmJunctions.contains(mpJunction->junctionData->id))
        forgetJunctionSections(mpJunction->junctionData->id);
    delete mpJunction;
    mpJunction = nullptr;
}

void GMapToolEditJunctionArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (!usable() || !mpJunction)
        return;
    if (mpJunction->mFromPoint == mpJunction->mToPoint) {
        discardJunction();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // A drag may run in any direction, so the corners are sorted before the sections are
        // collected: (50, 10) to (20, 40) becomes (20, 10) to (50, 40).
        const QPointF a = mpJunction->mFromPoint, b = mpJunction->mToPoint;
        mpJunction->mFromPoint = QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
        mpJunction->mToPoint = QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y()));
        mpJunction->junctionData->name = QString::number(mpJunction->junctionData->id);
        mpJunction->collectSections();
        // A junction takes at least one link: connectors alone make no turn.
        if (mpJunction->junctionData->hLinks.isEmpty()) {
            qInfo().noquote() << tr("交叉口范围内没有路段，未创建交叉口。");
            discardJunction();
            return;
        }
        mpJunction->deriveTurns();
        mpEditor->editJunction(mpJunction, true);
        return;
    }
    if (event->button() != Qt::LeftButton || !gpScene)
        return;
    // A left release applies to everything selected in the scene, not just the item under the
    // pointer. A refused link or connector is logged and the loop goes on.
    for (QGraphicsItem* item : gpScene->selectedItems()) {
        if (item->type() == NetItemType::GLinkType) {
            auto* link = static_cast<GLink*>(item);
            if (!mpJunction->toggleLink(link))
                qInfo().noquote() << mpJunction->junctionData->name + tr(" 添加路段 ") + link->name() + tr(" 失败.");
        } else if (item->type() == NetItemType::GConnectorType) {
            auto* connector = static_cast<GConnector*>(item);
            if (!mpJunction->toggleConnector(connector))
                qInfo().noquote() << mpJunction->junctionData->name + tr(" 添加连接段 ") + connector->name() +
                                         tr(" 失败.");
        }
    }
}

void GMapToolEditJunctionArea::mouseDoubleClickEvent(QMouseEvent*)
{
    if (!usable())
        return;
    for (GJunction* junction : selectedJunctions()) {
        mpJunction = junction;
        mpEditor->editJunction(junction, false);
    }
}

// Enter works in two steps: with no junction in work it starts editing the selected ones, and
// after links and connectors were toggled a second Enter opens the editor.
void GMapToolEditJunctionArea::keyReleaseEvent(QKeyEvent* event)
{
    if (!usable() || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return;
    if (mpJunction) {
        mpJunction->pruneTurns();
        // A stored junction is opened for an update; an unstored one has its turns derived first
        // and is opened as new.
        if (gmJunctions.contains(mpJunction->junctionData->id)) {
            mpEditor->editJunction(mpJunction, false);
        } else {
            mpJunction->deriveTurns();
            mpEditor->editJunction(mpJunction, true);
        }
        return;
    }
    const QList<GJunction*> junctions = selectedJunctions();
    if (junctions.isEmpty()) {
        qInfo().noquote() << tr("无法定位交叉口");
        return;
    }
    for (GJunction* junction : junctions) {
        mpJunction = junction;
        junction->beginEdit();
    }
}

void GMapToolEditJunctionArea::onInsert()
{
    if (!mpJunction)
        return;
    GJunction* junction = mpJunction;
    // Copied because discardJunction() deletes the junction, and the warning after it still needs
    // the name.
    const QString name = junction->junctionData->name;
    if (!gpJunctionSqlOperate->insertJunction(junction)) {
        // Not stored: the drawing is taken back rather than left on the map as if it were a junction.
        const QString error = gpJunctionSqlOperate->lastError();
        qInfo().noquote() << tr("创建交叉口 ") + name + tr("失败.");
        // The editor lets go of the junction before it is deleted.
        mpEditor->forgetJunction();
        discardJunction();
        KovaDialogService::instance()->warning(nullptr, gModelWords.mJunction186,
                                               tr("创建交叉口 %1 失败：%2").arg(name, error));
        return;
    }
    // Registered only after the insert succeeded, and before the live charts are rebuilt.
    gmJunctions.insert(junction->junctionData->id, junction);
    qInfo().noquote() << tr("创建交叉口 ") + name + tr("成功.");
    if (gpJunctionAlgorithm)
        gpJunctionAlgorithm->buildTurnData(junction);
    junction->endEdit();
    mpJunction = nullptr;
    rebuildJunctionLiveCharts();
}

// Stores the edited junction. Unlike a failed insert, a failed update leaves the junction on the
// map; editing ends in both cases.
void GMapToolEditJunctionArea::onUpdate()
{
    if (!mpJunction)
        return;
    const QString name = mpJunction->junctionData->name;
    if (gpJunctionSqlOperate->updateJunction(mpJunction)) {
        qInfo().noquote() << tr("更新交叉口 ") + name + tr(" 成功.");
        rebuildJunctionLiveCharts();
    } else {
        qInfo().noquote() << tr("更新交叉口 ") + name + tr("失败.");
        KovaDialogService::instance()->warning(
            nullptr, gModelWords.mJunction186,
            tr("更新交叉口 %1 失败：%2").arg(name, gpJunctionSqlOperate->lastError()));
    }
    mpJunction->endEdit();
    mpJunction = nullptr;
}

void GMapToolEditJunctionArea::onCancel(bool isNew)
{
    if (mpJunction) {
        // Must come before discardJunction(), which deletes the object. An existing junction stays
        // on the scene and only the pointer is cleared.
        mpJunction->cancelEdit();
        if (isNew)
            discardJunction();
    }
    mpJunction = nullptr;
}
