/*
 * Copies the 3D scene settings between a Scene3DState in memory and its database tables. The load
 * reads whole tables into the state and creates none; the save makes missing tables, empties each
 * one and writes the state back row by row. The creation texts, the reads by column position and
 * the lists of bound values depend on the same column order, so they have to change together.
 * Point lists and kind lists travel as text through paired write and read functions. A refused row
 * is logged, recorded in DbFailureList and left out, and the save goes on with the next one.
 */
#include "Scene3DTables.h"

#include <QObject>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "DbFailureList.h"
#include "DbPointList.h"
#include "DbSchemaProbe.h"
#include "NetworkLayout.h"

namespace {

QString number6(double value)
{
    // Six significant digits, not six decimals: 0.1234567 gives 0.123457 and 1234567 gives
    // 1.23457e+06. QString::number ignores the user's locale, so the decimal sign stays a point
    // and cannot be mistaken for the comma that separates coordinates.
    return QString::number(value, 'g', 6);
}

// A byte-list column is declared not null: an empty list is written as empty text, not as null.
QVariant byteColumn(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(bytes);
}

// The variant may hold text or bytes, depending on how the value was stored. toByteArray accepts
// both and turns text into UTF-8, so the empty text written by byteColumn comes back as an empty
// list.
QByteArray bytesOf(const QVariant& value)
{
    return value.toByteArray();
}

// Unset texts (a path an editor left null) are written as empty text: every text column but the
// edited lamps' is declared not null, and a null would make the database refuse the whole row.
QVariant bindable(const QVariant& value)
{
    // isNull, not isEmpty: an empty text that is not null already satisfies the column and passes
    // through unchanged.
    if (value.type() == QVariant::String && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    return value;
}

// Placeholders are filled by position, so the values must stand in the order of the column list in
// the statement. Swapping two of them raises no error when their types agree; it just stores each
// in the other's column.
void bindAll(QSqlQuery& query, const QVariantList& values)
{
    for (const QVariant& value : values)
        query.addBindValue(bindable(value));
}

bool truthy(const QVariant& value)
{
    // Any non-zero number counts as true, so both 1 and -1 do. Null, a missing column or text that
    // is not a number converts to 0 and reads as false.
    return value.toLongLong() != 0;
}

void logFailure(const char* message, const QSqlQuery& query)
{
    spdlog::warn("{} {}", message, query.lastError().text().toStdString());
}

// A number that is not finite (or a point list holding one) would be written as a text no load
// reads back as the number: the row is refused instead.
bool finiteSceneValue(const QVariant& value)
{
    // The cast to int is needed because QVariant::Type has no enumerator for float, while a
    // variant built from a float reports QMetaType::Float.
    switch (int(value.type())) {
    case QMetaType::Double:
    case QMetaType::Float:
        return std::isfinite(value.toDouble());
    // Point lists are already text here, and number6 spells a bad coordinate as nan or inf, so a
    // search finds it. Other texts are QString and take the default branch, which lets a path such
    // as info.obj through.
    case QMetaType::QByteArray: {
        const QByteArray text = value.toByteArray().toLower();
        return !text.contains("nan") && !text.contains("inf");
    }
    default:
        return true;
    }
}

// Runs a prepared statement with its named values; a refusal is logged and recorded in the
// database layer's failure list.
bool insertRow(QSqlDatabase& db, const QString& statement, const QVariantList& values, const char* message)
{
    // Checked before any query exists, so one bad value costs the whole row and the database never
    // sees it.
    if (!std::all_of(values.cbegin(), values.cend(), finiteSceneValue)) {
        // The table name for the message is cut out of the statement itself: from "INSERT INTO
        // Flowerbed(FlowerbedId, ..." the word match stops at the bracket and yields Flowerbed.
        // Statements passed here therefore need the form INSERT INTO name.
        const QString table = QRegularExpression(QStringLiteral("INTO\\s+(\\w+)")).match(statement).captured(1);
        const QString text = QObject::tr("表 %1 的一行含有不是有限数的值，未写入").arg(table);
        spdlog::warn("{} {}", message, text.toStdString());
        DbFailureList::add(CallDbResult(QString(), 0, text));
        return false;
    }
    // A new query is prepared for each row, so no bound value or error from an earlier row can
    // carry over.
    QSqlQuery query(db);
    if (!query.prepare(statement)) {
        logFailure(message, query);
        DbFailureList::validateQuery(query);
        return false;
    }
    bindAll(query, values);
    if (query.exec())
        return true;
    logFailure(message, query);
    DbFailureList::validateQuery(query);
    return false;
}

// "SELECT * FROM table": every row as a record, an empty list when the statement fails. A table
// the file lacks reads as empty (ok): the load makes nothing in the file, the save makes the table.
QList<QSqlRecord> readAll(QSqlDatabase& db, const QString& table, bool* ok = nullptr)
{
    QList<QSqlRecord> rows;
    if (!DbSchemaProbe::tableExists(db, table)) {
        if (ok)
            *ok = true;
        return rows;
    }
    const QString statement = QStringLiteral("SELECT * FROM %1").arg(table);
    QSqlQuery query(db);
    const bool ran = query.exec(statement);
    // Tells a failed statement from a table without rows, since both return an empty list. Callers
    // that pass no pointer treat the two alike.
    if (ok)
        *ok = ran;
    if (!ran)
        return rows;
    while (query.next())
        rows.append(query.record());
    return rows;
}

// f, i and s read by column name, so the order of columns in the table does not matter to them. A
// column the record lacks gives an invalid variant, which becomes 0 or an empty text instead of an
// error.
float f(const QSqlRecord& row, const char* column)
{
    return row.value(QLatin1String(column)).toFloat();
}
int i(const QSqlRecord& row, const char* column)
{
    return row.value(QLatin1String(column)).toInt();
}
QString s(const QSqlRecord& row, const char* column)
{
    return row.value(QLatin1String(column)).toString();
}
// Reads by position: the index counts from 0 in the order of the create statement, so a column
// inserted in the middle of such a table shifts every later index.
float fAt(const QSqlRecord& row, int index)
{
    return row.value(index).toFloat();
}

// Used by both the SELECT and the INSERT. The order fixes indices 0 to 6 in loadRoadParameters and
// the order of roadParameterValues.
const QString kRoadParameterColumns =
    QStringLiteral("Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType");

QString roadParameterTable(const QString& table)
{
    return QStringLiteral("create table IF NOT EXISTS %1 (Type Bigint not null, BstopLine Bigint not null, "
                          "BleftLine Bigint not null, BrightLine Bigint not null, LinkTextTure Varchar(255) not "
                          "null, SubgradeThickness Float not null, SubgradeType Float not null)")
        .arg(table);
}

// Flags are turned into int so that they are bound as 0 or 1 for the Bigint columns, which truthy
// reads back.
QVariantList roadParameterValues(const KovaRiRoadparameter& p)
{
    return {p.roadClass, int(p.stopLine), int(p.leftLine), int(p.rightLine), p.texturePath,
            p.subgradeThickness, p.subgradeType};
}

QString roadParameterInsert(const QString& table)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(table, kRoadParameterColumns);
}

// Steps of the load for OpenGlLink and OpenGlConnector: the ten default rows for an empty or
// missing table (in memory: the save writes them), else the table's rows.
void loadRoadParameters(QSqlDatabase& db, const QString& table, QList<KovaRiRoadparameter>& list)
{
    const std::string name = table.toStdString();
    QSqlQuery query(db);
    // Stays 0 when the table is missing and also when the count fails, so both cases end in the
    // default rows below.
    int count = 0;
    if (!DbSchemaProbe::tableExists(db, table))
        count = 0;
    else if (query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) && query.next())
        count = query.value(0).toInt();
    else
        spdlog::warn("Error counting rows in {}: {}", name, query.lastError().text().toStdString());
    if (count < 1) {
        list.clear();
        // Road classes run from 1 to 10 inclusive, one default row for each.
        for (int roadClass = 1; roadClass <= 10; ++roadClass)
            list.append(KovaRiRoadparameter::defaultRow(roadClass));
        return;
    }
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2").arg(kRoadParameterColumns, table))) {
        spdlog::warn("Error reading from {}: {}", name, query.lastError().text().toStdString());
        // Returns before the list is cleared, so when the count works but this read fails, the
        // list keeps what it held before the load.
        return;
    }
    list.clear();
    while (query.next()) {
        KovaRiRoadparameter p;
        p.roadClass = query.value(0).toInt();
        p.stopLine = truthy(query.value(1));
        p.leftLine = truthy(query.value(2));
        p.rightLine = truthy(query.value(3));
        p.texturePath = query.value(4).toString();
        p.subgradeThickness = query.value(5).toFloat();
        p.subgradeType = query.value(6).toInt();
        list.append(p);
    }
}

