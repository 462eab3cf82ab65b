/*
 * Supplies the starting values and the equality tests of the 3D scene's plain records. Two
 * factories build the rows for road classes and pedestrian areas, and a third function gives the
 * bridge text that new pillar rows start with. Each comparison defined here covers every field of
 * its record, so a field added to a struct must be added to its operator as well, or a change in
 * it goes unnoticed. Floats are compared without tolerance, and lists must agree in length and
 * order. Nothing here keeps state between calls.
 */
#include "Scene3DRecords.h"

#include <QFileInfo>

#include "FileHelper.h"

// The class number is stored as given, with no check against 1 to 10.
KovaRiRoadparameter KovaRiRoadparameter::defaultRow(int roadClass)
{
    KovaRiRoadparameter row;
    row.roadClass = roadClass;
    // The values set from here on replace the member initialisers, which differ: a bare record has
    // both edge lines on, thickness 2 and type 1, so it does not equal this row.
    row.stopLine = true;
    row.leftLine = false;
    row.rightLine = false;
    // The ":/" prefix makes this a Qt resource inside the program, not a file on disk.
    row.texturePath = QStringLiteral(":/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg");
    row.subgradeThickness = 0.5f;
    row.subgradeType = 0;
    return row;
}

// The unused vector counts too: a record with a non-zero value there differs from its reloaded
// copy, where it is zero.
bool KovaRiRoadparameter::operator==(const KovaRiRoadparameter& o) const
{
    return roadClass == o.roadClass && unused == o.unused && stopLine == o.stopLine && rightLine == o.rightLine &&
           leftLine == o.leftLine && texturePath == o.texturePath && subgradeThickness == o.subgradeThickness &&
           subgradeType == o.subgradeType;
}

KovaRiPedestriansSet KovaRiPedestriansSet::defaultRow()
{
    KovaRiPedestriansSet row;
    // Below the models folder of the base folder, as the texture choosers store paths (a path
    // from the file system's root would name no file on any machine).
    const QString folder = QFileInfo(FileHelper::models3dDir()).fileName() + QStringLiteral("/材质纹理/其他贴图/");
    // Position decides the meaning, so the two empty strings must stay: they hold the first two
    // slots and keep the PedWalkWay images at indexes 2 and 3, the third and fourth textures.
    row.textures = {QString(), QString(), folder + QStringLiteral("PedWalkWay5.jpg"),
                    folder + QStringLiteral("PedWalkWay6.tif")};
    return row;
}

bool KovaRiPedestriansSet::operator==(const KovaRiPedestriansSet& o) const
{
    return pedestrianAreas == o.pedestrianAreas && barriers == o.barriers && sideWalks == o.sideWalks &&
           crossings == o.crossings && textures == o.textures;
}

bool DisplaySwitches3D::operator==(const DisplaySwitches3D& o) const
{
    return elevatedColumns == o.elevatedColumns && constructionAreas == o.constructionAreas &&
           accidentAreas == o.accidentAreas && busStops == o.busStops && tollGates == o.tollGates &&
           signalLamps == o.signalLamps && roadNetwork == o.roadNetwork && baseMap == o.baseMap &&
           backgroundStyle == o.backgroundStyle && fog == o.fog && rain == o.rain && snow == o.snow;
}

// lampIds holds its ids as floats, which are exact for whole numbers up to 16777216; beyond that,
// neighbouring ids can compare equal.
bool editedSignalLamp::operator==(const editedSignalLamp& o) const
{
    return name == o.name && position == o.position && scale == o.scale && euler == o.euler && isNew == o.isNew &&
           lampIds == o.lampIds;
}

bool FlowerbedRow::operator==(const FlowerbedRow& o) const
{
    return id == o.id && length == o.length && width == o.width && vertices == o.vertices &&
           modelLength == o.modelLength && modelWidth == o.modelWidth && modelHeight == o.modelHeight &&
           modelSpace == o.modelSpace && modelPath == o.modelPath && euler == o.euler &&
           firstHeight == o.firstHeight && secondHeight == o.secondHeight && colour == o.colour &&
           lineLength == o.lineLength && lineType == o.lineType;
}

bool DatumMarkRow::operator==(const DatumMarkRow& o) const
{
    return id == o.id && name == o.name && modelName == o.modelName && modelPath == o.modelPath &&
           position == o.position && scale == o.scale && euler == o.euler && modelLength == o.modelLength &&
           modelWidth == o.modelWidth && modelHeight == o.modelHeight;
}

// The same outline begun at another corner counts as a different surface, since points, vertices
// and triangles are compared element by element.
bool BaseSurfaceRow::operator==(const BaseSurfaceRow& o) const
{
    return id == o.id && name == o.name && triangles == o.triangles && modelName == o.modelName &&
           modelPath == o.modelPath && texturePath == o.texturePath && textureAngle == o.textureAngle &&
           textureLength == o.textureLength && textureWidth == o.textureWidth && modelLength == o.modelLength &&
           modelWidth == o.modelWidth && modelHeight == o.modelHeight && angles == o.angles &&
           centres == o.centres && faceArea == o.faceArea && distanceX == o.distanceX &&
           distanceY == o.distanceY && points == o.points && vertices == o.vertices && height == o.height;
}

QString ViableRow::defaultBridgeType()
{
    return QStringLiteral("工字型桥梁");
}

// bridgeType is compared as plain text, so a row still holding the old word "type" differs from
// one with the default text until it is translated.
bool ViableRow::operator==(const ViableRow& o) const
{
    return id == o.id && name == o.name && linkId == o.linkId && x == o.x && y == o.y && z == o.z &&
           bridgeType == o.bridgeType;
}

bool SignalModelRow::operator==(const SignalModelRow& o) const
{
    return id == o.id && ownerId == o.ownerId && name == o.name && position == o.position && angles == o.angles &&
           scale == o.scale;
}

// The order of kinds matters: 1, 2 and 2, 1 are unequal.
bool FromModelRow::operator==(const FromModelRow& o) const
{
    return id == o.id && objectKey == o.objectKey && modelPath == o.modelPath && textureFile == o.textureFile &&
           scale == o.scale && scaleX == o.scaleX && scaleY == o.scaleY && scaleZ == o.scaleZ && angle == o.angle &&
           startDistance == o.startDistance && endDistance == o.endDistance && modelDistance == o.modelDistance &&
           kinds == o.kinds && euler == o.euler;
}
