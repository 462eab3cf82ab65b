#include "GConnector.h"

#include <QGraphicsScene>
#include <QPainterPath>

#include <algorithm>

#include "CenterLineQueries.h"
#include "Connector.h"
#include "CustomerNet.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "LaneConnector.h"
#include "Link.h"
#include "NetCallees.h"
#include "NetUnits.h"
#include "PointColumns.h"
#include "SceneRemovalSupport.h"
#include "Vertex.h"

namespace {
// A line computed anew kept without the room its computation left over (its points were
// inserted one by one): a large network keeps tens of thousands of connector lines.
void keepLine(QVector<QPointF>& kept, QVector<QPointF>&& computed)
{
    kept = std::move(computed);
    kept.squeeze();
}
} // namespace

GConnector::GConnector(Connector* connector, GLink* from, GLink* to) : GConnector(connector, from, to, true) {}

GConnector::GConnector(Connector* connector, GLink* from, GLink* to, bool computeCurves)
    : mpConnector(connector), mpFromGLink(from), mpToGLink(to)
{
    setFlags(ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    mpCustomerNet = NetCallees::pluginNet();
    if (from && !from->mlGVertex.isEmpty() && from->mlGVertex.last()->vertex())
        setZValue(from->mlGVertex.last()->vertex()->z);
    if (computeCurves || mpCustomerNet) {
        adjust();
        return;
    }
    // adjust() of a connector without lane connectors: the curves (computeBuildCurves), the
    // length (none yet) and a re-fit that adjustAfterBuild() does again once the lines exist.
    mbCurvesPending = true;
    calculateLength();
}

GConnector::GConnector(Connector* connector, Link* from, Link* to)
    : GConnector(connector, gpScene && from ? gpScene->findGLinkByLinkID(from->linkID) : nullptr,
                 gpScene && to ? gpScene->findGLinkByLinkID(to->linkID) : nullptr)
{}

GConnector::~GConnector()
{
    mpConnector = nullptr;
    mpFromGLink = nullptr;
    mpToGLink = nullptr;
    mlGLaneConnector.clear();
}

GConnector* GConnector::iToGConnector(IConnector* connector)
{
    return connector ? dynamic_cast<GConnector*>(connector) : nullptr;
}

// --- Geometry ---

void GConnector::curveEnds(const QList<QPointF>& from, const QList<QPointF>& to, QPointF& p1, QPointF& p2, QPointF& p3,
                           QPointF& p4)
{
    const double near = NetUnits::metresToPixels(0.001);
    const int n = from.size();
    p2 = from.last();
    p1 = n >= 2 ? from.at(n - 2) : p2;
    if (n >= 4 && gGeometryTools.distanceTwoPoint(p1, p2) < near)
        p1 = from.at(n - 3);
    p3 = to.first();
    p4 = to.size() >= 2 ? to.at(1) : p3;
    if (to.size() >= 4 && gGeometryTools.distanceTwoPoint(p4, p3) < near)
        p4 = to.at(2);
}

void GConnector::calculateCenterPoint()
{
    calculateCenterPoint(true);
}

void GConnector::calculateCenterPoint(bool countFromLaneConnector)
{
    QVector<QPointF> out;
    computeCenterLine(out, countFromLaneConnector);
    keepLine(mlCenterPoint, std::move(out));
}

void GConnector::computeCenterLine(QVector<QPointF>& out, bool countFromLaneConnector)
{
    if (!mpFromGLink || !mpToGLink || mpFromGLink->mlCenterPoint.isEmpty() || mpToGLink->mlCenterPoint.isEmpty())
        return;
    QPointF p1, p2, p3, p4;
    curveEnds(mpFromGLink->mlCenterPoint, mpToGLink->mlCenterPoint, p1, p2, p3, p4);
    const double chord = gGeometryTools.distanceTwoPoint(p2, p3);
    const bool extended = mpConnector->ext1 > 0 || mpConnector->ext2 > 0;
    double e1 = chord * (extended ? mpConnector->ext1 : kControlShare);
    double e2 = chord * (extended ? mpConnector->ext2 : kControlShare);
    if (countFromLaneConnector && !mlGLaneConnector.isEmpty() &&
        !mlGLaneConnector.first()->laneConnectorRecord()->centerLinePointsJson.isEmpty()) {
        // Stored lane connector lines fix the point count of the connector's own curve.
        gGeometryTools.curvature2(p1, p2, p3, p4, e1, e2, out, mlGLaneConnector.first()->centerPoints().size());
        return;
    }
    if (chord < NetUnits::metresToPixels(1e-6)) {
        out = {p2, p3};
        return;
    }
    double precision = NetUnits::metresToPixels(1);
    if (mpCustomerNet) {
        double a = e1, b = e2, p = precision;
        if (mpCustomerNet->curvaturePrecision(Type, id(), a, b, p)) {
            e1 = a;
            e2 = b;
            precision = p;
        }
    }
    if (extended)
        gGeometryTools.curvature2(p1, p2, p3, p4, e1, e2, out, mpConnector->extSize);
    else
        gGeometryTools.curvature(p1, p2, p3, p4, e1, e2, out, precision);
    if (out.size() < 2)
        out = {p2, p3};
}

void GConnector::calculateBorder(bool left)
{
    QVector<QPointF> out;
    borderPoints(left, out);
    keepLine(left ? mlLeftBreakPoint : mlRightBreakPoint, std::move(out));
}

void GConnector::borderPoints(bool left, QVector<QPointF>& out) const
{
    const QJsonObject& stored = left ? mpConnector->leftBreakPointsJson : mpConnector->rightBreakPointsJson;
    if (!stored.isEmpty()) {
        QList<QPointF> read;
        PointColumns::read(stored, &read, nullptr);
        out += read.toVector();
        return;
    }
    if (!mpFromGLink || !mpToGLink)
        return;
    const QList<QPointF>& fromSide = left ? mpFromGLink->mlLeftBreakPoint : mpFromGLink->mlRightBreakPoint;
    const QList<QPointF>& toSide = left ? mpToGLink->mlLeftBreakPoint : mpToGLink->mlRightBreakPoint;
    if (fromSide.isEmpty() || toSide.isEmpty() || mpFromGLink->mlLeftBreakPoint.isEmpty() ||
        mpToGLink->mlLeftBreakPoint.isEmpty() || mpFromGLink->mlRightBreakPoint.isEmpty() ||
        mpToGLink->mlRightBreakPoint.isEmpty())
        return;
    QPointF p1, p2, p3, p4;
    curveEnds(fromSide, toSide, p1, p2, p3, p4);
    const double leftChord =
        gGeometryTools.distanceTwoPoint(mpFromGLink->mlLeftBreakPoint.last(), mpToGLink->mlLeftBreakPoint.first());
    const double rightChord =
        gGeometryTools.distanceTwoPoint(mpFromGLink->mlRightBreakPoint.last(), mpToGLink->mlRightBreakPoint.first());
    const double shortChord = NetUnits::metresToPixels(0.1);
    if (gGeometryTools.distanceTwoPoint(p2, p3) < NetUnits::metresToPixels(1e-6) || leftChord < shortChord ||
        rightChord < shortChord) {
        out = {p2, p3};
        return;
    }
    // Both sides bend with the left chord's legs, as the connector always has.
    if (mpConnector->ext1 > 0 || mpConnector->ext2 > 0)
        gGeometryTools.curvature2(p1, p2, p3, p4, leftChord * mpConnector->ext1, leftChord * mpConnector->ext2, out,
                                  mpConnector->extSize);
    else
        gGeometryTools.curvature(p1, p2, p3, p4, kControlShare * leftChord, kControlShare * leftChord, out, 1.0);
    if (out.size() < 2)
        out = {p2, p3};
}

void GConnector::calculateLeftBreakPoints()
{
    calculateBorder(true);
}

void GConnector::calculateRightBreakPoints()
{
    calculateBorder(false);
}

void GConnector::calculateLength()
{
    double longest = 0;
    for (GLaneConnector* glc : mlGLaneConnector)
        longest = std::max(longest, glc->length(Default));
    mrLength = longest;
    mpConnector->length = longest;
}

void GConnector::calcPolygon()
{
    // The outline is made of the two borders alone, and only here: while both are still the
    // very lists it was made of, it stands. A border made anew never shares the storage of
    // the copies kept below, which hold on to the old one.
    if (mbOutlineMade && mlRightBreakPoint.isSharedWith(mOutlineRight) && mlLeftBreakPoint.isSharedWith(mOutlineLeft))
        return;
    mOutlineRight = mlRightBreakPoint;
    mOutlineLeft = mlLeftBreakPoint;
    mbOutlineMade = true;
    QPolygonF outline = CenterLineQueries::outline(mlRightBreakPoint, mlLeftBreakPoint);
    // The same points keep the outline's storage: the junction's area holds the outlines its own
    // is the union of, and a copy made anew would stand beside the one it holds.
    if (!CenterLineQueries::samePoints(outline, mPolygon))
        mPolygon = std::move(outline);
}

void GConnector::adjust()
{
    calculateCenterPoint();
    calculateLeftBreakPoints();
    calculateRightBreakPoints();
    for (GLaneConnector* glc : mlGLaneConnector)
        glc->adjust();
    finishRefit();
}

void GConnector::finishRefit()
{
    calculateLength();
    calcPolygon();
    adjustLampsAndDetectors();
    refitReduceSpeedAreas();
    adjustCustObjects();
    // The whole scene is redrawn; its rectangle is not asked for (without a fixed one the
    // toolkit would measure every item of the scene for it, at each connector).
    if (QGraphicsScene* s = scene())
        s->update();
    prepareGeometryChange();
}

void GConnector::computeBuildCurves()
{
    calculateCenterPoint(false);
    calculateLeftBreakPoints();
    calculateRightBreakPoints();
    mbCurvesPending = false;
}

void GConnector::adjustAfterBuild()
{
    // The borders depend on the two links and the record only, as at construction. A lane
    // connector depends on this connector only through the point counts of its centre line
    // and borders; only the centre line's may change here, as its count may follow the first
    // lane connector's stored points now that the lane connectors exist.
    finishAfterBuild(refitCentreAfterBuild());
}

int GConnector::refitCentreAfterBuild()
{
    const int centerPoints = mlCenterPoint.size();
    calculateCenterPoint();
    return centerPoints;
}

void GConnector::finishAfterBuild(int centerPointsBefore)
{
    const bool recompute = mlCenterPoint.size() != centerPointsBefore;
    for (GLaneConnector* glc : mlGLaneConnector) {
        if (recompute)
            glc->adjust();
        else
            glc->geometryRefitted();
    }
    finishRefit();
}

GLaneConnector* GConnector::createGLaneConnector(LaneConnector* record, bool computeLines)
{
    GLaneConnector* glc = new GLaneConnector(this, record, computeLines);
    if (glc->fromGLane() && glc->toGLane())
        return glc;
    delete glc;
    return nullptr;
}

void GConnector::buildGLaneConnectors()
{
    buildGLaneConnectors(true);
}

void GConnector::buildGLaneConnectors(bool computeLines)
{
    for (GLaneConnector* glc : mlGLaneConnector) {
        glc->setParentItem(nullptr);
        if (gpScene) {
            gpScene->removeItem(glc);
            gpScene->mlGLaneConnector.removeAll(glc);
            scene_removal::retire(gpScene->mlRemovedGLaneConnector, glc);
        } else {
            delete glc;
        }
    }
    mlGLaneConnector.clear();
    const QList<LaneConnector*> records = mpConnector->mlLaneConnector;
    for (LaneConnector* record : records) {
        if (GLaneConnector* glc = createGLaneConnector(record, computeLines)) {
            mlGLaneConnector.append(glc);
            // Made just now: not on the scene's list yet (a search of the list for it made
            // loading a large network quadratic).
            if (gpScene)
                gpScene->mlGLaneConnector.append(glc);
        } else {
            // The connector record owns its lane connector records: a dropped one goes.
            mpConnector->mlLaneConnector.removeOne(record);
            delete record;
        }
    }
    // Without the lines the lengths are not known yet; adjustAfterBuild() takes them.
    if (computeLines)
        calculateLength();
}

void GConnector::reBuildGLaneConnectors(QList<QMap<QString, QList<QVector3D>>> points)
{
    if (points.size() != mlGLaneConnector.size())
        return;
    for (int i = 0; i < points.size(); ++i) {
        LaneConnector* record = mlGLaneConnector.at(i)->laneConnectorRecord();
        record->centerLinePointsJson = QJsonObject();
        record->leftBreakPointsJson = QJsonObject();
        record->rightBreakPointsJson = QJsonObject();
        mlGLaneConnector.at(i)->reBuildPoints(points.at(i));
    }
}

void GConnector::setLaneConnectorOtherAtrrs(QList<QJsonObject> lAttrs)
{
    if (lAttrs.size() != mlGLaneConnector.size())
        return;
    for (int i = 0; i < lAttrs.size(); ++i)
        mlGLaneConnector.at(i)->setOtherAttr(lAttrs.at(i));
}

// --- Item ---

QRectF GConnector::boundingRect() const
{
    const double m = NetUnits::metresToPixels(1);
    return outlineBounds().normalized().adjusted(-m, -m, m, m);
}

QRectF GConnector::outlineBounds() const
{
    // The path shape() makes holds the outline's points as they are after a first point the
    // path takes only when finite, and its bounds are their minima and maxima, as the
    // outline's own: asked for every connector near a junction being joined, the path is
    // built only when the first point would not be taken.
    if (!mPolygon.isEmpty() && qIsFinite(mPolygon.first().x()) && qIsFinite(mPolygon.first().y()))
        return mPolygon.boundingRect();
    return shape().boundingRect();
}

QPainterPath GConnector::shape() const
{
    QPainterPath path;
    path.addPolygon(mPolygon);
    path.closeSubpath();
    return path;
}

// --- ISection / IConnector ---

long GConnector::sectionId()
{
    return id() + 10000000;
}

long GConnector::id()
{
    return mpConnector->connID;
}

QString GConnector::name()
{
    return mpConnector->connName;
}

void GConnector::setName(QString name)
{
    mpConnector->connName = name;
}

double GConnector::v3z(UnitOfMeasure unit)
{
    return NetUnits::toUnit(zValue(), unit);
}

double GConnector::length(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mrLength, unit);
}

QList<ILaneObject*> GConnector::laneObjects()
{
    QList<ILaneObject*> out;
    for (GLaneConnector* glc : mlGLaneConnector)
        out.append(glc);
    return out;
}

ISection* GConnector::fromSection(long)
{
    return mpFromGLink;
}

ISection* GConnector::toSection(long)
{
    return mpToGLink;
}

void GConnector::setOtherAttr(QJsonObject otherAttr)
{
    if (!otherAttr.isEmpty())
        mpConnector->otherAttrsJson = otherAttr;
}

ILink* GConnector::fromLink()
{
    return mpFromGLink;
}

ILink* GConnector::toLink()
{
    return mpToGLink;
}

double GConnector::limitSpeed(UnitOfMeasure)
{
    return mpFromGLink ? mpFromGLink->mpLink->limitSpeed : 0;
}

double GConnector::minSpeed(UnitOfMeasure)
{
    return mpFromGLink ? mpFromGLink->mpLink->minSpeed : 0;
}

QList<ILaneConnector*> GConnector::laneConnectors()
{
    QList<ILaneConnector*> out;
    for (GLaneConnector* glc : mlGLaneConnector)
        out.append(glc);
    return out;
}
