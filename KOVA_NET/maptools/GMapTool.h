// Base of every map tool: an object the view holds as its current tool and hands mouse input to,
// so that drawing a link, editing a bus line or measuring a distance are each one subclass (they
// live in the editor, model and 3D libraries). The base carries the tool's cursor, the action and
// button that switch it on, and whether activating it makes the scene items of its own kind
// movable. Created once by its owner (main window, model or editor) and reused; the view does not
// own it. GUI thread only.
#pragma once
#include <QCursor>
#include <QObject>
#include <QString>

#include "KovaNetGlobal.h"

class QAbstractButton;
class QAction;
class QKeyEvent;
class QMouseEvent;
class GEdge;
class GraphicsView;

class KOVA_NET_EXPORT GMapTool : public QObject
{
    Q_OBJECT

public:
    explicit GMapTool(QObject* parent = nullptr);
    ~GMapTool() override;

    // The view hands a tool presses, moves and releases only; double clicks, keys,
    // renderComplete and isEditTool are for subclasses and their owners. The bases do nothing.
    virtual void mouseMoveEvent(QMouseEvent* event);
    virtual void mouseDoubleClickEvent(QMouseEvent* event);
    virtual void mousePressEvent(QMouseEvent* event);
    virtual void mouseReleaseEvent(QMouseEvent* event);
    virtual void keyPressEvent(QKeyEvent* event);
    virtual void keyReleaseEvent(QKeyEvent* event);
    virtual void renderComplete();
    // False: the base edits nothing.
    virtual bool isEditTool();
    // Checks the action and the button; with movesOwnKind, makes the scene's items of type()
    // movable, repaints the view's scene rectangle and shows the tool's cursor.
    virtual void activate();
    // Unchecks the action and the button; with movesOwnKind, fixes the items of type() again,
    // repaints and switches the view's drag mode off.
    virtual void deactivate();
    // Item type code of the kind the tool edits (or the tool's own code); -1 matches no item.
    virtual int type();
    // The line being drawn by tools that draw one; null for the others.
    virtual GEdge* edge();

    // The network view (gpView), null before the main window made it.
    GraphicsView* view() const;
    QAction* action() const { return mpAction; }
    void setAction(QAction* action) { mpAction = action; }
    QAbstractButton* button() const { return mpButton; }
    void setButton(QAbstractButton* button) { mpButton = button; }
    QCursor cursor() const { return mCursor; }
    void setCursor(const QCursor& cursor) { mCursor = cursor; }
    bool movesOwnKind() const { return mbMovesOwnKind; }
    void setMovesOwnKind(bool moves) { mbMovesOwnKind = moves; }

    // Shows text in an error box (title "错误信息", a Yes button) through the dialog service,
    // with or without a window; nothing before the view exists.
    void notifyError(const QString& text);
    // Shows text in the status bar of the view's main window (what a click did); nothing
    // without a view in a main window.
    void showStatus(const QString& text);

protected:
    QCursor mCursor{Qt::CrossCursor};    // the view's cursor while the tool is active
    QAction* mpAction = nullptr;         // checkable action that selects the tool; not owned
    QAbstractButton* mpButton = nullptr; // checkable button that selects the tool; not owned
    bool mbMovesOwnKind = true;

private:
    // Sets or clears ItemIsMovable on the scene's items of type() and repaints the view's area.
    void setOwnKindMovable(bool movable);
};
