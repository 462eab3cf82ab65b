/*
 * Turns requests for links and connectors into calls on the link and connector editors, and hands
 * opening and saving to the main window's file controller. The link forms first bring Metric
 * coordinates into scene pixels, then check the input, then let the editor build the GLink. The
 * width and lane-point forms go on to adjust the built link and end in finishLink, which settles
 * its name and its place in the scene. A null result tells the caller that the input was refused
 * or the editor built nothing. The network, scene and editors are globals, so the outcome depends
 * on the network open at the time of the call.
 */
#include "NetInterfaceApp.h"
#include "NetFileCommands.h"
#include "NetFileController.h"

#include <QJsonArray>
#include <QJsonObject>

#include "Configuration.h"
#include "ConnectorEditor.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLink.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "KOVA.h"
#include "Lane.h"
#include "Link.h"
#include "LinkEditor.h"
#include "Net.h"
#include "Vertex.h"

namespace {

// Metres per scene pixel of the open network.
double netScale()
{
    // The scale serves as a divisor, so a network without a configuration, or with a scale of zero
    // or below, counts as one metre per pixel.
    return gNet.config() && gNet.config()->scale > 0 ? gNet.config()->scale : 1.0;
}

// Metric input turned into scene pixels (divided by the scale, in single precision for points).
void metricToPixels(QList<QVector3D>& points, UnitOfMeasure unit)
{
    // Default and Pixel points pass through unchanged. For Metric, x, y and z are all divided: at
    // a scale of 0.5, the point (10, 20, 6) becomes (20, 40, 12).
    if (unit != Metric)
        return;
    const float scale = float(netScale());
    for (QVector3D& p : points)
        p /= scale;
}

} // namespace

NetInterfaceApp::NetInterfaceApp(KOVA* window) : mpWindow(window) {}

NetInterfaceApp::~NetInterfaceApp()
{
    mpWindow = nullptr;
}

void NetInterfaceApp::openNetFle(QString filePath)
{
    // The window's opening and saving are its file controller's.
    if (mpWindow)
        mpWindow->netFiles().openFileByPath(filePath);
}

bool NetInterfaceApp::saveRoadNet()
{
    if (!mpWindow)
        return false;
    // The result is read from a shared record of the last save, so no other save may come between
    // this call and the return.
    mpWindow->netFiles().saveNetData(false);
    // The real outcome of that save: true only when the network was written.
    return NetFileCommands::lastSaveOutcome().saved;
}

void NetInterfaceApp::setSceneSize(double, double, UnitOfMeasure)
{
    if (gpScene)
        gpScene->setSceneRectByConfig();
    if (mpWindow)
        mpWindow->zoomFullExtent();
}

ILink* NetInterfaceApp::createLink(QList<QPointF> lCenterPoint, int laneCount, QString linkName, bool bAddToScene,
                                   UnitOfMeasure unit)
{
    QList<QVector3D> points;
    // Plane points get elevation 0, which lets this form use the same conversion and editor call
    // as the 3D forms.
    for (const QPointF& p : lCenterPoint)
        points.append(QVector3D(float(p.x()), float(p.y()), 0));
    metricToPixels(points, unit);
    if (points.size() < 2 || !gpLinkEditor)
        return nullptr;
    // The widths are already metres, as the editor expects, so they are not scaled whatever the
    // unit. A lane count of 3 gives 3.5, 3.5, 3.5; a negative count is raised to 0, because a
    // vector cannot have a negative size.
    const QList<double> widths = QVector<double>(qMax(laneCount, 0), 3.5).toList();
    GLink* link = gpLinkEditor->createGLink(linkName, points, widths, bAddToScene, false);
    return link;
}

ILink* NetInterfaceApp::createLink3DWithLanesWidth(QList<QVector3D> lCenterV3, QList<double> lLaneWidth,
                                                   QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    return createWithWidths(lCenterV3, lLaneWidth, linkName, bAddToScene, unit, true);
}

ILink* NetInterfaceApp::createLink3DWithLaneWidth(QList<QVector3D> lCenterV3, QList<double> lLaneWidth,
                                                  QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    return createWithWidths(lCenterV3, lLaneWidth, linkName, bAddToScene, unit, false);
}

ILink* NetInterfaceApp::createWithWidths(QList<QVector3D> points, QList<double> widths, QString name, bool addToScene,
                                         UnitOfMeasure unit, bool jsonPoints)
{
    const double scale = netScale();
    metricToPixels(points, unit);
    // Metric widths go to pixels here and back to metres below, so that both kinds of input meet
    // in one unit: at a scale of 0.5, 3.5 m becomes 7 and then 3.5 again, while a pixel width of 7
    // only takes the second step and also ends as 3.5 m.
    if (unit == Metric)
        for (double& w : widths)
            w /= scale;
    // Checked before the editor is called, so a refused request leaves no half-built link behind.
    if (points.size() < 2 || widths.isEmpty() || !gpLinkEditor)
        return nullptr;
    // The editor takes metres.
    for (double& w : widths)
        w *= scale;
    GLink* link = gpLinkEditor->createGLink(name, points, widths, addToScene, jsonPoints);
    if (!link)
        return nullptr;

    // The points' elevations reach the vertices and every lane whose break points match them.
    const int n = link->mpLink->mlVertex.size();
    // Collects new break points for reBuildGLanes. The editor has already placed the lanes in the
    // plane; only the elevations are replaced.
    QList<LanePoints> lanes;
    for (GLane* lane : qAsConst(link->mlGLane)) {
        QList<QVector3D> center = lane->centerBreakPoint3Ds();
        const QList<QVector3D> left = lane->leftBreakPoint3Ds();
        const QList<QVector3D> right = lane->rightBreakPoint3Ds();
        // One index runs through the vertices, the given points and the three break point lists,
        // so each must have at least n entries. With 5 vertices, a lane with 6 centre break points
        // is left out of the list. If more points than vertices were given, the first n elevations
        // are used.
        if (center.size() != n || left.size() != n || right.size() != n || n > points.size())
            continue;
        QList<QVector3D> newLeft;
        QList<QVector3D> newRight;
        for (int i = 0; i < n; ++i) {
            // For Metric input this elevation has already been divided by the scale along with x
            // and y. Each matching lane writes the same value to the vertex, so the repetition
            // does no harm.
            const float z = points.at(i).z();
            link->mpLink->mlVertex.at(i)->z = double(z);
            center[i].setZ(z);
            newLeft.append(QVector3D(left.at(i).x(), left.at(i).y(), z));
            newRight.append(QVector3D(right.at(i).x(), right.at(i).y(), z));
        }
        lanes.append({{QStringLiteral("center"), center},
                      {QStringLiteral("left"), newLeft},
                      {QStringLiteral("right"), newRight}});
    }
    // Runs after the loop because it needs the lists of the matching lanes together, and before
    // finishLink, which may take the link off the scene.
    link->reBuildGLanes(lanes);
    return finishLink(link, name, addToScene);
}

