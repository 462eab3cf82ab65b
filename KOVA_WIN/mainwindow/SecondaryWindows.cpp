/*
 * Gives an application's top-level windows an opener, a first position, a place inside the screen
 * and a keyboard hand-back on closing. An application-wide event filter drives it. On a show, the
 * window gets its transient parent, then its native flags, then a centred first position, and last
 * the correction to the screen. On a hide, that same transient parent tells who gets the keyboard
 * back. A target that is not exposed yet is remembered and served by its later expose event.
 */
#include "SecondaryWindows.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "WindowExposure.h"

namespace {
// Set on a window once it was placed: later shows keep where the user left it.
const char* const kPlacedProperty = "kovaPlaced";
} // namespace

SecondaryWindows::SecondaryWindows(QWidget* mainWindow) : QObject(mainWindow), mpMainWindow(mainWindow)
{
    // Being a child of the main window, the filter goes when that window is destroyed.
    qApp->installEventFilter(this);
}

QPoint SecondaryWindows::centredOver(const QWidget* mainWindow, const QWidget* window)
{
    const QRect main = mainWindow->frameGeometry();
    QPoint topLeft = main.center() - QPoint(window->width() / 2, window->height() / 2);
    if (const QScreen* screen = mainWindow->screen()) {
        const QRect available = screen->availableGeometry();
        // The outer max lets the left edge win when the window is wider than the screen, so its
        // title start stays reachable. With an available area of 0 to 1919 and a width of 400, x
        // ends at 1519 at most.
        topLeft.setX(std::max(available.left(), std::min(topLeft.x(), available.right() - window->width())));
        topLeft.setY(std::max(available.top(), std::min(topLeft.y(), available.bottom() - window->height())));
    }
    return topLeft;
}

bool SecondaryWindows::showExposed(QWidget* window, int limitMs)
{
    return WindowExposure::showExposed(window, limitMs);
}

void SecondaryWindows::keepInsideScreen(QWidget* window, const QMargins& frame)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // A window once mapped knows its own decoration.
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    // Before mapping, both rectangles are equal and would give a decoration of zero, so the
    // caller's frame stands in as the estimate.
    const QMargins decoration = outer != inner
                                    ? QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                               outer.right() - inner.right(), outer.bottom() - inner.bottom())
                                    : frame;
    const QSize room(available.width() - decoration.left() - decoration.right(),
                     available.height() - decoration.top() - decoration.bottom());
    if (room.isEmpty())
        return;
    // The minimum size is itself cut to the room, so the result never exceeds it. With a room of
    // 1000x700, a 1200x600 window becomes 1000x600.
    const QSize fitted = window->size().boundedTo(room).expandedTo(window->minimumSize().boundedTo(room));
    if (fitted != window->size())
        window->resize(fitted);
    // A top-level window's position is its frame's top-left.
    const int frameWidth = fitted.width() + decoration.left() + decoration.right();
    const int frameHeight = fitted.height() + decoration.top() + decoration.bottom();
    const QPoint at = window->pos();
    // QRect::right() is left + width - 1, hence the + 1: in an area of 0 to 1919 a frame 800 wide
    // may start at 1120 and covers the last pixel.
    const QPoint inside(std::max(available.left(), std::min(at.x(), available.right() + 1 - frameWidth)),
                        std::max(available.top(), std::min(at.y(), available.bottom() + 1 - frameHeight)));
    if (inside != at)
        window->move(inside);
}

bool SecondaryWindows::isSecondaryWindow(const QWidget* window) const
{
    return mpMainWindow && window != mpMainWindow && window->isWindow() && window->windowType() == Qt::Window &&
           !qobject_cast<const QDialog*>(window);
}

bool SecondaryWindows::takesOpener(const QWidget* window) const
{
    const Qt::WindowType kind = window->windowType();
    // A window with a parent widget is left out, because Qt derives its transient parent from that
    // parent.
    return mpMainWindow && window != mpMainWindow && window->isWindow() && !window->parentWidget() &&
           (kind == Qt::Window || kind == Qt::Dialog);
}

