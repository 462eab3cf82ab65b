// The map tool of the conflict relation mode: it owns the conflict relation dialog, lets the user
// pick a connector area on the map, and while the dialog is shown freezes the rest of the editor
// (items fixed, vertices hidden, tool bars and menus off) so the network cannot change under the
// dialog's working copies. It also switches both conflict actions off while a run goes. Made once
// by the main window, which owns it through its tool list; GUI thread only.
#pragma once
#include <QGraphicsItem>
#include <QHash>
#include <QPointer>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class QWidget;
class InteractionRelationshipSettingDialog;

class KOVA_WIN_EXPORT GMapToolInteractionSetting : public GMapTool
{
    Q_OBJECT

public:
    GMapToolInteractionSetting();
    ~GMapToolInteractionSetting() override;

    // Creates the dialog (parent: the main window) once the interaction model is active; nothing
    // when the dialog exists or there is no such model.
    void createDialog(QWidget* parent);
    // Closes a shown dialog (without saving) or shows a hidden one.
    void toggleDialog();
    InteractionRelationshipSettingDialog* dialog() const;

    void mousePressEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override;

public slots:
    void lockEditing();
    void restoreEditing();
    void disableInteractionActions();
    void enableInteractionActions();

private:
    void setInteractionActionsEnabled(bool enabled);

    // Owned, with the main window as parent; guarded, since a window that goes first takes it along.
    QPointer<InteractionRelationshipSettingDialog> mpDialog;
    QHash<QGraphicsItem*, QGraphicsItem::GraphicsItemFlags> mhItemFlags;
    QHash<QGraphicsItem*, bool> mhVertexVisible;
    QHash<QObject*, bool> mhEnabled; // actions and widgets disabled by lockEditing
    bool mbLocked = false;
};
