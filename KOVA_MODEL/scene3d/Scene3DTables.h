// The fourteen tables of the 3D scene in the network database: their creation texts, the text
// encodings of point and vertex lists inside byte columns, and the load and save of the whole
// scene state. Static members only; GUI thread, on the connection given (the network file).
// The tables live in single-network files only: on a multi-network database nothing is created,
// read or written.
#pragma once
#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector3D>

#include <functional>

#include "KovaModelGlobal.h"
#include "Scene3DRecords.h"

// Everything the 3D tables hold, as loaded or about to be saved.
struct KOVA_MODEL_EXPORT Scene3DState
{
    QList<FlowerbedRow> flowerbeds;
    QList<ViableRow> pillars;
    QList<DatumMarkRow> datumMarks;
    QList<BaseSurfaceRow> surfaces;
    QList<FromModelRow> modelSeries;
    QList<int> linksWithoutLaneLines;
    QList<SignalModelRow> signalModels;
    QList<editedRoadSignalLamp> roadLamps;
    QList<editedSignalLamp> editedLamps; // existing lamps changed in 3D
    QList<editedSignalLamp> addedLamps;  // lamps added in 3D
    QList<tKovaRI3droadTexture> roadTextures;
    QList<KovaRiRoadparameter> linkParameters;
    DisplaySwitches3D switches;
    QList<KovaRiRoadparameter> connectorParameters;
    KovaRiPedestriansSet pedestrians = KovaRiPedestriansSet::defaultRow();
    // The world factor (scene pixels per world unit) the datum marks' positions were taken with;
    // 0 when the file does not say (written before the factor was kept).
    float worldFactor = 0;

    // Puts the datum marks' plan positions (x and z) into the frame of factor, so that each
    // mark's handle stays on the scene pixel it was put on when the network scale (and with it
    // the factor) changed since the rows were written. Heights and sizes keep their values. The
    // state then holds factor. Nothing moves when the state does not know its factor.
    void takeWorldFactor(float factor);
};

class KOVA_MODEL_EXPORT Scene3DTables
{
public:
    Scene3DTables() = delete;

    // The creation texts ("create table IF NOT EXISTS ..."), one per table.
    static QString creatFlowerFed();
    static QString creatDatumMark();
    static QString creatBaseFace();
    static QString creatViable();
    static QString creatSignal3DEditor();
    static QString creatFromModel();
    static QString creatRoad3DTexture();
    static QString creatEditedSignalLamps();
    static QString creatEditedRoadSignalLamps();
    static QString creatThreedimensionaldisplayLink();
    static QString creatThreedimensionaldisplayConnector();
    static QString creatThreedimensionaldisplayother();
    static QString creatNotDrawLaneLineId();
    static QString creatPed3DTexture();
    // The one-row table keeping Scene3DState::worldFactor. Not among the fourteen: it is made by
    // the save, and a file without it reads as a factor of 0.
    static QString creatWorldFactor();
    // Never run: no part of the system keeps a Singlemodel table.
    static QString creatSinglemodel();
    // The fourteen texts that are run at every load, in their order.
    static QStringList creationStatements();
    // Their table names, in the same order.
    static QStringList tableNames();

    // Point list: "x,y,z;" per point (six significant digits).
    static QByteArray pointListText(const QList<QVector3D>& points);
    // Split at ";" dropping empty parts, each part at "," keeping empty parts; a part of exactly
    // three fields gives a point (an empty field reads 0), any other part is skipped, as is one
    // with a field that is no finite number within the coordinates a network holds.
    static QList<QVector3D> readPointList(const QByteArray& text);
    // Vertex list: "x,y,0;" per vertex (scene pixels, six significant digits).
    static QByteArray vertexListText(const QList<QVector3D>& vertices);
    // Split at ";" and at ",", dropping empty parts at both levels; an entry of fewer than three
    // numbers is skipped (the third is the stacking value), as is one past the coordinates' bound.
    static QList<QVector3D> readVertexList(const QByteArray& text);
    // "type" followed by "_<kind>" per placement kind; reading ignores the part before the first "_".
    static QString kindsText(const QList<int>& kinds);
    static QList<int> readKinds(const QString& text);
    // The shortest form with six significant digits, as the tables keep numbers.
    static double rounded6(double value);

    // Creates the missing tables, stopping at the first statement that fails. True when all ran.
    // Only the save calls it: a load writes nothing into the file.
    static bool createTables(QSqlDatabase& db);
    // Replaces state by the tables' contents; a display table that is empty or missing gives its
    // default rows in state only (the next save writes them), a missing table of objects none.
    // Nothing is created or written. The values were checked by the open's row checks (the 3D
    // tables have rules there, and a pillar on a missing link is named as a row not read).
    // linkExists tells whether a pillar's link is in the network (a pillar on a missing link is
    // dropped). False when the model-series table cannot be read: the load ends there, and the
    // display parameters keep what state held.
    static bool load(QSqlDatabase& db, Scene3DState& state, const std::function<bool(int)>& linkExists);
    // Empties every table and writes state into it, inside the caller's transaction. A row holding
    // a number that is not finite is refused before the database sees it. Every refused row is
    // logged and recorded in the database layer's failure list (which fails the
    // save) and the save goes on with the next row; false when any row was refused.
    static bool save(QSqlDatabase& db, const Scene3DState& state);
    // True when the connection is an open single-network file, where the tables are kept.
    static bool holdsTables(QSqlDatabase& db);
};
