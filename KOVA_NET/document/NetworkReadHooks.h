// What a network read asks of the layers above the network library, at the points of the read
// where it asks: the plug-in's and the models' hooks (in their order), the title and the
// remembered path of the main window, the pedestrian model that takes its rows, the view's tools,
// the run settings, the run after the read and the upgrade of a first-generation file. The bodies here do what the
// interface layer alone can (the plug-in's and the models' hooks through NetCallees, a run
// asked for by the configuration); everything else is nothing, which is what a
// headless read needs. The window library implements the rest (WindowDocumentHooks).
// Owned by the reader's caller, which outlives the read; GUI thread, in the order of the read.
#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>

#include "KovaNetGlobal.h"

class QSqlDatabase;
class IPedestrianPathConnectivityVerifier;
class TGraphicsPedestrianPathPoint;
class TGraphicsPedestrianPathStartPoint;
class TGraphicsPedestrianPathEndPoint;
class PedestrianPathStartPointConfigInfo;
class PedestrianDecisionPointConfigInfo;
class PedestrianModelParam;
class PedestrianTravelDetector;

class KOVA_NET_EXPORT NetworkReadHooks
{
public:
    virtual ~NetworkReadHooks();

    // --- The main window ---
    // The read remembers the network's path (an empty path after a refused open).
    virtual void rememberPath(const QString& path);
    // The main window's title becomes its base title followed by "--" and suffix (the base title
    // alone for an empty suffix).
    virtual void setTitleSuffix(const QString& suffix);
    // A first-generation network now lives in path: a title that named the old file names it.
    virtual void retitleUpgraded(const QString& path);

    // --- Plug-in and models, in the read's order ---
    // Before the scene is emptied for the new network.
    virtual void beforeBuild();
    // The run settings of the configuration applied after the read (the network's own are read
    // by the reader into the open network's settings). The simulation library applies them
    // (NetworkRunSettings); nothing without it.
    virtual void applyRunSettings(const QJsonObject& config);
    // After the read: the models' network parts, then the plug-in (drawing permission, the
    // scene's relations, its afterLoadNet).
    virtual void afterRead();
    // A run right after the read when the configuration asks for one ("__simuafterload").
    virtual void runAfterRead(const QJsonObject& config);
    // Before the view takes the placement the file kept: the map tool reset, the grid, the
    // whole-network zoom (the grid only here).
    virtual void resetView();
    // The network is placed and loaded: a snapshot named by the configuration.
    virtual void afterLoaded();

    // --- The pedestrian model ---
    // What checks a path point's moves and hears of its removal (null without the model).
    virtual IPedestrianPathConnectivityVerifier* pedestrianVerifier();
    virtual void pedestrianPointMade(TGraphicsPedestrianPathPoint* point);
    // Whether a model takes the network's paths; then each path is handed over.
    virtual bool takesPedestrianPaths();
    virtual void takePedestrianPath(long id, TGraphicsPedestrianPathStartPoint* start,
                                    TGraphicsPedestrianPathEndPoint* end,
                                    const QList<TGraphicsPedestrianPathPoint*>& middle);
    // Every path is handed over (after the areas): the model takes up the loaded areas.
    virtual void pedestrianPathsTaken();
    // The settings rows begin: true when a model takes them (it forgets the previous network's).
    virtual bool beginPedestrianSettings();
    virtual void takePedestrianStartPointConfig(const PedestrianPathStartPointConfigInfo& info);
    virtual void takePedestrianDecisionPointConfig(const PedestrianDecisionPointConfigInfo& info);
    // Takes ownership of the detector.
    virtual void takePedestrianTravelDetector(PedestrianTravelDetector* detector);
    virtual void takePedestrianModelParam(const PedestrianModelParam& param);

    // --- The upgrade of a first-generation network ---
    // Makes path a new, empty network file of the current generation; false when none was made
    // (nothing is upgraded then).
    virtual bool createNetFile(const QString& path);
    // Writes the network just read, with its settings, into the new file open as db.
    virtual void writeUpgradedNetwork(QSqlDatabase& db, long netId);
};
