// The workbench's own secondary windows (editors, property, settings and run windows) as the user
// meets them: each opens centred over the main window the first time it shows, rather than where
// the platform puts a new window (the screen's top-left corner without a window manager), unless
// it was placed on purpose; and when one that has the keyboard is hidden, the main window takes
// the keyboard back (the platform may leave it with the hidden window, and the main window's
// shortcuts would not answer). Dialogs centre and hand back by themselves and are left alone.
// Owned by the main window, whose life it shares; GUI thread only.
#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

class SecondaryWindows : public QObject
{
    Q_OBJECT

public:
    // Watches the application's windows for mainWindow (also the parent of this object).
    explicit SecondaryWindows(QWidget* mainWindow);

    // Where window goes to be centred over the main window's frame, kept on the main window's
    // screen.
    static QPoint centredOver(const QWidget* mainWindow, const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isSecondaryWindow(const QWidget* window) const;

    QPointer<QWidget> mpMainWindow;
};
