// The road network of the open network as triangle lists for the built-in 3D view: one surface
// per lane and lane connector, the separating and edge lines and the stop lines as thin strips
// laid on them. Built on the GUI thread from the
// network's items (the view calls it at every set-up, so the 3D scene follows 2D edits) and
// handed to the view, which uploads it; plain values, no OpenGL here.
// Coordinates are 3D world units: a scene point (sx, sy) at height h (scene pixels) is
// (sx / f, h / f, sy / f), f being VynNet::KovaPtr.
#pragma once
#include <QHash>
#include <QList>
#include <QMatrix4x4>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QVector3D>
#include <QVector>

#include "KovaModelGlobal.h"
#include "Scene3DRecords.h"

class ILink;
class NetInterface;

#pragma pack(push, 1)
// The view's vertex layout for flat-coloured geometry: 36 bytes.
struct ColouredVertex
{
    float position[3];
    float normal[3];
    float colour[3];
};
#pragma pack(pop)
static_assert(sizeof(ColouredVertex) == 36, "the coloured vertex buffer's stride is 36 bytes");

// A pier under an elevated road: where it stands and how the pier model is sized there.
struct KOVA_MODEL_EXPORT PierPlacement
{
    QVector3D position; // (x, height, y) in scene pixels, on the road's centre line
    QVector3D rotation; // radians; the third component is the heading on the plan
    float scaleX = 1;   // uniform size (model units to metres)
    float offsetY = 0;  // depth below the position (metres)
    float scaleY = 1;   // vertical stretch
};

// A guide arrow painted on its lane: its kind (0 to 9, -1 for another) and where it lies.
struct KOVA_MODEL_EXPORT GuideArrow3D
{
    int type = -1;
    QVector3D position; // (x, height, y) in scene pixels
    QVector3D rotation; // radians, the lane direction's Euler angles negated
};

// The lane lines of one lane of a link within RoadScene3D::markings: vertices [first, first + count).
struct KOVA_MODEL_EXPORT LaneLineRun
{
    long linkId = 0;
    int first = 0;
    int count = 0;
    bool shown = true;
};

struct KOVA_MODEL_EXPORT RoadScene3D
{
    QVector<ColouredVertex> roads;       // lane and lane-connector surfaces
    QVector<ColouredVertex> markings;    // lane lines, edge lines and stop lines, hidden lane lines included
    QList<LaneLineRun> laneLineRuns;     // where the lane lines lie in markings, in markings order
    QVector<ColouredVertex> walls;       // the parapets of elevated links
    QVector<ColouredVertex> bodies;      // road bodies: links' 0.5 m beyond each edge and subgrade deep,
                                         // connectors' between their borders and 0.5 m deep
    QVector<ColouredVertex> busStations; // station areas, 4 cm above their road
    int busStationCount = 0;
    QList<PierPlacement> piers;        // under elevated links
    QList<PierPlacement> viaductPiers; // under the pillars the user placed
    QVector3D boundsMin, boundsMax;    // of the roads (world units); zero when there are none
    int laneSurfaces = 0;              // lanes and lane connectors drawn
    int skippedLanes = 0;              // with fewer than two border points on a side

    bool isEmpty() const { return roads.isEmpty(); }

    // The lane-line switch of a link: every lane line of the link that was shown is hidden and
    // every hidden one shown, without a rebuild (a switched-off link's lines are built too).
    // Returns the runs switched; 0 for a link without lane lines.
    int switchLaneLines(long linkId);
    // The vertex ranges (first, count) of markings to draw: all but the hidden lane lines,
    // neighbouring ranges joined.
    QList<QPair<int, int>> shownMarkingRanges() const;
    // The markings that are drawn, in order.
    QVector<ColouredVertex> shownMarkings() const;
};

class GraphicsScene;
class gviable;

