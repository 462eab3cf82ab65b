// The stateless 2D geometry toolbox over polylines (ordered QList<QPointF>; the queries that
// the driving asks of lane connectors also take QVector<QPointF>, with the same bodies): nearest points,
// lengths along a line, points at a distance, polygon distances, border lines, connector
// curves, crossings and bearings. One instance is the global gGeometryTools; every instance
// behaves alike. The operations keep no state and never modify the lists they read, so the
// GUI thread and the simulation threads call them at the same time; only the vertex-handle
// operations (Proof.h) touch scene items and belong to the GUI thread.
//
// Units: every point and length here is in scene pixels (x right, y down) unless a comment
// says otherwise. Metres enter only through the network scale (gNet's Configuration::scale,
// metres per pixel): the curve thresholds are fixed in metres and converted with it.
// Misses are reported by sentinels (-1, false, (0, 0)), never by exceptions; nothing logs.
#pragma once
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QVector3D>
#include <QVector>

#include "KovaNetGlobal.h"

template <typename Handle> class BasicProof;

class KOVA_NET_EXPORT GeometryTools : public QObject
{
public:
    // Tolerances (pixels) and sentinels shared by the operations.
    static constexpr double kAxisEpsilon = 1e-6;    // axis tests, slope denominators, between tests
    static constexpr double kOnLineEpsilon = 0.001; // largest distance of a point on an oblique segment
    static constexpr double kFarAway = 100000;      // nearest-point searches take only closer candidates
    // Smallest curve precision (metres) that the corner-cutting curves accept: a precision at
    // or below zero never stops cutting, and a tiny one multiplies the points without end.
    static constexpr double kMinCurvePrecisionMetres = 0.1;
    // Most points that curvature2 builds: the count comes from stored records, and a huge one
    // would exhaust memory one point at a time.
    static constexpr int kMaxCurvePoints = 10000;

    GeometryTools() = default;
    ~GeometryTools() override;

    // --- Points and segments (pixels) ---

    // Euclidean distance of two points.
    double distanceTwoPoint(const QPointF& a, const QPointF& b) const;
    // Slope (y1 - y2) / (x1 - x2); an x difference below 1e-6 in magnitude counts as 1e-6.
    double GetSlopeByTwoPoint(double x1, double y1, double x2, double y2) const;
    double GetSlopeByTwoPoint(const QPointF& p1, const QPointF& p2) const;
    // Foot of p on the infinite line ab (slope form, also for vertical lines).
    static QPointF getProofByThreePoint(const QPointF& p, const QPointF& a, const QPointF& b);
    // Distance from p to its foot on the infinite line ab.
    double distToTwoPoint(const QPointF& p, const QPointF& a, const QPointF& b) const;
    // Whether p lies on segment ab (1e-6 on axis-parallel segments, 0.001 on oblique ones).
    bool isBetweenTwoPoint(QPointF p, QPointF a, QPointF b) const;

    // --- Polylines (pixels) ---