// Twelve values in the order of the columns in kSwitchInsert. backgroundStyle is a number among
// flags and goes in as it is.
QVariantList switchValues(const DisplaySwitches3D& o)
{
    return {int(o.elevatedColumns), int(o.constructionAreas), int(o.accidentAreas), int(o.busStops),
            int(o.tollGates),       int(o.signalLamps),       int(o.fog),           int(o.rain),
            int(o.snow),            o.backgroundStyle,        int(o.roadNetwork),   int(o.baseMap)};
}

const QString kSwitchInsert = QStringLiteral(
    "INSERT INTO OpenGlOther (BelevatedColumn, BconstructionArea, BaccidentArea, BbusStop, BtollGate, BsignalLight, "
    "WeatherSetting_Fog, WeatherSetting_Rain, WeatherSetting_Snow, BackgroundStyle, RoadNetworkSetting, SetBasemap) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

QVariantList pedestrianValues(const KovaRiPedestriansSet& p)
{
    QVariantList values{int(p.pedestrianAreas), int(p.barriers), int(p.sideWalks), int(p.crossings)};
    // The table has exactly four texture columns. With two textures the third and fourth values
    // are null strings, which bindable turns into empty text; a fifth texture would not be
    // written.
    for (int k = 0; k < 4; ++k)
        values << (k < p.textures.size() ? p.textures.at(k) : QString());
    return values;
}

const QString kPedestrianInsert =
    QStringLiteral("INSERT INTO Ped3DTexture (bPedriansAres, bBarrier, bSideWalk, bCrossingWalk, LinkTextTure1, "
                   "LinkTextTure2, LinkTextTure3, LinkTextTure4) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

} // namespace

// --- creation texts ---

QString Scene3DTables::creatFlowerFed()
{
    // Despite its name, centerPointsJson holds the text made by vertexListText, such as "3,4,0;",
    // not JSON. Spellings such as ModelHight and mFirstHight are the column names that the load
    // and the save use, so correcting one here alone would break both.
    return QStringLiteral(
        "create table IF NOT EXISTS Flowerbed (FlowerbedId Bigint not null, length Float not null, Width Float not "
        "null, centerPointsJson VARBINARY not null, ModelLength Float not null, ModelWidth Float not null, "
        "ModelHight Float not null, ModelSpace Float not null, ModelPath Varchar(255) not null, ErAngle_X Float "
        "not null, ErAngle_Y Float not null, ErAngle_Z Float not null, mFirstHight Float not null, mSecondHight "
        "Float not null, RGBX Float not null, RGBY Float not null, RGBZ Float not null, Linelength Float not null, "
        "LineType not null)");
}

QString Scene3DTables::creatDatumMark()
{
    // The load reads this table by position, 0 for DatumMarkId up to 13 for ModelHeight, so the
    // column order is part of the format.
    return QStringLiteral(
        "create table IF NOT EXISTS DatumMark (DatumMarkId Bigint not null, DatumMarkName Varchar(32) not null, "
        "MdelName Varchar(32) not null, ModelPath Varchar(255) not null, X Float not null, Y Float not null, Z "
        "Float not null, scale Float not null, AngleX Float not null, AngleY Float not null, AngleZ Float not null, "
        "ModelLength Float not null, ModelWidth Float not null, ModelHeight Float not null)");
}

QString Scene3DTables::creatBaseFace()
{
    // Columns 0 to 20 are read by position and AreHeight by name. New columns belong at the end,
    // where they leave the existing indices alone.
    return QStringLiteral(
        "create table IF NOT EXISTS BaseSurface (BaseSurfaceId Bigint not null, BaseSurfaceName Varchar(32) not "
        "null, BaseSurfacePoint VARBINARY not null, ModelName Varchar(32) not null, ModelPath Varchar(256) not "
        "null, TexturePath Varchar(256) not null, TextureAngle Float not null, TextureLength Float not null, "
        "TextureWidth Float not null, ModelLength Float not null, ModelWidth Float not null, ModelHeight Float not "
        "null, AngleX Float not null, AngleY Float not null, AngleZ Float not null, CenterPos VARBINARY not null, "
        "FaceArea Float not null, Distance_X Float not null, Distance_Y Float not null, Points VARBINARY not null, "
        "Vertexs VARBINARY not null, AreHeight Float not null)");
}

QString Scene3DTables::creatViable()
{
    // Read by position in the load: the bridge type is column 2, the link is column 3 and the
    // coordinates are columns 4 to 6.
    return QStringLiteral("create table IF NOT EXISTS Viable (ViableId Bigint not null, name Varchar(32) not null, "
                          "roadType Varchar(32) not null, FromLinkId Bigint not null, X Float not null, Y Float not "
                          "null, Z Float not null)");
}

QString Scene3DTables::creatSinglemodel()
{
    return QStringLiteral("create table IF NOT EXISTS Singlemodel (ViableId Bigint not null, name Varchar(32) not "
                          "null, roadType Varchar(32) not null, FromLinkId Bigint not null, X Float not null, Y "
                          "Float not null, Z Float not null)");
}

QString Scene3DTables::creatSignal3DEditor()
{
    return QStringLiteral("create table IF NOT EXISTS Signal3DEditor (Id Bigint not null, FromId Bigint(32) not "
                          "null, Name Varchar(32) not null, X Float not null, Y Float not null, Z Float not null, "
                          "angle_X Float not null, angle_Y Float not null, angle_Z Float not null, scale Float not "
                          "null)");
}

QString Scene3DTables::creatFromModel()
{
    return QStringLiteral(
        "create table IF NOT EXISTS FromModel (FromModelId Bigint not null, FromId Bigint not null, ModelPath "
        "Varchar(255) not null, TextureFile Varchar(255) not null, scale_ Float not null, scale_X Float not null, "
        "scale_Y Float not null, scale_Z Float not null, angle Float not null, StareDistance Float not null, "
        "EndDistance Float not null, ModelDistance Float not null, Type Varchar(32) not null, m_ErAngleX Float not "
        "null, m_ErAngleY Float not null, m_ErAngleZ Float not null)");
}

QString Scene3DTables::creatRoad3DTexture()
{
    return QStringLiteral("create table IF NOT EXISTS Road3DTexture (Id Bigint not null, type Bigint(32) not null, "
                          "path Varchar(32) not null)");
}

QString Scene3DTables::creatEditedSignalLamps()
{
    return QStringLiteral("create table IF NOT EXISTS EditedSignalLamps (name TEXT, Pos_X REAL, Pos_Y REAL, Pos_Z "
                          "REAL, scale REAL, ErAngle_X REAL, ErAngle_Y REAL, ErAngle_Z REAL, bisNew INTEGER, "
                          "LeftLightId INTEGER, StraightLightId INTEGER, RughtLightId INTEGER)");
}

QString Scene3DTables::creatEditedRoadSignalLamps()
{
    return QStringLiteral("create table IF NOT EXISTS EditedRoadSignalLamps (Name Varchar(32) not null, bShow "
                          "Bigint(32) not null)");
}

QString Scene3DTables::creatThreedimensionaldisplayLink()
{
    // The link and connector tables share one layout, so a column added in roadParameterTable
    // reaches both.
    return roadParameterTable(QStringLiteral("OpenGlLink"));
}

QString Scene3DTables::creatThreedimensionaldisplayConnector()
{
    return roadParameterTable(QStringLiteral("OpenGlConnector"));
}

QString Scene3DTables::creatThreedimensionaldisplayother()
{
    return QStringLiteral(
        "create table IF NOT EXISTS OpenGlOther (BelevatedColumn Bigint not null, BconstructionArea Bigint not "
        "null, BaccidentArea Bigint not null, BbusStop Bigint not null, BtollGate Bigint not null, BsignalLight "
        "Bigint not null, WeatherSetting_Fog Bigint not null, WeatherSetting_Rain Bigint not null, "
        "WeatherSetting_Snow Bigint not null, BackgroundStyle Bigint not null, RoadNetworkSetting Bigint not null, "
        "SetBasemap Bigint not null)");
}

QString Scene3DTables::creatNotDrawLaneLineId()
{
    return QStringLiteral("create table IF NOT EXISTS NotDrawLaneLineId (FromLinkId Bigint not null)");
}

QString Scene3DTables::creatPed3DTexture()
{
    return QStringLiteral(
        "create table IF NOT EXISTS Ped3DTexture (bPedriansAres Bigint not null, bBarrier Bigint not null, "
        "bSideWalk Bigint not null, bCrossingWalk Bigint not null, LinkTextTure1 Varchar(255) not null, "
        "LinkTextTure2 Varchar(255) not null, LinkTextTure3 Varchar(255) not null, LinkTextTure4 Varchar(255) not "
        "null)");
}

QString Scene3DTables::creatWorldFactor()
{
    // This table is in neither creationStatements nor tableNames; the save runs this text itself.
    // A file without it loads with a world factor of 0.
    return QStringLiteral("create table IF NOT EXISTS Scene3DWorld (WorldFactor Double not null)");
}

// Keeps the datum marks in place when the scale of the world changes. X and Z are multiplied by
// old factor / new factor, so the product of coordinate and factor stays the same: with factor 2
// replaced by 4, the ratio is 0.5 and an x of 100 becomes 50, and 100 * 2 equals 50 * 4. Y is left
// alone.
void Scene3DState::takeWorldFactor(float factor)
{
    // Without a positive factor on both sides there is no ratio to apply, so after a load that
    // found no factor the marks stay as read and the new factor is simply adopted. An equal factor
    // changes nothing, which makes repeated calls harmless.
    if (worldFactor > 0 && factor > 0 && worldFactor != factor) {
        const double ratio = double(worldFactor) / double(factor);
        for (DatumMarkRow& mark : datumMarks) {
            mark.position.setX(float(mark.position.x() * ratio));
            mark.position.setZ(float(mark.position.z() * ratio));
        }
    }
    // Set after the loop, because the ratio needs the old value. From here on the marks are
    // expressed in the new factor, and the save stores the two together.
    worldFactor = factor;
}

// Fourteen statements in the same order as tableNames; a new table needs an entry in both.
QStringList Scene3DTables::creationStatements()
{
    return {creatFlowerFed(),
            creatDatumMark(),
            creatBaseFace(),
            creatViable(),
            creatSignal3DEditor(),
            creatFromModel(),
            creatRoad3DTexture(),
            creatEditedSignalLamps(),
            creatEditedRoadSignalLamps(),
            creatThreedimensionaldisplayLink(),
            creatThreedimensionaldisplayConnector(),
            creatThreedimensionaldisplayother(),
            creatNotDrawLaneLineId(),
            creatPed3DTexture()};
}

QStringList Scene3DTables::tableNames()
{
    return {QStringLiteral("Flowerbed"),       QStringLiteral("DatumMark"),
            QStringLiteral("BaseSurface"),     QStringLiteral("Viable"),
            QStringLiteral("Signal3DEditor"),  QStringLiteral("FromModel"),
            QStringLiteral("Road3DTexture"),   QStringLiteral("EditedSignalLamps"),
            QStringLiteral("EditedRoadSignalLamps"), QStringLiteral("OpenGlLink"),
            QStringLiteral("OpenGlConnector"), QStringLiteral("OpenGlOther"),
            QStringLiteral("NotDrawLaneLineId"), QStringLiteral("Ped3DTexture")};
}

// --- encodings ---

QByteArray Scene3DTables::pointListText(const QList<QVector3D>& points)
{
    // Each point ends with a semicolon, including the last: (1.5, 0, -2) becomes "1.5,0,-2;". An
    // empty list gives empty text. Coordinates keep six significant digits, so a value may come
    // back slightly changed after a save and a load.
    QString text;
    for (const QVector3D& p : points)
        text += QStringLiteral("%1,%2,%3;").arg(number6(p.x()), number6(p.y()), number6(p.z()));
    return text.toUtf8();
}

QList<QVector3D> Scene3DTables::readPointList(const QByteArray& bytes)
{
    // The shape has to match the writer: Points for pointListText, Vertices for vertexListText.
    return DbPointList::read(bytes, DbPointList::Shape::Points);
}

QByteArray Scene3DTables::vertexListText(const QList<QVector3D>& vertices)
{
    // The third number is a fixed 0, so the height of a vertex does not survive a save: (3, 4, 9)
    // is written as "3,4,0;".
    QString text;
    for (const QVector3D& v : vertices)
        text += QStringLiteral("%1,%2,0;").arg(number6(v.x()), number6(v.y()));
    return text.toUtf8();
}

QList<QVector3D> Scene3DTables::readVertexList(const QByteArray& bytes)
{
    return DbPointList::read(bytes, DbPointList::Shape::Vertices);
}

// The kinds 1 and 3 become "type_1_3"; an empty list gives the bare word "type".
QString Scene3DTables::kindsText(const QList<int>& kinds)
{
    QString text = QStringLiteral("type");
    for (int kind : kinds)
        text += QStringLiteral("_%1").arg(kind);
    return text;
}

QList<int> Scene3DTables::readKinds(const QString& text)
{
    QList<int> kinds;
    const QStringList parts = text.split(QLatin1Char('_'));
    // Starts at 1 to skip the leading word: "type_1_3" splits into type, 1 and 3, and the last two
    // are kept. Empty text splits into one empty part and so gives no kinds. A part that is not a
    // number is added as 0.
    for (int k = 1; k < parts.size(); ++k)
        kinds.append(parts.at(k).toInt());
    return kinds;
}

// Rounds by going through the text form, so the result matches what a point list would hold:
// 123.456789 becomes 123.457. It also drops the extra digits a float shows when widened to double.
double Scene3DTables::rounded6(double value)
{
    return number6(value).toDouble();
}

// --- load and save ---

bool Scene3DTables::holdsTables(QSqlDatabase& db)
{
    // The open check comes first, so a closed database is not asked about its networks. A file
    // that holds several networks is answered with false.
    return db.isOpen() && !NetworkLayout::holdsSeveralNetworks(db);
}

// Can be run on a file that already has the tables: IF NOT EXISTS leaves an existing table with
// its rows and its columns, so it does not add a missing column either. The first failure stops
// the run, and the statements after it are not tried.
bool Scene3DTables::createTables(QSqlDatabase& db)
{
    QSqlQuery query(db);
    for (const QString& statement : creationStatements()) {
        if (!query.exec(statement)) {
            spdlog::warn("3D tables: {}", query.lastError().text().toStdString());
            return false;
        }
    }
    return true;
}

// Replaces the contents of the state table by table, so what was edited in memory is lost.
// linkExists may be an empty function, in which case no pillar is filtered out. The result is
// false only when FromModel exists but cannot be read; other read failures are treated as missing
// rows or logged, and the load goes on.
bool Scene3DTables::load(QSqlDatabase& db, Scene3DState& state, const std::function<bool(int)>& linkExists)
{

    state.flowerbeds.clear();
    for (const QSqlRecord& row : readAll(db, QStringLiteral("Flowerbed"))) {
        FlowerbedRow r;
        r.id = i(row, "FlowerbedId");
        r.length = row.value(QStringLiteral("length")).toDouble();
        r.width = row.value(QStringLiteral("Width")).toDouble();
        r.vertices = readVertexList(bytesOf(row.value(QStringLiteral("centerPointsJson"))));
        r.modelLength = f(row, "ModelLength");
        r.modelWidth = f(row, "ModelWidth");
        r.modelHeight = f(row, "ModelHight");
        r.modelSpace = f(row, "ModelSpace");
        r.modelPath = s(row, "ModelPath");
        r.euler = QVector3D(f(row, "ErAngle_X"), f(row, "ErAngle_Y"), f(row, "ErAngle_Z"));
        r.firstHeight = f(row, "mFirstHight");
        r.secondHeight = f(row, "mSecondHight");
        r.colour = QVector3D(f(row, "RGBX"), f(row, "RGBY"), f(row, "RGBZ"));
        // The column is created as Linelength. This works because QSqlRecord looks up field names
        // without regard to case.
        r.lineLength = f(row, "LineLength");
        r.lineType = i(row, "LineType");
        state.flowerbeds.append(r);
    }

    state.pillars.clear();
    for (const QSqlRecord& row : readAll(db, QStringLiteral("Viable"))) {
        ViableRow r;
        r.id = int(row.value(0).toLongLong());
        r.name = row.value(1).toString();
        const QString type = row.value(2).toString();
        // An empty text or the bare word "type", which is what kindsText writes for no kinds, says
        // nothing about the bridge, so the row keeps the type it was constructed with.
        if (!type.isEmpty() && type != QLatin1String("type"))
            r.bridgeType = type;
        r.linkId = row.value(3).toInt();
        r.x = fAt(row, 4);
        r.y = fAt(row, 5);
        r.z = fAt(row, 6);
        // A pillar skipped here also leaves the file at the next save, because the save rewrites
        // Viable from this list.
        if (linkExists && !linkExists(r.linkId))
            continue; // a pillar on a link the network lacks has no object
        state.pillars.append(r);
    }

    // 0 stands for no known factor, and takeWorldFactor then adopts the next one without moving
    // the marks. It has to be reset here, or a file without the table would inherit the factor of
    // the scene loaded before.
    state.worldFactor = 0;
    for (const QSqlRecord& row : readAll(db, QStringLiteral("Scene3DWorld")))
        state.worldFactor = row.value(0).toFloat();

    state.datumMarks.clear();
    for (const QSqlRecord& row : readAll(db, QStringLiteral("DatumMark"))) {
        DatumMarkRow r;
        r.id = int(row.value(0).toLongLong());
        r.name = row.value(1).toString();
        r.modelName = row.value(2).toString();
        r.modelPath = row.value(3).toString();
        // These coordinates belong to the world factor read just above, so the two must be kept as
        // a pair until takeWorldFactor converts them.
        r.position = QVector3D(fAt(row, 4), fAt(row, 5), fAt(row, 6));
        r.scale = fAt(row, 7);
        r.euler = QVector3D(fAt(row, 8), fAt(row, 9), fAt(row, 10));
        r.modelLength = fAt(row, 11);
        r.modelWidth = fAt(row, 12);
        r.modelHeight = fAt(row, 13);
        state.datumMarks.append(r);
    }

    state.surfaces.clear();
    for (const QSqlRecord& row : readAll(db, QStringLiteral("BaseSurface"))) {
        BaseSurfaceRow r;
        r.id = row.value(0).toInt();
        r.name = row.value(1).toString();
        // Column 2, BaseSurfacePoint, holds the triangles; the separate Points column at index 19
        // goes to r.points.
        r.triangles = readPointList(bytesOf(row.value(2)));
        r.modelName = row.value(3).toString();
        r.modelPath = row.value(4).toString();
        r.texturePath = row.value(5).toString();
        r.textureAngle = fAt(row, 6);
        r.textureLength = fAt(row, 7);
        r.textureWidth = fAt(row, 8);
        r.modelLength = fAt(row, 9);
        r.modelWidth = fAt(row, 10);
        r.modelHeight = fAt(row, 11);
        r.angles = QVector3D(fAt(row, 12), fAt(row, 13), fAt(row, 14));
        r.centres = readPointList(bytesOf(row.value(15))); // "default data" reads as no point
        r.faceArea = fAt(row, 16);
        r.distanceX = fAt(row, 17);
        r.distanceY = fAt(row, 18);
        r.points = readPointList(bytesOf(row.value(19)));
        r.vertices = readVertexList(bytesOf(row.value(20)));
        // Read by name, so a table without this column gives a height of 0.
        r.height = f(row, "AreHeight");
        state.surfaces.append(r);
    }

    state.signalModels.clear();
    {
        QSqlQuery query(db);
        // Checked first so that a file without the table does not log an error. The named columns
        // fix the indices 0 to 9 below, whatever their order in the table.
        if (!DbSchemaProbe::tableExists(db, QStringLiteral("Signal3DEditor"))) {
            // none kept yet: the save makes the table
        } else if (!query.exec(QStringLiteral(
                       "SELECT Id, FromId, Name, X, Y, Z, angle_X, angle_Y, angle_Z, scale FROM Signal3DEditor"))) {
            logFailure("Error reading from the table:", query);
        } else {
            while (query.next()) {
                SignalModelRow r;
                r.id = query.value(0).toInt();
                r.ownerId = query.value(1).toInt();
                r.name = query.value(2).toString();
                r.position = QVector3D(query.value(3).toFloat(), query.value(4).toFloat(), query.value(5).toFloat());
                r.angles = QVector3D(query.value(6).toFloat(), query.value(7).toFloat(), query.value(8).toFloat());
                r.scale = query.value(9).toFloat();
                state.signalModels.append(r);
            }
        }
    }

    bool seriesOk = false;
    const QList<QSqlRecord> seriesRows = readAll(db, QStringLiteral("FromModel"), &seriesOk);
    state.modelSeries.clear();
    // Ends the load early. The lists above already hold the data of this file and modelSeries is
    // empty, while road textures, lamps, road parameters, switches, pedestrians and lane lines
    // still hold their earlier values. A caller that gets false has a mixed state.
    if (!seriesOk) {
        spdlog::warn("SQL error: the FromModel table cannot be read");
        return false;
    }
    for (const QSqlRecord& row : seriesRows) {
        FromModelRow r;
        r.modelPath = s(row, "ModelPath");
        r.scaleX = f(row, "scale_X");
        r.scaleY = f(row, "scale_Y");
        r.scaleZ = f(row, "scale_Z");
        r.objectKey = s(row, "FromId");
        r.id = i(row, "FromModelId");
        r.textureFile = s(row, "TextureFile");
        r.scale = f(row, "scale_");
        r.angle = f(row, "angle");
        r.startDistance = f(row, "StareDistance");
        r.endDistance = f(row, "EndDistance");
        r.modelDistance = f(row, "ModelDistance");
        r.euler = QVector3D(f(row, "m_ErAngleX"), f(row, "m_ErAngleY"), f(row, "m_ErAngleZ"));
        r.kinds = readKinds(s(row, "Type"));
        state.modelSeries.append(r);
    }

    state.roadTextures.clear();
    {
        bool ok = false;
        const QList<QSqlRecord> rows = readAll(db, QStringLiteral("Road3DTexture"), &ok);
        // Unlike FromModel, an unreadable texture table is only logged: readAll returned no rows,
        // so the list stays empty and the load continues.
        if (!ok)
            spdlog::warn("Query failed: the Road3DTexture table cannot be read");
        // The last member has no column. It starts as null after each load, and the save writes
        // just id, type and path.
        for (const QSqlRecord& row : rows)
            state.roadTextures.append({i(row, "Id"), s(row, "type"), s(row, "path"), nullptr});
    }

    // A lamp counts as shown only when bShow is exactly 1, which is stricter than truthy: a stored
    // 2 reads as hidden.
    state.roadLamps.clear();
    for (const QSqlRecord& row : readAll(db, QStringLiteral("EditedRoadSignalLamps")))
        state.roadLamps.append({s(row, "Name"), row.value(QStringLiteral("bShow")).toLongLong() == 1});

    // One table feeds two lists. bisNew equal to 1 sends a row to addedLamps, any other value to
    // editedLamps, and the save writes the same flag back.
    state.editedLamps.clear();
    state.addedLamps.clear();
    for (const QSqlRecord& row : readAll(db, QStringLiteral("EditedSignalLamps"))) {
        editedSignalLamp lamp;
        lamp.name = s(row, "name");
        lamp.position = QVector3D(f(row, "Pos_X"), f(row, "Pos_Y"), f(row, "Pos_Z"));
        lamp.scale = f(row, "scale");
        lamp.euler = QVector3D(f(row, "ErAngle_X"), f(row, "ErAngle_Y"), f(row, "ErAngle_Z"));
        // The three ids are carried in a vector of floats, which holds whole numbers exactly up to
        // 16777216.
        lamp.lampIds = QVector3D(f(row, "LeftLightId"), f(row, "StraightLightId"), f(row, "RughtLightId"));
        lamp.isNew = row.value(QStringLiteral("bisNew")).toLongLong() == 1;
        (lamp.isNew ? state.addedLamps : state.editedLamps).append(lamp);
    }

    loadRoadParameters(db, QStringLiteral("OpenGlLink"), state.linkParameters);
    loadRoadParameters(db, QStringLiteral("OpenGlConnector"), state.connectorParameters);

    {
        const QList<QSqlRecord> rows = readAll(db, QStringLiteral("OpenGlOther"));
        // The defaults must be set explicitly, or the switches of the scene loaded before would
        // remain. An unreadable table also gives no rows and ends here.
        if (rows.isEmpty())
            state.switches = DisplaySwitches3D(); // the default row, written by the next save
        for (const QSqlRecord& row : rows) { // the last row wins
            DisplaySwitches3D& o = state.switches;
            o.elevatedColumns = truthy(row.value(QStringLiteral("BelevatedColumn")));
            o.constructionAreas = truthy(row.value(QStringLiteral("BconstructionArea")));
            o.accidentAreas = truthy(row.value(QStringLiteral("BaccidentArea")));
            o.busStops = truthy(row.value(QStringLiteral("BbusStop")));
            o.tollGates = truthy(row.value(QStringLiteral("BtollGate")));
            o.signalLamps = truthy(row.value(QStringLiteral("BsignalLight")));
            o.fog = truthy(row.value(QStringLiteral("WeatherSetting_Fog")));
            o.rain = truthy(row.value(QStringLiteral("WeatherSetting_Rain")));
            o.snow = truthy(row.value(QStringLiteral("WeatherSetting_Snow")));
            o.backgroundStyle = i(row, "BackgroundStyle");
            o.roadNetwork = truthy(row.value(QStringLiteral("RoadNetworkSetting")));
            o.baseMap = truthy(row.value(QStringLiteral("SetBasemap")));
        }
    }

    {
        const QList<QSqlRecord> rows = readAll(db, QStringLiteral("Ped3DTexture"));
        if (rows.isEmpty())
            state.pedestrians = KovaRiPedestriansSet::defaultRow(); // written by the next save
        for (const QSqlRecord& row : rows) {
            KovaRiPedestriansSet& p = state.pedestrians;
            p.pedestrianAreas = truthy(row.value(QStringLiteral("bPedriansAres")));
            p.barriers = truthy(row.value(QStringLiteral("bBarrier")));
            p.sideWalks = truthy(row.value(QStringLiteral("bSideWalk")));
            p.crossings = truthy(row.value(QStringLiteral("bCrossingWalk")));
            // The list has four entries after reading a row, with empty texts for unused places,
            // even if fewer textures were set before the save.
            p.textures = {s(row, "LinkTextTure1"), s(row, "LinkTextTure2"), s(row, "LinkTextTure3"),
                          s(row, "LinkTextTure4")};
        }
    }

    state.linksWithoutLaneLines.clear();
    for (const QSqlRecord& row : readAll(db, QStringLiteral("NotDrawLaneLineId")))
        state.linksWithoutLaneLines.append(i(row, "FromLinkId"));
    return true;
}

// Rewrites every table from the state: each is emptied first, so objects deleted in memory vanish
// from the file and nothing is stored twice. Lists that were not loaded are therefore written as
// empty, and a state should be complete before it is saved.
bool Scene3DTables::save(QSqlDatabase& db, const Scene3DState& state)
{
    // Turns false once an insert is refused and stays so. The results of creating and emptying
    // tables do not enter it.
    bool ok = true;
    QSqlQuery erase(db);
    // Tables a file may lack are made first: a save must not fail on a table the load never made.
    createTables(db);
    // The table name is placed into the text because SQL placeholders stand for values, not for
    // names. The names passed here are fixed literals.
    const auto clear = [&erase](const char* table) { erase.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))); };
    // insertRow stands to the left of && on purpose: it runs even when ok is already false. In the
    // other order the first refused row would keep all later rows from being written.
    const auto put = [&db, &ok](const QString& statement, const QVariantList& values, const char* message) {
        ok = insertRow(db, statement, values, message) && ok;
    };

    clear("Flowerbed");
    // The nineteen values follow the column list. Length and width are held as double but bound as
    // float, and the vertices go through text with six digits.
    for (const FlowerbedRow& r : state.flowerbeds)
        put(QStringLiteral("INSERT INTO Flowerbed(FlowerbedId, length, Width, centerPointsJson, ModelLength, "
                           "ModelWidth, ModelHight, ModelSpace, ModelPath, ErAngle_X, ErAngle_Y, ErAngle_Z, "
                           "mFirstHight, mSecondHight, RGBX, RGBY, RGBZ, Linelength, LineType) VALUES(?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r.id, float(r.length), float(r.width), byteColumn(vertexListText(r.vertices)), r.modelLength,
             r.modelWidth, r.modelHeight, r.modelSpace, r.modelPath, r.euler.x(), r.euler.y(), r.euler.z(),
             r.firstHeight, r.secondHeight, r.colour.x(), r.colour.y(), r.colour.z(), r.lineLength, r.lineType},
            "Insert failed:");

    clear("Viable");
    // A pillar without a bridge type is stored with the default one. Its coordinates are rounded
    // to six significant digits, so 123456.7 is written as 123457.
    for (const ViableRow& r : state.pillars)
        put(QStringLiteral("INSERT INTO Viable (ViableId, name, roadType, FromLinkId, X, Y, Z) VALUES (?, ?, ?, ?, "
                           "?, ?, ?)"),
            {r.id, r.name, r.bridgeType.isEmpty() ? ViableRow::defaultBridgeType() : r.bridgeType, r.linkId,
             rounded6(r.x), rounded6(r.y), rounded6(r.z)},
            "Insert failed:");

    clear("DatumMark");
    for (const DatumMarkRow& r : state.datumMarks)
        put(QStringLiteral("INSERT INTO DatumMark (DatumMarkId, DatumMarkName, MdelName, ModelPath, X, Y, Z, scale, "
                           "AngleX, AngleY, AngleZ, ModelLength, ModelWidth, ModelHeight) VALUES (?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?)"),
            // Every value as held: six digits put a mark a pixel off on a large network.
            {r.id, r.name, r.modelName, r.modelPath, r.position.x(), r.position.y(), r.position.z(), r.scale,
             r.euler.x(), r.euler.y(), r.euler.z(), r.modelLength, r.modelWidth, r.modelHeight},
            "Insert failed:");

    // Created here because createTables does not know this table. With no positive factor it is
    // left empty, which the load reads back as 0.
    erase.exec(creatWorldFactor());
    clear("Scene3DWorld");
    if (state.worldFactor > 0)
        put(QStringLiteral("INSERT INTO Scene3DWorld (WorldFactor) VALUES (?)"), {double(state.worldFactor)},
            "Insert failed:");

    clear("BaseSurface");
    for (const BaseSurfaceRow& r : state.surfaces) {
        // Missing centres are marked by a fixed text instead of an empty one. It contains neither
        // nan nor inf, so the check for finite numbers lets it pass. The other three lists use
        // byteColumn for the empty case.
        const QByteArray centres = r.centres.isEmpty() ? QByteArray("default data") : pointListText(r.centres);
        put(QStringLiteral("INSERT INTO BaseSurface (BaseSurfaceId, BaseSurfaceName, BaseSurfacePoint, ModelName, "
                           "ModelPath, TexturePath, TextureAngle, TextureLength, TextureWidth, ModelLength, "
                           "ModelWidth, ModelHeight, AngleX, AngleY, AngleZ, CenterPos, FaceArea, Distance_X, "
                           "Distance_Y, Points, Vertexs, AreHeight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r.id, r.name, byteColumn(pointListText(r.triangles)), r.modelName, r.modelPath, r.texturePath,
             r.textureAngle, r.textureLength, r.textureWidth, r.modelLength, r.modelWidth, r.modelHeight,
             r.angles.x(), r.angles.y(), r.angles.z(), centres, r.faceArea, r.distanceX, r.distanceY,
             byteColumn(pointListText(r.points)), byteColumn(vertexListText(r.vertices)), r.height},
            "Insert failed:");
    }

    clear("Signal3DEditor");
    for (const SignalModelRow& r : state.signalModels)
        put(QStringLiteral("INSERT INTO Signal3DEditor (Id, FromId, Name, X, Y, Z, angle_X, angle_Y, angle_Z, "
                           "scale) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r.id, r.ownerId, r.name, r.position.x(), r.position.y(), r.position.z(), r.angles.x(), r.angles.y(),
             r.angles.z(), r.scale},
            "Error inserting into the table:");

    clear("FromModel");
    // The kinds go into the Type column through kindsText and are read back with readKinds.
    // objectKey is bound as text to FromId and is also read as text.
    for (const FromModelRow& r : state.modelSeries)
        put(QStringLiteral("INSERT INTO FromModel (FromModelId, FromId, ModelPath, TextureFile, scale_, scale_X, "
                           "scale_Y, scale_Z, angle, StareDistance, EndDistance, ModelDistance, Type, m_ErAngleX, "
                           "m_ErAngleY, m_ErAngleZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r.id, r.objectKey, r.modelPath, r.textureFile, r.scale,
             r.scaleX, r.scaleY, r.scaleZ, r.angle, r.startDistance, r.endDistance, r.modelDistance,
             kindsText(r.kinds), r.euler.x(), r.euler.y(), r.euler.z()},
            "Failed to insert texture:");

    clear("Road3DTexture");
    for (const tKovaRI3droadTexture& r : state.roadTextures)
        put(QStringLiteral("INSERT INTO Road3DTexture (Id, type, path) VALUES (?, ?, ?)"), {r.id, r.type, r.path},
            "Failed to insert texture:");

    clear("EditedRoadSignalLamps");
    for (const editedRoadSignalLamp& r : state.roadLamps)
        put(QStringLiteral("INSERT INTO EditedRoadSignalLamps (Name, bShow) VALUES (?, ?)"), {r.name, int(r.shown)},
            "Failed to store lamp:");

    clear("EditedSignalLamps");
    // The table is emptied once, before both loops. Clearing it again between them would delete
    // the edited lamps just written.
    const QString lampInsert =
        QStringLiteral("INSERT INTO EditedSignalLamps (name, Pos_X, Pos_Y, Pos_Z, scale, ErAngle_X, ErAngle_Y, "
                       "ErAngle_Z, bisNew, LeftLightId, StraightLightId, RughtLightId) VALUES (?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?)");
    // Edited lamps are stored with flag 0 and -1 for all three light ids; whatever lampIds holds
    // for them is not kept.
    for (const editedSignalLamp& r : state.editedLamps)
        put(lampInsert,
            {r.name, r.position.x(), r.position.y(), r.position.z(), r.scale, r.euler.x(), r.euler.y(), r.euler.z(),
             0, -1, -1, -1},
            "Failed to store lamp:");
    // Added lamps get flag 1 and keep their light ids, which the load puts back into lampIds.
    for (const editedSignalLamp& r : state.addedLamps)
        put(lampInsert,
            {r.name, r.position.x(), r.position.y(), r.position.z(), r.scale, r.euler.x(), r.euler.y(), r.euler.z(),
             1, r.lampIds.x(), r.lampIds.y(), r.lampIds.z()},
            "Failed to store lamp:");

    clear("OpenGlLink");
    // When the load found no rows, the ten default rows it made in memory reach the file here, and
    // from then on they are read as ordinary rows.
    for (const KovaRiRoadparameter& r : state.linkParameters)
        put(roadParameterInsert(QStringLiteral("OpenGlLink")), roadParameterValues(r),
            "Error inserting into OpenGlLink:");
    clear("OpenGlConnector");
    for (const KovaRiRoadparameter& r : state.connectorParameters)
        put(roadParameterInsert(QStringLiteral("OpenGlConnector")), roadParameterValues(r),
            "Error inserting into OpenGlConnector:");

    // The switches and the pedestrian settings are single objects, so each table gets one row,
    // even when the values are still the defaults.
    clear("OpenGlOther");
    put(kSwitchInsert, switchValues(state.switches), "Failed to store lamp:");
    clear("Ped3DTexture");
    put(kPedestrianInsert, pedestrianValues(state.pedestrians), "Failed to store lamp:");

    clear("NotDrawLaneLineId");
    for (int linkId : state.linksWithoutLaneLines)
        put(QStringLiteral("INSERT INTO NotDrawLaneLineId (FromLinkId) VALUES (?)"), {linkId}, "Query failed:");
    // False means that at least one row was left out; the rows that were accepted have still been
    // written.
    return ok;
}