class KOVA_MODEL_EXPORT RoadSceneBuilder
{
public:
    // The colours of the flat-coloured scene (red, green, blue, 0 to 1).
    static QVector3D roadColour() { return QVector3D(0.30f, 0.30f, 0.32f); }
    static QVector3D connectorColour() { return QVector3D(0.34f, 0.34f, 0.36f); }
    static QVector3D markingColour() { return QVector3D(0.93f, 0.93f, 0.93f); }
    static QVector3D groundColour() { return QVector3D(0.38f, 0.52f, 0.30f); }
    static QVector3D wallColour() { return QVector3D(0.647f, 0.686f, 0.721f); } // the guard bars' grey
    static QVector3D busStationColour() { return QVector3D(1.0f, 1.0f, 0.0f); }
    static QVector3D bodyColour() { return QVector3D(0.55f, 0.50f, 0.44f); }

    // The road height (scene pixels) at a plan point: interpolated along the link's first lane's
    // centre heights at the point's foot on the link's centre line; 0 without a link.
    static double linkHeightAt(ILink* link, const QPointF& p);
    // The catalogue's pier model, relative to the models folder.
    static QString pierModel() { return QStringLiteral("/_系统模型/桥墩.obj"); }

    // The network's links and connectors as meshes. f: scene pixels per world unit;
    // metresPerPixel: the network scale. links/connectors give the per-road-class settings
    // (edge lines, stop lines); a class without a row keeps the defaults.
    // pierExtent: the pier model's size along x and y (model units); piers are placed only when
    // both are positive. wallGaps: by link id, two plan points between which a road
    // reconstruction opens the link's left wall (fewer points: the wall stays whole).
    // linksWithoutLaneLines: links whose lines between their lanes start hidden.
    static RoadScene3D
    build(NetInterface* net, float f, float metresPerPixel, const QList<KovaRiRoadparameter>& linkParameters,
          const QList<KovaRiRoadparameter>& connectorParameters, const QVector3D& pierExtent = QVector3D(),
          const QHash<long, QList<QPointF>>& wallGaps = {}, const QList<int>& linksWithoutLaneLines = {});

    // --- Elevated roads (scene pixels in, world floats out: (x, height, y) / f, three a vertex) ---
    // Two triangles between consecutive points of rows a and b (the shorter row's length counts):
    // (a[i], b[i+1], b[i]) and (a[i], a[i+1], b[i+1]); the reversed form winds each the other way.
    static QList<float> stripTriangles(const QList<QVector3D>& a, const QList<QVector3D>& b, float f);
    static QList<float> stripTrianglesReversed(const QList<QVector3D>& a, const QList<QVector3D>& b, float f);
    // A wall 0.5 m thick and 0.5 m high standing `offset` beyond the border (offset points away
    // from the road and is 0.5 m long): two caps and three strips, 10 triangles for a two-point
    // border. The right wall is the left one wound the other way.
    static void appendLeftParapet(const QList<QVector3D>& border, const QVector3D& offset, float f,
                                  float metresPerPixel, QVector<float>& out);
    static void appendRightParapet(const QList<QVector3D>& border, const QVector3D& offset, float f,
                                   float metresPerPixel, QVector<float>& out);
    // Places every `spacing` of 3D length along the line, the first one spacing from its start
    // (none at the start; none on a line shorter than the spacing); position (x, height, y).
    static QList<PierPlacement> samplePierPositions(const QList<QVector3D>& line, double spacing);

