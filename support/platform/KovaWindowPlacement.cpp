#include "KovaWindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QPoint kovaCentredCorner(const QSize& frame, const QRect& over, const QRect& screen)
{
    QPoint corner = over.center() - QPoint(frame.width() / 2, frame.height() / 2);
    if (!screen.isValid())
        return corner;
    // Whole on the screen where it fits; its top left corner (the title bar) on it where not.
    corner.setX(std::max(screen.left(), std::min(corner.x(), screen.right() + 1 - frame.width())));
    corner.setY(std::max(screen.top(), std::min(corner.y(), screen.bottom() + 1 - frame.height())));
    return corner;
}

void kovaCentreOver(QWidget* window, const QWidget* opener)
{
    if (!window)
        return;
    const QWidget* over = opener ? opener->window() : QApplication::activeWindow();
    if (over == window)
        over = nullptr;
    QScreen* screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect target = over && over->isVisible() ? over->frameGeometry() : area;
    // Before the show a window has no frame yet: its size stands for it, once its layout has
    // settled the size (an opening that filled its fields may grow it).
    if (!window->isVisible() && window->layout()) {
        window->ensurePolished();
        window->layout()->activate();
    }
    const QSize frame = window->isVisible() ? window->frameGeometry().size() : window->size();
    window->move(kovaCentredCorner(frame, target, area));
}