    // Nearest point of the polyline to p and the index of its segment (index of the segment's
    // first point). start 0 or below scans every segment; start >= 1 walks forward from
    // segment start and backward from start - 1 while the distance falls (a hint from the last
    // search). Misses (fewer than two points, nothing closer than 100000): (0, 0) and -1.
    void getNearestProofFromPointToPoints(QPointF p, const QList<QPointF>& points, QPointF& outPoint, int& outIndex,
                                          int start) const;
    void getNearestProofFromPointToPoints(QPointF p, const QList<QPointF>* points, QPointF& outPoint, int& outIndex,
                                          int start) const;
    void getNearestProofFromPointToPoints(QPointF p, const QVector<QPointF>& points, QPointF& outPoint, int& outIndex,
                                          int start) const;
    // Length along the polyline from its first point to p (p must lie on it), or -1 with
    // index -1. The index receives the first segment holding p.
    double distToFirstPoint(const QPointF& p, const QList<QPointF>& points, int& outIndex) const;
    double distToFirstPoint(const QPointF& p, const QList<QPointF>& points) const;
    double distToFirstPoint(const QPointF& p, const QList<QPointF>* points, int& outIndex) const;
    double distToFirstPoint(const QPointF& p, const QList<QPointF>* points) const;
    double distToFirstPoint(const QPointF& p, const QVector<QPointF>& points, int& outIndex) const;
    double distToFirstPoint(const QPointF& p, const QVector<QPointF>& points) const;
    // Length along the polyline from p (on it) to its last point, or -1 with index -1.
    double distToLastPoint(const QPointF& p, const QList<QPointF>& points, int& outIndex) const;
    double distToLastPoint(const QPointF& p, const QList<QPointF>& points) const;
    double distToLastPoint(const QPointF& p, const QList<QPointF>* points, int& outIndex) const;
    double distToLastPoint(const QPointF& p, const QList<QPointF>* points) const;
    double distToLastPoint(const QPointF& p, const QVector<QPointF>& points, int& outIndex) const;
    // The point dist pixels further along the polyline than p (p on it; a negative dist goes
    // back along p's segment) and its segment index. False, index -1 and outPoint untouched
    // when p lies on no segment or the polyline ends first.
    bool getPointAndIndexByPointAndDist(QPointF p, double dist, const QList<QPointF>& points, QPointF& outPoint,
                                        int& outIndex) const;
    bool getPointAndIndexByPointAndDist(QPointF p, double dist, const QList<QPointF>* points, QPointF& outPoint,
                                        int& outIndex) const;
    bool getPointAndIndexByPointAndDist(QPointF p, double dist, const QVector<QPointF>& points, QPointF& outPoint,
                                        int& outIndex) const;
    // The same on the x-y plane of a 3D polyline (pixels; heights as stored), the height
    // interpolated along the segment found; on a segment of no 2D length the end's height.
    bool getVect3DAndIndexByPointAndDist(QVector3D p, double dist, const QList<QVector3D>& points, QVector3D& outPoint,
                                         int& outIndex) const;
    bool getVect3DAndIndexByPointAndDist(QVector3D p, double dist, const QVector<QVector3D>& points,
                                         QVector3D& outPoint, int& outIndex) const;
    // The point dist pixels along the polyline from its first point, or (0, 0).
    QPointF pointOnLine(const QList<QPointF>& points, double dist) const;
    // p1 moved dist pixels towards p2 (p1 itself when the two are fuzzy-equal).
    QPointF pointOnLine(QPointF p1, QPointF p2, double dist) const;
    // Sum of the segment lengths; 0 below two points.
    double lengthOfLine(const QList<QPointF>& points) const;

    // --- Polygons and bounds (pixels) ---

    // Distance from p to the polygon's boundary (also from inside); the largest finite double
    // for an empty polygon.
    double distToPolygon(const QPointF& p, const QPolygonF& polygon) const;
    // Smallest distance of a vertex of either polygon to the other's boundary (null: largest double).
    double distanceTwoPolygon(const QPolygonF* a, const QPolygonF* b) const;
    // Widens the four bounds by every point; their incoming values are the starting bounds.
    void GetMinMaxXYFromPointList(const QList<QPointF>& points, double& minX, double& minY, double& maxX,
                                  double& maxY) const;

    // --- Vertex handles (GUI thread; positions in scene pixels) ---
    // Handle is the vertex item type (GVertex) or any QGraphicsItem with scenePos/pos/setX/setY.

    // Bounds of the handles' positions in their parent's coordinates, started afresh from the
    // first (minima) and last (maxima) handle; an empty list leaves the outputs alone.
    template <typename Handle>
    void GetMinMaxXYFromVertexList(const QList<Handle*>& vertexes, double& minX, double& minY, double& maxX,
                                   double& maxY) const;
    // The handle whose scene position is nearest to p (the first one when none is nearer than
    // 100000; null for an empty list).
    template <typename Handle>
    static Handle* getNearestGVertexFromPointToGVertexes(QPointF p, const QList<Handle*>& vertexes);
    // The foot of p between the consecutive pair of handles that holds it and is nearest; foot
    // (100000, 100000) and no handles when there is none. May move a handle by 1e-4 (Proof).
    template <typename Handle>
    BasicProof<Handle> getNearestProofFromPointToGVertexes(QPointF p, const QList<Handle*>& vertexes) const;

    // --- Offsets and border lines (points in pixels; offset distance in pixels) ---

