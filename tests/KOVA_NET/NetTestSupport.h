// Helpers of the network library's tests: point comparisons and a scoped network scale.
#pragma once
#include <gtest/gtest.h>

#include <QGraphicsItem>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QStyleOptionGraphicsItem>
#include <QVector3D>

#include <cmath>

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

// Pixels inside `area` (image pixels) whose colour passes the test.
template <typename ColourTest> int pixelsWhere(const QImage& image, const QRect& area, ColourTest test)
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// Opaque pixels near the colour (each channel within 40).
inline auto near(const QColor& wanted)
{
    return [wanted](const QColor& c) {
        return c.alpha() > 128 && std::abs(c.red() - wanted.red()) <= 40 &&
               std::abs(c.green() - wanted.green()) <= 40 && std::abs(c.blue() - wanted.blue()) <= 40;
    };
}

// Opaque pixels that a thin or smoothed mark of `wanted` has drawn over `base`: at most 60 %
// of base's colour distance from wanted.
inline auto towards(const QColor& wanted, const QColor& base)
{
    auto distance = [](const QColor& a, const QColor& b) {
        return std::hypot(std::hypot(a.red() - b.red(), a.green() - b.green()), a.blue() - b.blue());
    };
    const double limit = 0.6 * distance(base, wanted);
    return [wanted, limit, distance](const QColor& c) { return c.alpha() > 128 && distance(c, wanted) <= limit; };
}

} // namespace nettest
