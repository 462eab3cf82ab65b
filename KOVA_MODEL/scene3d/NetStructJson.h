// The road network of the open scene as JSON for 3D use: ready-made triangle meshes of links,
// lanes, separation lines, connectors and connector areas, and the placement of guide arrows.
// Every vertex is {"x": scene x, "y": height, "z": scene y}, all in scene pixels; the network
// scale (metres per pixel) goes beside the meshes as "SCALE" where a reader needs metres.
// Stateless: each call walks the scene afresh and changes nothing (GUI thread, or any thread
// while the scene stands still).
#pragma once
#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include "KovaModelGlobal.h"

class GLink;
class GraphicsScene;

class KOVA_MODEL_EXPORT NetStructJson
{
public:
    // scale: metres per scene pixel (the dash and gap lengths of the separation lines are metres).
    explicit NetStructJson(const GraphicsScene* scene, double scale);

    // {"linkCount", "links": [{"linkId", "linkName", "linkWidth", mesh, "laneCount", "lanes",
    //  "sepaLineCount", "sepaLines"}]} in the scene's link order.
    QJsonObject links() const;
    // Adds "laneCount" and "lanes" ({"laneNumber", "laneWidth", mesh} per lane) to object.
    void addLanes(GLink* link, QJsonObject& object) const;
    // Adds "sepaLineCount" and "sepaLines" (one mesh per dash and end piece) to object.
    void addSeparationLines(GLink* link, QJsonObject& object) const;
    // {"connCount", "connectors": [{"connId", "connName", mesh}]}; connector vertices carry "id".
    QJsonObject connectors() const;
    // {"connAreaCount", "connAreas": [mesh]}: one fan per area of two or more connectors.
    QJsonObject connectorAreas() const;
    // {"GuideArrow": [{"type", "outV3_x", "outV3_y", "outV3_z", "er_x", "er_y", "er_z"}]}; an
    // arrow whose place cannot be found on its lane is left out.
    QJsonObject guideArrows() const;

    // What a write of the network-structure files into one folder came to.
    struct FilesOutcome
    {
        QString folder;
        QStringList failed; // full paths of the files that could not be written
    };
    // Writes "路段", "连接段", "面域" (the links, connectors and connector areas, compact), "信号灯"
    // (the connector areas again: no lamp JSON exists) and "路网" ({"SCALE", "LINK", "CONNECTOR"},
    // indented), each ".json" file whole or not at all; a file that fails leaves the others be.
    FilesOutcome writeFiles(const QString& folder) const;

    // The (left, right) border indices a connector's mesh pairs, in order: every index of the
    // shorter border, the longer one's sampled evenly and ending at its last point; none below
    // two points on either side.
    static QVector<QPair<int, int>> connectorPairs(int left, int right);
    // The name of the guide-arrow type, empty for a code outside 0..9.
    static QString arrowTypeName(int type);

private:
    const GraphicsScene* mpScene;
    double mScale; // metres per pixel, > 0
};
