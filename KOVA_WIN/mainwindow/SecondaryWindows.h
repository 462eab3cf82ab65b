// The workbench's own secondary windows (editors, property, settings, chart and run windows) as
// the user meets them:
// - each is transient for the window that opened it (the window the user was in when it showed:
//   the main window for its menus and tool bars, an editor for the windows of its buttons), so a
//   window manager keeps it above its opener, raising the opener (a click on the main window's run
//   controls) does not hide it, and it comes back to the front with its opener. A window made with
//   a Qt parent is already transient for its parent's window and is left so; the others (the
//   editors the main window makes once, the models' windows their model part owns) are given their
//   opener at every show, without a Qt parent, so who deletes them does not change;
// - each opens centred over the main window the first time it shows, rather than where the
//   platform puts a new window (the screen's top-left corner without a window manager), unless it
//   was placed on purpose;
// - when one that has the keyboard is hidden, its opener takes the keyboard back (the platform may
//   leave it with the hidden window, and the opener's shortcuts would not answer; a window manager
//   would otherwise pick a window of its own choice), once the opener is on the screen (exposed):
//   an X server refuses the keyboard to a window it does not show. Dialogs with a Qt parent centre
//   and hand back by themselves and are left alone there.
// - every window of the application, dialogs too, opens inside the available area of its screen
//   (keepInsideScreen), title bar included, wherever it was placed.
// Owned by the main window, whose life it shares; GUI thread only.
#pragma once
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include "KovaWinGlobal.h"

class QWidget;
class QWindow;

class KOVA_WIN_EXPORT SecondaryWindows : public QObject
{
    Q_OBJECT

public:
    // Watches the application's windows for mainWindow (also the parent of this object).
    explicit SecondaryWindows(QWidget* mainWindow);

    // Where window goes to be centred over the main window's frame, kept on the main window's
    // screen.
    static QPoint centredOver(const QWidget* mainWindow, const QWidget* window);

    // Shows window and lets the event loop run (user input held back) until the display server
    // has put it on the screen, at most limitMs; true when it is exposed. For a window the program
    // itself hides again soon (a progress window): a modal window hidden before the event loop saw
    // it mapped has Qt give it the keyboard afterwards, which an X server refuses (BadMatch).
    static bool showExposed(QWidget* window, int limitMs = 2000);

    // Moves (and, when it is larger, shrinks) the window so that its frame lies inside the
    // available area of its screen (the main window's screen when it has none). Before a window
    // is first mapped its frame is not known: frame is the decoration to allow for (the main
    // window's, which the same window manager draws).
    static void keepInsideScreen(QWidget* window, const QMargins& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isSecondaryWindow(const QWidget* window) const;
    // Centres a secondary window over the main window the first time it shows, unless it was
    // placed on purpose.
    void placeFirstShow(QWidget* window);
    // The main window's decoration (none while it is not mapped).
    QMargins mainWindowFrame() const;
    // A top-level window or dialog without a Qt parent: it is given its opener here.
    bool takesOpener(const QWidget* window) const;
    // The window the user is in as window shows (the active one), the main window when none is or
    // when the active one was itself opened from window.
    QWidget* openerOf(const QWidget* window) const;
    // The shown top-level widget of that native window, or null.
    static QWidget* widgetOf(const QWindow* window);
    // Gives the keyboard to target now if it is exposed, else when it is.
    void handBackKeyboard(QWidget* target);

    QPointer<QWidget> mpMainWindow;
    // A hand-back waiting for its window to be exposed.
    QPointer<QWidget> mpHandBackPending;
};
