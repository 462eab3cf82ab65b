/*
 * Turns the scene's items into CSV text and writes it out. exportScene has one row builder per
 * kind walk gpScene and return its rows as one string, then passes header and rows to writeCsv, so
 * the text of all five files is complete before the first is written. The builders use gpScene
 * unchecked, which holds because exportScene calls them only when it is set. Names go through
 * field, point lists through points, and row joins the result into a line.
 */
#include "NetStructureCsv.h"

#include <QFileInfo>
#include <QSaveFile>

#include "FileHelper.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "IGraphicsRegionItem.h"
#include "KovaCsv.h"
#include "Link.h"
#include "NetItemType.h"
#include "UiStringTable.h"
#include "Vertex.h"

namespace NetStructureCsv {

namespace {

// Indexes of the file names and header lines in the UI string table.
enum CsvText {
    LinkFile = 491,
    LaneFile = 492,
    ConnectorFile = 493,
    LaneConnectorFile = 494,
    LinkHeader = 495,
    LaneHeader = 496,
    ConnectorHeader = 497,
    LaneConnectorHeader = 498,
    AreaFile = 536,
    AreaHeader = 537,
};

QString coordinate(double value)
{
    // Fixed decimals, so 12.5 becomes "12.500"; the decimal sign is a point whatever the locale,
    // so it can't be taken for the field separator.
    return QString::number(value, 'f', 3);
}

QString decimal(double value)
{
    // Six significant digits without trailing zeros: 3.50 gives "3.5", but 1234567 gives
    // "1.23457e+06".
    return QString::number(value, 'g', 6);
}

// Joins without quoting, so free text must have passed through field before it gets here.
QString row(const QStringList& fields)
{
    return fields.join(QLatin1Char(',')) + QLatin1Char('\n');
}

// Writes header and rows as one whole file; false when it could not be written.
bool writeCsv(const QString& path, const QString& header, const QString& rows)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result of write needs no check of its own: QSaveFile remembers a failure, and commit
    // then returns false and leaves a file already at path untouched.
    file.write((header + rows).toUtf8());
    return file.commit();
}

QString linkRows(double scale)
{
    QString out;
    for (GLink* link : qAsConst(gpScene->mlGLink)) {
        QList<QVector3D> inner;
        for (GVertex* vertex : qAsConst(link->mlGVertex)) {
            const QPointF at = vertex->scenePos();
            // The height comes from the vertex object, 0 when there is none; points later scales x
            // and y only.
            inner << QVector3D(float(at.x()), float(at.y()), vertex->vertex() ? float(vertex->vertex()->z) : 0.f);
        }
        out +=
            row({QString::number(link->id()), field(link->name()), decimal(link->mpLink->width()), points(inner, scale),
                 points(link->mlLeftBreakPoint3D, scale), points(link->mlRightBreakPoint3D, scale)});
    }
    return out;
}

QString laneRows(double scale)
{
    QString out;
    for (GLink* link : qAsConst(gpScene->mlGLink)) {
        for (GLane* lane : qAsConst(link->mlGLane)) {
            const QList<QPointF>* centre = lane->centerPoints();
            // A lane without centre points still gets its row, with that field empty.
            out += row({QString::number(link->id()), field(link->name()), QString::number(lane->id()),
                        decimal(lane->width(Metric)), points(centre ? *centre : QList<QPointF>(), scale),
                        points(lane->leftBreakPoints(Default), scale), points(lane->rightBreakPoints(Default), scale)});
        }
    }
    return out;
}

QString connectorRows(double scale)
{
    QString out;
    for (GConnector* connector : qAsConst(gpScene->mlGConnector))
        out += row({QString::number(connector->id()), field(connector->name()), points(connector->leftPoints(), scale),
                    points(connector->rightPoints(), scale)});
    return out;
}

QString laneConnectorRows(double scale)
{
    QString out;
    // A missing link or lane gives an empty field instead of a shorter row, so the columns after
    // it keep their place.
    const auto idOf = [](auto* item) { return item ? QString::number(item->id()) : QString(); };
    for (GConnector* connector : qAsConst(gpScene->mlGConnector)) {
        for (GLaneConnector* laneConnector : connector->gLaneConnectors())
            out += row({QString::number(connector->id()), idOf(connector->fromGLink()),
                        idOf(laneConnector->fromGLane()), idOf(connector->toGLink()), idOf(laneConnector->toGLane()),
                        points(laneConnector->centerPoints().toList(), scale)});
    }
    return out;
}

// The areas of every kind but the queue regions, kind by kind; outlines in scene pixels.
QString areaRows()
{
    QString out;
    for (IGraphicsRegionItem* area : gpScene->getAllPedestrianRegions()) {
        QGraphicsItem* item = area ? area->getItem() : nullptr;
        if (!item || item->type() == NetItemType::GStairRegionAreaType)
            continue;
        // The polygon is in the item's own coordinates; mapping it brings in the item's position
        // and any rotation.
        const QPolygonF outline = item->mapToScene(area->getPolygon());
        out += row({QString::number(area->getId()), field(area->getName()), decimal(area->getExpectSpeedFactor()),
                    decimal(area->getElevation()), area->isObstacle() ? QStringLiteral("1") : QStringLiteral("0"),
                    points(QList<QPointF>(outline.begin(), outline.end()), 1.0)});
    }
    return out;
}

} // namespace

