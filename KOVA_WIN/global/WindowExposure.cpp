/*
 * Shows a window and polls its native handle until it is exposed or the time is up.
 */
#include "WindowExposure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace WindowExposure {

bool showExposed(QWidget* window, int limitMs)
{
    window->show();
    QWindow* handle = window->windowHandle();
    QElapsedTimer limit;
    limit.start();
    while (handle && !handle->isExposed() && limit.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Checked again because the events just handled may have exposed it, making the sleep
        // needless.
        if (!handle->isExposed())
            QThread::msleep(1);
    }
    return handle && handle->isExposed();
}

} // namespace WindowExposure
