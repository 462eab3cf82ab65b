/*
 * Paints speeds over time and collector rows as a continuous colour map with axes and a colour
 * bar. The view fills the times, series, labels and levels; applyTimeWindow derives the visible
 * part from them, and drawValueImage spreads the visible values over a pixel grid and colours it
 * through colorAt. The finished image is cached between paints and rebuilt after a size change or
 * invalidate(). Code that changes the fields directly therefore has to call invalidate() and
 * update().
 */
#include "HeatMapSTCWidget.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <vector>

HeatMapSTCWidget::HeatMapSTCWidget(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(800, 600);
}

void HeatMapSTCWidget::invalidate()
{
    // A null image has no size in common with the plot area, so the next paint builds a new one.
    // No repaint is requested here.
    mValueImage = QImage();
}

// Both ends of the range belong to it. The extremes are recomputed over the visible values,
// including the zeros put in for absent times; with no visible time they keep their starting
// values.
void HeatMapSTCWidget::applyTimeWindow()
{
    mlVisibleTimes.clear();
    for (int time : mlTimes)
        if (time >= mStartTime && time <= mEndTime)
            mlVisibleTimes.append(time);
    mVisibleSeries.clear();
    for (auto it = mSeries.begin(); it != mSeries.end(); ++it) {
        QMap<double, double>& visible = mVisibleSeries[it.key()];
        for (int time : mlVisibleTimes) {
            // A time without a value reads 0, in the series as well.
            const double value = it.value().value(time, 0.0);
            it.value().insert(time, value);
            visible.insert(time, value);
        }
    }
    mLowest = 9999999.0;
    mHighest = 0;
    for (const QMap<double, double>& values : mVisibleSeries)
        for (double value : values) {
            mLowest = std::min(mLowest, value);
            mHighest = std::max(mHighest, value);
        }
    invalidate();
    update();
}

// Values outside the scale take the colour of the nearest end; those between two levels are mixed
// linearly, alpha included. With levels at 20 and 30, the value 25 gets w = 0.5, the midpoint of
// both colours.
QColor HeatMapSTCWidget::colorAt(double value) const
{
    if (mColorLevels.isEmpty())
        return QColor(0, 0, 0, 0);
    if (value <= mColorLevels.firstKey())
        return QColor(mColorLevels.first());
    if (value >= mColorLevels.lastKey())
        return QColor(mColorLevels.last());
    // The two checks above leave only values strictly between the first and last level, so
    // upperBound finds a level and there is one before it. The two keys differ, so the division
    // below is sound.
    auto high = mColorLevels.upperBound(value); // first level above v; v lies in [low, high]
    auto low = std::prev(high);
    if (low.key() == value)
        return QColor(low.value());
    const QColor a(low.value());
    const QColor b(high.value());
    const double w = (value - low.key()) / (high.key() - low.key());
    QColor mixed;
    mixed.setRgbF(a.redF() + (b.redF() - a.redF()) * w, a.greenF() + (b.greenF() - a.greenF()) * w,
                  a.blueF() + (b.blueF() - a.blueF()) * w, a.alphaF() + (b.alphaF() - a.alphaF()) * w);
    return mixed;
}

// Fractions of the way from the lowest to the highest level, in key order: 20, 30 and 60 give 0,
// 0.25 and 1. A single level sits at 0.5, where the formula would divide zero by zero.
QList<double> HeatMapSTCWidget::levelPositions() const
{
    QList<double> positions;
    if (mColorLevels.isEmpty())
        return positions;
    const double first = mColorLevels.firstKey();
    const double last = mColorLevels.lastKey();
    for (double level : mColorLevels.keys())
        positions.append(first == last ? 0.5 : (level - first) / (last - first));
    return positions;
}

