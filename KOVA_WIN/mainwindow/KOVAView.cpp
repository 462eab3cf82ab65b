// The main window's commands on the view and the scene: zoom steps, zoom to the whole network,
// hand panning, rubber-band selection, selecting every object of one kind, centring on a point
// of the base map, and the window's keyboard shortcuts (Ctrl+B, Ctrl+G, Ctrl+A, L, Space) and
// the view's undo key (Ctrl+Backspace).
#include "KOVA.h"
#include "NetworkSettings.h"
#include "RunContext.h"
#include "RunController.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLineF>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>

#include "Configuration.h"
#include "GBackgroundMap.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLink.h"
#include "GMapTool.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ItemSelected.h"
#include "KovaDbGlobals.h"
#include "KovaSimuGlobals.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetworkDatabase.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"

namespace {

// Whether a simulation run (or a single step) is going on, as the window's keys judge it.
bool runInProgress()
{
    return NetworkSettings::ofOpenNetwork().display.simuRunning;
}

// Whether the keyboard focus is in a field that takes typed text (its key releases pass on to
// the window, which must not read an "L" or a space typed there as a shortcut).
bool typingInTextField()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
        qobject_cast<QAbstractSpinBox*>(focus))
        return true;
    auto* combo = qobject_cast<QComboBox*>(focus);
    return combo && combo->isEditable();
}

// gNet follows the state an undo restored: what the scene's own network holds joins gNet's
// tables. Nothing leaves them: the scene's network is filled only when a file is opened by key,
// and the editors enter new records into gNet alone, so assigning it would drop those records
// (and gNet's id and name) from the open network.
template <typename Record> void enterAbsent(QHash<long, Record*>& into, const QHash<long, Record*>& from)
{
    for (auto it = from.cbegin(); it != from.cend(); ++it)
        if (it.value() && !into.contains(it.key()))
            into.insert(it.key(), it.value());
}

void followSceneNet(Net& net, const Net& scene)
{
    enterAbsent(net.mhLink, scene.mhLink);
    enterAbsent(net.mhLane, scene.mhLane);
    enterAbsent(net.mhConnector, scene.mhConnector);
    enterAbsent(net.mhSignalController, scene.mhSignalController);
}

// Selects the item of every object of the list and collects them.
template <typename T> QList<QGraphicsItem*> selectEvery(const QList<T*>& objects, bool select)
{
    QList<QGraphicsItem*> items;
    for (T* object : objects) {
        if (!object)
            continue;
        if (select)
            object->setSelected(true);
        items.append(object);
    }
    return items;
}

} // namespace

// --- Zoom ---

void KOVA::zoomIn()
{
    if (!mpView)
        return;
    mpView->scaleBy(1.1);
    mpView->centerOnTargetPoint();
    doShowViewScale(mpView->scaleValue());
    messageToolButton(sender());
}

void KOVA::zoomOut()
{
    if (!mpView)
        return;
    mpView->scaleBy(0.9);
    mpView->centerOnTargetPoint();
    doShowViewScale(mpView->scaleValue());
    messageToolButton(sender());
}

QSizeF KOVA::fullExtentRoom() const
{
    // The view's own area while it is shown. While another page of the tab widget is shown
    // (a network opened from the online-map page) that page has the area the view will get;
    // before the window was first shown nothing is laid out and the window stands in.
    if (mpView->isVisible())
        return QSizeF(mpView->viewport()->size());
    if (mpTabWidget && mpTabWidget->currentWidget() && mpTabWidget->currentWidget()->isVisible()) {
        // Less the view's frame and its scroll bars (the scene is far larger than any view).
        const int frame = 2 * mpView->frameWidth();
        const int bar = mpView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mpView);
        const QSize page = mpTabWidget->currentWidget()->size();
        const int barX = mpView->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : bar;
        const int barY = mpView->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : bar;
        return QSizeF(std::max(1, page.width() - frame - barX), std::max(1, page.height() - frame - barY));
    }
    return QSizeF(rect().size());
}

