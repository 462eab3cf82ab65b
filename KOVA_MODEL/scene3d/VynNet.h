// The network part of the 3D plug-in: the 3D scene state read from the network's 3D tables after
// every load (last of the models) and written back inside the saver's transaction, and the scale
// factor between 3D world units and scene pixels, the network as JSON, and the seven named
// shared-memory segments through which every load hands the network to an external 3D viewer.
// Owned by the plug-in (or a VynTraffic3D holder); GUI thread only.
#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector3D>
#include <memory>
#include <vector>

#include "IModelNet.h"
#include "KovaModelGlobal.h"
#include "NetStructJson.h"
#include "Scene3DTables.h"

class GBaseSurface;
class GLink;
class gDatumMark;
class gflowerbed;
class gviable;
class CustomerGraphicsObject;
class QMouseEvent;
class GVertex;
class LampStandardManager;
class SharedSegment;

class KOVA_MODEL_EXPORT VynNet : public QObject, public IModelNet
{
    Q_OBJECT

public:
    VynNet();
    ~VynNet() override;
    VynNet(const VynNet&) = delete;
    VynNet& operator=(const VynNet&) = delete;

    // Creates the missing 3D tables and replaces the 3D scene state by their rows; emits
    // forOpenNetFile at the end of a complete load. A network in a multi-network database keeps
    // no 3D tables: the state is reset to the defaults and nothing is read.
    void afterLoadNet() override;
    // Rewrites every 3D table from the state inside the saver's transaction; a refused row is
    // logged and fails the save (the database layer's failure list holds it).
    void deleteCustomerData() override;

    // Scene pixels per 3D world unit: the larger of the background image's width and height
    // divided by 20, else 1500 / scene scale / 20.
    static float KovaPtr();
    // The value taken at the last load (the loader and the 3D items use it).
    float getKovaPtr() const { return mKovaPtr; }

    // The scene items of the single 3D objects, the pillars and the array objects made at the last load (the
    // scene owns them; an entry is null once the scene dropped its item).
    QList<gDatumMark*> datumMarkItems() const;
    QList<gviable*> pillarItems() const;
    QList<gflowerbed*> flowerbedItems() const;
    QList<GBaseSurface*> surfaceItems() const;

    // A new single object, pillar, surface or array object made by an editor: its item goes on the
    // network scene (its handles are the caller's to place) and into its list, its row into the
    // state. Another kind of item is ignored.
    void addItem(CustomerGraphicsObject* item);
    // Takes one of these objects off the scene and out of the state: the item from its list, the
    // first row with its id; its free handles are freed, the item itself is retired to the
    // scene, which frees it with the network. Another item, or one not listed, is ignored;
    // true when the item was removed.
    bool removeItemFromScene(CustomerGraphicsObject* item);
    // The composite model's removal hook: the same for the scene's items (true for a 3D object
    // taken off, false for any other item, which the other models may own).
    bool removeItemFromScene(QGraphicsItem* item) override;
    // Takes a handle without a link off its scene and frees it with its record.
    static void dropFreeHandle(GVertex* handle);
    // Ids in use, in list order, for the editors' proposals.
    QList<int> datumMarkIds() const;
    QList<int> pillarIds() const;
    QList<int> surfaceIds() const;
    QList<int> flowerbedIds() const;

    // The whole 3D scene state; editors and the 3D view change it in place. The rows are what a
    // save writes; a pillar dragged on the plan hands its snapped foot back to its row.
    Scene3DState& state() { return mState; }
    const Scene3DState& state() const { return mState; }

    // Adds the road-texture entry, or replaces the path of the entry with the same id and type.
    void settKovaRI3droadTexture(const tKovaRI3droadTexture& entry);
    // Removes the first entry with the same id and type text (its texture object is the view's).
    void deltKovaRI3droadTexture(const tKovaRI3droadTexture& entry);
    // A model row handed over by an editor: a listed row of the same id is replaced in place;
    // otherwise a row whose key is listed already is refused (-1); a new row without an id
    // (-1) gets the largest listed id + 1 (0 for an empty list). Returns the row's id.
    int addFromModel(const FromModelRow& row);
    // Takes the row of the id out of the list; false when none has it.
    bool removeFromModel(int id);

    // Tables a plug-in asks for, by name; nothing in the system fills the map.
    QMap<QString, QString> customerTableDDL() const { return mPluginTables; }
    void setPluginTables(const QMap<QString, QString>& tables) { mPluginTables = tables; }
    QByteArray getNetJsonString() const { return mNetJson; }
    // Empties the last network JSON text.
    void init() { mNetJson.clear(); }

