// What the models' live line charts share: whether their series draw through OpenGL.
#pragma once
#include <QGuiApplication>
#include <QString>

// On every platform with a screen; not on the offscreen and minimal platforms of headless runs,
// which have no OpenGL context to draw in (the painter draws the series there).
inline bool lineSeriesUseOpenGL(const QString& platform = QGuiApplication::platformName())
{
    return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