QString field(const QString& text)
{
    return KovaCsv::field(text);
}

QString points(const QList<QPointF>& list, double factor)
{
    // With factor 0.5 the point (3, 4) becomes "(1.500 2.000)".
    QStringList parts;
    for (const QPointF& p : list)
        parts << QStringLiteral("(%1 %2)").arg(coordinate(p.x() * factor), coordinate(p.y() * factor));
    return parts.join(QLatin1Char(' '));
}

QString points(const QList<QVector3D>& list, double factor)
{
    // The factor leaves z alone: with 0.5, (3, 4, 5) becomes "(1.500 2.000 5.000)".
    QStringList parts;
    for (const QVector3D& p : list)
        parts << QStringLiteral("(%1 %2 %3)")
                     .arg(coordinate(double(p.x()) * factor), coordinate(double(p.y()) * factor),
                          coordinate(double(p.z())));
    return parts.join(QLatin1Char(' '));
}

QString exportFolder(const QDateTime& now, const QString& databaseName)
{
    QString fileName = QFileInfo(databaseName).fileName();
    // A path ending in a slash has an empty file name, and "." or ".." as a folder level would
    // name the same or the parent folder.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        fileName = QStringLiteral("_");
    return FileHelper::roadStructureDir(now.toString(QStringLiteral("yyyyMMddHHmmss")), fileName);
}

QStringList exportScene(const QString& folder, double scale)
{
    struct CsvFile
    {
        int name;
        int header;
        QString rows;
    };
    // Without a scene the files are still written, holding the header text alone.
    const bool withScene = gpScene != nullptr;
    const QList<CsvFile> files = {
        {LinkFile, LinkHeader, withScene ? linkRows(scale) : QString()},
        {LaneFile, LaneHeader, withScene ? laneRows(scale) : QString()},
        {ConnectorFile, ConnectorHeader, withScene ? connectorRows(scale) : QString()},
        {LaneConnectorFile, LaneConnectorHeader, withScene ? laneConnectorRows(scale) : QString()},
        {AreaFile, AreaHeader, withScene ? areaRows() : QString()},
    };
    QStringList failed;
    for (const CsvFile& file : files) {
        // No separator is added between folder and file name, so one of the two must bring it.
        const QString path = folder + UiStringTable[file.name] + QStringLiteral(".csv");
        // One failed file doesn't stop the ones after it.
        if (!writeCsv(path, UiStringTable[file.header], file.rows))
            failed << path;
    }
    return failed;
}

} // namespace NetStructureCsv