// Finds the two sample positions between which pixel p is interpolated; positions must be sorted
// and free of duplicates. With 0, 159 and 319, p = 200 gives 159 and 319. A p that equals a later
// position gets it as the upper end: 159 gives 0 and 159. One position alone is returned twice,
// which tells the caller not to interpolate.
QPair<int, int> HeatMapSTCWidget::findBracket(const QList<int>& positions, int edge, int p)
{
    if (positions.isEmpty())
        return {0, 0};
    if (positions.size() == 1)
        return {positions.first(), positions.first()};
    if (p < positions.first())
        return {0, positions.first()};
    if (p == positions.first())
        return {0, positions.at(1)};
    if (p > positions.last())
        return {positions.last(), edge};
    // The largest position below p and the one after it.
    const auto above = std::lower_bound(positions.begin(), positions.end(), p);
    const int lowIndex = int(above - positions.begin()) - 1;
    return {positions.at(lowIndex), positions.at(std::min(lowIndex + 1, positions.size() - 1))};
}

QImage HeatMapSTCWidget::drawValueImage(int width, int height) const
{
    if (width <= 0 || height <= 0)
        return QImage();
    const int nt = mlVisibleTimes.size();
    const int ni = mlItemLabels.size();
    // Pixels per time step and per row; the lower bound of 1 covers a single time or label. Width
    // 640 with five times gives steps of 160 and the sample columns 0, 159, 319, 479 and 639.
    const double e = double(width) / std::max(nt - 1, 1);
    const double d = double(height) / std::max(ni - 1, 1);
    std::vector<double> grid(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0);
    auto cell = [&](int c, int r) -> double& { return grid[size_t(r) * size_t(width) + size_t(c)]; };

    QList<int> columns, rows;
    for (int j = 0; j < nt; ++j) {
        int g = int(j * e);
        if (g > 0)
            --g;
        columns.append(std::min(g, width - 1));
    }
    // Rows count from the bottom up: height 300 with three labels puts them at 299, 149 and 0, in
    // line with the axis ticks of paintEvent.
    for (int i = 0; i < ni; ++i) {
        int g = int(height - i * d);
        if (g > 0)
            --g;
        rows.append(std::min(std::max(g, 0), height - 1));
    }
    for (int i = 0; i < ni; ++i) {
        // A label without a series reads 0 at every time.
        const QMap<double, double> values = mVisibleSeries.value(mlItemLabels.at(i));
        for (int j = 0; j < nt; ++j)
            cell(columns.at(j), rows.at(i)) = values.value(mlVisibleTimes.at(j), 0.0);
    }
    // With more times than pixels several samples fall on one column, and the last one written
    // stays. Duplicates are dropped because findBracket needs distinct positions.
    QList<int> sortedColumns = columns, sortedRows = rows;
    std::sort(sortedColumns.begin(), sortedColumns.end());
    sortedColumns.erase(std::unique(sortedColumns.begin(), sortedColumns.end()), sortedColumns.end());
    std::sort(sortedRows.begin(), sortedRows.end());
    sortedRows.erase(std::unique(sortedRows.begin(), sortedRows.end()), sortedRows.end());
    std::vector<char> sampleColumn(static_cast<size_t>(width), 0);
    std::vector<char> sampleRow(static_cast<size_t>(height), 0);
    for (int c : sortedColumns)
        sampleColumn[size_t(c)] = 1;
    for (int r : sortedRows)
        sampleRow[size_t(r)] = 1;

    // Column by column from the left, row by row from the top, as the cells are filled in.
    std::vector<QPair<int, int>> rowBrackets(static_cast<size_t>(height));
    // The brackets of a row are the same in every column, so they are worked out once.
    for (int r = 0; r < height; ++r)
        rowBrackets[size_t(r)] = findBracket(sortedRows, height - 1, r);
    for (int c = 0; c < width; ++c) {
        const QPair<int, int> hl = findBracket(sortedColumns, width - 1, c);
        const int h = hl.first, l = hl.second;
        for (int r = 0; r < height; ++r) {
            // Sample points keep their exact values; the other pixels are interpolated from them.
            if (sampleColumn[size_t(c)] && sampleRow[size_t(r)])
                continue;
            const int a = rowBrackets[size_t(r)].first, b = rowBrackets[size_t(r)].second;
            const double u = cell(h, a), v = cell(h, b), o = cell(l, a), t = cell(l, b);
            double u2 = u, v2 = v;
            if (l != h) {
                // First along time on the upper and lower bracket rows, then between those two
                // results. With h = 0, l = 10 and c = 4, the values 20 and 40 give 20 * 0.6 + 40 *
                // 0.4 = 28. Where both ends coincide the value is taken as it is, avoiding a
                // division by zero.
                u2 = u * (l - c) / double(l - h) + o * (c - h) / double(l - h);
                v2 = v * (l - c) / double(l - h) + t * (c - h) / double(l - h);
            }
            cell(c, r) = b != a ? (r - a) / double(b - a) * v2 + (b - r) / double(b - a) * u2 : u2;
        }
    }

    QImage image(width, height, QImage::Format_ARGB32);
    for (int r = 0; r < height; ++r) {
        // Format_ARGB32 stores one QRgb per pixel, which is what allows writing the line through
        // this pointer.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(r));
        for (int c = 0; c < width; ++c)
            line[c] = colorAt(cell(c, r)).rgba();
    }
    return image;
}

