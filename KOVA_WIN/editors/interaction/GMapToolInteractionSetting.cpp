/*
 * Opens the conflict relation dialog from the map and holds the rest of the editor still while it
 * is shown. createDialog has to come first: until it has made the dialog, toggleDialog and clicks
 * on the map do nothing. The dialog's shown and closed signals drive lockEditing and
 * restoreEditing, which share hashes of saved states: the first fills them, the second reads and
 * empties them. The simulation's start and stop signals switch the two conflict actions.
 */
#include "GMapToolInteractionSetting.h"

#include <QAction>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>

#include "ActiveInteractionModel.h"
#include "GConnectorArea.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "InteractionModelNet.h"
#include "InteractionModelSimu.h"
#include "InteractionRelationshipSettingDialog.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"

namespace {
GuiInterface* interactionToolGui()
{
    return gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
}

// The three lowest flag bits: movable, selectable, focusable.
constexpr QGraphicsItem::GraphicsItemFlags kEditingFlags =
    QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable;
} // namespace

GMapToolInteractionSetting::GMapToolInteractionSetting()
{
    setCursor(QCursor(Qt::ArrowCursor));
    setMovesOwnKind(false);
}

GMapToolInteractionSetting::~GMapToolInteractionSetting()
{
    // Null if the parent window was destroyed first, and deleting null does nothing.
    delete mpDialog.data();
}

InteractionRelationshipSettingDialog* GMapToolInteractionSetting::dialog() const
{
    return mpDialog.data();
}

int GMapToolInteractionSetting::type()
{
    return GraphicsView::ToolInteractionSettingType;
}

void GMapToolInteractionSetting::createDialog(QWidget* parent)
{
    // A second call must not build another dialog or connect the signals twice.
    if (mpDialog || !gpModelManager)
        return;
    InteractionModel* model = activeInteractionModel();
    if (!model)
        return;
    mpDialog = new InteractionRelationshipSettingDialog(model->getParamProvider(), parent);
    connect(mpDialog, &InteractionRelationshipSettingDialog::interactionRelationshipSettingDialogShown, this,
            &GMapToolInteractionSetting::lockEditing);
    connect(mpDialog, &InteractionRelationshipSettingDialog::interactionRelationshipSettingDialogClosed, this,
            &GMapToolInteractionSetting::restoreEditing);
    if (auto* net = dynamic_cast<InteractionModelNet*>(model->modelNet()))
        connect(mpDialog, &InteractionRelationshipSettingDialog::requireLaneConnectorColorChanged, net,
                &InteractionModelNet::onLaneConnectorColorRequireChanged);
    if (auto* simu = dynamic_cast<InteractionModelSimu*>(model->modelSimu())) {
        connect(simu, &InteractionModelSimu::beforeSimulateStart, this,
                &GMapToolInteractionSetting::disableInteractionActions);
        connect(simu, &InteractionModelSimu::afterSimulateStop, this,
                &GMapToolInteractionSetting::enableInteractionActions);
    }
}

void GMapToolInteractionSetting::toggleDialog()
{
    if (!mpDialog)
        return;
    // accept rather than a plain hide, since it emits finished, from which the dialog tells this
    // tool to restore editing. Saving hangs on the save button, so nothing is stored here.
    if (mpDialog->isVisible())
        mpDialog->accept();
    else
        mpDialog->show();
}

void GMapToolInteractionSetting::mousePressEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    GraphicsView* graphicsView = view();
    if (!net || !net->graphicsScene() || !gpScene || !graphicsView)
        return;
    const QPointF point = graphicsView->mapToScene(event->pos());
    // The items come topmost first; the first connector area whose shape holds the point takes the
    // click.
    for (QGraphicsItem* item : gpScene->items(point)) {
        if (!item->contains(item->mapFromScene(point)))
            continue;
        if (item->type() != GConnectorArea::Type)
            continue;
        if (mpDialog) {
            if (mpDialog->isVisible())
                mpDialog->raise();
            else
                mpDialog->show();
            // Only after show, which loads the parameters and selects the smallest area id;
            // selected earlier, the clicked area would be replaced.
            mpDialog->selectArea(static_cast<int>(static_cast<GConnectorArea*>(item)->id()));
        }
        return;
    }
}

