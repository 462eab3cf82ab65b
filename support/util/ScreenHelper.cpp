/*
 * Reads the primary screen's geometry and writes the outputs only once each check has passed.
 */
#include "ScreenHelper.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <cmath>

bool ScreenHelper::screenPropties(int& width, int& height, int& pixelWidth, int& pixelHeight, double& scale)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QRect geometry = screen->geometry();
    if (geometry.width() <= 0 || geometry.height() <= 0)
        return false;
    const double ratio = screen->devicePixelRatio();
    width = geometry.width();
    height = geometry.height();
    pixelWidth = int(std::lround(geometry.width() * ratio));
    pixelHeight = int(std::lround(geometry.height() * ratio));
    // Derived from the rounded pixel width, so it can differ slightly from ratio: width 1001 at
    // 1.25 gives 1251 / 1001.
    scale = double(pixelWidth) / double(width);
    return true;
}