void KOVA::resetViewForReadNetwork()
{
    nullGMapTool();
    if (gpView)
        gpView->viewShowGrid();
    zoomFullExtent();
}

void KOVA::zoomFullExtent()
{
    if (!mpView)
        return;
    fitWholeNetwork();
    doShowViewScale(mpView->scaleValue());
    messageToolButton(sender());
}

bool KOVA::eventFilter(QObject* watched, QEvent* event)
{
    // After the view has taken its new size (the filter sees the event first). The event's type is
    // asked first: the viewport's own events while the view is being destroyed (its children go
    // last) must not call into the half-destroyed view.
    if (event->type() == QEvent::Resize && mbFullExtentHolds && mpView && watched == mpView->viewport())
        QMetaObject::invokeMethod(
            this, [this] { refitWhileTheFitHolds(); }, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

void KOVA::refitWhileTheFitHolds()
{
    if (!mbFullExtentHolds || !mpView)
        return;
    const QPointF shown = mpView->mapToScene(mpView->viewport()->rect().center());
    const double offPixels = QLineF(shown, mFullExtentCentre).length() * mFullExtentScale;
    // One pixel of rounding either way is the centre the fit gave.
    if (mpView->transform() != mFullExtentTransform || mpView->scaleValue() != mFullExtentScale || offPixels > 1.5) {
        mbFullExtentHolds = false;
        return;
    }
    const bool scaleShown = !mpScaleEdit->text().isEmpty();
    fitWholeNetwork();
    if (scaleShown)
        doShowViewScale(mpView->scaleValue());
}

void KOVA::fitWholeNetwork()
{
    mpView->fitWholeNetwork(fullExtentRoom());
    mbFullExtentHolds = true;
    mFullExtentScale = mpView->scaleValue();
    mFullExtentTransform = mpView->transform();
    mFullExtentCentre = mpView->mapToScene(mpView->viewport()->rect().center());
}

void KOVA::doCenterOnXY(double x, double y, double scale)
{
    if (!mpView || !gpScene || !gpScene->backgroundMap())
        return;
    const QRectF picture = gpScene->backgroundMap()->pixmapRect();
    mpView->setCenterPoint(QPointF(x - 0.5 * picture.width(), y - 0.5 * picture.height()));
    mpView->centerOnTargetPoint();
    if (scale > 0) {
        mpView->scaleBy(scale);
        doShowViewScale(mpView->scaleValue());
    }
}

// --- Pan and rubber-band selection ---

void KOVA::panMode()
{
    checkToolButtons(false);
    if (mpView) {
        mpView->setMapTool(nullptr);
        mpView->viewport()->setCursor(Qt::OpenHandCursor);
        mpView->setDragMode(QGraphicsView::ScrollHandDrag);
    }
    ui.actionPan->setChecked(true);
    messageToolButton(sender());
}

void KOVA::selectRanctangleMode()
{
    checkToolButtons(false);
    if (mpView) {
        // The installed tool stays; with a drag mode the view handles the mouse itself.
        mpView->viewport()->setCursor(Qt::CrossCursor);
        mpView->setDragMode(QGraphicsView::RubberBandDrag);
        mpView->setRubberBandSelectionMode(Qt::ContainsItemShape);
    }
    ui.actionSelectRectangle->setChecked(true);
    messageToolButton(sender());
}

// --- Select every object of one kind ---

void KOVA::selectAllOfKind(const QList<QGraphicsItem*>& items)
{
    // The collected items go to the object search window; with none it stays as it is.
    if (!items.isEmpty()) {
        QList<QGraphicsItem*> listed = items;
        itemSelectedWindow()->openWindow(listed, 0);
    }
    messageToolButton(sender());
}

void KOVA::beginSelectAll()
{
    if (mpView && mpView->mapTool())
        mpView->mapTool()->deactivate(); // the tool stays installed
    if (gpScene)
        gpScene->clearSelection();
}

void KOVA::selectAllGLinkMode()
{
    beginSelectAll();
    selectAllOfKind(gpScene ? selectEvery(gpScene->mlGLink, true) : QList<QGraphicsItem*>());
}

void KOVA::selectAllGConnectorMode()
{
    beginSelectAll();
    selectAllOfKind(gpScene ? selectEvery(gpScene->mlGConnector, true) : QList<QGraphicsItem*>());
}

void KOVA::selectAllGDeciPointMode()
{
    // Decision points are only listed for the search window, not selected.
    beginSelectAll();
    selectAllOfKind(gpScene ? selectEvery(gpScene->mlGDecisionPoint, false) : QList<QGraphicsItem*>());
}

void KOVA::selectAllGBusStationMode()
{
    beginSelectAll();
    selectAllOfKind(gpScene ? selectEvery(gpScene->mlGBusStation, true) : QList<QGraphicsItem*>());
}

void KOVA::selectAllGBusLineMode()
{
    beginSelectAll();
    const QList<QGraphicsItem*> items = gpScene ? selectEvery(gpScene->mlGBusLine, true) : QList<QGraphicsItem*>();
    if (gpScene)
        gpScene->markBusLineRoads();
    selectAllOfKind(items);
}

// --- Keys ---

void KOVA::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats its release: the switches would flicker and be written again and again.
    // Releases that reach the window from a text field being typed in are the field's.
    if (event->isAutoRepeat() || typingInTextField()) {
        QMainWindow::keyReleaseEvent(event);
        return;
    }
    const int key = event->key();
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    Configuration* config = gNet.config();
    if (ctrl && key == Qt::Key_B) {
        if (config) {
            config->showBackgroundMap = !config->showBackgroundMap;
            NetworkDatabase::storeBackgroundMapShown(gDB);
            if (gpScene && gpScene->backgroundMap())
                gpScene->backgroundMap()->setVisible(config->showBackgroundMap);
        }
    } else if (ctrl && key == Qt::Key_G) {
        if (config) {
            config->showGrid = !config->showGrid;
            NetworkDatabase::storeGridShown(gDB);
            if (gpScene && gpScene->mpItemGroup)
                gpScene->mpItemGroup->setVisible(config->showGrid);
        }
    } else if (ctrl && key == Qt::Key_A) {
        if (gpScene && gpScene->scene()) {
            QPainterPath area;
            area.addRect(gpScene->scene()->sceneRect());
            area.closeSubpath();
            gpScene->scene()->setSelectionArea(area, Qt::IntersectsItemShape, QTransform());
        }
    } else if (key == Qt::Key_L) {
        NetDisplayConfig& display = NetworkSettings::ofOpenNetwork().display;
        display.link.id.shown = !display.link.id.shown;
        display.connector.name.shown = !display.connector.name.shown;
        if (gpScene)
            gpScene->update();
    } else if (key == Qt::Key_Space) {
        if (runInProgress()) {
            if (RunContext::livePaused())
                mpRun->run(sender());
            else if (simuRun() && simuRun()->isStepping())
                mpRun->runStep(sender());
            else
                mpRun->pause(sender());
        }
    } else if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && mpView && mpView->mapTool() &&
               !runInProgress()) {
        nullGMapTool(); // Esc leaves the map tool: the view selects again
        ui.statusBar->showMessage(tr("已退出当前工具"));
    } else {
        QMainWindow::keyReleaseEvent(event);
    }
}

void KOVA::doKeyReleased(Qt::Modifier modifier, Qt::Key key)
{
    if (runInProgress() || modifier != Qt::CTRL || key != Qt::Key_Backspace)
        return;
    if (doOperBack() && gpScene)
        followSceneNet(gNet, gpScene->mNet);
}