    // A link's road body between its borders L and R (scene pixels, z the height; same count):
    // top and bottom faces, both sides and both end caps, `thickness` (scene pixels) deep, its
    // top reaching `offsetLeft`/`offsetRight` beyond the borders. World floats, three a vertex.
    static QVector<float> linkBody(const QList<QVector3D>& left, const QList<QVector3D>& right,
                                   const QVector3D& offsetLeft, const QVector3D& offsetRight, float thickness, float f);
    // A connector's road body between its borders (scene pixels), 0.5 m (`depth` pixels) deep:
    // top, bottom and both sides, no caps. Its height runs from h0 at the first point towards h1
    // by the index (i / the left border's count); the last point of a shorter border repeats.
    static QVector<float> connectorBody(const QList<QPointF>& left, const QList<QPointF>& right, float h0, float h1,
                                        float depth, float f);
    // A connector's top borders (scene pixels, z the height) with the heights of connectorBody.
    static QPair<QList<QVector3D>, QList<QVector3D>> connectorBorders(const QList<QPointF>& left,
                                                                      const QList<QPointF>& right, float h0, float h1);
    // The dashes of a lane line (scene pixels, z the height), marked from the line's end
    // backwards: a first dash of firstDash, then gap, dash, gap ... (plan lengths); a dash stays
    // only when a whole gap still fits before it. Each dash is its centre line, last dash first.
    static QList<QList<QVector3D>> laneDashes(const QList<QVector3D>& line, double firstDash, double dash, double gap);
    // Where a wall is opened: the line up to the first of two plan points and the line from the
    // second on (each point taken at its foot on the line, heights interpolated; their order
    // along the line does not matter). Fewer than two points of line: the line and nothing.
    static QPair<QList<QVector3D>, QList<QVector3D>> splitPolylineAt(const QList<QVector3D>& line, const QPointF& a,
                                                                     const QPointF& b);
    // The first and the last point, along the line, where an outline's edges cross a polyline;
    // none when they cross fewer than twice.
    static QList<QPointF> crossingCutPoints(const QPolygonF& outline, const QList<QPointF>& line);
    // The scene's guide arrows, in list order, each at its distance from its lane's end along the
    // lane's 3D centre line (an arrow whose point is not on the line is left out).
    static QList<GuideArrow3D> guideArrows(GraphicsScene* scene);
    // The catalogue model of an arrow kind (relative to the models folder); empty for -1.
    static QString laneArrowModel(int type);
    static QMatrix4x4 guideArrowMatrix(const GuideArrow3D& arrow, float f, float metresPerPixel);
    // The pier of each pillar the user placed (the pillar snapped onto its link first): as wide
    // as its link, reaching from the ground to the pillar's height, turned along the link's left
    // border. A pillar whose link is gone, or whose foot lies on no segment, gives none; so does
    // every pillar without a pier model (an extent of zero).
    static QList<PierPlacement> pillarPiers(NetInterface* net, const QList<gviable*>& pillars,
                                            const QVector3D& pierExtent, float metresPerPixel);
    // Where the pier model stands, sized and turned, at a placement (world units).
    static QMatrix4x4 pierMatrix(const PierPlacement& placement, float f, float metresPerPixel);
    // The pier model as a green belt's post: model translated to the position (scene pixels),
    // lifted by lift metres, scaled by verticalScale up and by scale metres a model unit, turned
    // about y by -110 degrees less the angles' z (radians).
    static QMatrix4x4 greenbeltMatrix(const QVector3D& position, const QVector3D& angles, const QMatrix4x4& model,
                                      float scale, float lift, float verticalScale, float f, float metresPerPixel);
    // The wall gaps of the scene's reconstructions that borrow lanes: on their own link and on
    // the borrowed one, where the reconstruction's outline crosses the link's left border.
    static QHash<long, QList<QPointF>> reconstructionGaps(GraphicsScene* scene);

    // The road class (1 to 10) of a link type text; 1 for an unknown text.
    static int roadClassOf(const QString& linkType);

    // Scene pixels (x, y, height) to world units (f pixels a unit), lifted by lift units.
    static QList<QVector3D> toWorld(const QList<QVector3D>& scene, float f, float lift);

    // One triangle facing up whichever way it winds.
    static void addFlatTriangle(QVector<ColouredVertex>& out, const QVector3D& a, const QVector3D& b,
                                const QVector3D& c, const QVector3D& colour);
    // A strip between two borders (same count, at least two points each) as triangles.
    static void addStrip(QVector<ColouredVertex>& out, const QList<QVector3D>& left, const QList<QVector3D>& right,
                         const QVector3D& colour);
    // A strip of the given half width (world units) centred on a polyline, lifted by lift.
    static void addLine(QVector<ColouredVertex>& out, const QList<QVector3D>& line, float halfWidth, float lift,
                        const QVector3D& colour);

private:
    static void appendParapet(const QList<QVector3D>& border, const QVector3D& offset, float f, float metresPerPixel,
                              bool right, QVector<float>& out);
};
