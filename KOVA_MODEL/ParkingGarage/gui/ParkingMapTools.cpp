/*
 * Turns right-button gestures on the map into parking decision points and routes. A release on a
 * lane is projected onto the lane's centre line and opens the naming dialog, whose save() hands
 * the finished item to the decision store, then to the scene and its undo list. The route tools
 * work in two steps: the press remembers the selected decision point, and the release looks up the
 * region under the cursor and adds or removes the route in the same store. Ids are drawn before
 * anything is stored, so a failed draw leaves the store as it was.
 */
#include "ParkingMapTools.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>

#include "DBTools.h"
#include "GLane.h"
#include "GLink.h"
#include "GParkingDecisionPoint.h"
#include "GParkingRegion.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "HostWindow.h"
#include "IdAllocator.h"
#include "KovaButtonBox.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "ParkingDeciEditor.h"
#include "ParkingDecisionStore.h"

namespace {

void refuseParkingEdit(const QString& text)
{
    KovaDialogService::instance()->critical(hostMainWindow(), QStringLiteral("Error"), text, QMessageBox::Ok);
}

// Returns the next id for the table, or -1 when the allocator reports failure, whatever it may
// have written into id by then.
qint64 newParkingId(const QString& table)
{
    long id = -1;
    return IdAllocator::current().next(table, id) ? id : -1;
}

// The first selected decision point of the store, in its order.
GParkingDecisionPoint* selectedParkingPoint()
{
    for (GParkingDecisionPoint* point : qAsConst(parkingDecisionStore().decisionPointItems))
        if (point->isSelected())
            return point;
    return nullptr;
}

// Maps the event position from view to scene coordinates and looks for a region there. The result
// is null without a view or a scene, and also when the item found is not a GParkingRegion, so
// callers need only one null check.
GParkingRegion* parkingRegionAt(GraphicsView* view, QMouseEvent* event)
{
    if (!view || !gpScene)
        return nullptr;
    return dynamic_cast<GParkingRegion*>(
        gpScene->identifyItem(view->mapToScene(event->pos()), NetItemType::GParkingRegion));
}

// Selects the point again at the end of a gesture, because the mouse events in between may have
// changed the scene's selection. Null is accepted.
void reselectParkingPoint(GParkingDecisionPoint* point)
{
    if (point)
        point->setSelected(true);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// New decision point dialog

ParkingDeciCreateEditor::ParkingDeciCreateEditor(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(tr("新建停车决策点"));
    // Blocks the other windows while the dialog is open, so the map cannot be clicked again
    // between showFor() and save().
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    resize(316, 113);
    // The fields' grid above a raised frame holding the buttons, the two in a vertical splitter.
    auto* central = new QWidget(this);
    auto* outer = new QHBoxLayout(central);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* splitter = new QSplitter(Qt::Vertical, central);
    splitter->setObjectName(QStringLiteral("splitter"));
    outer->addWidget(splitter);
    auto* fields = new QWidget(splitter);
    fields->setObjectName(QStringLiteral("widget"));
    auto* grid = new QGridLayout(fields);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* idLabel = new QLabel(tr("决策点编号:"), fields);
    idLabel->setObjectName(QStringLiteral("label_2"));
    grid->addWidget(idLabel, 0, 0);
    mpId = new QLineEdit(fields);
    mpId->setObjectName(QStringLiteral("edtDeciPointID"));
    // The id comes from the allocator and save() reads it back from this field, so it must not be
    // editable.
    mpId->setReadOnly(true);
    grid->addWidget(mpId, 0, 3);
    auto* nameLabel = new QLabel(tr("决策点名称:"), fields);
    nameLabel->setObjectName(QStringLiteral("label_3"));
    grid->addWidget(nameLabel, 1, 0);
    mpName = new QLineEdit(fields);
    mpName->setObjectName(QStringLiteral("edtDeciPointName"));
    grid->addWidget(mpName, 1, 3);
    auto* frame = new QFrame(splitter);
    frame->setObjectName(QStringLiteral("frame_2"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setMaximumHeight(32);
    auto* buttons = new QHBoxLayout(frame);
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->setSpacing(6);
    const QMargins margins = buttons->contentsMargins();
    buttons->setContentsMargins(margins.left(), 2, margins.right(), 5);
    buttons->addItem(new QSpacerItem(169, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* save = new QPushButton(tr("确定"), frame);
    save->setObjectName(QStringLiteral("btnSave"));
    save->setMaximumWidth(50);
    auto* cancel = new QPushButton(tr("取消"), frame);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setMaximumWidth(50);
    QDialogButtonBox* box = kovaAcceptRejectBox(frame, save, cancel);
    box->layout()->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(box);
    setCentralWidget(central);
    connect(save, &QPushButton::clicked, this, &ParkingDeciCreateEditor::save);
    connect(cancel, &QPushButton::clicked, this, &ParkingDeciCreateEditor::closeWindow);
}

// Keeps location and link until save() builds the record from them; the link is only referenced,
// not owned. The proposed name is derived from the id, so id 7 gives 停车决策点7. When the draw fails,
// the earlier fields stay as they were and nothing is shown.
bool ParkingDeciCreateEditor::showFor(double location, GLink* link)
{
    const qint64 id = newParkingId(QStringLiteral("ParkingDecisionPoint"));
    if (id < 0) {
        refuseParkingEdit(tr("获取ParkingDeciPointID出错!"));
        return false;
    }
    mpId->setText(QString::number(id));
    mpName->setText(tr("停车决策点%1").arg(id));
    mLocation = location;
    mpLink = link;
    show();
    return true;
}

void ParkingDeciCreateEditor::save()
{
    // Without a link from showFor() there is nothing to attach the point to, so the window simply
    // stays open.
    if (!mpLink)
        return;
    ParkingDecisionPoint record;
    record.id = mpId->text().toLongLong();
    record.name = mpName->text();
    record.linkID = mpLink->id();
    record.location = mLocation;
    auto* item = new GParkingDecisionPoint(record);
    // The store receives the item whether or not a scene exists; drawing and the undo entry follow
    // only when there is one.
    parkingDecisionStore().insertDecisionPoint(item);
    if (gpScene) {
        gpScene->addCustomerItem(item);
        // The undo entry names the item by type and id, not by pointer.
        gpScene->mlOneOper.append(new OneOper(
            tr("新建停车决策点"), new ModifiedItem(item->type(), static_cast<long>(record.id), ModifiedItem::Added)));
    }
    close();
}

// ---------------------------------------------------------------------------------------------
// Decision point tool

GMapToolEditParkingDeciPoint::GMapToolEditParkingDeciPoint()
    : mpCreateEditor(std::make_unique<ParkingDeciCreateEditor>())
{
    // The tool may be built without a view; the cursor and the edit connection are then left out.
    if (GraphicsView* v = view()) {
        v->setCursor(Qt::ArrowCursor);
        // The signal can carry other kinds of object, so the type is checked before the
        // static_cast. Passing this as context ends the connection when the tool is destroyed.
        connect(v, &GraphicsView::forCustomerObjectEditor, this, [this](CustomerGraphicsObject* object) {
            if (!object || object->type() != NetItemType::GParkingDeciPoint)
                return;
            auto* editor = new ParkingDeciEditor();
            // Closing frees the editor, and the QPointer in mpLastEditor then turns null by
            // itself.
            editor->setAttribute(Qt::WA_DeleteOnClose, true);
            mpLastEditor = editor;
            editor->editDecisionPoint(static_cast<GParkingDecisionPoint*>(object));
        });
    }
}

int GMapToolEditParkingDeciPoint::type()
{
    return NetItemType::GParkingDeciPoint;
}

// Goes from the cursor to the lane, from the lane to its link, and from there to the nearest point
// on the lane's centre line. Clicks that miss a lane are ignored without a box.
void GMapToolEditParkingDeciPoint::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    const QPointF at = view()->mapToScene(event->pos());
    GLane* lane = gpScene->identifyGLane(at);
    GLink* link = lane ? lane->gLink() : nullptr;
    // A link holds at most one decision point made by this tool, so a second click on it does
    // nothing.
    if (!link || parkingDecisionStore().findDecisionPointOnLink(link->id()))
        return;
    const QList<QPointF> centre = lane->centerBreakPoints();
    QPointF foot;
    // Starts at -1, so a search that sets no index counts as no foot found.
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(at, centre, foot, index, 0);
    if (index < 0 || gpScene->identifyItem(foot, NetItemType::GParkingDeciPoint))
        return;
    // The location is measured from the projected foot, not from the raw click, which may lie
    // beside the centre line.
    mpCreateEditor->showFor(gGeometryTools.distToFirstPoint(foot, centre), link);
}

// ---------------------------------------------------------------------------------------------
// Route tools

GMapToolEditParkingRouter::GMapToolEditParkingRouter(bool enabled) : mEnabled(enabled)
{
    if (GraphicsView* v = view())
        v->setCursor(Qt::ArrowCursor);
}

int GMapToolEditParkingRouter::type()
{
    return NetItemType::GAddParkingDeciRouter;
}

// Takes the selected point at the press; a press of another button clears it, so no earlier point
// is carried over.
void GMapToolEditParkingRouter::mousePressEvent(QMouseEvent* event)
{
    mpDeciPoint = event->button() == Qt::RightButton ? selectedParkingPoint() : nullptr;
}

void GMapToolEditParkingRouter::mouseReleaseEvent(QMouseEvent* event)
{
    // Comes before the checks, so the selection is restored even when the tool is disabled or no
    // region is hit.
    reselectParkingPoint(mpDeciPoint);
    if (!mEnabled || event->button() != Qt::RightButton || !mpDeciPoint)
        return;
    mpRegionItem = parkingRegionAt(view(), event);
    if (mpRegionItem)
        addRouting(mpDeciPoint);
}

// Looks for an existing route first, so a duplicate uses up no id. The store is changed only after
// buildParkingRouting() has succeeded.
bool GMapToolEditParkingRouter::addRouting(GParkingDecisionPoint* point)
{
    if (!point || !mpRegionItem)
        return false;
    ParkingDecisionStore& store = parkingDecisionStore();
    if (store.hasRoutingToRegion(point->record()->id, mpRegionItem->record()->ID)) {
        refuseParkingEdit(tr("路径已存在!"));
        return false;
    }
    const qint64 id = newParkingId(QStringLiteral("ParkingRouting"));
    // Refuses 0 as well as the -1 of a failed draw.
    if (id < 1) {
        refuseParkingEdit(tr("获取ParkingDeciRoutingID错误!"));
        return false;
    }
    ParkingRouting routing;
    if (!buildParkingRouting(point, mpRegionItem, id, routing))
        return false;
    store.addParkingRouting(point->record()->id, routing);
    point->showRoutings(-1);
    return true;
}

GMapToolDelParkingRouter::GMapToolDelParkingRouter()
{
    if (GraphicsView* v = view())
        v->setCursor(Qt::ArrowCursor);
}

int GMapToolDelParkingRouter::type()
{
    return NetItemType::GDelParkingDeciRouter;
}

void GMapToolDelParkingRouter::mousePressEvent(QMouseEvent* event)
{
    mpDeciPoint = event->button() == Qt::RightButton ? selectedParkingPoint() : nullptr;
}

// Needs both a region under the cursor and a point remembered at the press. Here the point is
// selected again only after the removal has been requested.
void GMapToolDelParkingRouter::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return;
    mpRegionItem = parkingRegionAt(view(), event);
    if (!mpRegionItem || !mpDeciPoint)
        return;
    parkingDecisionStore().removeRoutingToRegion(mpDeciPoint->record()->id, mpRegionItem->record()->ID);
    reselectParkingPoint(mpDeciPoint);
}
