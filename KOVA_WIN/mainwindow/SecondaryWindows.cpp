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
    qApp->installEventFilter(this);
}

QPoint SecondaryWindows::centredOver(const QWidget* mainWindow, const QWidget* window)
{
    const QRect main = mainWindow->frameGeometry();
    QPoint topLeft = main.center() - QPoint(window->width() / 2, window->height() / 2);
    if (const QScreen* screen = mainWindow->screen()) {
        const QRect available = screen->availableGeometry();
        topLeft.setX(std::max(available.left(), std::min(topLeft.x(), available.right() - window->width())));
        topLeft.setY(std::max(available.top(), std::min(topLeft.y(), available.bottom() - window->height())));
    }
    return topLeft;
}

bool SecondaryWindows::showExposed(QWidget* window, int limitMs)
{
    return WindowExposure::showExposed(window, limitMs);
}

bool SecondaryWindows::isSecondaryWindow(const QWidget* window) const
{
    return mpMainWindow && window != mpMainWindow && window->isWindow() && window->windowType() == Qt::Window &&
           !qobject_cast<const QDialog*>(window) && mpMainWindow->isVisible();
}

void SecondaryWindows::handBackKeyboard()
{
    QWindow* main = mpMainWindow ? mpMainWindow->windowHandle() : nullptr;
    mbHandBackPending = main && !main->isExposed();
    if (main && !mbHandBackPending)
        mpMainWindow->activateWindow();
}

bool SecondaryWindows::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose) {
        if (mbHandBackPending && mpMainWindow && watched == mpMainWindow->windowHandle() &&
            mpMainWindow->windowHandle()->isExposed())
            handBackKeyboard();
        return false;
    }
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!isSecondaryWindow(window))
        return false;
    if (type == QEvent::Show) {
        if (!window->property(kPlacedProperty).toBool()) {
            window->setProperty(kPlacedProperty, true);
            if (!window->testAttribute(Qt::WA_Moved))
                window->move(centredOver(mpMainWindow, window));
        }
    } else if (window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle()) {
        handBackKeyboard();
    }
    return false;
}
