// Helpers of the network library's tests: point comparisons and a scoped network scale.
#pragma once
#include <gtest/gtest.h>

#include <QGraphicsItem>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QStyleOptionGraphicsItem>
#include <QVector3D>

#include "Configuration.h"
#include "Net.h"

namespace nettest {

// Sets gNet's scale (metres per scene pixel) for one test and puts the old one back.
class ScaleGuard
{
public:
    explicit ScaleGuard(double scale) : mOld(gNet.config()->scale) { gNet.config()->scale = scale; }
    ~ScaleGuard() { gNet.config()->scale = mOld; }
    ScaleGuard(const ScaleGuard&) = delete;
    ScaleGuard& operator=(const ScaleGuard&) = delete;

private:
    double mOld;
};

inline ::testing::AssertionResult pointNear(const QPointF& actual, const QPointF& expected, double tol)
{
    if (std::abs(actual.x() - expected.x()) <= tol && std::abs(actual.y() - expected.y()) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ") is not within " << tol
                                         << " of (" << expected.x() << ", " << expected.y() << ")";
}

inline ::testing::AssertionResult vecNear(const QVector3D& actual, const QVector3D& expected, double tol)
{
    if (std::abs(actual.x() - expected.x()) <= tol && std::abs(actual.y() - expected.y()) <= tol &&
        std::abs(actual.z() - expected.z()) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.z()
                                         << ") is not within " << tol << " of (" << expected.x() << ", " << expected.y()
                                         << ", " << expected.z() << ")";
}

// The item painted alone on a transparent image of the given size, its origin at `origin`
// (image pixels) and drawn `zoom` times larger.
inline QImage renderItem(QGraphicsItem* item, QSize size, QPointF origin, double zoom)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(origin);
    painter.scale(zoom, zoom);
    QStyleOptionGraphicsItem option;
    item->paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

// Number of pixels with any opacity.
inline int paintedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) != 0;
    return count;
}

} // namespace nettest