ILink* NetInterfaceApp::createLink3DWithLanePoints(QList<QVector3D> lCenterLineV3, QList<LanePoints> lanesWithPoints,
                                                   QString linkName, bool bAddToScene, UnitOfMeasure unit)
{
    metricToPixels(lCenterLineV3, unit);
    // Each lane maps a key to a list of points. The loop works on references, so the lists are
    // converted in place and match the centre line's unit.
    for (LanePoints& lane : lanesWithPoints)
        for (auto it = lane.begin(); it != lane.end(); ++it)
            metricToPixels(it.value(), unit);
    if (lCenterLineV3.size() < 2 || lanesWithPoints.isEmpty() || !gpLinkEditor)
        return nullptr;
    // The centre line is measured again after this call, so that one left with fewer than two
    // points never reaches the editor.
    checkBreakPointsForCreateGLink(lCenterLineV3, lanesWithPoints);
    if (lCenterLineV3.size() < 2)
        return nullptr;
    // Every list of every lane (maps in order, keys in order) has the length of the first
    // list that has points.
    int reference = -1;
    // Lengths 4, 4, 4 pass, while 4, 4, 5 end the call before anything is built. The reference
    // length carries over from lane to lane, so lanes must agree with each other as well as within
    // themselves.
    for (const LanePoints& lane : qAsConst(lanesWithPoints)) {
        for (auto it = lane.cbegin(); it != lane.cend(); ++it) {
            if (reference < 0) {
                if (!it.value().isEmpty())
                    reference = it.value().size();
                continue;
            }
            if (it.value().size() != reference)
                return nullptr;
        }
    }
    GLink* link = gpLinkEditor->createGLink(linkName, lCenterLineV3, lanesWithPoints, bAddToScene);
    if (!link)
        return nullptr;
    // The record's centre line is written from the vertices the editor made, not from the caller's
    // points, so it describes the link as built, in scene coordinates.
    QJsonArray data;
    for (GVertex* vertex : qAsConst(link->mlGVertex))
        data.append(QJsonObject{{QStringLiteral("x"), vertex->pos().x()},
                                {QStringLiteral("y"), vertex->pos().y()},
                                {QStringLiteral("z"), vertex->zValue()}});
    Link* record = link->mpLink;
    record->centerLinePointsJson = QJsonObject{{QStringLiteral("data"), data}};
    // The link's left edge comes from the last lane and its right edge from the first, so this
    // relies on mlLane running from right to left. The test is needed because first() and last()
    // require a non-empty list.
    if (!record->mlLane.isEmpty()) {
        record->leftBreakPointsJson = record->mlLane.last()->leftBreakPointsJson;
        record->rightBreakPointsJson = record->mlLane.first()->rightBreakPointsJson;
    }
    return finishLink(link, linkName, bAddToScene);
}

ILink* NetInterfaceApp::finishLink(GLink* link, QString name, bool addToScene)
{
    // An unnamed link is called by its number: link 12 becomes "12". This has to wait until the
    // editor has built the link, since the ID comes from its record.
    if (name.isEmpty())
        name = QString::number(link->mpLink->linkID);
    link->mpLink->linkName = name;
    // The editor was given the same flag and may have kept the link out already, hence the
    // membership test before removal.
    if (!addToScene && gpScene && gpScene->mlGLink.contains(link))
        gpScene->removeGLink(link, nullptr, false, false); // a script is not asked to confirm
    return link;
}

IConnector* NetInterfaceApp::createConnector(long fromLinkId, long toLinkId, QList<int> lFromLaneNumber,
                                             QList<int> lToLaneNumber, QString connName, bool bAddToScene)
{
    if (!gpScene || !gpConnectorEditor)
        return nullptr;
    // Both ends are looked up in the scene, so a link that is not there cannot be connected and
    // the call returns null.
    GLink* from = gpScene->findGLinkByLinkID(fromLinkId);
    GLink* to = gpScene->findGLinkByLinkID(toLinkId);
    if (!from || !to)
        return nullptr;
    GConnector* connector = gpConnectorEditor->buildGConnector(from, to, lFromLaneNumber, lToLaneNumber, true);
    if (!connector)
        return nullptr;
    // An unnamed connector is called after its links: from 3 to 7 gives "3-7".
    if (connName.isEmpty())
        connName = QStringLiteral("%1-%2").arg(fromLinkId).arg(toLinkId);
    connector->setName(connName);
    if (!bAddToScene)
        gpScene->removeItem(connector); // not drawn; still the network's, never parked as removed
    return connector;
}