    // --- The network as JSON (scene pixels; see NetStructJson) ---
    QJsonObject exportLinksToJsonObj() const;
    void exportLanesToJsonObjForOneLink(GLink* link, QJsonObject& linkObject) const;
    void exportSeparationlineForOneLink(GLink* link, QJsonObject& linkObject) const;
    QJsonObject exportConnsToJsonObj() const;
    QJsonObject exportConnAreasToJsonObj() const;
    QJsonObject exportGuidearrowToJsonObj() const;
    // {"netFilePath" (when the network has a path), "pluginLocation" (when a plug-in is
    //  registered), "SCALE", "sceneWidth", "sceneHeigth"}.
    QJsonObject exportBaseInfo() const;
    // {"objBASEINFO", "objLINK", "objCONNECTOR", "objCONNAREA", "objGuideArrow"}.
    QJsonObject exportNetStructToJson() const;
    // Writes the five network-structure files into "RoadStructure/<network file>/<time stamp>"
    // below the base folder and tells the user where; when a file could not be written the
    // message says which instead (the others are still written).
    void exportNetStructToJsonFile() const;

    // --- Shared memory for an external viewer ---
    // The key of a segment: its name.
    static QString getKey(const QString& name) { return name; }
    // Writes the base information, links, connectors, connector areas and network object, in
    // this order (each write logged when it fails; nothing stops the caller).
    void shareNetStruct();
    // The lamp-standard segment carries nothing: only lets go of it.
    void shareLampStandards();
    // The segment object of a name, or null (tests and readers of the keys).
    const SharedSegment* segment(const QString& name) const;
    // The scene's road-work zones ("workzoneCount", "workzones", each with "isbrowed") and
    // accident zones ("accizoneCount", "accizones") for 3D use, in the scene's item order.
    QJsonObject exportRoadWorkZoneToJsonObj() const;
    QJsonObject exportAccidentZoneToJsonObj() const;

    // The lamp standards of the network: an empty manager at construction, a new one at the end
    // of every load, filled at the load's end, at every switch to 3D and at every run's start
    // (GUI thread, never while a run goes on); the simulation part reads it during a run.
    LampStandardManager* lampStandardManager() const { return mpLampStandards.get(); }
    // Rebuilds the lamp standards from the scene as it is now (GUI thread, no run going on).
    void calcLampStandards();

    // The angles (0, tilt, turn), radians, that turn a model's x axis towards the direction from
    // `from` to `to` (x, y on the plan, z up); components within 0.02 of 0 count as 0.
    static QVector3D calculateEulerAngles_(const QVector3D& from, const QVector3D& to);

    // 1 for true, 0 for false.
    static int boolToint(bool value) { return value ? 1 : 0; }

signals:
    // A load read every 3D table.
    void forOpenNetFile();
    // Emitted by the plug-in when its 3D window is built; the main window hides its side panel.
    void signalcreat3dwidget();

protected:
    // Hook at the end of a complete load.
    virtual void _afterLoadNet() {}
    // Hook for a subclass that reacts to a double click in the view; nothing calls it here.
    virtual void afterViewMouseDoubleClickEvent(QMouseEvent* event) { Q_UNUSED(event) }

private:
    // Takes the previous load's items off the scene and puts this load's on it.
    void rebuildItems();
    void removeItems();
    // The rows as the listed items hold them now (editors change the items).
    void takeItemPositions();
    // The scene's network as JSON at the network's scale.
    NetStructJson json() const;
    // The segment object of one of the seven names.
    SharedSegment* findSegment(const QString& name) const;
    // Writes the object, compact, to the segment of the name.
    void share(const QString& name, const QJsonObject& object);
    void shareBaseInfo();
    void shareLinksObj();
    void shareConnectorsObj();
    void shareConnArea();
    // {"SCALE", "LINK", "CONNECTOR", "ROADWORKZONE"}; also kept as the last network JSON text.
    QByteArray shareNetObj();


    Scene3DState mState;
    // False after a load that could not read every 3D table: the state then holds what the tables
    // read before the failure and the previous network's rest, which a save must not write.
    bool mbTablesReadWhole = true;
    QList<QPointer<gDatumMark>> mDatumMarkItems;
    QList<QPointer<gviable>> mPillarItems;
    QList<QPointer<gflowerbed>> mFlowerbedItems;
    QList<QPointer<GBaseSurface>> mSurfaceItems;
    QMap<QString, QString> mPluginTables;
    QByteArray mNetJson;
    float mKovaPtr = 1;
    std::unique_ptr<LampStandardManager> mpLampStandards;
    // "jsonObjectBaseInfo", "jsonObjectBkgMap", "jsonObjectLINK", "jsonObjectConnector",
    // "jsonStringLampStandard", "jsonStringConnAreaQSharedMemory", "jsonStringNetQSharedMemory".
    std::vector<std::unique_ptr<SharedSegment>> mSegments;
};
