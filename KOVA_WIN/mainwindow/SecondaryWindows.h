// The workbench's own secondary windows (editors, property, settings and run windows) as the user
// meets them: each opens centred over the main window the first time it shows, rather than where
// the platform puts a new window (the screen's top-left corner without a window manager), unless
// it was placed on purpose; and when one that has the keyboard is hidden, the main window takes
// the keyboard back (the platform may leave it with the hidden window, and the main window's
// shortcuts would not answer), once the main window is on the screen (exposed): an X server
// refuses the keyboard to a window it does not show. Dialogs centre and hand back by themselves
// and are left alone. Every window of the application, dialogs too, opens inside the available
// area of its screen (keepInsideScreen), title bar included, wherever it was placed.
// Owned by the main window, whose life it shares; GUI thread only.
#pragma once
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include "KovaWinGlobal.h"

class QWidget;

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
    // Gives the keyboard to the main window now if it is exposed, else when it is.
    void handBackKeyboard();

    QPointer<QWidget> mpMainWindow;
    // A hand-back waits for the main window to be exposed.
    bool mbHandBackPending = false;
};