QWidget* SecondaryWindows::openerOf(const QWidget* window) const
{
    QWidget* main = mpMainWindow && mpMainWindow->isVisible() ? mpMainWindow.data() : nullptr;
    QWidget* active = QApplication::activeWindow();
    if (!active || active == window || !active->isVisible() || !active->windowHandle())
        return main;
    // No loop of windows each transient for the other.
    for (const QWindow* step = active->windowHandle(); step; step = step->transientParent())
        if (step == window->windowHandle())
            return main;
    return active;
}

QWidget* SecondaryWindows::widgetOf(const QWindow* window)
{
    if (!window)
        return nullptr;
    // A hidden widget does not match, so the caller can fall back to the main window.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window && widget->isVisible())
            return widget;
    return nullptr;
}

void SecondaryWindows::handBackKeyboard(QWidget* target)
{
    QWindow* handle = target ? target->windowHandle() : nullptr;
    // Each call replaces the pending target, and one that is null or has no native window clears
    // it. The retry from the expose event finds the window exposed, so it clears the pointer
    // before activating.
    mpHandBackPending = handle && !handle->isExposed() ? target : nullptr;
    if (handle && !mpHandBackPending)
        target->activateWindow();
}

bool SecondaryWindows::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Expose events go to the QWindow, not to the widget, so they must be handled before the
    // widget test below.
    if (type == QEvent::Expose) {
        if (mpHandBackPending && watched == mpHandBackPending->windowHandle() &&
            mpHandBackPending->windowHandle()->isExposed())
            handBackKeyboard(mpHandBackPending);
        return false;
    }
    // Spontaneous events come from the window system, such as minimising and restoring, and must
    // not change opener or position.
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType() || event->spontaneous())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    QWindow* handle = window->windowHandle();
    if (type == QEvent::Show) {
        if (!window->isWindow() || window == mpMainWindow ||
            (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog))
            return false;
        // The show event comes before the platform maps the window, which is when a window
        // manager reads whom it is transient for.
        if (takesOpener(window) && handle) {
            QWidget* opener = openerOf(window);
            // Set again on each such show, since the opener may differ; null drops an earlier one.
            handle->setTransientParent(opener ? opener->windowHandle() : nullptr);
        }
        // The X platform writes whom a window is transient for only for windows of the dialog
        // kind: the native window of an editor made as a plain window becomes one, keeping its
        // buttons (minimise, maximise, close).
        if (handle && handle->transientParent() && window->windowType() == Qt::Window)
            handle->setFlags((handle->flags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        if (isSecondaryWindow(window) && mpMainWindow->isVisible())
            placeFirstShow(window);
        // Every window of the application, dialogs too, wherever it was placed.
        keepInsideScreen(window, mainWindowFrame());
        return false;
    }
    if (!takesOpener(window) && !isSecondaryWindow(window))
        return false;
    // A window that closes without having the keyboard must not pull the focus away from where the
    // user is working.
    if (handle && QGuiApplication::focusWindow() == handle) {
        QWidget* opener = widgetOf(handle->transientParent());
        if (!opener && mpMainWindow && mpMainWindow->isVisible())
            opener = mpMainWindow;
        handBackKeyboard(opener);
    }
    return false;
}

void SecondaryWindows::placeFirstShow(QWidget* window)
{
    if (window->property(kPlacedProperty).toBool())
        return;
    // Marked even when the move below is skipped: a window already positioned by code keeps that
    // position on later shows too.
    window->setProperty(kPlacedProperty, true);
    if (!window->testAttribute(Qt::WA_Moved))
        window->move(centredOver(mpMainWindow, window));
}

QMargins SecondaryWindows::mainWindowFrame() const
{
    if (!mpMainWindow)
        return {};
    const QRect outer = mpMainWindow->frameGeometry(), inner = mpMainWindow->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}