void GMapToolInteractionSetting::lockEditing()
{
    // Locked already: saving again would keep the cleared flags as the ones to give back.
    if (mbLocked)
        return;
    mbLocked = true;
    if (gpScene) {
        for (QGraphicsItem* item : gpScene->items()) {
            // The flags are saved before they are cleared, so an item that was not movable before
            // does not become movable on restoring.
            mhItemFlags.insert(item, item->flags());
            item->setFlags(item->flags() & ~kEditingFlags);
            if (item->type() == GVertex::Type) {
                mhVertexVisible.insert(item, item->isVisible());
                item->hide();
            }
        }
    }
    GuiInterface* app = interactionToolGui();
    if (!action() || !app)
        return;
    // The tool's own action is left out, so it alone of the network tool bar keeps its state while
    // the dialog is up.
    if (QToolBar* bar = app->netToolBar())
        for (QAction* a : bar->actions())
            if (a != action()) {
                // An action already off is saved as off, so restoreEditing does not turn it on.
                mhEnabled.insert(a, a->isEnabled());
                a->setEnabled(false);
            }
    for (QWidget* widget : {static_cast<QWidget*>(app->simuToolBar()), static_cast<QWidget*>(app->fileToolBar()),
                            static_cast<QWidget*>(app->menuBar())})
        if (widget) {
            mhEnabled.insert(widget, widget->isEnabled());
            widget->setEnabled(false);
        }
}

void GMapToolInteractionSetting::restoreEditing()
{
    mbLocked = false;
    if (gpScene) {
        // Goes over the items now in the scene instead of the saved keys: an item deleted
        // meanwhile leaves a dangling key, which is compared but not dereferenced, and an item
        // without an entry keeps its flags.
        for (QGraphicsItem* item : gpScene->items()) {
            const auto flags = mhItemFlags.constFind(item);
            if (flags != mhItemFlags.cend())
                item->setFlags(*flags);
            const auto visible = mhVertexVisible.constFind(item);
            if (visible != mhVertexVisible.cend())
                item->setVisible(*visible);
        }
    }
    // Old entries must not survive into the next lock, when the keys may belong to deleted items.
    mhItemFlags.clear();
    mhVertexVisible.clear();
    GuiInterface* app = interactionToolGui();
    if (!action() || !app)
        return;
    // An object without a saved state, such as an action added while locked, is left as it is.
    const auto restore = [this](QObject* object, auto* target) {
        const auto saved = mhEnabled.constFind(object);
        if (saved != mhEnabled.cend())
            target->setEnabled(*saved);
    };
    if (QToolBar* bar = app->netToolBar())
        for (QAction* a : bar->actions())
            if (a != action())
                restore(a, a);
    for (QWidget* widget : {static_cast<QWidget*>(app->simuToolBar()), static_cast<QWidget*>(app->fileToolBar()),
                            static_cast<QWidget*>(app->menuBar())})
        if (widget)
            restore(widget, widget);
    mhEnabled.clear();
}

void GMapToolInteractionSetting::setInteractionActionsEnabled(bool enabled)
{
    GuiInterface* app = interactionToolGui();
    if (!app)
        return;
    // Either action may be missing, so each is checked on its own.
    for (QAction* a : {app->actionSetInteractionRelationship(), app->actionConfigInteractionParam()})
        if (a)
            a->setEnabled(enabled);
}

void GMapToolInteractionSetting::disableInteractionActions()
{
    setInteractionActionsEnabled(false);
}

void GMapToolInteractionSetting::enableInteractionActions()
{
    setInteractionActionsEnabled(true);
}
