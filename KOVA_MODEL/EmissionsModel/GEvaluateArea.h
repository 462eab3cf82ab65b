// One emission evaluation area: an axis-parallel rectangle over the network (scene pixels), the
// links and connectors whose outline meets it, and per gas a heat grid of grams by pixel cell and
// the heat image drawn from it. Owned by the scene; registered by id in emissionsState().areas.
// Threads: geometry, drawing and the reset for a run on the GUI thread; heat values are added by
// the driving threads under the emissions state's stepLock; a heat image may be redrawn on the simulation
// manager thread and is handed to the painting GUI thread under the area's own lock.
#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>
#include <map>
#include <mutex>
#include <vector>

#include "CustomerGraphicsObject.h"
#include "KovaModelGlobal.h"
#include "NetItemType.h"

class IVehicle;

// Grams per pixel cell of one gas. Every cell of the rectangle (x 0..width-1, y 0..height-1)
// exists and reads 0 until something is added; a cell outside the rectangle (a vehicle on a road
// that only partly lies in the area) exists once something was added to it.
class KOVA_MODEL_EXPORT EvaluateAreaHeatGrid
{
public:
    void reset(int width, int height);
    void add(int x, int y, double grams);
    double value(int x, int y) const;
    double maxValue() const { return mMax; }
    // The column (x) values present, ascending.
    QList<int> columns() const;
    // The row (y) values present in column x, ascending.
    QList<int> rows(int x) const;
    // Calls f(x, y, grams) for every present cell whose value is not 0, by x then y.
    template <typename F> void forEachNonZero(F f) const;

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
    int mWidth = 0;
    int mHeight = 0;
    std::vector<double> mCells;                    // inside, column-major; allocated at the first add
    std::map<int, std::map<int, double>> mOutside; // x -> y -> grams
    double mMax = 0;
};

class KOVA_MODEL_EXPORT GEvaluateArea : public CustomerGraphicsObject
{
    Q_OBJECT
public:
    enum { Type = NetItemType::GEvaluateAreaType };
    explicit GEvaluateArea(int id, QGraphicsItem* parent = nullptr);
    ~GEvaluateArea() override;

    int id() const { return mId; }
    QString name() const { return mName; }
    void setName(const QString& name) { mName = name; }
    // Taking part in the statistics and heat maps (base settings).
    bool evaluated() const { return mEvaluated; }
    void setEvaluated(bool on) { mEvaluated = on; }
    // The two corners as given (scene pixels); width and height are truncated to whole pixels.
    void setCorners(const QPointF& from, const QPointF& to);
    // The corners ordered top-left, bottom-right.
    void normalizeCorners();
    QPointF fromPoint() const { return mFrom; }
    QPointF toPoint() const { return mTo; }
    int imageWidth() const { return mImageWidth; }
    int imageHeight() const { return mImageHeight; }

    // Appends every link and then every connector of the scene whose outline meets the rectangle.
    void collectRoads();
    // Appends roads known by id (an area read back from a run's files, which is in no scene).
    void addRoads(const QList<int>& linkIds, const QList<int>& connectIds);
    const QList<int>& linkIds() const { return mLinkIds; }
    const QList<int>& connectIds() const { return mConnectIds; }
    bool containsLink(int id) const { return mLinkSet.contains(id); }
    bool containsConnector(int id) const { return mConnectSet.contains(id); }
    // Whether the road (a link, or else a connector) is one of the area's.
    bool containsRoad(bool isLink, int id) const { return isLink ? mLinkSet.contains(id) : mConnectSet.contains(id); }
    // Whether the vehicle's current road is one of the area's (false for null).
    bool containsVehicle(IVehicle* vehicle) const;

    // Heat cells, pixel offsets from the rounded first corner. Caller holds the emissions state's stepLock or
    // runs while no driving thread does.
    void addHeatValue(const QString& gas, int x, int y, double grams);
    const EvaluateAreaHeatGrid* heatGrid(const QString& gas) const;
    // Empties the heat data and images, every cell of the rectangle 0 for every gas.
    void resetHeatMap();
    // With the heat map on, redraws the configured gas's image with the configured colour range.
    void refreshHeatMap();
    // Redraws the gas's image for the range (grams) and hands it to the painting thread.
    void drawHeatMap(const QString& gas, double hmin, double hmax);
    // Repaints the item (GUI thread; queued to it after a drawing on another thread).
    Q_INVOKABLE void repaint() { update(); }
    // A copy of the gas's current heat image (transparent, of the area's size, before any drawing).
    QImage heatImage(const QString& gas) const;

    // The cell of a scene point: rounded point minus rounded first corner (halves upwards).
    static int roundHalfUp(double v);

    QString tableName() override { return QStringLiteral("EvaluateArea"); }
    long long identification() override { return mId; }
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    // Both repaint the item and then run the base item's press handling (the release too: the
    // selection is taken as a press takes it).
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QImage blankImage() const;

    int mId;
    bool mEvaluated = true;
    QString mName;
    QPointF mFrom;
    QPointF mTo;
    int mImageWidth = 0;
    int mImageHeight = 0;
    QList<int> mLinkIds;
    QList<int> mConnectIds;
    QSet<int> mLinkSet;
    QSet<int> mConnectSet;
    QHash<QString, EvaluateAreaHeatGrid> mHeat;
    QVector<QRgb> mPalette; // 256 colours by density
    mutable std::mutex mImageLock;
    QHash<QString, QImage> mHeatImages; // under mImageLock
};

// Largest registered id (0 when none or negative); names in hash order; first area of that name.
KOVA_MODEL_EXPORT int maxAreaId();
KOVA_MODEL_EXPORT QStringList areaNames();
KOVA_MODEL_EXPORT GEvaluateArea* findAreaByName(const QString& name);

template <typename F> void EvaluateAreaHeatGrid::forEachNonZero(F f) const
{
    for (int x : columns())
        for (int y : rows(x)) {
            const double v = value(x, y);
            if (v != 0)
                f(x, y, v);
        }
}