    // p1 (origin) or p2 (destination) moved by dist along the right-hand normal of p1->p2
    // (positive to the right of the direction of travel on screen).
    QPointF originOffsetPoint(QPointF p1, QPointF p2, double dist) const;
    QPointF destOffsetPoint(QPointF p1, QPointF p2, double dist) const;
    // The joint p1 of p0->p1->p2 offset by dist: the miter point where the two right-hand
    // parallels meet (no limit at sharp turns); on a straight run or a reversal, p1 shifted
    // along the first segment's normal.
    QPointF borderlineBreakPoint(QPointF p0, QPointF p1, QPointF p2, double dist) const;
    // Appends the border line at dist to the right of the centre line: as many points as the
    // centre line; nothing below two points.
    void borderlineBreakPoints(const QList<QPointF>& centerLine, double dist, QList<QPointF>& out) const;
    // Closed outline of the stretch fromDist..toDist (pixels along the centre line) between two
    // border lines with as many points as the centre line; empty below two centre points.
    QVector<QPointF> getVectorByCenterLineBorderLineAndDist(const QList<QPointF>& centerLine,
                                                            const QList<QPointF>& border1,
                                                            const QList<QPointF>& border2, double fromDist,
                                                            double toDist) const;

    // --- Curves (points in pixels) ---

    // Smooths a list of at least four points in place by cutting corners until no corner
    // qualifies. minDist is in pixels; values below kMinCurvePrecisionMetres (in pixels), zero,
    // negative or NaN are raised to that floor.
    void curvature(QList<QPointF>& points, double minDist) const;
    // Appends the curve from p2 to p3: p1->p2 arrives at p2, p3->p4 leaves p3; the control legs
    // a (beyond p2) and b (before p3) are in pixels, minDist as above.
    void curvature(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, QList<QPointF>& out, double minDist) const;
    void curvature(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, double b, QList<QPointF>& out,
                   double minDist) const;
    // The same points appended to a vector (no list node per point).
    void curvature(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, double b, QVector<QPointF>& out,
                   double minDist) const;
    // Cuts corners (last first) until the list holds count points (at most kMaxCurvePoints);
    // lists of fewer than three points or a count not above the size are left alone.
    void curvature2(QList<QPointF>& points, int count) const;
    void curvature2(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, QList<QPointF>& out, int count) const;
    void curvature2(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, double b, QList<QPointF>& out,
                    int count) const;
    void curvature2(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, double b, QVector<QPointF>& out,
                    int count) const;

    // --- Crossings and bearings ---

    // Crossing of the infinite lines p1p2 and p3p4; false for parallel or coincident lines
    // (out then untouched).
    bool crossPointTwoLine(QPointF p1, QPointF p2, QPointF p3, QPointF p4, QPointF& out) const;
    // Every crossing of a segment of a with a segment of b (a crossing at a shared vertex once
    // per segment pair).
    QList<QPointF> lPointTwoLine(const QList<QPointF>& a, const QList<QPointF>& b) const;
    QList<QPointF> lPointTwoLine(const QVector<QPointF>& a, const QVector<QPointF>& b) const;
    // Compass bearing of from->to: 0 up the screen, clockwise; degrees in [0, 360), radians in
    // [0, 2*pi). Points closer than 1e-4 pixels give 0.
    double calcAnge(const QPointF& from, const QPointF& to) const;
    double calcRadian(const QPointF& from, const QPointF& to) const;

    // Corners of a square of the given side (pixels) around the centre whose sides follow the
    // slope k; draw it as c1, c2, c4, c3. direction < 0 turns it by half a turn.
    void SquareVertexByCenterAndK(double cx, double cy, double side, double k, QPointF& c1, QPointF& c2, QPointF& c3,
                                  QPointF& c4, int direction) const;
    void SquareVertexByCenterAndK(QPointF center, double side, double k, QPointF& c1, QPointF& c2, QPointF& c3,
                                  QPointF& c4, int direction) const;
    // Appends the polyline's points with heights rising linearly along it from z0 to z1
    // (heights as the caller stores them; a line of no length keeps z0 inside, z1 at its end).
    void calcVecter3DListByPointList(const QList<QPointF>& points, double z0, double z1, QList<QVector3D>& out) const;

private:
    // The curve precision actually used: minDist, raised to the floor (pixels).
    static double curvePrecision(double minDist);
    // The corner list p2, c1, c2, p3 of a curve, or false when the curve reduces to p2 and p3
    // alone (appended to out) or a coordinate is NaN (nothing appended).
    bool curveControlPoints(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, double b, QList<QPointF>& out,
                            QVector<QPointF>& controls) const;
};

// The toolbox used by the whole system.
extern KOVA_NET_EXPORT GeometryTools gGeometryTools;

// The vertex-handle record and the handle operations' bodies.
#include "Proof.h"