void HeatMapSTCWidget::mouseMoveEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    update();
}

void HeatMapSTCWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    const int W = width();
    const int H = height();
    // The margin unit: one at the left, top and bottom, two at the right for the colour bar. A
    // widget of 900 by 600 has m = 60 and a map of 720 by 480 placed at (60, 60).
    const double m = W / 15.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QSize imageSize(int(W - 3 * m), int(H - 2 * m));
    if (mValueImage.size() != imageSize)
        mValueImage = drawValueImage(imageSize.width(), imageSize.height());
    if (!mValueImage.isNull())
        painter.drawImage(QPoint(int(m), int(m)), mValueImage);

    const int n = std::max(mlItemLabels.size(), mlVisibleTimes.size());
    // The font shrinks as entries grow: 36 give 5 points. Above 180 the integer division gives 0,
    // which the next step raises to 1, since Qt needs a size above zero.
    mFontSize = n <= 18 ? 10 : int(180 / n);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(std::max(1.0, mFontSize));
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));

    painter.drawLine(QPointF(m, H - m), QPointF(W - 2 * m, H - m));
    painter.drawLine(QPointF(m, H - m), QPointF(m, m));
    const int nt = mlVisibleTimes.size();
    for (int j = 0; j < nt; ++j) {
        const double x = m + j * (W - 3 * m) / std::max(nt - 1, 1);
        painter.drawText(QPointF(x, H - m + 15), QString::number(mlVisibleTimes.at(j)));
        painter.drawLine(QPointF(x, H - m), QPointF(x, H - m - 5));
    }
    painter.drawText(QPointF(W - 2 * m + 10, H - m), tr("仿真时刻,s"));
    const int ni = mlItemLabels.size();
    for (int i = 0; i < ni; ++i) {
        const double y = (H - m) - i * (H - 2 * m) / std::max(ni - 1, 1);
        painter.drawText(QPointF(0, y), mlItemLabels.at(i));
        painter.drawLine(QPointF(m, y), QPointF(m + 5, y));
    }
    painter.drawText(QPointF(m, m - 10), tr("数据采集器编号"));

    // The code below takes the first and last level, so it must not run on an empty scale.
    if (mColorLevels.isEmpty())
        return;
    const QRectF bar(QPointF(W - 1.5 * m, 1.2 * m), QPointF(W - 1.5 * m + 5, H - 1.2 * m));
    // Runs from bottom to top, so the lowest level is at the foot of the bar, matching the texts
    // beside it.
    QLinearGradient gradient(bar.bottomRight(), bar.topLeft());
    const QList<double> positions = levelPositions();
    const QList<double> levels = mColorLevels.keys();
    for (int k = 0; k < levels.size(); ++k)
        gradient.setColorAt(positions.at(k), colorAt(levels.at(k)));
    painter.fillRect(bar, gradient);
    painter.drawRect(bar);
    painter.setPen(Qt::black);
    const double x = W - 1.5 * m + 15;
    auto levelText = [](double level) { return QString::number(level, 'f', 2) + QStringLiteral("km/h"); };
    painter.drawText(QPointF(x, bar.top()), levelText(levels.last()));
    // The inner levels only; the highest and lowest are written separately at the ends of the bar.
    for (int k = 1; k + 1 < levels.size(); ++k)
        painter.drawText(QPointF(x, bar.bottom() - positions.at(k) * (bar.bottom() - bar.top())),
                         levelText(levels.at(k)));
    painter.drawText(QPointF(x, bar.bottom()), levelText(levels.first()));
}
